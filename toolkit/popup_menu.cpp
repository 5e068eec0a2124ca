// Option menus with their pop-up column.
#include "toolkit/popup_menu.h"

#include "frontend/services/front_services.h"
#include "frontend/services/surface.h"
#include "toolkit/drawing.h"
#include "toolkit/event_manager.h"
#include "toolkit/frame_shell.h"
#include "toolkit/input_event.h"
#include "toolkit/list_walk.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"
#include "toolkit/title_frame.h"

#include <algorithm>

namespace {

// Room the column leaves below it on the screen.
constexpr int32_t screenReserve = 20;

} // namespace

// The press opens the menu in PopupMenu::handleEvent; the matching release is then tested by the
// entries, which choose, and by the column, which only closes.
bool isSelectorRelease(const InputEvent& event, uint16_t selector) {
    return event.isButton() && (selector == 0 ? event.leftReleased() : event.rightReleased());
}

bool isSelectorPress(const InputEvent& event, uint16_t selector) {
    return event.isButton() && (selector == 0 ? event.leftPressed() : event.rightPressed());
}

// PopupMenuItem

PopupMenuItem::PopupMenuItem(uint16_t selector) : VXWidget(0, 0), buttonSelector(selector) {}

void PopupMenuItem::pointerEnter() {
    if (highlight)
        return;
    highlight = 1;
    draw(boundsRect);
}

void PopupMenuItem::pointerLeave() {
    if (!highlight)
        return;
    // Cleared even when the entry is not showing, so that it does not come back highlighted; only
    // the drawing is skipped.
    highlight = 0;
    if (isShowing())
        draw(boundsRect);
}

int32_t PopupMenuItem::handleEvent(const InputEvent& event) {
    if (!isSelectorRelease(event, buttonSelector))
        return VXWidget::handleEvent(event);
    // Cleared before close, which makes this entry the selection and may redraw it in the menu,
    // where a set flag could draw the highlight bevel. The callback comes last and finds the new
    // selection in place.
    highlight = 0;
    if (auto* column = dynamic_cast<PopupMenuColumn*>(parentLink))
        column->close(this);
    // The callback may delete the menu and this entry: nothing after it.
    fireCallback(&event);
    return 0;
}

// PopupMenuTextItem

PopupMenuTextItem::PopupMenuTextItem(const char* text, Font* font) : PopupMenuItem(0), label(text, font) {
    borderWidth = 2;
    // The 4 is the border of 2 on both sides: a 60 x 12 label gives a 64 x 16 entry.
    setSize(label.width() + 4, label.height() + 4);
}

void PopupMenuTextItem::draw(const Rect& area) {
    LockSurface();
    if (area == boundsRect || area == emptyRect) {
        eraseRectWhite(boundsRect, colour[3]);
        if (highlight)
            drawBevel(boundsRect, 1, colour[0], colour[1]);
        Rect inside = boundsRect;
        inside.expand(-borderWidth, -borderWidth);
        drawTextInRectB(label, inside, alignCentre, colour[2], colour[3], noHighlightIndex(), 0, emptyRect);
    } else {
        // Any other area, such as the inside of the menu passed by PopupMenu::draw, is filled and
        // has the text centred in it instead of in the entry's bounds, without the highlight
        // bevel.
        eraseRectWhite(area, colour[3]);
        drawTextInRectB(label, area, alignCentre, colour[2], colour[3], noHighlightIndex(), 0, emptyRect);
    }
    UnlockSurface(0);
}

// PopupMenuShell

PopupMenuShell::PopupMenuShell() : VXShell(0, 0) {
    stackLayer = dialogLayer;
}

void PopupMenuShell::createFrame(int32_t x, int32_t y) {
    // Layout comes first because the frame is made to the size in boundsRect.
    layout();
    realize();
    frameWindow = new ShadowFrame(this, boundsRect.width(), boundsRect.height());
    attachFrame(frameWindow, x, y, true, openState);
    refresh();
    draw(boundsRect);
}

// PopupMenuColumn

PopupMenuColumn::PopupMenuColumn(int32_t initialCount, PopupMenu* owner, uint16_t selector)
    : buttonSelector(selector), menu(owner), visibleCount(initialCount) {
    setMargins(3, 3, -1, -1, -1, -1);
}

PopupMenuColumn::~PopupMenuColumn() {
    stopScrolling();
}

void PopupMenuColumn::stopScrolling() {
    if (!scrollTask)
        return;
    // The event manager holds the bare task pointer, so the task is taken off its idle list before
    // it is deleted.
    if (eventManager)
        eventManager->removeIdleTask(scrollTask.get());
    scrollTask.reset();
}

void PopupMenuColumn::layout() {
    PtrList<PopupMenuItem>& entries = menu->entryList();
    // The entries of an earlier opening are children no more.
    removeAllChildren(false);
    int32_t widest = 0;
    PtrListIter<PopupMenuItem> walk(entries);
    for (PopupMenuItem* entry = walk.firstItem(); entry; entry = walk.next())
        widest = std::max(widest, entry->bounds().width());
    const int32_t available = portHeight(toolkitScreenPort) - 2 * verticalMargin - screenReserve;
    // The menu's width less its border of 1 on both sides, since popUp shifts the column in by
    // that border. Wider entries widen the column: a menu of 100 with a widest entry of 110 and
    // margins of 3 gives 116.
    const int32_t columnWidth = std::max(menu->bounds().width() - 2, widest + 2 * horizontalMargin);
    const int32_t entryWidth = columnWidth - 2 * horizontalMargin;
    const int32_t entryHeight = entries.isEmpty() ? 0 : entries.first()->bounds().height();
    // Replaces the count given to the constructor. The first entry's height stands for all of
    // them, here and in the column's height, so entries should be equally high. With a 480-high
    // port and margins of 3, 480 - 6 - 20 = 454 rows hold 28 entries of 16.
    visibleCount = entries.countEntries();
    if (entryHeight > 0)
        visibleCount = std::min(visibleCount, available / entryHeight);
    // Both stay null when the menu has no entries.
    firstVisible = lastVisible = nullptr;
    int32_t y = verticalMargin;
    int32_t placed = 0;
    for (PopupMenuItem* entry = walk.firstItem(); entry && placed < visibleCount;
         entry = walk.next(), ++placed) {
        // Stretched to the column's inner width, so that narrow entries also fill their whole row.
        entry->setSize(entryWidth, entry->bounds().height());
        entry->moveTo(horizontalMargin, y);
        y += entry->bounds().height();
        addChild(entry);
        if (!firstVisible)
            firstVisible = entry;
        lastVisible = entry;
    }
    boundsRect = Rect::fromOriginSize(0, 0, columnWidth, entryHeight * visibleCount + 2 * verticalMargin);
}

int32_t PopupMenuColumn::handleEvent(const InputEvent& event) {
    if (isSelectorRelease(event, buttonSelector)) {
        // A release that reaches the column itself, not an entry, closes without a choice.
        close(nullptr);
        return 0;
    }
    if (!event.isMotion())
        return VXWidget::handleEvent(event);
    // Comes before globalToLocal, which is given no port and so depends on the current one.
    refresh();
    Point p = event.position();
    p.globalToLocal();
    // Only one task runs at a time; it repeats on idle turns without further motion until the
    // pointer is back within the column or the pop-up closes.
    if (p.y > boundsRect.bottom && !scrollTask) {
        scrollTask.reset(new MemberCallback<PopupMenuColumn>(&PopupMenuColumn::scrollDown, this));
        eventManager->addIdleTask(scrollTask.get());
    } else if (p.y <= boundsRect.top && !scrollTask) {
        scrollTask.reset(new MemberCallback<PopupMenuColumn>(&PopupMenuColumn::scrollUp, this));
        eventManager->addIdleTask(scrollTask.get());
    } else if (scrollTask && p.y >= boundsRect.top && p.y <= boundsRect.bottom) {
        stopScrolling();
    }
    return 0;
}

void PopupMenuColumn::drawColumn() {
    refresh();
    draw(boundsRect);
}

void PopupMenuColumn::scrollDown() {
    slideBy(true);
}

void PopupMenuColumn::scrollUp() {
    slideBy(false);
}

void PopupMenuColumn::slideBy(bool down) {
    refresh();
    LockSurface();
    // The end pointers are handed to slideWindow, and the column is redrawn only when it answers
    // true, within the one surface lock.
    if (slideWindow<PopupMenuItem>(*this, menu->entryList(), firstVisible, lastVisible, down))
        drawColumn();
    UnlockSurface(0);
}

void PopupMenuColumn::close(PopupMenuItem* entry, OwnerWindow owner) {
    stopScrolling();
    // Undoes the grab made by popUp.
    eventManager->releasePointer(this);
    // One bracket: the screen is presented once the pop-up has gone.
    LockSurface();
    VXShell* shell = getShell();
    // The window holding the menu, which the press made active, and not the
    // topmost window (often a menu window of a higher layer) gets the keys again.
    if (owner == OwnerWindow::activate)
        giveActivationBack(shell, menu->getShell());
    // The window goes before select is called: select hides an open pop-up, which would enter
    // close again while the shell was still mapped.
    if (shell)
        shell->destroyWindow();
    if (entry)
        menu->select(entry);
    // The entries are only detached; they belong to the menu's list and are used again at the next
    // opening.
    removeAllChildren(false);
    firstVisible = lastVisible = nullptr;
    UnlockSurface(0);
}

// PopupMenu

PopupMenu::PopupMenu(int32_t visibleCount, int32_t width, int32_t height, uint16_t selector)
    : VXWidget(width, width == 0 ? 0 : height), buttonSelector(selector),
      column(visibleCount, this, selector), sizeToEntries(width == 0 ? 1 : 0) {
    borderWidth = 1;
    horizontalMargin = 1;
    verticalMargin = 0;
    // Shell and column are members of the menu, joined once here and reused for each opening.
    shell.setOwner(this);
    shell.add(&column);
}

PopupMenu::~PopupMenu() {
    // The window holding the menu may be going already: it is neither raised
    // nor redrawn.
    if (shell.isMapped())
        column.close(nullptr, PopupMenuColumn::OwnerWindow::leave);
    // Detached before the entries are deleted, so that the column keeps no pointers to them.
    column.removeAllChildren(false);
    while (PopupMenuItem* entry = entries.takeFirst())
        delete entry;
    selected = nullptr;
    // The column is destroyed before the shell, being declared after it, so the shell must let go
    // of it here.
    shell.removeChild(&column);
}

void PopupMenu::hide() {
    if (shell.isMapped())
        column.close(nullptr);
}

void PopupMenu::addChild(PopupMenuItem* entry) {
    hide();
    entries.append(entry);
    if (!selected)
        select(entry);
}

void PopupMenu::removeChild(PopupMenuItem* entry) {
    hide();
    // The entry is not deleted and selected is left alone: select another entry before deleting a
    // removed one that was selected.
    entries.remove(entry);
}

void PopupMenu::removeAllItems(bool destroy) {
    hide();
    while (PopupMenuItem* entry = entries.takeFirst())
        if (destroy)
            delete entry;
    // When destroy is 0 the entries are left to the caller. The old selection may be deleted by
    // now, but select overwrites the pointer before it draws.
    select(nullptr);
}

void PopupMenu::select(PopupMenuItem* entry) {
    // Stored even while the menu is not showing; the next draw then picks it up.
    selected = entry;
    if (!isShowing())
        return;
    hide();
    // The redraw may change the current port, so the caller's port is put back afterwards.
    grafport* remembered = currentPort();
    refresh();
    draw(boundsRect);
    selectPort(remembered);
}

void PopupMenu::selectIndex(int32_t n) {
    if (PopupMenuItem* entry = itemAt(entries, n))
        select(entry);
}

int32_t PopupMenu::selectedIndex() const {
    return selected ? indexOf(entries, selected) : -1;
}

void PopupMenu::popUp() {
    if (entries.isEmpty())
        return;
    refresh();
    Point corner(boundsRect.left, boundsRect.top);
    corner.localToGlobal();
    // The column opens just inside the menu's border: a corner at (100, 50) on the screen asks for
    // a frame at (101, 51).
    shell.createFrame(corner.x + borderWidth, corner.y + borderWidth);
    // The grab lets the column follow motion and releases outside its own window, which scrolling
    // and closing need.
    eventManager->grabPointer(&column);
}

void PopupMenu::layout() {
    if (!sizeToEntries)
        return;
    // Width and height may come from different entries: 60 x 12 and 40 x 16 give 60 x 16. Without
    // entries the size is 0 x 0.
    int32_t width = 0;
    int32_t height = 0;
    PtrListIter<PopupMenuItem> walk(entries);
    for (PopupMenuItem* entry = walk.firstItem(); entry; entry = walk.next()) {
        width = std::max(width, entry->bounds().width());
        height = std::max(height, entry->bounds().height());
    }
    setSize(width, height);
}

void PopupMenu::draw(const Rect&) {
    LockSurface();
    eraseRectWhite(boundsRect, colour[3]);
    if (selected) {
        const int32_t dx = borderWidth + horizontalMargin;
        const int32_t dy = borderWidth + verticalMargin;
        Rect inside = boundsRect;
        inside.expand(-dx, -dy);
        // The entry borrows the menu's background colour for this draw and gets its own back,
        // which it shows in the column.
        const uint32_t own = selected->fourthColour();
        selected->setColor4(colour[3]);
        // This moves the entry itself, not a copy; the column's layout places it again at the next
        // opening.
        selected->moveTo(boundsRect.left + dx, boundsRect.top + dy);
        selected->draw(inside);
        selected->setColor4(own);
    }
    drawBevel(boundsRect, 1, colour[0], colour[1]);
    UnlockSurface(0);
}

int32_t PopupMenu::handleEvent(const InputEvent& event) {
    if (isSelectorPress(event, buttonSelector)) {
        popUp();
        return 0;
    }
    return VXWidget::handleEvent(event);
}
