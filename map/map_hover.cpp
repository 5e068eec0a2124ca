// Hover highlights of doors and pointable objects, the shape tests that the
// map's clicks share, the direction marks, and the queries of the map's
// input.
#include "map/map_view.h"
#include "map/move_hex.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen_cursor.h"

#include <algorithm>

namespace {

// Finds out whether the pointer is on the visible shape of a door or object and keeps the
// highlight in step with it. highlightTick turns the pointer into a cell point with cellPoint,
// tests it with hitsObject or hitsDoor, and repaints only if something changed. Door changes go
// through setDoorHighlight, which also updates the cell with the other half. The resulting fields
// are what drawCell reads for its outlines.
constexpr uint32_t keyColour = 0x010101;
constexpr uint8_t firstDoorTile = 0x99;
constexpr uint8_t lastDoorTile = 0xbb;
constexpr uint8_t lastPairedTile = 0xc0;

// The direction of a door's other half by its tile's low byte minus 0x99:
// 1 west, 2 east, 3 north, 4 south, 0 none.
constexpr uint8_t kDoorPairing[lastPairedTile - firstDoorTile + 1] = {
    0, 3, 0, 0, 0, 0, 2, 1, // 0x99..0xa0
    3, 0, 1, 2, 3, 0, 3, 0, // 0xa1..0xa8
    3, 0, 4, 3, 0, 0, 3, 4, // 0xa9..0xb0
    0, 0, 0, 0, 0, 0, 0, 0, // 0xb1..0xb8
    0, 0, 0, 0, 0, 0, 0, 0, // 0xb9..0xc0
};

// By pairing: the other half's direction, this half's open side and the other's.
struct DoorHalves {
    int32_t direction;
    uint16_t ownSide;
    uint16_t otherSide;
};
// Indexed by the pairing value, with entry 0 as a filler for unpaired tiles. The directions are
// those of neighbourCell: 0 north, 2 east, 4 south, 6 west.
constexpr DoorHalves kDoorHalves[5] = {{-1, 0, 0}, {6, 3, 4}, {2, 4, 3}, {0, 1, 2}, {4, 2, 1}};

constexpr uint16_t kPointableObjects[] = {0x2150, 0x3d85, 0x2152, 0x3d87, 0x715e};

// The point (-1, -1) is no position but a question: whether there is a shape to test at all.
bool asksForShape(Point p) {
    return p.x == -1 && p.y == -1;
}

bool insideCell(Point p) {
    return p.x >= 0 && p.x < mapcodes::cellSize && p.y >= 0 && p.y < mapcodes::cellSize;
}

// A negative value is no pixel, and the key colour marks the transparent part of a picture. Both
// count as a miss.
bool isShapePixel(int32_t pixel) {
    return pixel >= 0 && static_cast<uint32_t>(pixel) != keyColour;
}

} // namespace

Point MapView::cellPoint(Point shellPoint, int32_t n) const {
    const Rect b = bounds();
    // Takes off the widget's origin and bevel, adds the scrolled-off part and then subtracts the
    // cell's corner. The result may lie outside 0..63, which the hit tests check with insideCell.
    const int32_t x = shellPoint.x - (b.left + bevel) + visibleOffset - cells[n].rect.left;
    const int32_t y = shellPoint.y - (b.top + bevel) + visibleOffset - cells[n].rect.top;
    return {static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

int32_t MapView::hitsDoor(int32_t n, Point p) {
    if (n < 0 || n >= mapcodes::cellCount)
        return 0;
    if (asksForShape(p))
        return 1;
    if (!insideCell(p))
        return 0;
    const MapCell& cell = cells[n];
    uint16_t picture = 0;
    // Picks the same picture that drawCell outlines, so the sensitive area matches the highlight:
    // the tile itself, or the next number for codes 16..31.
    if (cell.multiPartTile != 0 && cell.multiPart != -1) {
        picture =
            static_cast<uint16_t>(cell.multiPart >> 4 == 1 ? cell.multiPartTile + 1 : cell.multiPartTile);
    } else {
        const uint8_t tile = cell.drawID & 0xff;
        if (tile < firstDoorTile || tile > lastDoorTile)
            return 0;
        picture = cell.drawID;
    }
    return isShapePixel(pictureCache->pixelAt(picture, p.x, p.y, tagHandles.door)) ? 1 : 0;
}

int32_t MapView::hitsObject(int32_t n, Point p) {
    if (n < 0 || n >= mapcodes::cellCount)
        return 0;
    const uint16_t object = cells[n].adornment;
    if (std::find(std::begin(kPointableObjects), std::end(kPointableObjects), object) ==
        std::end(kPointableObjects))
        return 0;
    if (asksForShape(p))
        return 1;
    if (!insideCell(p))
        return 0;
    return isShapePixel(pictureCache->pixelAt(object, p.x, p.y, tagHandles.mv64)) ? 1 : 0;
}

int32_t MapView::isFacingLocker(int32_t n) const {
    return n >= 0 && n < mapcodes::cellCount && cells[n].isFacingLocker() ? 1 : 0;
}

void MapView::setDoorHighlight(int32_t n, bool on) {
    if (n < 0 || n >= mapcodes::cellCount)
        return;
    MapCell& cell = cells[n];
    cell.highlighted = on ? 1 : 0;
    cell.dirty = 1;
    const uint16_t code = cell.multiPartTile != 0 ? cell.multiPartTile : cell.drawID;
    const uint8_t tile = code & 0xff;
    // The range test must come first, as it guards the table index. For an unpaired tile the work
    // ends here, with this cell already highlighted and dirty. Low byte 0x9f has index 6 and
    // pairing 2: the other half lies east, this cell's open side is 4 and the neighbour's is 3.
    if (tile < firstDoorTile || tile > lastPairedTile || kDoorPairing[tile - firstDoorTile] == 0)
        return;
    const DoorHalves& halves = kDoorHalves[kDoorPairing[tile - firstDoorTile]];
    cell.openSide = halves.ownSide;
    const int32_t other = neighbourCell(n, halves.direction);
    // At the map's edge the other half may be off the map.
    if (other < 0)
        return;
    MapCell& otherHalf = cells[other];
    // The other half gives up its own highlight and shows this door's tile as a nub instead.
    // Switching off stores 0, which removes the nub at the next redraw.
    otherHalf.highlighted = 0;
    otherHalf.hovered = 0;
    otherHalf.doorNub = on ? code : 0;
    otherHalf.openSide = halves.otherSide;
    otherHalf.dirty = 1;
}

void MapView::highlightTick() {
    if (!hoveredCell)
        return;
    MapCell& cell = *hoveredCell;
    if (!(cell.flags & cellHighlights))
        return;
    grafport* previous = currentPort();
    VXWidget::refresh();
    Point pointer = pointerPosition();
    pointer.globalToLocal();
    const Point p = cellPoint(pointer, cell.number);
    // Kept from before the tests, so that the comparison below can tell whether anything visible
    // changed.
    const uint32_t wasHighlighted = cell.highlighted, wasHovered = cell.hovered;
    const uint8_t wasDirty = cell.dirty;
    if (hitsObject(cell.number, {-1, -1})) {
        cell.highlighted = hitsObject(cell.number, p) ? 1 : 0;
    } else {
        const bool on = hitsDoor(cell.number, p) != 0;
        // Called only on a change, since each call marks the cell, and a paired half too, for
        // repainting.
        if (on != (wasHighlighted != 0))
            setDoorHighlight(cell.number, on);
    }
    if (cell.highlighted != wasHighlighted || cell.hovered != wasHovered) {
        cell.dirty = 1;
        VXWidget::refresh();
        redrawDirty(false);
    } else {
        // Nothing changed, so the earlier dirty value goes back and a repaint already due is not
        // lost.
        cell.dirty = wasDirty;
    }
    selectPort(previous);
}

void MapView::clearMarks() {
    for (MapCell& cell : cells)
        if (cell.marker != 0) {
            cell.marker = 0;
            cell.dirty = 1;
        }
    MoveHex::resetPath();
    // Old marks go first, then the player's neighbours are marked, and the redraw comes last to
    // show both.
    MoveHex::markNeighbours(*this, mapcodes::playerCell);
    redrawDirty(false);
}

bool MapView::clicksHeld() {
    return (holdings && holdings->dealingWindowOpen()) || (character && character->choiceDialogOpen());
}
