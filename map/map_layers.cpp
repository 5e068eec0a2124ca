// The derived layers: auto-tiled walls, the item and effect layers and the
// tiles of objects larger than one cell.
#include "map/map_view.h"

namespace {

// Turns the codes the host sent into the tile numbers the cells show. autoTileWalls and
// applyLayerGrid walk a dirty grid, add a variant chosen from the eight neighbours and pass the
// result to a setter of the view. applyMultiPartTiles reads each cell's drawID and multiPart, so
// both must be current before it runs.
constexpr int32_t side = LayerGrid::side;

} // namespace

int32_t MapView::wallVariantAt(const LayerGrid& g, int32_t row, int32_t column) const {
    const LayerEntry& e = g.at(row, column);
    if (e.autoTile == 0)
        return -1;
    const uint8_t mask = g.neighbourMask(row, column, e.value, LayerGrid::wallAlternative(e.value));
    int32_t piece = classifyNeighbourPattern(kBlobPattern[mask]);
    // Pieces 1 to 5 are refined by which sides of the cell are void; other pieces stand as they
    // are.
    if (piece >= 1 && piece <= 5)
        piece = classifyNeighbourPattern(kVoidRefine[piece - 1][voidSides((row - 1) * 9 + (column - 1))]);
    return piece;
}

void MapView::autoTileWalls(LayerGrid& g, TileSetter setter) {
    if (!g.dirty)
        return;
    // The grid has a border of one entry around the map, so neighbour lookups need no edge test.
    // Entry (2, 3) belongs to cell 9 * 1 + 2 = 11.
    for (int32_t r = 1; r < side - 1; ++r)
        for (int32_t c = 1; c < side - 1; ++c) {
            const LayerEntry& e = g.at(r, c);
            const int32_t n = 9 * (r - 1) + (c - 1);
            // Plain entries are passed on unchanged. This also keeps the -1 that wallVariantAt
            // returns for them out of the sum.
            if (e.autoTile == 0)
                (this->*setter)(n, e.value);
            else
                (this->*setter)(n, static_cast<uint16_t>(e.value + wallVariantAt(g, r, c)));
        }
    g.dirty = 0;
}

void MapView::applyLayerGrid(LayerGrid& g, TileSetter setter) {
    if (!g.dirty)
        return;
    for (int32_t r = 1; r < side - 1; ++r)
        for (int32_t c = 1; c < side - 1; ++c) {
            const LayerEntry& e = g.at(r, c);
            const int32_t n = 9 * (r - 1) + (c - 1);
            if (e.autoTile == 0)
                (this->*setter)(n, e.value);
            else
                (this->*setter)(
                    n, static_cast<uint16_t>(e.value + kBlobPattern[g.neighbourMask(r, c, e.value, 0)]));
        }
    g.dirty = 0;
}

void MapView::applyMultiPartTiles() {
    // Pieces are collected here first, because a cell may also write into its neighbours. Cells
    // that receive none keep 0, which clears their old tile.
    uint16_t t[mapcodes::cellCount] = {};
    auto hasCode = [&](int32_t n) { return n >= 0 && cells[n].multiPart != -1; };
    auto put = [&](int32_t n, int32_t value) {
        if (n >= 0)
            t[n] = static_cast<uint16_t>(value);
    };
    enum { north = 0, east = 2, south = 4, west = 6 };
    for (int32_t n = 0; n < mapcodes::cellCount; ++n) {
        const int32_t code = cells[n].multiPart;
        if (code == -1)
            continue;
        // The code splits into part (high bits) and orientation (low four bits). Code 18 is part
        // 1, orientation 2.
        const int32_t part = code >> 4;
        const int32_t o = code & 15;
        const int32_t w = cells[n].drawID;
        // Beside a neighbour without a code, the neighbour gets its own piece.
        auto pair = [&](int32_t direction, int32_t neighbourPiece, int32_t alone, int32_t joined) {
            const int32_t neighbour = neighbourCell(n, direction);
            if (neighbour >= 0 && !hasCode(neighbour))
                put(neighbour, cells[neighbour].drawID + neighbourPiece);
            t[n] = static_cast<uint16_t>(neighbour < 0 || !hasCode(neighbour) ? w + alone : w + joined);
        };
        if (part == 0) {
            if (o == 2) {
                t[n] = static_cast<uint16_t>(w + 1);
                put(neighbourCell(n, north), w + 2);
            } else if (o == 0) {
                // With w = 100 and no code to the east, this cell gets 102 and the one to the
                // north 103. If the eastern cell has a code, they get 108 and 109.
                pair(east, 3, 2, 8);
                put(neighbourCell(n, north), t[n] + 1);
            } else if (o == 1) {
                pair(west, 5, 5, 9);
                put(neighbourCell(n, north), t[n] + 1);
            }
        } else {
            if (o == 2)
                t[n] = static_cast<uint16_t>(w + 1);
            else if (o == 0)
                pair(south, 3, 2, 8);
            else if (o == 1)
                pair(north, 5, 5, 9);
        }
    }
    for (int32_t n = 0; n < mapcodes::cellCount; ++n)
        setMultiPartTile(n, t[n]);
}
