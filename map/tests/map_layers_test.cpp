// Derived layers: auto-tiled walls over every neighbour pattern, the item
// and effect layers, multi-cell objects, neighbours and the terrain edges.
#include "map/tests/map_fixture.h"
#include "toolkit/port_wrappers.h"

#include <map>
#include <set>

namespace {

using map_test::solidCell;

constexpr uint16_t wall = 0x3d21;
// Grid offsets of the mask bits: NW, N, NE, W, E, SW, S, SE.
constexpr int32_t bitRow[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
constexpr int32_t bitColumn[8] = {-1, 0, 1, -1, 1, -1, 0, 1};

int32_t gridPosition(int32_t row, int32_t column) {
    return row * LayerGrid::side + column;
}

class MapLayers : public map_test::MapScreen {
  protected:
    void SetUp() override {
        archive.put("MV64", 0x1000, solidCell(0x203040, 0x1000));
        openMap();
        for (int32_t n = 0; n < 81; ++n)
            map->setTerrain(n, 0x1000);
    }
    // Wall code on the centre cell and on the neighbours of the mask.
    void wallsAround(uint8_t mask, uint16_t code) {
        map->wLayerGrid.clear();
        map->wLayerGrid.set(gridPosition(5, 5), code, 1);
        for (int32_t bit = 0; bit < 8; ++bit)
            if (mask & 1 << bit)
                map->wLayerGrid.set(gridPosition(5 + bitRow[bit], 5 + bitColumn[bit]), code, 1);
    }
};

// A corner joins only where both sides next to it join: the blob's own rule.
uint8_t withoutLooseCorners(uint8_t mask) {
    auto has = [&](int bit) { return (mask >> bit & 1) != 0; };
    uint8_t reduced = mask & 0x5a; // N, W, E, S
    if (has(0) && has(1) && has(3))
        reduced |= 0x01;
    if (has(2) && has(1) && has(4))
        reduced |= 0x04;
    if (has(5) && has(6) && has(3))
        reduced |= 0x20;
    if (has(7) && has(6) && has(4))
        reduced |= 0x80;
    return reduced;
}

TEST(BlobPattern, LooseCornersDoNotCountAndTheJoiningsAre47) {
    std::set<int32_t> patterns;
    for (int32_t mask = 0; mask < 256; ++mask) {
        EXPECT_EQ(kBlobPattern[mask], kBlobPattern[withoutLooseCorners(static_cast<uint8_t>(mask))]) << mask;
        patterns.insert(kBlobPattern[mask]);
    }
    EXPECT_EQ(patterns.size(), 47u);
    EXPECT_EQ(*patterns.begin(), 1);
    EXPECT_EQ(*patterns.rbegin(), 47);
}

TEST_F(MapLayers, WallPieceFollowsEveryNeighbourPattern) {
    for (int32_t mask = 0; mask < 256; ++mask) {
        wallsAround(static_cast<uint8_t>(mask), wall);
        map->autoTileWalls(map->wLayerGrid, &MapView::setDrawID);
        int32_t piece = classifyNeighbourPattern(kBlobPattern[mask]);
        if (piece >= 1 && piece <= 5)
            piece = classifyNeighbourPattern(kVoidRefine[piece - 1][0]);
        ASSERT_EQ(map->cells[40].drawID, wall + piece) << "mask " << mask;
        EXPECT_EQ(map->wLayerGrid.dirty, 0u);
    }
}

// The joining tables as the layer grids' description gives them, row by row.
const uint8_t blobRows[16][16] = {
    {1, 1, 41, 41, 1, 1, 41, 41, 40, 40, 37, 33, 40, 40, 37, 33},
    {42, 42, 38, 38, 42, 42, 34, 34, 44, 44, 29, 20, 44, 44, 19, 17},
    {1, 1, 41, 41, 1, 1, 41, 41, 40, 40, 37, 33, 40, 40, 37, 33},
    {42, 42, 38, 38, 42, 42, 34, 34, 44, 44, 29, 20, 44, 44, 19, 17},
    {39, 39, 43, 43, 39, 39, 43, 43, 36, 36, 28, 26, 36, 36, 28, 26},
    {35, 35, 30, 30, 35, 35, 25, 25, 27, 27, 14, 12, 27, 27, 13, 8},
    {39, 39, 43, 43, 39, 39, 43, 43, 32, 32, 23, 16, 32, 32, 23, 16},
    {35, 35, 30, 30, 35, 35, 25, 25, 21, 21, 11, 7, 21, 21, 45, 4},
    {1, 1, 41, 41, 1, 1, 41, 41, 40, 40, 37, 33, 40, 40, 37, 33},
    {42, 42, 38, 38, 42, 42, 34, 34, 44, 44, 29, 20, 44, 44, 19, 17},
    {1, 1, 41, 41, 1, 1, 41, 41, 40, 40, 37, 33, 40, 40, 37, 33},
    {42, 42, 38, 38, 42, 42, 34, 34, 44, 44, 29, 20, 44, 44, 19, 17},
    {39, 39, 43, 43, 39, 39, 43, 43, 36, 36, 28, 26, 36, 36, 28, 26},
    {31, 31, 24, 24, 31, 31, 18, 18, 22, 22, 10, 46, 22, 22, 9, 5},
    {39, 39, 43, 43, 39, 39, 43, 43, 32, 32, 23, 16, 32, 32, 23, 16},
    {31, 31, 24, 24, 31, 31, 18, 18, 15, 15, 6, 3, 15, 15, 2, 47},
};
const uint8_t refineRows[5][16] = {
    {14, 15, 16, 32, 17, 44, 33, 44, 18, 31, 43, 43, 34, 44, 43, 14},
    {15, 15, 32, 32, 44, 44, 44, 44, 31, 31, 15, 15, 44, 44, 44, 15},
    {16, 32, 16, 32, 33, 16, 33, 16, 43, 43, 43, 43, 43, 43, 43, 16},
    {17, 44, 33, 44, 17, 44, 33, 44, 34, 44, 17, 44, 34, 44, 17, 17},
    {18, 31, 43, 43, 34, 18, 43, 43, 18, 31, 43, 43, 34, 18, 43, 18},
};
int32_t pieceOfPattern(int32_t pattern) {
    if ((pattern >= 2 && pattern <= 14) || (pattern >= 45 && pattern <= 47))
        return 1;
    const std::map<int32_t, int32_t> pieces{
        {15, 2}, {16, 3}, {17, 4}, {18, 5}, {19, 4},  {20, 4},  {21, 2},  {22, 2},  {23, 3},  {24, 5},
        {25, 5}, {26, 3}, {27, 2}, {28, 3}, {29, 4},  {30, 5},  {31, 6},  {32, 7},  {33, 8},  {34, 9},
        {35, 6}, {36, 7}, {37, 8}, {38, 9}, {39, 10}, {40, 11}, {41, 12}, {42, 13}, {43, 14}, {44, 15}};
    const auto found = pieces.find(pattern);
    return found == pieces.end() ? 0 : found->second;
}
// The wall piece of a mask on a cell whose void sides are s.
int32_t wallPiece(uint8_t mask, int32_t s) {
    const int32_t first = pieceOfPattern(blobRows[mask / 16][mask % 16]);
    return first >= 1 && first <= 5 ? pieceOfPattern(refineRows[first - 1][s]) : first;
}

// Every neighbour mask against the tables as written: the wall's piece with
// no void side, and the effect layer's pattern itself.
TEST_F(MapLayers, EveryMaskGivesTheTablesPieceAndPattern) {
    for (int32_t mask = 0; mask < 256; ++mask) {
        wallsAround(static_cast<uint8_t>(mask), wall);
        map->autoTileWalls(map->wLayerGrid, &MapView::setDrawID);
        EXPECT_EQ(map->cells[40].drawID, wall + wallPiece(static_cast<uint8_t>(mask), 0)) << "mask " << mask;
        map->effectLayerGrid.clear();
        map->effectLayerGrid.set(gridPosition(5, 5), 0x5000, 1);
        for (int32_t bit = 0; bit < 8; ++bit)
            if (mask & 1 << bit)
                map->effectLayerGrid.set(gridPosition(5 + bitRow[bit], 5 + bitColumn[bit]), 0x5000, 1);
        map->applyLayerGrid(map->effectLayerGrid, &MapView::setEffect);
        EXPECT_EQ(map->cells[40].effect, 0x5000 + blobRows[mask / 16][mask % 16]) << "mask " << mask;
    }
}

// Each first piece 1 to 5 refined by every combination of void sides: N
// (cell 31) 1, E (41) 2, S (49) 4, W (39) 8.
TEST_F(MapLayers, EveryFirstPieceIsRefinedByEveryCombinationOfVoidSides) {
    const int32_t sides[4][2] = {{1, 31}, {2, 41}, {4, 49}, {8, 39}};
    for (int32_t first = 1; first <= 5; ++first) {
        int32_t mask = 0;
        while (pieceOfPattern(blobRows[mask / 16][mask % 16]) != first)
            ++mask;
        for (int32_t s = 0; s < 16; ++s) {
            for (const auto& [bit, n] : sides)
                map->setTerrain(n, s & bit ? 9763 : 0x1000);
            wallsAround(static_cast<uint8_t>(mask), wall);
            map->autoTileWalls(map->wLayerGrid, &MapView::setDrawID);
            EXPECT_EQ(map->cells[40].drawID, wall + wallPiece(static_cast<uint8_t>(mask), s))
                << "first piece " << first << ", void sides " << s;
        }
    }
}

TEST_F(MapLayers, KnownPatterns) {
    wallsAround(0, wall);
    map->autoTileWalls(map->wLayerGrid, &MapView::setDrawID);
    EXPECT_EQ(map->cells[40].drawID, wall); // alone: the code itself
    wallsAround(0xff, wall);
    map->autoTileWalls(map->wLayerGrid, &MapView::setDrawID);
    EXPECT_EQ(map->cells[40].drawID, wall + 1); // pattern 47, refined by no void to 14, piece 1
    // The two base pieces of a family join; a fixed code joins anything; an empty entry nothing.
    map->wLayerGrid.clear();
    map->wLayerGrid.set(gridPosition(5, 5), 0x3d21, 1);
    map->wLayerGrid.set(gridPosition(4, 5), 0x3d35, 1);
    map->wLayerGrid.set(gridPosition(6, 5), 0x1234, 0);
    EXPECT_EQ(map->wLayerGrid.neighbourMask(5, 5, 0x3d21, LayerGrid::wallAlternative(0x3d21)), 0x42);
    EXPECT_EQ(map->wLayerGrid.neighbourMask(5, 5, 0x3d21, 0), 0x40);
}

TEST_F(MapLayers, VoidWestSideRefinesTheFirstPieces) {
    // A wall on the west edge (cell 36) with walls north and south: pattern 43
    // would be piece 14; alone with east joined it is piece 1..5 and refined.
    map->wLayerGrid.clear();
    map->wLayerGrid.set(gridPosition(5, 1), wall, 1);
    map->wLayerGrid.set(gridPosition(5, 2), wall, 1); // E only: mask 0x10, pattern 42
    map->autoTileWalls(map->wLayerGrid, &MapView::setDrawID);
    EXPECT_EQ(map->voidSides(36), 8);
    EXPECT_EQ(map->cells[36].drawID, wall + 13); // pattern 42: piece 13, not refined
    map->setTerrain(27, 9763);                   // north of 36 becomes void too
    map->wLayerGrid.set(gridPosition(4, 1), wall, 1);
    map->wLayerGrid.set(gridPosition(3, 1), wall, 1);
    map->wLayerGrid.set(gridPosition(4, 2), wall, 1); // N, NE, E: mask 0x16, pattern 38: piece 9
    map->autoTileWalls(map->wLayerGrid, &MapView::setDrawID);
    EXPECT_EQ(map->cells[36].drawID, wall + 9);
    // All eight joined: piece 1, refined through row 1 by the void sides N and W (9): pattern 31, piece 6.
    map->wLayerGrid.clear();
    for (int32_t r = 4; r <= 6; ++r)
        for (int32_t c = 0; c <= 2; ++c)
            map->wLayerGrid.set(gridPosition(r, c), wall, 1);
    map->autoTileWalls(map->wLayerGrid, &MapView::setDrawID);
    EXPECT_EQ(map->voidSides(36), 9);
    EXPECT_EQ(map->cells[36].drawID, wall + 6);
}

TEST_F(MapLayers, RingEntriesJoinButAreNeverCells) {
    map->wLayerGrid.clear();
    map->wLayerGrid.set(gridPosition(1, 3), wall, 1);
    map->wLayerGrid.set(gridPosition(0, 3), wall, 1); // the ring above cell 2
    map->autoTileWalls(map->wLayerGrid, &MapView::setDrawID);
    EXPECT_EQ(map->cells[2].drawID, wall + classifyNeighbourPattern(kBlobPattern[0x02]));
    EXPECT_NE(map->cells[2].drawID, wall);
}

TEST_F(MapLayers, GridSetIgnoresEqualEntriesAndPositionsOutside) {
    LayerGrid& grid = map->wLayerGrid;
    grid.set(5, 0x1234, 0);
    grid.dirty = 0;
    grid.set(5, 0x1234, 0);
    grid.set(121, 0x1234, 0);
    grid.set(-1, 0x1234, 0);
    EXPECT_EQ(grid.dirty, 0u);
    grid.set(5, 0x1234, 1);
    EXPECT_EQ(grid.dirty, 1u);
}

TEST_F(MapLayers, EffectAndItemLayersTakeTheBlobPattern) {
    const uint16_t pool = 0x5000;
    for (int32_t row : {4, 5, 6})
        map->effectLayerGrid.set(gridPosition(row, 5), pool, 1);
    map->itemLayerGrid.set(gridPosition(2, 2), 0x2f20, 1);
    map->applyLayerGrid(map->effectLayerGrid, &MapView::setEffect);
    map->applyLayerGrid(map->itemLayerGrid, &MapView::setItemGridTile);
    EXPECT_EQ(map->cells[40].effect, pool + 43); // N and S: mask 66, pattern 43
    EXPECT_EQ(map->cells[31].effect, pool + kBlobPattern[0x40]);
    EXPECT_EQ(map->cells[10].itemGridTile, 0x2f20 + 1);
    map->effectLayerGrid.clear();
    map->applyLayerGrid(map->effectLayerGrid, &MapView::setEffect);
    EXPECT_EQ(map->cells[40].effect, 0);
}

// Every part and orientation of a multi-cell code on cell 40, with its
// neighbour free and with it coded (0x13 itself gives nothing), and one on
// the corner cell 8, which has neither an east nor a north neighbour.
TEST_F(MapLayers, EveryPartAndOrientationGivesItsTiles) {
    struct Row {
        int32_t code;
        int32_t codedNeighbour; // -1: none
        std::map<int32_t, int32_t> tiles;
        int32_t cell = 40;
    };
    const Row rows[] = {
        {0x02, -1, {{40, 0x4001}, {31, 0x4002}}},
        {0x00, -1, {{40, 0x4002}, {41, 0x4103}, {31, 0x4003}}},
        {0x00, 41, {{40, 0x4008}, {31, 0x4009}}},
        {0x01, -1, {{40, 0x4005}, {39, 0x3905}, {31, 0x4006}}},
        {0x01, 39, {{40, 0x4009}, {31, 0x400a}}},
        {0x12, -1, {{40, 0x4001}}},
        {0x10, -1, {{40, 0x4002}, {49, 0x4903}}},
        {0x10, 49, {{40, 0x4008}}},
        {0x11, -1, {{40, 0x4005}, {31, 0x3105}}},
        {0x11, 31, {{40, 0x4009}}},
        {0x03, -1, {}},
        {0x13, -1, {}},
        {0x00, -1, {{8, 0x0802}}, 8},
    };
    for (const auto& [n, tile] :
         {std::pair{40, 0x4000}, {31, 0x3100}, {39, 0x3900}, {41, 0x4100}, {49, 0x4900}, {8, 0x0800}})
        map->setDrawID(n, static_cast<uint16_t>(tile));
    for (const Row& row : rows) {
        for (int32_t n = 0; n < 81; ++n)
            map->setMultiPart(n, -1);
        map->setMultiPart(row.cell, row.code);
        if (row.codedNeighbour >= 0)
            map->setMultiPart(row.codedNeighbour, 0x13);
        map->applyMultiPartTiles();
        for (int32_t n = 0; n < 81; ++n) {
            const auto expected = row.tiles.find(n);
            EXPECT_EQ(map->cells[n].multiPartTile, expected == row.tiles.end() ? 0 : expected->second)
                << "code " << std::hex << row.code << " neighbour " << std::dec << row.codedNeighbour
                << " cell " << n;
        }
    }
}

TEST_F(MapLayers, MultiCellObjectGivesItsNeighboursTheirPieces) {
    map->setDrawID(40, 0x4000);
    map->setDrawID(41, 0x4100);
    map->setMultiPart(40, 0x00); // part 0, orientation 0
    map->applyMultiPartTiles();
    EXPECT_EQ(map->cells[41].multiPartTile, 0x4100 + 3);
    EXPECT_EQ(map->cells[40].multiPartTile, 0x4000 + 2);
    EXPECT_EQ(map->cells[31].multiPartTile, 0x4000 + 3);
    map->setMultiPart(41, 0x10); // a coded east neighbour: joined piece
    map->applyMultiPartTiles();
    EXPECT_EQ(map->cells[40].multiPartTile, 0x4000 + 8);
    map->cells[40].doorNub = 5;
    map->setMultiPart(40, -1);
    map->setMultiPart(41, -1);
    map->applyMultiPartTiles();
    for (const MapCell& cell : map->cells)
        EXPECT_EQ(cell.multiPartTile, 0);
}

TEST(MapNeighbours, ClassesAndNeighboursAtTheBorder) {
    const std::pair<int32_t, int32_t> classes[] = {{0, 2},  {4, 6},  {8, 3},  {9, 9}, {17, 7},
                                                   {40, 1}, {72, 5}, {76, 8}, {80, 4}};
    for (auto [n, expected] : classes)
        EXPECT_EQ(MapView::edgeClass(n), expected) << n;
    struct {
        int32_t n, direction, expected;
    } neighbours[] = {{0, 7, -1}, {0, 2, 1}, {8, 2, -1}, {72, 4, -1}, {40, 3, 50}, {40, 8, -1}, {80, 0, 71}};
    for (const auto& c : neighbours)
        EXPECT_EQ(MapView::neighbourCell(c.n, c.direction), c.expected) << c.n << " " << c.direction;
}

// Terrain edges: the neighbour's class fills the cell, the own terrain is
// kept through the mask.
class TerrainEdges : public map_test::MapScreen {
  protected:
    static constexpr uint32_t own = 0x00aa00, other = 0xaa0000, third = 0x0000aa;
    void SetUp() override {
        archive.put("MV64", 0x1000, solidCell(own, 0x1000));
        archive.put("MV64", 0x2000, solidCell(other, 0x2000));
        archive.put("MV64", 0x3000, solidCell(third, 0x3000));
        // Masks that keep the left half.
        const auto leftHalf =
            map_test::cellPicture([](int32_t x, int32_t) { return x < 32 ? 0xffffffu : map_test::key; });
        archive.put("MSKW", 0x3dab, leftHalf);
        archive.put("MSKE", 0x3dab, leftHalf);
        archive.put("MKSE", 0x3c26, solidCell(map_test::key)); // empty: the fallback is used
        // The fallback, used with key and black exchanged.
        archive.put("MKNW", 0x3c26,
                    map_test::cellPicture([](int32_t x, int32_t) { return x < 16 ? 0u : map_test::key; }));
        openMap();
        for (int32_t n = 0; n < 81; ++n)
            map->setTerrain(n, 0x1000);
    }
    uint32_t at(int32_t n, int32_t x, int32_t y) {
        return bufferPixel(map->cells[n].rect.left + x, map->cells[n].rect.top + y);
    }
};

TEST_F(TerrainEdges, DoorTileDrawsOnlyTheFirstDifferingSide) {
    map->setTerrain(39, 0x3000);
    map->setTerrain(41, 0x2000);
    map->setDrawID(40, 0x12ab); // a door tile: kind 14 whatever the high byte
    selectPort(map->offscreen());
    EXPECT_EQ(map->drawCellEdges(map->cells[40]), 1);
    EXPECT_EQ(at(40, 10, 10), own);   // the mask "MSKW" 0x3dab keeps the west half
    EXPECT_EQ(at(40, 50, 10), other); // the east neighbour's class, not the west one's
}

TEST_F(TerrainEdges, EmptyMaskFallsBackToTheOtherTagWithKeyAndBlackExchanged) {
    // Wall 0x3cd5, piece 5 (N, NE, E, S, SE joined), west differs.
    map->wLayerGrid.clear();
    for (int32_t bit : {1, 2, 4, 6, 7})
        map->wLayerGrid.set(gridPosition(5 + bitRow[bit], 5 + bitColumn[bit]), 0x3cd5, 1);
    map->wLayerGrid.set(gridPosition(5, 5), 0x3cd5, 1);
    map->autoTileWalls(map->wLayerGrid, &MapView::setDrawID);
    ASSERT_EQ(map->cells[40].drawID, 0x3cd5 + 5);
    map->setTerrain(39, 0x2000);
    const Pixmap* mask = map->pictures().imageFor(0x3c26, map->tags().mknw);
    ASSERT_NE(mask, nullptr);
    const std::vector<uint8_t> before(mask->pixels(), mask->pixels() + 64 * 64 * 3);
    selectPort(map->offscreen());
    EXPECT_EQ(map->drawCellEdges(map->cells[40]), 1);
    EXPECT_EQ(at(40, 5, 5), other); // black in the fallback became the key: dropped
    EXPECT_EQ(at(40, 40, 5), own);  // its key became black: kept
    EXPECT_EQ(std::vector<uint8_t>(mask->pixels(), mask->pixels() + 64 * 64 * 3), before);
}

TEST_F(TerrainEdges, NoEdgeWithoutWallOrForANotAutoTiledWallOrAClassZeroNeighbour) {
    selectPort(map->offscreen());
    EXPECT_EQ(map->drawCellEdges(map->cells[40]), 0);
    map->wLayerGrid.set(gridPosition(5, 5), 0x1234, 0);
    map->autoTileWalls(map->wLayerGrid, &MapView::setDrawID);
    map->setTerrain(41, 0x2000);
    EXPECT_EQ(map->drawCellEdges(map->cells[40]), 0);
    map->setDrawID(40, 0x12ab);
    map->cells[41].terrainClass = 0;
    map->setTerrain(39, 0x1000);
    EXPECT_EQ(map->drawCellEdges(map->cells[40]), 0);
}

} // namespace
