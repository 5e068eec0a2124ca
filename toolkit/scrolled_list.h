// A list of selectable rows of which a fixed number show at once, with a
// vertical scroll bar on the right. Only the visible rows are children of the
// row area, at fixed slots; a line scroll takes one row out at one end,
// brings the next in at the other and moves the rest by one row height.
#pragma once

#include "toolkit/button_behavior.h"
#include "toolkit/font_text.h"
#include "toolkit/scroll_bar.h"

#include <cstdint>
#include <optional>

class ScrolledList;

// A click on an unselected row selects it and fires its callback; a click on
// the selected row deselects it.
class ListRow : public ButtonBehavior {
  public:
    ListRow() : VXWidget(0, 0) {}
    int32_t handleEvent(const InputEvent& event) override;

    ScrolledList* list = nullptr; // set by the list's layout
};

class TextListRow : public ListRow {
  public:
    // The text is copied; font null: the system font.
    TextListRow(const char* text, Font* font);
    void draw(const Rect& area) override;
    const FontText& text() const { return label; }

  private:
    FontText label;
};

class ScrolledList : public ScrollView {
  public:
    // rowWidth 0: the widest row decides; rowHeight 0: the first row's height.
    ScrolledList(int32_t visibleRows, int32_t rowWidth, int32_t rowHeight);
    // Deletes the rows.
    ~ScrolledList() override;

    // The list owns the rows it is given. The first row added becomes the selection.
    void addRow(ListRow* row);
    // The row passes back to the caller undeleted.
    void removeRow(ListRow* row);
    // Deletes every row.
    void removeAllRows();
    // Shows the old selection released and the new one pressed; no callback.
    void select(ListRow* row);
    // The selected row's text (rows are TextListRows), null when none.
    const char* selectedText() const;
    ListRow* selectedRow() const { return selected; }
    void relayout();

    void layout() override;
    void draw(const Rect& area) override;
    void scrollUp() override;
    void scrollDown() override;
    void scrollTo(int32_t horizontal, int32_t vertical) override;

    PtrList<ListRow>& allRows() { return rows; }
    VXBulletinBoard* rowArea() const { return area; }
    ListRow* firstVisibleRow() const { return firstVisible; }
    ListRow* lastVisibleRow() const { return lastVisible; }

  private:
    void updateRange();
    void takeOut(ListRow* row);
    // Every row the area shows leaves it.
    void takeOutShownRows();
    void putIn(ListRow* row);
    // Shows the rows from row on (walk standing on it) in the area from (x, y)
    // down, width wide and slotHeight high (none: each keeps its height), as
    // many as the list shows, and notes the first and last shown.
    void showRowsFrom(PtrListIter<ListRow>& walk, ListRow* row, int32_t x, int32_t y, int32_t width,
                      std::optional<int32_t> slotHeight);
    void drawRowArea();

    PtrList<ListRow> rows;
    VXBulletinBoard* area;
    ListRow* selected = nullptr;
    ListRow* firstVisible = nullptr;
    ListRow* lastVisible = nullptr;
    int32_t visibleRows;
    int32_t rowWidth;
    int32_t rowHeight;
};
