// The redraw pass: derive the computed layers, draw the dirty cells into the
// off-screen buffer, copy them (or the whole visible map) to the shell, and
// bring the counter and locker buttons up to date; and its small drivers.
#include "core/core_message_sink.h"
#include "map/blit_log.h"
#include "map/map_view.h"
#include "platform/tick_clock.h"
#include "toolkit/picture.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/vx_shell.h"

#include <algorithm>

namespace {

// The hostile flash's frames are drawn keyed on the port's back colour.
constexpr int32_t hostileFlashMode = 32;

// r of the current port (the map's shell) on the screen: the area that the
// draw bracket is told of.
Rect onScreen(Rect r) {
    // r is a copy, so the caller's rectangle stays in shell coordinates for the copy that follows.
    rectLocalToGlobal(r);
    return r;
}

} // namespace

// Runs in a fixed order: derive the layers, draw the dirty cells off screen, copy to the shell,
// set the buttons, clear the marks. With forceAll every cell is drawn, dirty or not. Without a
// shell the cells still reach the buffer, from which draw can show them later.
void MapView::redrawDirty(bool forceAll) {
    // Remembers which cells were drawn, as the copy loop runs after the drawing and report holds
    // only their number.
    bool drawnCells[mapcodes::cellCount] = {};
    report = {};
    PassClock clock;
    VXShell* shell = getShell();
    VXWidget::refresh();
    // The layers are derived before the dirty flags are read, so each cell is drawn with the
    // walls, items and effects of this pass.
    autoTileWalls(wLayerGrid, &MapView::setDrawID);
    applyMultiPartTiles();
    applyLayerGrid(itemLayerGrid, &MapView::setItemGridTile);
    applyLayerGrid(effectLayerGrid, &MapView::setEffect);
    grafport* previous = currentPort();
    selectPort(&offscreenPort);
    for (int32_t n = 0; n < mapcodes::cellCount; ++n) {
        if (forceAll)
            cells[n].dirty = 1;
        if (cells[n].dirty) {
            drawCell(cells[n]);
            drawnCells[n] = true;
            ++report.drawn;
        }
    }
    if (panel)
        panel->showHostReady();
    const Rect b = bounds();
    // The shift from buffer to shell coordinates: a buffer point at visibleOffset lands just
    // inside the bevel, at b.left + bevel.
    const int32_t dx = b.left + bevel - visibleOffset;
    const int32_t dy = b.top + bevel - visibleOffset;
    // A few cells are copied square by square; above squareCopyLimit one copy of the whole visible
    // map replaces them.
    if (shell && report.drawn >= 1 && report.drawn <= squareCopyLimit) {
        VXWidget::refresh();
        grafport* shellPort = shell->placement();
        Rect noted;
        // Only the port's bounds are read here; after the copies the clip is opened to them again.
        // In between it is the inner rectangle, so cells that reach past the visible area don't
        // paint over the bevel.
        portBounds(shellPort, noted);
        setPortClip(shellPort, innerRect());
        for (int32_t n = 0; n < mapcodes::cellCount; ++n) {
            if (!drawnCells[n])
                continue;
            const Rect source = cells[n].rect;
            const Rect destination = Rect::fromOriginSize(source.left + dx, source.top + dy,
                                                          mapcodes::cellSize, mapcodes::cellSize);
            if (drawBracket)
                drawBracket->beginDraw(onScreen(destination));
            copyPortRect(&offscreenPort, shellPort, source, destination, 0);
            // The lambda holds its own copies of both rectangles, so it can repeat this copy after
            // the loop has moved on. It reads the buffer through this, and so shows what the
            // buffer holds when it runs.
            logBlit([this, shellPort, source, destination] {
                copyPortRect(&offscreenPort, shellPort, source, destination, 0);
            });
            if (drawBracket)
                drawBracket->endDraw();
            ++report.copies;
        }
        setPortClip(shellPort, noted);
    } else if (shell && report.drawn > squareCopyLimit) {
        // The visible part of the buffer, which starts visibleOffset in from its left and top
        // edges.
        const Rect source = Rect::fromOriginSize(visibleOffset, visibleOffset, innerSize, innerSize);
        VXWidget::refresh();
        if (drawBracket)
            drawBracket->beginDraw(onScreen(innerRect()));
        copyPortRect(&offscreenPort, shell->placement(), source, innerRect(), 0);
        logBlit([this, shellPort = shell->placement(), source, destination = innerRect()] {
            copyPortRect(&offscreenPort, shellPort, source, destination, 0);
        });
        if (drawBracket)
            drawBracket->endDraw();
        ++report.copies;
    } else {
        // Nothing was copied, so the port that was current before the cell drawing takes the place
        // of the off-screen one.
        selectPort(previous);
    }
    // Runs even when no cell was drawn, so the buttons follow the cells on every pass.
    updateButtons();
    for (MapCell& cell : cells)
        cell.dirty = 0;
}

int32_t MapView::hasCounterAt(int32_t n) const {
    if (n < 0 || n >= mapcodes::cellCount)
        return 0;
    const uint16_t tile = cells[n].drawID;
    return tile != 0 && mapcodes::isCounterTile(tile) ? 1 : 0;
}

// The object may lie in either adornment slot of the cell.
int32_t MapView::isLocker(int32_t n, uint16_t object) const {
    if (n < 0 || n >= mapcodes::cellCount)
        return 0;
    return cells[n].adornment == object || cells[n].secondAdornment == object ? 1 : 0;
}

void MapView::updateButtons() {
    // The four straight neighbours of cell 40, the middle of the grid: 31 north, 41 east, 39 west
    // and 49 south. Diagonal neighbours don't count.
    const bool counter = hasCounterAt(31) || hasCounterAt(41) || hasCounterAt(39) || hasCounterAt(49);
    // Each side is tested for its own object, the one that lockerObjectFacing gives for that cell,
    // so another locker object there doesn't enable the button.
    const bool locker = isLocker(31, lockerObjectFacing(31)) || isLocker(41, lockerObjectFacing(41)) ||
                        isLocker(39, lockerObjectFacing(39)) || isLocker(49, lockerObjectFacing(49));
    if (!panel)
        return;
    if (counter != panel->counterButtonEnabled())
        panel->setCounterButton(counter);
    if (locker != panel->lockerButtonEnabled())
        panel->setLockerButton(locker);
}

// The shortest wait over all the cells' animations, or idleNotDue when none is shorter. It must
// look at the same animations as tickAnimations, the marker's only while marker is 1, or a beat
// would be slept through or waited for in vain.
int32_t MapView::ticksUntilNextAnimation(int32_t now) const {
    int32_t earliest = idleNotDue;
    for (const MapCell& cell : cells) {
        for (const ObjectAnimation* animation :
             {&cell.terrainAnimation, &cell.secondTerrainAnimation, &cell.adornmentAnimation,
              &cell.secondAdornmentAnimation, &cell.effectAnimation})
            earliest = std::min(earliest, animation->ticksUntilBeat(now));
        if (cell.marker == 1)
            earliest = std::min(earliest, cell.markerAnimation.ticksUntilBeat(now));
    }
    return earliest;
}

void MapView::tickAnimations() {
    const uint32_t now = static_cast<uint32_t>(platform::tickCount());
    bool any = false;
    for (MapCell& cell : cells) {
        // Added rather than joined with ||, which would stop at the first change and leave the
        // later animations without their tick.
        int32_t changed = cell.terrainAnimation.tick(now) + cell.secondTerrainAnimation.tick(now) +
                          cell.adornmentAnimation.tick(now) + cell.secondAdornmentAnimation.tick(now) +
                          cell.effectAnimation.tick(now);
        if (cell.marker == 1)
            changed += cell.markerAnimation.tick(now);
        if (changed) {
            cell.dirty = 1;
            any = true;
        }
    }
    // One redraw serves all the cells that changed on this beat.
    if (any)
        redrawDirty(false);
}

void MapView::restartAnimations() {
    for (MapCell& cell : cells)
        cell.restartAnimations();
    redrawDirty(false);
}

// Marks are added to those already set, so cells that were dirty for other reasons are drawn in
// the same pass.
void MapView::redrawCritterCells() {
    for (MapCell& cell : cells)
        if (!cell.critters.isEmpty())
            cell.dirty = 1;
    redrawDirty(false);
}

// Draws and copies one cell outside the redraw pass. The layers aren't derived again: the cell is
// drawn from what the last pass left in it. A bad cell number or a missing shell makes it do
// nothing.
void MapView::drawCellNow(int32_t n, Picture* overlay) {
    MapCell* cell = cellRecord(n);
    VXShell* shell = getShell();
    if (!cell || !shell)
        return;
    VXWidget::refresh();
    selectPort(&offscreenPort);
    cell->dirty = 1;
    drawCell(*cell);
    // Cleared at once, so the next redrawDirty doesn't draw this cell a second time.
    cell->dirty = 0;
    // The overlay goes into the buffer, on top of the fresh cell. Drawing the cell first on each
    // call keeps successive flash frames from piling up.
    if (overlay)
        drawPicture(overlay, cell->rect.left, cell->rect.top, hostileFlashMode, 0);
    const Rect b = bounds();
    const Rect source = cell->rect;
    // The same shift from buffer to shell as in redrawDirty.
    const Rect destination = Rect::fromOriginSize(b.left + bevel + source.left - visibleOffset,
                                                  b.top + bevel + source.top - visibleOffset,
                                                  mapcodes::cellSize, mapcodes::cellSize);
    VXWidget::refresh();
    // Kept inside the visible area, like the redraw's square copies.
    grafport* shellPort = shell->placement();
    Rect noted;
    portBounds(shellPort, noted);
    setPortClip(shellPort, innerRect());
    if (drawBracket)
        drawBracket->beginDraw(onScreen(destination));
    copyPortRect(&offscreenPort, shellPort, source, destination, 0);
    if (drawBracket)
        drawBracket->endDraw();
    setPortClip(shellPort, noted);
}

// Draws once for each arming: pending is cleared before the draw, and also when there is no map to
// draw on.
void PendingCellDraw::drawNow() {
    if (!pending)
        return;
    pending = 0;
    if (mapView)
        mapView->drawCellNow(cell);
}
