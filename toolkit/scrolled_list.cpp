// Scrolled lists of selectable rows.
#include "toolkit/scrolled_list.h"

#include "toolkit/drawing.h"
#include "toolkit/input_event.h"
#include "toolkit/list_walk.h"
#include "toolkit/widget_support.h"

#include <algorithm>
#include <optional>

// Keeps a list of selectable rows and shows a window of them beside a scroll bar. All rows live in
// rows, while the area's children are just those on show, so scrolling moves rows in and out of
// the area without deleting any. The bar's value is the index of the top row, kept in
// verticalPosition. Adding rows places nothing: layout or relayout must follow, and it also gives
// each row its list pointer, through which clicks reach select.
int32_t ListRow::handleEvent(const InputEvent& event) {
    // Pressing the selected row clears the selection, which releases the row, so the release that
    // follows finds pressed unset and fires no callback.
    const auto press = [this] {
        if (pressed && list)
            list->select(nullptr);
        else
            showPressed();
    };
    const auto release = [this, &event] {
        if (!pressed)
            return;
        if (list)
            list->select(this);
        // The callback may delete the list and this row: nothing after it.
        fireCallback(&event);
    };
    if (pressProtocol(*this, event, armed, press, release))
        return 0;
    // Keys that pressProtocol left alone are answered with 1 here and do not reach VXWidget.
    if (event.isKey())
        return 1;
    return VXWidget::handleEvent(event);
}

TextListRow::TextListRow(const char* text, Font* font) : VXWidget(0, 0), label(text, font) {
    borderWidth = 2;
    // Two pixels of border on each side: a 60 by 12 label makes a 64 by 16 row.
    setSize(label.width() + 4, label.height() + 4);
}

void TextListRow::draw(const Rect&) {
    eraseRectWhite(boundsRect, colour[3]);
    if (pressed)
        drawBevel(boundsRect, 1, colour[1], colour[0]);
    Rect inside = boundsRect;
    inside.expand(-borderWidth, -borderWidth);
    drawTextInRectA(label, inside, alignLeft, colour[2], emptyRect);
}

ScrolledList::ScrolledList(int32_t n, int32_t w, int32_t h)
    : ScrollView(w, h), visibleRows(n), rowWidth(w), rowHeight(h) {
    borderWidth = 1;
    setMargins(3, 3, -1, -1, -1, -1);
    verticalBar = new ScrollBar(0);
    area = new VXBulletinBoard(w, h * n, 0);
    addChild(verticalBar);
    addChild(area);
    boundsRect = Rect::fromOriginSize(0, 0, w + scrollBarThickness, h * n);
    verticalBar->setSize(scrollBarThickness, h * n);
    verticalBar->moveTo(boundsRect.right - scrollBarThickness + 1, boundsRect.top);
    // A page is one row less than the window, so with 5 rows on show it moves 4 and one row stays
    // in sight. The -1 arguments keep the other steps.
    setSteps(-1, -1, -1, n - 1);
}

ScrolledList::~ScrolledList() {
    // The shell may be going already: the rows leave without being told of it.
    while (VXWidget* row = area->children().takeFirst())
        row->setParent(nullptr);
    while (ListRow* row = rows.takeFirst())
        delete row;
}

// The highest value is the top row of the last full page: 20 rows with 5 showing give 0 to 15, and
// 3 rows give 0 to 0.
void ScrolledList::updateRange() {
    verticalBar->setRange(0, static_cast<int16_t>(std::max(0, rows.countEntries() - visibleRows)));
}

// The row leaves the area but stays in rows, so the list still owns it.
void ScrolledList::takeOut(ListRow* row) {
    area->children().remove(row);
    row->setParent(nullptr);
    row->setShell(nullptr);
}

void ScrolledList::takeOutShownRows() {
    // Starts again from the first child each time, because takeOut changes the list being walked.
    while (ListRow* row = dynamic_cast<ListRow*>(area->children().first()))
        takeOut(row);
}

void ScrolledList::putIn(ListRow* row) {
    area->children().append(row);
    row->setParent(area);
    row->setShell(area->getShell());
}

// The area must hold no rows at this point, as nothing is taken out here. With slot height 16 and
// y 3, rows land at 3, 19 and 35. A null row leaves both visible pointers null.
void ScrolledList::showRowsFrom(PtrListIter<ListRow>& walk, ListRow* row, int32_t x, int32_t y, int32_t width,
                                std::optional<int32_t> slotHeight) {
    firstVisible = lastVisible = nullptr;
    for (int32_t placed = 0; row && placed < visibleRows; ++placed, row = walk.next()) {
        row->setSize(width, slotHeight.value_or(row->bounds().height()));
        row->moveTo(x, y);
        putIn(row);
        y += slotHeight.value_or(row->bounds().height());
        if (!firstVisible)
            firstVisible = row;
        lastVisible = row;
    }
}

void ScrolledList::drawRowArea() {
    if (!isShowing())
        return;
    area->refresh();
    area->draw(area->bounds());
}

void ScrolledList::addRow(ListRow* row) {
    rows.append(row);
    // This also applies after a deselection: the next row added then becomes the selection.
    if (!selected)
        select(row);
    updateRange();
}

void ScrolledList::removeRow(ListRow* row) {
    // Deselecting first keeps selected from pointing at a row the caller may delete.
    if (selected == row)
        select(nullptr);
    if (!rows.remove(row))
        return;
    updateRange();
    if (area->children().contains(row)) {
        takeOut(row);
        // Fills the gap and renews the visible pointers, but also returns the list to its first
        // row.
        layout();
    }
}

void ScrolledList::removeAllRows() {
    takeOutShownRows();
    while (ListRow* row = rows.takeFirst())
        delete row;
    // Cleared directly, since select(nullptr) would call showReleased on a deleted row.
    selected = firstVisible = lastVisible = nullptr;
    verticalPosition = 0;
    updateRange();
}

void ScrolledList::select(ListRow* row) {
    if (selected)
        selected->showReleased();
    if (row)
        row->showPressed();
    selected = row;
}

const char* ScrolledList::selectedText() const {
    // The cast gives null both for no selection and for a selected row of another kind.
    const auto* row = dynamic_cast<const TextListRow*>(selected);
    return row ? row->text().chars() : nullptr;
}

void ScrolledList::relayout() {
    layout();
    redrawIfShowing(*this);
}

void ScrolledList::layout() {
    const int32_t left = boundsRect.left;
    const int32_t top = boundsRect.top;
    int32_t widest = rowWidth;
    PtrListIter<ListRow> walk(rows);
    for (ListRow* row = walk.firstItem(); row; row = walk.next()) {
        row->list = this;
        widest = std::max(widest, row->bounds().width());
    }
    const int32_t areaWidth = widest + 2 * horizontalMargin;
    // A height of 0 is settled by the first layout that finds a row, and later layouts keep that
    // value.
    if (rowHeight == 0 && !rows.isEmpty())
        rowHeight = rows.first()->bounds().height();

    // A second layout (the window opened again) starts from the top.
    takeOutShownRows();
    area->moveTo(left, top);
    showRowsFrom(walk, walk.firstItem(), left + horizontalMargin, top + verticalMargin, widest, std::nullopt);
    area->setSize(areaWidth, rowHeight * visibleRows + 2 * verticalMargin);
    const int32_t height = area->bounds().height();
    verticalBar->setSize(scrollBarThickness, height);
    boundsRect = Rect::fromOriginSize(left, top, areaWidth + scrollBarThickness, height);
    verticalBar->moveTo(boundsRect.right - scrollBarThickness + 1, boundsRect.top);
    verticalBar->layout();
    // Set before the bar, so that a scrollTo(…, 0) coming back from setValue finds the position
    // unchanged and returns at once.
    verticalPosition = 0;
    verticalBar->setValue(0);
}

void ScrolledList::draw(const Rect& part) {
    eraseRectWhite(area->bounds(), colour[3]);
    drawBevel(boundsRect, borderWidth, colour[1], colour[0]);
    VXComposite::draw(part);
}

void ScrolledList::scrollDown() {
    if (rows.isEmpty())
        return;
    ScrollView::scrollDown();
    if (slideWindow(*area, rows, firstVisible, lastVisible, true))
        drawRowArea();
}

void ScrolledList::scrollUp() {
    if (rows.isEmpty())
        return;
    ScrollView::scrollUp();
    if (slideWindow(*area, rows, firstVisible, lastVisible, false))
        drawRowArea();
}

// Rebuilds the whole window for a jump of any length, whereas line scrolls slide it by one row.
void ScrolledList::scrollTo(int32_t horizontal, int32_t vertical) {
    if (vertical == verticalPosition)
        return;
    ScrollView::scrollTo(horizontal, vertical);
    if (rows.isEmpty())
        return;
    takeOutShownRows();
    const Rect areaBounds = area->bounds();
    const int32_t slotWidth = areaBounds.width() - 2 * horizontalMargin;
    // Here every row gets the first row's height, while layout lets each keep its own.
    const int32_t slotHeight = rows.first()->bounds().height();
    // From the clamped position, so that a value outside the range shows a full page.
    PtrListIter<ListRow> walk(rows);
    ListRow* row = walk.firstItem();
    // Position 7 skips seven rows, so the eighth comes out on top.
    for (int32_t skip = verticalPosition; row && skip > 0; --skip)
        row = walk.next();
    showRowsFrom(walk, row, areaBounds.left + horizontalMargin, areaBounds.top + verticalMargin, slotWidth,
                 slotHeight);
    drawRowArea();
}
