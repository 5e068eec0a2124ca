// Option menus: a widget showing its selected entry in a bevel, whose button
// pops the entries up as a column in a window of their own. Releasing over
// an entry chooses it; releasing elsewhere closes without a choice. A column
// never outgrows the screen: it shows a window of the entries and scrolls
// one entry per idle turn while the pointer is held above or below it.
#pragma once

#include "toolkit/callback.h"
#include "toolkit/font_text.h"
#include "toolkit/vx_constraint.h"
#include "toolkit/vx_shell.h"

#include <cstdint>
#include <memory>

class PopupMenu;
class PopupMenuColumn;

class PopupMenuItem : public VXWidget {
  public:
    // 0: chosen by releasing the left button; non-zero: the right one.
    explicit PopupMenuItem(uint16_t buttonSelector);
    void pointerEnter() override;
    void pointerLeave() override;
    int32_t handleEvent(const InputEvent& event) override;

    uint32_t highlight = 0;
    uint16_t buttonSelector;
};

class PopupMenuTextItem : public PopupMenuItem {
  public:
    // font null: the system font.
    PopupMenuTextItem(const char* text, Font* font);
    void draw(const Rect& area) override;
    const FontText& text() const { return label; }

  private:
    FontText label;
};

class PopupMenuShell : public VXShell {
  public:
    PopupMenuShell();
    // Lays out, opens a frame of its size kept on the screen, draws.
    void createFrame(int32_t x, int32_t y) override;
};

class PopupMenuColumn : public VXConstraint {
  public:
    PopupMenuColumn(int32_t visibleCount, PopupMenu* menu, uint16_t buttonSelector);
    ~PopupMenuColumn() override;
    void layout() override;
    int32_t handleEvent(const InputEvent& event) override;
    // Whether closing hands the activation back to the window holding the menu.
    enum class OwnerWindow { activate, leave };
    // Closes the pop-up; with an entry, that entry becomes the selection.
    // When the pop-up is the active window, the window holding the menu becomes
    // the active one again (leave: for a menu whose window may be going
    // already); a window that took the activation meanwhile keeps it.
    void close(PopupMenuItem* entry, OwnerWindow owner = OwnerWindow::activate);
    void scrollDown();
    void scrollUp();

    PopupMenuItem* firstVisibleEntry() const { return firstVisible; }
    PopupMenuItem* lastVisibleEntry() const { return lastVisible; }
    int32_t visibleEntries() const { return visibleCount; }
    bool isScrolling() const { return scrollTask != nullptr; }

  private:
    void stopScrolling();
    void drawColumn();
    // One entry further down or up the menu.
    void slideBy(bool down);

    uint16_t buttonSelector;
    PopupMenu* menu;
    PopupMenuItem* firstVisible = nullptr;
    PopupMenuItem* lastVisible = nullptr;
    std::unique_ptr<MemberCallback<PopupMenuColumn>> scrollTask;
    int32_t visibleCount;
};

class PopupMenu : public VXWidget {
  public:
    // width 0: the menu sizes itself to its entries (height is then ignored).
    PopupMenu(int32_t visibleCount, int32_t width, int32_t height, uint16_t buttonSelector);
    // Deletes the entries.
    ~PopupMenu() override;

    // Changes to the entries or the selection close an open pop-up first.
    // The first entry added becomes the selection.
    virtual void addChild(PopupMenuItem* entry);
    virtual void removeChild(PopupMenuItem* entry);
    virtual void removeAllItems(bool destroy);
    virtual void select(PopupMenuItem* entry);
    // Nothing when there is no n-th entry.
    virtual void selectIndex(int32_t n);
    // -1 when nothing is selected; the number of entries when the selected
    // entry has left the list.
    int32_t selectedIndex() const;
    PopupMenuItem* selectedEntry() const { return selected; }
    void popUp();
    void hide();
    bool isOpen() const { return shell.isMapped(); }

    void layout() override;
    void draw(const Rect& area) override;
    int32_t handleEvent(const InputEvent& event) override;

    PtrList<PopupMenuItem>& entryList() { return entries; }
    PopupMenuColumn& popupColumn() { return column; }
    PopupMenuShell& popupShell() { return shell; }

  private:
    uint16_t buttonSelector;
    PopupMenuShell shell;
    PopupMenuColumn column;
    PopupMenuItem* selected = nullptr;
    PtrList<PopupMenuItem> entries;
    uint32_t sizeToEntries;
};

// Whether event is a release (press) of the button that selector names.
bool isSelectorRelease(const InputEvent& event, uint16_t selector);
bool isSelectorPress(const InputEvent& event, uint16_t selector);
