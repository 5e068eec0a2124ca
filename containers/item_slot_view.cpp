/*
 * Draws the item cells of the containers and carries an item's picture across the screen from
 * press to release. pressLeft() starts the drag, movePointer() moves the picture by putting back
 * the saved screen and saving anew, and releaseLeft() finds the widget below and answers
 * pressEnded. HeldSlotView::handleMouse() then turns that answer into a double-click command or a
 * drop. The drag state is global and serves one drag at a time; a cell's destructor clears it
 * through forgetDragState(). Cells redrawn during a drag use a DrawBracket, which takes the
 * picture off meanwhile.
 */
#include "containers/item_slot_view.h"

#include "containers/action_menu.h"
#include "containers/container_drops.h"
#include "containers/holdings_links.h"
#include "containers/player_holdings.h"
#include "core/draw_bracket.h"
#include "core/game_archive.h"
#include "frontend/services/client_size.h"
#include "graphics/cursor.h"
#include "graphics/pen.h"
#include "graphics/pointer.h"
#include "graphics/screen_draw.h"
#include "map/cursor_manager.h"
#include "map/picture_cache.h"
#include "panels/choice_menu.h"
#include "platform/diagnostic.h"
#include "platform/tick_clock.h"
#include "resources/record_types.h"
#include "toolkit/drawing.h"
#include "toolkit/event_manager.h"
#include "toolkit/frame_shell.h"
#include "toolkit/input_event.h"
#include "toolkit/picture.h"
#include "toolkit/pixmap.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"
#include "toolkit/screen_cursor.h"
#include "toolkit/vx_shell.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

ItemSlotView* dragSource = nullptr;
ItemSlotView* pressedView = nullptr;
SafePicture* dragPicture = nullptr;
Pixmap* dragBackground = nullptr;
// The picture's top left corner in screen coordinates, and below it the pointer's distance from
// that corner. Their sum is where the pointer last held the picture.
int32_t dragPictureX = 0, dragPictureY = 0;
int32_t dragGrabOffsetX = 0, dragGrabOffsetY = 0;
VXWidget* dropContainer = nullptr;
VXWidget* dropView = nullptr;
ItemSlotView* lastClickedView = nullptr;
uint32_t lastClickTime = 0;
// pressLeft() sets one of these and clears the other; while either is set, a release in a
// HeldSlotView leaves the cells highlighted.
int16_t shiftSelectionCount = 0;
int16_t kindSelectionActive = 0;

namespace {

constexpr int32_t pressSound = 4102;
constexpr int32_t dragThreshold = 3;
constexpr uint32_t keyColour = 0x010101;
constexpr int32_t copyMode = 0;
constexpr int32_t keyedCopyMode = 32;
constexpr int32_t cellSize = 64;

// The dragged picture's own port over the screen, a copy of the screen port
// made at the press: the picture can come off in the middle of other output
// without changing the screen port's transfer mode or pen.
grafport dragScreenPort{};

// The shared off-screen cell of the selected look.
grafmap cellRenderGrafmap{};
grafport cellRenderPort{};
int32_t cellRenderUsers = 0;

int32_t mv64Tag() {
    return archiveTagHandles[static_cast<int32_t>(ArchiveTag::mv64)];
}

Rect screenRect() {
    Rect r;
    if (toolkitScreenPort)
        portScreenRect(toolkitScreenPort, r);
    return r;
}

void limitPointerToScreen() {
    const Rect s = screenRect();
    LimitPointer(s.left, s.top, static_cast<int16_t>(s.right - 1), static_cast<int16_t>(s.bottom - 1));
}

// The dragged picture's size, taken at the press: the drag's rectangle is
// the picture's own for the whole drag, whatever the screen's edges cut.
int32_t dragPictureWidth = 0, dragPictureHeight = 0;

Rect dragRect() {
    return Rect::fromOriginSize(dragPictureX, dragPictureY, dragPictureWidth, dragPictureHeight);
}

bool cursorAllowsDrag() {
    if (!cursorManager || !cursorManager->currentRecord())
        return true;
    const std::string& name = cursorManager->currentRecord()->resourceName();
    return name == "default" || name == "touch";
}

const char* currentCursorName() {
    return cursorManager && cursorManager->currentRecord()
               ? cursorManager->currentRecord()->resourceName().c_str()
               : "default";
}

// The item's picture of the game's archive, or the picture cache's fallback.
SafePicture* makeDragPicture(uint16_t code) {
    ResourceFile* archive = gameArchive.get();
    auto* picture = new SafePicture(archive, mv64Tag(), code);
    if (!picture->pixels().holdsBlock())
        picture->load(archive, mv64Tag(), PictureCache::fallbackPicture);
    if (!picture->pixels().holdsBlock()) {
        delete picture;
        return nullptr;
    }
    return picture;
}

void drawDragPictureAtPosition() {
    setTransferMode(nullptr, copyMode);
    BlitForeColor(keyColour);
    drawPicture(dragPicture, dragPictureX, dragPictureY);
}

// The cells answer the drag source of the shared drag state.
class CellDragSource final : public HoldingsDragSource {
  public:
    DraggedItem* currentDragSource() override { return ::currentDragSource(); }
};

// w is going or lies inside going.
bool within(const VXWidget* w, const VXWidget& going) {
    // A null w skips the loop and answers false, so callers pass unset pointers without a test.
    for (; w; w = w->parent())
        if (w == &going)
            return true;
    return false;
}

} // namespace

HoldingsDragSource& itemCellDrags() {
    static CellDragSource cells;
    return cells;
}

// Clears the drag state's widget pointers that lead to a widget about to go, or to one inside it.
// endDrag() runs first because it needs the living cell to release the pointer grab and to put the
// screen back.
void forgetDragState(VXWidget& going) {
    if (dragSource && within(dragSource, going)) {
        dragSource->endDrag();
        // The press's selection went with it.
        shiftSelectionCount = kindSelectionActive = 0;
    }
    if (within(dragSource, going))
        dragSource = nullptr;
    if (within(pressedView, going))
        pressedView = nullptr;
    if (within(lastClickedView, going))
        lastClickedView = nullptr;
    if (within(dropView, going))
        dropView = nullptr;
    if (within(dropContainer, going))
        dropContainer = nullptr;
    if (auto* cell = dynamic_cast<ItemSlotView*>(dragSourceAtDraw); cell && within(cell, going))
        forgetDragSourceAtDraw(cell);
}

ItemSlotView::ItemSlotView() {
    mask.clear();
}

ItemSlotView::~ItemSlotView() {
    forgetDragState(*this);
}

void ItemSlotView::drawBackground() {
    if (background) {
        drawPicture(background, boundsRect.left, boundsRect.top);
        return;
    }
    eraseRectWhite(pictureArea.width() < boundsRect.width() ? pictureArea : boundsRect, colour[3]);
}

void ItemSlotView::moveBy(int32_t dx, int32_t dy) {
    VXWidget::moveBy(dx, dy);
    pictureArea.offset(dx, dy);
}

void ItemSlotView::moveTo(int32_t x, int32_t y) {
    VXWidget::moveTo(x, y);
    pictureArea.moveTo(x, y);
}

// pressEnded stays inside the handleMouse() chain: here every answer but eventNotUsed becomes 0
// for the toolkit.
int32_t ItemSlotView::handleEvent(const InputEvent& event) {
    const int32_t answer = handleMouse(event);
    return answer == eventNotUsed ? VXWidget::handleEvent(event) : 0;
}

void ItemSlotView::initAnimation() {
    itemAnimation.init(code);
}

void ItemSlotView::redrawWhole() {
    refresh();
    if (isShowing())
        draw(boundsRect);
}

void ItemSlotView::highlight() {
    if (selected)
        return;
    selected = true;
    PortKeeper keep;
    redrawBracketed();
}

void ItemSlotView::unhighlight() {
    if (!selected)
        return;
    selected = false;
    PortKeeper keep;
    redrawBracketed();
}

void ItemSlotView::redrawBracketed() {
    if (!isShowing())
        return;
    DrawBracket bracket(screenAreaOf(*this, boundsRect));
    redrawWhole();
}

// Tests r against the dragged picture's rectangle, not against the cell. Edges count as overlap: a
// picture from 100 to 164 is met by an r that starts at 164.
bool ItemSlotView::containsPoint(const Rect& r) const {
    const Rect d = dragRect();
    return r.left <= d.right && d.left <= r.right && r.top <= d.bottom && d.top <= r.bottom;
}

bool ItemSlotView::pictureTakenOff() const {
    return dragPictureHidden && dragSourceAtDraw == this;
}

// Needs dragBackground, which the callers test first, and leaves dragScreenPort selected, so
// callers keep the old port themselves. The area comes from the current position, so it has to run
// before the position changes.
void ItemSlotView::restoreUnderPicture() {
    // Taken off by the draw bracket, the screen there holds newer output.
    if (pictureTakenOff())
        return;
    const ScreenOverlayDrawing own;
    selectPort(&dragScreenPort);
    setTransferMode(nullptr, copyMode);
    restoreScreenRect(dragRect(), *dragBackground);
}

void ItemSlotView::putPictureAtPosition() {
    const ScreenOverlayDrawing own;
    selectPort(&dragScreenPort);
    // Saved before the picture is drawn; the other way round the picture itself would be kept as
    // background and left on the screen as a trail.
    saveScreenRect(dragRect(), *dragBackground);
    drawDragPictureAtPosition();
    PenNormal();
}

void ItemSlotView::freeDragPicture() {
    delete dragPicture;
    dragPicture = nullptr;
    if (dragBackground) {
        dragBackground->free();
        delete dragBackground;
        dragBackground = nullptr;
    }
}

// The current port again at the end of a scope, its transfer mode as it was:
// the picture comes off and goes back in the middle of other output.
class DrawingPortKeeper {
  public:
    DrawingPortKeeper() { GetPort(&saved); }
    ~DrawingPortKeeper() { SetPort(saved); }
    DrawingPortKeeper(const DrawingPortKeeper&) = delete;
    DrawingPortKeeper& operator=(const DrawingPortKeeper&) = delete;

  private:
    grafport* saved = nullptr;
};

void ItemSlotView::hideDragPicture() {
    if (!dragBackground)
        return;
    const DrawingPortKeeper keep;
    restoreUnderPicture();
}

void ItemSlotView::showDragPicture() {
    if (!dragPicture || !dragBackground)
        return;
    const DrawingPortKeeper keep;
    putPictureAtPosition();
}

// Breaks the drag off without a drop or a redraw of the cell. The screen is put back before the
// picture and its saved background are freed, and the selection counters are left to the caller.
void ItemSlotView::endDrag() {
    if (dragSource != this)
        return;
    if (eventManager) {
        eventManager->setTrackPointer(1);
        eventManager->releasePointer(this);
    }
    {
        PortKeeper keep;
        if (dragBackground)
            restoreUnderPicture();
        freeDragPicture();
        limitPointerToScreen();
        ShowCursor();
    }
    dragSource = nullptr;
    pressedView = nullptr;
}

int32_t ItemSlotView::handleMouse(const InputEvent& event) {
    PortKeeper keep;
    // Motion and release count just for the drag's source, which holds the pointer grab: a release
    // over another cell still arrives here.
    if (event.isMotion() && dragSource == this)
        return movePointer();
    if (event.isButton() && event.leftPressed() && !isEmpty())
        return pressLeft(event);
    if (event.isButton() && event.leftReleased() && dragSource == this)
        return releaseLeft(event);
    if (event.isKeyUp() && (event.ctrlDown() || event.shiftDown())) {
        deselectAllOfKind();
        shiftSelectionCount = kindSelectionActive = 0;
        return eventUsed;
    }
    return eventNotUsed;
}

int32_t ItemSlotView::movePointer() {
    // The cell's redraw below goes under a picture that is leaving.
    const ScreenOverlayDrawing own;
    if (isEmpty()) {
        // The host emptied the cell during the press.
        if (dragPicture && dragBackground) {
            restoreUnderPicture();
            redrawWhole();
            limitPointerToScreen();
            ShowCursor();
            freeDragPicture();
            dragged = false;
        }
        freeDragPicture();
        pressedView = nullptr;
        return eventUsed;
    }
    if (!cursorAllowsDrag() || !dragPicture || !dragBackground)
        return eventUsed;
    const Point p = pointerPosition();
    // Up to 3 pixels on both axes are no movement, which lets a click stay a click. With the
    // picture at 100 and an offset of 32, the pointer at 135 changes nothing; at 136 the picture
    // moves to 104.
    if (std::abs(p.x - (dragPictureX + dragGrabOffsetX)) <= dragThreshold &&
        std::abs(p.y - (dragPictureY + dragGrabOffsetY)) <= dragThreshold)
        return eventUsed;
    restoreUnderPicture();
    dragPictureX = p.x - dragGrabOffsetX;
    dragPictureY = p.y - dragGrabOffsetY;
    // Taken off by the draw bracket, it comes back at the new place when the
    // bracket closes.
    if (!pictureTakenOff())
        putPictureAtPosition();
    dragged = true;
    return eventUsed;
}

int32_t ItemSlotView::pressLeft(const InputEvent& event) {
    if (!dragPicture) {
        dragged = false;
        dragPicture = makeDragPicture(code);
        if (dragPicture)
            dragBackground = new Pixmap(Pixmap::allocate(dragPicture->width(), dragPicture->height()));
        playHoldingsSound(pressSound);
    }
    if (event.ctrlDown()) {
        selectAllOfKind();
        kindSelectionActive = 1;
        shiftSelectionCount = 0;
    } else if (event.shiftDown()) {
        kindSelectionActive = 0;
        // A shift press toggles the cell and the count follows, stopping at 0: two cells picked
        // and one let go again leave 1.
        if (selected)
            shiftSelectionCount = static_cast<int16_t>(shiftSelectionCount > 0 ? shiftSelectionCount - 1 : 0);
        else
            ++shiftSelectionCount;
        selected = !selected;
    } else {
        selected = true;
        if (shiftSelectionCount || kindSelectionActive) {
            deselectAllOfKind();
            shiftSelectionCount = kindSelectionActive = 0;
        }
    }
    redrawWhole();
    // A press during a running drag, or an item without any picture, ends here: the selection has
    // changed but no drag begins.
    if (dragSource || !dragPicture || !dragBackground) {
        platform::diagnostic("ERROR! got xtra left button down in drag!");
        return eventUsed;
    }

    dropView = dropContainer = nullptr;
    if (eventManager) {
        eventManager->grabPointer(this);
        eventManager->setTrackPointer(1);
    }
    // Balanced by the ShowCursor() of whichever path ends the drag: movePointer() for an emptied
    // cell, releaseLeft() or endDrag().
    HideCursor();
    dragSource = pressedView = this;

    // The picture is not on the screen yet: nothing here takes it off.
    const ScreenOverlayDrawing own;
    refresh();
    // Drawn before the screen is saved below, so that what drawBackground() leaves in the cell
    // appears when the dragged picture moves away.
    drawBackground();
    Point corner(pictureArea.left, pictureArea.top);
    corner.localToGlobal();
    dragPictureX = corner.x;
    dragPictureY = corner.y;
    dragPictureWidth = dragPicture->width();
    dragPictureHeight = dragPicture->height();
    const Rect r = dragRect();
    if (toolkitScreenPort)
        dragScreenPort = *toolkitScreenPort;
    selectPort(&dragScreenPort);
    const Rect s = screenRect();
    // The pointer holds the picture's middle, so the top limit is lowered by half its height: with
    // a height of 64 and a screen from 0, y stays at 32 or more and the picture's top at 0 or
    // more. At the other sides the picture may hang over the edge.
    LimitPointer(s.left, static_cast<int16_t>(s.top + dragPictureHeight / 2),
                 static_cast<int16_t>(s.right - 1), static_cast<int16_t>(s.bottom - 1));
    saveScreenRect(r, *dragBackground);
    const int32_t centreX = r.left + dragPictureWidth / 2;
    const int32_t centreY = r.top + dragPictureHeight / 2;
    // The pointer jumps to the picture's middle: a 64 by 64 picture at (101, 51) puts it at (133,
    // 83), and both offsets become 32. movePointer() then sees no distance until the hand moves.
    SetPointerPos(static_cast<int16_t>(centreX), static_cast<int16_t>(centreY));
    dragGrabOffsetX = centreX - r.left;
    dragGrabOffsetY = centreY - r.top;
    drawDragPictureAtPosition();
    PenNormal();
    return eventUsed;
}

int32_t ItemSlotView::releaseLeft(const InputEvent& event) {
    if (eventManager) {
        eventManager->setTrackPointer(1);
        eventManager->releasePointer(this);
    }
    // Skipped when movePointer() has already taken the picture off an emptied cell, so the cursor
    // is not shown twice.
    if (dragPicture && dragBackground) {
        // The cell's redraw goes under a picture that is leaving.
        const ScreenOverlayDrawing own;
        restoreUnderPicture();
        freeDragPicture();
        redrawWhole();
        limitPointerToScreen();
        ShowCursor();
    }
    pressedView = nullptr;
    PanelPictureButton::dragEnded();
    if (!isEmpty()) {
        const Point p(event.x, event.y);
        VXShell* shell = windowManager ? windowManager->shellAt(p) : nullptr;
        dropContainer = shell;
        dropView = nullptr;
        if (shell) {
            // globalToLocal() takes no window, so refresh() on the shell comes first; hitTest() is
            // given the converted point.
            shell->refresh();
            Point local = p;
            local.globalToLocal();
            dropView = shell->hitTest(local);
        }
    }
    // Dragged under another cursor mode, the release counts as handled and no drop follows, since
    // the handlers here drop on pressEnded alone.
    if (dragged && currentCursorMode() != cursorNormal) {
        dragSource = nullptr;
        return eventUsed;
    }
    if (dragged && cursorManager)
        cursorManager->setCursor("default");
    dragSource = nullptr;
    pressedView = nullptr;
    return pressEnded;
}

// Passes the event on and returns the cell to drop from, or null when there is nothing to drop:
// the event ended no press, or it completed a double click, which sends the describing command if
// there is a format. dragSource is read beforehand because the release clears it.
ItemSlotView* ItemSlotView::pressOrDescribe(const InputEvent& event, int32_t& answer, const char* format,
                                            int slot) {
    ItemSlotView* remembered = dragSource;
    answer = ItemSlotView::handleMouse(event);
    if (answer != pressEnded)
        return nullptr;
    const uint32_t now = static_cast<uint32_t>(platform::tickCount());
    // Milliseconds to ticks of a hundredth of a second: 500 becomes 50.
    const uint32_t doubleClickTicks = static_cast<uint32_t>(BXIGetDoubleClickTime()) * 100 / 1000;
    // lastClickedView comes from finishDrop() after the first click, so both clicks must end on
    // this same cell. The unsigned difference holds when the tick counter wraps.
    if (dropView == this && lastClickedView == this && now - lastClickTime < doubleClickTicks) {
        if (format) {
            char text[48];
            std::snprintf(text, sizeof text, format, slot);
            std::strncat(text, "\r", sizeof text - std::strlen(text) - 1);
            sendPrefixedCommand(text);
        }
        lastClickedView = nullptr;
        lastClickTime = 0;
        shiftSelectionCount = kindSelectionActive = 0;
        return nullptr;
    }
    if (dropView == this)
        lastClickTime = now;
    return remembered;
}

void ItemSlotView::finishDrop(ItemSlotView* source) {
    // A null source changes nothing, so the reset after a double click stands and a third click
    // starts a new pair.
    if (source)
        lastClickedView = source;
}

PortKeeper::PortKeeper() : saved(currentPort()) {}

PortKeeper::~PortKeeper() {
    selectPort(saved);
}

ContainerSlotView::ContainerSlotView() {
    setSize(cellSize, cellSize);
    // One pixel inside the cell; moveTo() keeps the same inset, while the item's plain picture is
    // drawn at the corner of boundsRect.
    pictureArea = Rect::fromOriginSize(1, 1, cellSize, cellSize);
    if (cellRenderUsers++ == 0) {
        grafport* previous = currentPort();
        preparePort(&cellRenderPort);
        initOffscreenGrafmap(&cellRenderGrafmap, cellSize, cellSize, 0);
        bindPortToGrafmap(&cellRenderPort, &cellRenderGrafmap);
        selectPort(previous);
    }
}

ContainerSlotView::~ContainerSlotView() {
    if (--cellRenderUsers == 0) {
        leavePort(&cellRenderPort);
        releasePort(&cellRenderGrafmap);
    }
}

void ContainerSlotView::moveTo(int32_t x, int32_t y) {
    VXWidget::moveTo(x, y);
    pictureArea.moveTo(x + 1, y + 1);
}

void ContainerSlotView::setItem(uint16_t newCode, const ActionMask& actions) {
    code = newCode;
    mask = actions;
    initAnimation();
    if (code != emptyItemCode && itemPictureCache)
        itemPictureCache->slotFor(code, mv64Tag());
    if (isShowing()) {
        DrawBracket bracket(screenAreaOf(*this, boundsRect));
        // Declared after the bracket and so destroyed before it: the old port is back when the
        // bracket closes.
        PortKeeper keep;
        refresh();
        draw(boundsRect);
    }
}

void ContainerSlotView::draw(const Rect&) {
    drawItemPicture();
}

void ContainerSlotView::drawItemPicture() {
    if (isEmpty() || !itemPictureCache)
        return;
    const int32_t tag = itemAnimation.pictureTag() >= 0 ? itemAnimation.pictureTag() : mv64Tag();
    itemPictureCache->draw(code, boundsRect.left, boundsRect.top, tag, false, 0);
}

// Draws the selected look, not the picture that follows the pointer: the item and a dotted frame
// are put together in the shared off-screen cell and then copied to boundsRect of the port that
// was current.
void ContainerSlotView::renderDragPicture() {
    if (isEmpty() || code == 0)
        return;
    grafport* previous = currentPort();
    selectPort(&cellRenderPort);
    const Rect cell = Rect::fromOriginSize(0, 0, cellSize, cellSize);
    const int32_t tag = itemAnimation.pictureTag() >= 0 ? itemAnimation.pictureTag() : mv64Tag();
    if (const Pixmap* image = itemPictureCache ? itemPictureCache->imageFor(code, tag) : nullptr) {
        setTransferMode(nullptr, copyMode);
        restoreScreenRect(cell, *image);
    }
    setTransferMode(nullptr, 16);
    drawDottedFrame(cell, keyColour);
    setTransferMode(nullptr, copyMode);
    selectPort(previous);
    copyPortRect(&cellRenderPort, previous, cell, boundsRect, keyedCopyMode);
}

void ContainerSlotView::pointerEnter() {
    const std::string name = currentCursorName();
    // During a drag, or under a cursor other than these two, the cursor stays as it is;
    // pointerLeave() takes back "touch" alone.
    if ((name == "default" || name == "touch") && !isEmpty() && !dragSource && cursorManager)
        cursorManager->setCursor("touch");
    VXWidget::pointerEnter();
}

void ContainerSlotView::pointerLeave() {
    if (std::strcmp(currentCursorName(), "touch") == 0 && !isEmpty() && !dragSource && cursorManager)
        cursorManager->restorePrevious();
    VXWidget::pointerLeave();
}

void HeldSlotView::dropFrom(ItemSlotView* source, Point release) {
    const Lifetime::Watch self = watch();
    const DropOutcome outcome = dropContainerItems(*this, source, release);
    // A prompt of the drop may have closed the window and this cell with it.
    if (!self.alive())
        return;
    pendingRefusal = outcome.refusal;
    saleMade = outcome.sold;
}

void ContainerSlotView::paintBackdrop() {
    if (backdrop)
        backdrop->paintUnder(boundsRect);
    else
        eraseRectWhite(boundsRect, colour[3]);
}

void HeldSlotView::drawBackground() {
    paintBackdrop();
    if (selected)
        renderDragPicture();
}

void HeldSlotView::draw(const Rect&) {
    drawBackground();
    // A selected item has been drawn by drawBackground() already, with its frame.
    if (!isEmpty() && !selected)
        drawItemPicture();
}

// Runs one event through the press and drag code and, when a press ended, drops the dragged items
// where the button was let go. Refusal and sale are reset for each event, so a message belongs to
// the drop that caused it.
int32_t HeldSlotView::handleMouse(const InputEvent& event) {
    clearQueuedPileTakes();
    pendingRefusal = nullptr;
    saleMade = false;
    int32_t answer = eventNotUsed;
    ItemSlotView* source = nullptr;
    if (code == coinItemCode) {
        // The coin cell's releases are never double clicks.
        ItemSlotView* remembered = dragSource;
        answer = ItemSlotView::handleMouse(event);
        source = answer == pressEnded ? remembered : nullptr;
    } else {
        source = pressOrDescribe(event, answer, describeFormat(), slotIndex);
    }
    const bool released = answer == pressEnded;
    if (source) {
        const Lifetime::Watch self = watch();
        // finishDrop() would keep a pointer to a dead cell in lastClickedView, so the source is
        // watched as well.
        const Lifetime::Watch dragged = source->watch();
        refresh();
        dropFrom(source, Point(event.x, event.y));
        // The coin and bank prompts run the event loop, which may have
        // closed the window and this cell with it.
        if (!dragged.alive())
            source = nullptr;
        // The cell is gone: from here on globals and locals alone may be used, and a pending
        // message goes with the cell.
        if (!self.alive()) {
            dropView = dropContainer = nullptr;
            finishDrop(source);
            return eventUsed;
        }
    }
    if (released) {
        answer = eventUsed;
        // A shift or kind selection outlives the release, so that further cells can join it; a
        // plain one ends here for the whole container.
        if (!shiftSelectionCount && !kindSelectionActive)
            unhighlightContainer(container());
    }
    dropView = dropContainer = nullptr;
    finishDrop(source);
    if (pendingRefusal && gameApplication)
        gameApplication->showRefusal(pendingRefusal);
    if (saleMade && gameApplication)
        gameApplication->showThanks();
    return answer;
}

namespace {

// Takes an array of any cell type with itemCode(). The loop is by reference, since a copy would be
// highlighted in place of the cell on the screen.
template <typename Cells> void selectKind(Cells& cells, uint16_t code, bool on) {
    for (auto& cell : cells)
        if (cell.itemCode() == code) {
            if (on)
                cell.highlight();
            else
                cell.unhighlight();
        }
}

} // namespace

// Works on the holdings' belt cells, so equal items in other containers are untouched; the pouch,
// sack and locker cells do the same with their own arrays.
void BeltSlotView::selectAllOfKind() {
    if (playerHoldings)
        selectKind(playerHoldings->beltSlots, code, true);
}
void BeltSlotView::deselectAllOfKind() {
    if (playerHoldings)
        selectKind(playerHoldings->beltSlots, code, false);
}
void PouchSlotView::selectAllOfKind() {
    if (playerHoldings)
        selectKind(playerHoldings->pouchSlots, code, true);
}
void PouchSlotView::deselectAllOfKind() {
    if (playerHoldings)
        selectKind(playerHoldings->pouchSlots, code, false);
}
void SackSlotView::selectAllOfKind() {
    if (playerHoldings)
        selectKind(playerHoldings->sackSlots, code, true);
}
void SackSlotView::deselectAllOfKind() {
    if (playerHoldings)
        selectKind(playerHoldings->sackSlots, code, false);
}
void LockerSlotView::selectAllOfKind() {
    if (playerHoldings)
        selectKind(playerHoldings->lockerSlots, code, true);
}
void LockerSlotView::deselectAllOfKind() {
    if (playerHoldings)
        selectKind(playerHoldings->lockerSlots, code, false);
}

void LockerSlotView::setItem(uint16_t newCode, const ActionMask& ignored) {
    // An unchanged code skips the redraw, and with it the new mask.
    if (newCode != code)
        ContainerSlotView::setItem(newCode, ignored);
}

void InventorySlotView::openActionMenu(const InputEvent& event) {
    ActionMenu::openFor(Point(event.x, event.y), code, mask, slotIndex);
}

void SackSlotView::openActionMenu(const InputEvent& event) {
    // The coin cell counts as the first item.
    ActionMenu::openFor(Point(event.x, event.y), code, mask, code == coinItemCode ? 0 : slotIndex);
}

void LockerSlotView::openActionMenu(const InputEvent& event) {
    ActionMenu::openFor(Point(event.x, event.y), code, mask, slotIndex);
}

void paintPictureUnder(Picture& background, const Rect& bounds) {
    // bounds serves both as the piece of the picture and as its place in the port, so the picture
    // has to lie at the port's origin. The piece is freed here by hand.
    Pixmap piece = background.subPicture(bounds);
    restoreScreenRect(bounds, piece);
    piece.free();
}
