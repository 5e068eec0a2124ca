// The three 11 by 11 layer grids (the view and a ring of one cell) that the
// host writes codes into, and the tables that join a code to its
// neighbours: the blob pattern of the eight neighbours, the wall pieces and
// their refinement by the cell's void sides.
#pragma once

#include <cstdint>

struct LayerEntry {
    uint16_t value = 0;
    uint8_t autoTile = 0;
};

class LayerGrid {
  public:
    static constexpr int32_t side = 11;
    static constexpr int32_t entryCount = side * side;

    void clear();
    // Ignored outside 0..120; an equal entry leaves dirty alone.
    void set(int32_t position, uint16_t value, uint8_t autoTile);
    const LayerEntry& at(int32_t row, int32_t column) const { return entries[row * side + column]; }
    // The 8-bit neighbour mask of (row, column), rows and columns 1..9.
    uint8_t neighbourMask(int32_t row, int32_t column, uint16_t value, uint16_t alternative) const;
    // The auto-tiled wall's alternative base piece (x21 <-> x35).
    static uint16_t wallAlternative(uint16_t value);

    uint32_t dirty = 1;
    LayerEntry entries[entryCount];
};

// The grid position of view cell n.
constexpr int32_t gridPositionOfCell(int32_t n) {
    return n + 12 + 2 * (n / 9);
}

extern const uint8_t kBlobPattern[256];
extern const uint8_t kVoidRefine[5][16];
int32_t classifyNeighbourPattern(int32_t pattern);
