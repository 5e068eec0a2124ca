/*
 * Draws and runs a scroll bar made of an up arrow, a trough with a thumb, and a down arrow. The
 * strip keeps its own position and count and tells the list to move one step at a time. Its owner
 * must call setCount when the list changes, since the strip does not read the count from the list.
 * Drawing also records where the thumb lies, and the mouse handling later tests presses against
 * that record.
 */
#include "containers/scroll_strip.h"

#include "core/game_archive.h"
#include "frontend/services/surface.h"
#include "panels/game_button.h"
#include "resources/record_types.h"
#include "toolkit/callback.h"
#include "toolkit/event_manager.h"
#include "toolkit/input_event.h"
#include "toolkit/picture.h"
#include "toolkit/picture_composites.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/row_column.h"

namespace {

int32_t dobs() {
    return archiveTagHandles[static_cast<int32_t>(ArchiveTag::dobs)];
}

// The strip's one column: the arrows and the trough, touching.
class StripColumn : public VXRowColumn {
  public:
    StripColumn() {
        setOrientation(0);
        setLayoutMode(0);
        setCellGap(0);
        verticalMargin = horizontalMargin = 0;
    }
};

} // namespace

ScrollStrip::ScrollStrip(PileList* scrolled, int32_t largestPosition)
    : list(scrolled), maxPosition(largestPosition),
      troughPicture(std::make_unique<SafePicture>(gameArchive.get(), dobs(), troughPictureId)) {
    // The picture's height sizes the panel and also goes into each thumb calculation, so it is
    // read first.
    troughHeight = troughPicture->height();
    troughPanel = new OffscreenComposite(troughPicture->width(), troughHeight);
    // Presses on the trough reach the strip.
    troughPanel->setSensitive(0);
    // Every segment loads the same picture, so the first one supplies the size for all and is the
    // one drawn.
    for (auto& segment : thumbSegments)
        segment = std::make_unique<SafePicture>(gameArchive.get(), dobs(), segmentPictureId);
    segmentHeight = thumbSegments[0]->height();
    segmentWidth = thumbSegments[0]->width();
    thumb = ScrollGeometry::forCount(0, maxPosition, troughHeight, segmentHeight);
    // Gives thumbRect a height to work with before the first draw sets the real ends.
    thumbEnd = segmentHeight;
    upButton = new GameButton(gameArchive.get(), dobs(), upPictureId,
                              new MemberCallback<ScrollStrip>(&ScrollStrip::scrollUp, this));
    downButton = new GameButton(gameArchive.get(), dobs(), downPictureId,
                                new MemberCallback<ScrollStrip>(&ScrollStrip::scrollDown, this));
    auto* column = new StripColumn;
    column->add(upButton)->add(troughPanel)->add(downButton);
    column->layout();
    add(column);
    // The size comes from the column, so layout has to run first.
    setSize(column->bounds().width(), column->bounds().height());
}

ScrollStrip::~ScrollStrip() {
    // Otherwise the event manager would keep a grab on a destroyed widget.
    if (dragging && eventManager)
        eventManager->releasePointer(this);
}

// Moves only the strip back to the top; the list is not told, so the caller has to reassign its
// cells.
void ScrollStrip::setCount(int32_t n) {
    shownCount = n;
    shownPosition = 0;
    thumb = ScrollGeometry::forCount(n, maxPosition, troughHeight, segmentHeight);
    redraw(boundsRect);
}

void ScrollStrip::redraw(const Rect& area) {
    if (!isShowing())
        return;
    PortKeeper keep;
    refresh();
    draw(area);
}

void ScrollStrip::scrollUp() {
    if (shownPosition <= 0)
        return;
    --shownPosition;
    redraw(emptyRect);
    if (list)
        list->scrollBack(1);
}

void ScrollStrip::scrollDown() {
    // Stops when the last entry is in view. With three entries more than the visible cells the
    // positions run from 0 to 3, and a fourth press does nothing. maxPosition caps longer lists.
    if (shownPosition >= maxPosition || shownPosition + PileList::visibleCells >= shownCount)
        return;
    ++shownPosition;
    redraw(emptyRect);
    if (list)
        list->scrollForward(1);
}

void ScrollStrip::draw(const Rect& area) {
    LockSurface();
    upButton->draw(area);
    downButton->draw(area);
    grafport* previous = currentPort();
    // The trough is composed in its own offscreen port and then flushed, so the old port must be
    // selected again in between.
    troughPanel->selectPort();
    drawPicture(troughPicture.get(), 0, 0);
    // The cast drops the fraction: position 3 at 2.5 pixels a step gives 7, and four segments of 6
    // pixels then end at 31.
    thumbStart = static_cast<int32_t>(static_cast<float>(shownPosition) * thumb.pixelsPerStep);
    thumbEnd = thumbStart + thumb.segmentCount * segmentHeight;
    for (int32_t i = 0; i < thumb.segmentCount; ++i)
        drawPicture(thumbSegments[0].get(), thumbLeft, thumbStart + i * segmentHeight);
    selectPort(previous);
    refresh();
    troughPanel->flushRect(area, 0);
    UnlockSurface(0);
}

// Uses the ends stored by the last draw, so it describes the thumb as it was last drawn.
Rect ScrollStrip::thumbRect() const {
    const Rect& trough = troughPanel->bounds();
    return Rect::fromOriginSize(trough.left + thumbLeft, trough.top + thumbStart, segmentWidth,
                                thumbEnd - thumbStart);
}

int32_t ScrollStrip::handleEvent(const InputEvent& event) {
    // With no more entries than visible cells there is nothing to scroll, so the press goes on to
    // the base class.
    if (event.leftPressed() && shownCount > PileList::visibleCells && !dragging) {
        Point p(event.x, event.y);
        {
            // The conversion to local coordinates depends on the current port; the keeper puts the
            // caller's port back when the block ends.
            PortKeeper keep;
            refresh();
            p.globalToLocal();
        }
        const Rect r = thumbRect();
        // Edges included.
        const bool onThumb = p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
        if (onThumb && eventManager && eventManager->grabbedWidget() != this) {
            eventManager->grabComposite(this);
            dragging = true;
            return 0;
        }
    }
    // Only a strip that took the grab handles the release; any other release goes to the base
    // class.
    if (event.leftReleased() && dragging) {
        if (eventManager)
            eventManager->releasePointer(this);
        dragging = false;
        return 0;
    }
    return VXWidget::handleEvent(event);
}
