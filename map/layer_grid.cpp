// Layer grids and their joining tables.
#include "map/layer_grid.h"

// Holds the joining tables and the grid operations that find out which neighbours a cell joins.
// clear and set change entries and raise dirty, which no method of the grid lowers; neighbourMask
// reads the entries around a cell and packs the answer into eight bits. wallAlternative supplies a
// second code that can count as the same wall.
const uint8_t kBlobPattern[256] = {
    1,  1,  41, 41, 1,  1,  41, 41, 40, 40, 37, 33, 40, 40, 37, 33, //
    42, 42, 38, 38, 42, 42, 34, 34, 44, 44, 29, 20, 44, 44, 19, 17, //
    1,  1,  41, 41, 1,  1,  41, 41, 40, 40, 37, 33, 40, 40, 37, 33, //
    42, 42, 38, 38, 42, 42, 34, 34, 44, 44, 29, 20, 44, 44, 19, 17, //
    39, 39, 43, 43, 39, 39, 43, 43, 36, 36, 28, 26, 36, 36, 28, 26, //
    35, 35, 30, 30, 35, 35, 25, 25, 27, 27, 14, 12, 27, 27, 13, 8,  //
    39, 39, 43, 43, 39, 39, 43, 43, 32, 32, 23, 16, 32, 32, 23, 16, //
    35, 35, 30, 30, 35, 35, 25, 25, 21, 21, 11, 7,  21, 21, 45, 4,  //
    1,  1,  41, 41, 1,  1,  41, 41, 40, 40, 37, 33, 40, 40, 37, 33, //
    42, 42, 38, 38, 42, 42, 34, 34, 44, 44, 29, 20, 44, 44, 19, 17, //
    1,  1,  41, 41, 1,  1,  41, 41, 40, 40, 37, 33, 40, 40, 37, 33, //
    42, 42, 38, 38, 42, 42, 34, 34, 44, 44, 29, 20, 44, 44, 19, 17, //
    39, 39, 43, 43, 39, 39, 43, 43, 36, 36, 28, 26, 36, 36, 28, 26, //
    31, 31, 24, 24, 31, 31, 18, 18, 22, 22, 10, 46, 22, 22, 9,  5,  //
    39, 39, 43, 43, 39, 39, 43, 43, 32, 32, 23, 16, 32, 32, 23, 16, //
    31, 31, 24, 24, 31, 31, 18, 18, 15, 15, 6,  3,  15, 15, 2,  47, //
};

const uint8_t kVoidRefine[5][16] = {
    {14, 15, 16, 32, 17, 44, 33, 44, 18, 31, 43, 43, 34, 44, 43, 14},
    {15, 15, 32, 32, 44, 44, 44, 44, 31, 31, 15, 15, 44, 44, 44, 15},
    {16, 32, 16, 32, 33, 16, 33, 16, 43, 43, 43, 43, 43, 43, 43, 16},
    {17, 44, 33, 44, 17, 44, 33, 44, 34, 44, 17, 44, 34, 44, 17, 17},
    {18, 31, 43, 43, 34, 18, 43, 43, 18, 31, 43, 43, 34, 18, 43, 18},
};

// Patterns 2 to 14 and 45 to 47 share class 1, while 15 gives 2 and 44 gives 15. Everything else,
// including 0 and 1, gives 0.
int32_t classifyNeighbourPattern(int32_t pattern) {
    // Patterns 15 to 44 map one by one.
    static constexpr uint8_t pieces[30] = {2, 3, 4, 5, 4, 4, 2, 2, 3, 5,  5,  3,  2,  3,  4,
                                           5, 6, 7, 8, 9, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    if (pattern >= 2 && pattern <= 14)
        return 1;
    if (pattern >= 15 && pattern <= 44)
        return pieces[pattern - 15];
    if (pattern >= 45 && pattern <= 47)
        return 1;
    return 0;
}

void LayerGrid::clear() {
    for (LayerEntry& e : entries)
        e = {};
    dirty = 1;
}

void LayerGrid::set(int32_t position, uint16_t value, uint8_t autoTile) {
    if (position < 0 || position >= entryCount)
        return;
    LayerEntry& e = entries[position];
    // Writing the same entry again must not raise dirty, so repeated codes cause no change.
    if (e.value == value && e.autoTile == autoTile)
        return;
    e = {value, autoTile};
    dirty = 1;
}

uint16_t LayerGrid::wallAlternative(uint16_t value) {
    const uint16_t family = value & 0xff00;
    // The high byte is kept: 0x1221 becomes 0x1235, and any other low byte becomes 0x21, so 0x1235
    // returns to 0x1221.
    return (value & 0xff) == 0x21 ? family | 0x35 : family | 0x21;
}

uint8_t LayerGrid::neighbourMask(int32_t row, int32_t column, uint16_t value, uint16_t alternative) const {
    // Bit order: NW, N, NE, W, E, SW, S, SE.
    static constexpr int8_t offsets[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                             {0, 1},   {1, -1}, {1, 0},  {1, 1}};
    uint8_t mask = 0;
    for (int32_t bit = 0; bit < 8; ++bit) {
        // at does no bounds check, so the cell must lie inside the outer ring for all eight
        // neighbours to exist.
        const LayerEntry& e = at(row + offsets[bit][0], column + offsets[bit][1]);
        // A neighbour with a nonzero code and no auto-tiling joins whatever its code; an
        // auto-tiled one joins only on an equal code or the alternative. An alternative of 0 means
        // none, as otherwise empty entries would match it.
        const bool joins = (e.value != 0 && e.autoTile == 0) || e.value == value ||
                           (alternative != 0 && e.value == alternative);
        // Joins to the north and south alone set bits 1 and 6, which gives 0x42.
        if (joins)
            mask = static_cast<uint8_t>(mask | 1 << bit);
    }
    return mask;
}
