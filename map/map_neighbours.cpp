// Neighbours of the 9 by 9 grid, the void tests and the terrain edge masks
// that blend a wall cell's terrain with a neighbour of another class.
#include "map/map_view.h"

namespace {

// Turns a cell number and a compass direction into a neighbouring cell, and builds the void tests,
// dirty marking and edge blending on that one lookup. Cells are numbered row by row, so n / 9 is
// the row and n % 9 the column. The direction tables, the Direction values and the tags in maskTag
// share one clockwise order from north, so a change to one must be made in the others.
constexpr int8_t directionRows[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr int8_t directionColumns[8] = {0, 1, 1, 1, 0, -1, -1, -1};

enum Direction { north, northEast, east, southEast, south, southWest, west, northWest };

} // namespace

// Takes n as 0 to 80 without a check. The corners are tested before the edges they lie on: 72
// would otherwise pass the n % 9 test and come out as 9 instead of 5.
int32_t MapView::edgeClass(int32_t n) {
    if (n == 0)
        return 2;
    if (n < 8)
        return 6;
    if (n == 8)
        return 3;
    if (n == 72)
        return 5;
    if (n == 80)
        return 4;
    if (n > 72)
        return 8;
    if (n % 9 == 0)
        return 9;
    if ((n + 1) % 9 == 0)
        return 7;
    return 1;
}

// Works on row and column rather than on n itself, so a step can't wrap into the next row: cell 8
// going east gives column 9 and so -1, not cell 9. Cell 40 going north-east gives row 3, column 5,
// cell 32.
int32_t MapView::neighbourCell(int32_t n, int32_t direction) {
    if (n < 0 || n >= mapcodes::cellCount || direction < 0 || direction > 7)
        return -1;
    const int32_t row = n / mapcodes::rowLength + directionRows[direction];
    const int32_t column = n % mapcodes::rowLength + directionColumns[direction];
    if (row < 0 || row >= mapcodes::rowLength || column < 0 || column >= mapcodes::rowLength)
        return -1;
    return row * mapcodes::rowLength + column;
}

// A neighbour beyond the grid counts as void, and is tested first so that -1 never indexes cells.
int32_t MapView::isVoid(int32_t n, int32_t direction) const {
    const int32_t neighbour = neighbourCell(n, direction);
    return neighbour < 0 || cells[neighbour].terrain == mapcodes::noTerrain ? 1 : 0;
}

// One bit a side: cell 0 with terrain to its east and south gives 1 + 8 = 9.
int32_t MapView::voidSides(int32_t n) const {
    return isVoid(n, north) + 2 * isVoid(n, east) + 4 * isVoid(n, south) + 8 * isVoid(n, west);
}

void MapView::markNeighboursDirty(int32_t n) {
    for (int32_t d = 0; d < 8; ++d)
        markDirty(neighbourCell(n, d));
}

void MapView::markWalledNeighboursDirty(int32_t n) {
    for (int32_t d = 0; d < 8; ++d) {
        const int32_t neighbour = neighbourCell(n, d);
        if (neighbour >= 0 && cells[neighbour].drawID != 0 && cells[neighbour].terrain != mapcodes::noTerrain)
            cells[neighbour].dirty = 1;
    }
}

int32_t MapView::maskTag(int32_t direction) const {
    const int32_t tags[8] = {tagHandles.mskn, tagHandles.mkne, tagHandles.mske, tagHandles.mkse,
                             tagHandles.msks, tagHandles.mksw, tagHandles.mskw, tagHandles.mknw};
    return tags[direction];
}

// Returns 1 when a blend was drawn, 0 when the cell stays as it is. At most one side is blended.
int32_t MapView::drawCellEdges(MapCell& cell) {
    if (cell.terrain == mapcodes::noTerrain || cell.drawID == 0)
        return 0;
    const int32_t n = cell.number;
    const uint8_t lo = cell.drawID & 0xff;
    const uint8_t hi = cell.drawID >> 8;
    uint16_t maskNumber = cell.drawID;
    int32_t kind = 0;
    // These tiles take their mask from the 0x3d00 set and fix the kind here, so the wall grid
    // isn't asked about them.
    if (lo >= 0x99 && lo <= 0xbb) {
        maskNumber = static_cast<uint16_t>(0x3d00 | lo);
        kind = lo == 0x9c || lo == 0xab || lo == 0xac ? 14 : 4;
    }
    // Both ranges fold onto the same masks, 0x21 to 0x30 in the low byte: 0xd5 - 0xb4 and 0x35 -
    // 0x14 are both 0x21. The high byte stays.
    if (lo >= 0xd5 && lo <= 0xe4)
        maskNumber = static_cast<uint16_t>(maskNumber - 0xb4);
    if (lo >= 0x35 && lo <= 0x44)
        maskNumber = static_cast<uint16_t>(maskNumber - 0x14);
    // The wall grid is asked with row and column one higher than the cell's: cell 0 is (1, 1).
    if (kind == 0)
        kind = wallVariantAt(wLayerGrid, n / 9 + 1, n % 9 + 1);

    auto neighbourClass = [&](int32_t direction) -> uint16_t {
        const int32_t neighbour = neighbourCell(n, direction);
        if (neighbour < 0)
            return mapcodes::noTerrain;
        // A neighbour without a class takes this cell's own, so it never counts as different.
        return cells[neighbour].terrainClass == 0 ? cell.terrainClass : cells[neighbour].terrainClass;
    };
    auto differs = [&](int32_t direction) {
        const uint16_t c = neighbourClass(direction);
        return c != cell.terrainClass && c != mapcodes::noTerrain;
    };
    struct Side {
        int32_t direction;
        int32_t mask;     // direction of the mask tag
        int32_t fallback; // direction of the fallback tag
    };
    Side first{}, second{};
    const bool family3c = hi == 0x3c;
    switch (kind) {
    case 14:
    case 3:
        first = {east, west, east};
        second = {west, east, west};
        break;
    case 5:
    case 6:
    case 8:
        first = family3c ? Side{west, southEast, northWest} : Side{west, east, west};
        second = family3c ? Side{east, northWest, southEast} : Side{east, west, east};
        break;
    case 7:
    case 9:
    case 13:
        first = family3c ? Side{west, northEast, southWest} : Side{west, east, west};
        second = family3c ? Side{east, southWest, northEast} : Side{east, west, east};
        break;
    case 4:
        first = {north, south, north};
        second = {south, north, south};
        break;
    default:
        return 0;
    }
    // The second side is tried only when the first doesn't differ.
    const Side* drawn = differs(first.direction) ? &first : differs(second.direction) ? &second : nullptr;
    if (!drawn)
        return 0;
    const int32_t x = cell.rect.left;
    const int32_t y = cell.rect.top;
    // The order matters: the neighbour's terrain goes down first, then the cell's own terrain is
    // laid over it through the mask, leaving the neighbour's showing where the mask keeps it out.
    pictureCache->drawModed(neighbourClass(drawn->direction), x, y, tagHandles.mv64, true, 0);
    pictureCache->drawMasked(cell.terrain, x, y, maskNumber, maskTag(drawn->mask), maskTag(drawn->fallback),
                             tagHandles.mv64);
    return 1;
}
