// Door tiles and the grid's neighbourhood at their ends: the door tiles'
// low bytes 0x99..0xbb and the tiles just outside them in each place that
// tells a door from a wall (its shape, its other half, its frame pieces and
// its edge masks), the pointable objects, and the border classes and
// neighbours of every cell.
#include "map/tests/map_fixture.h"
#include "toolkit/port_wrappers.h"

#include <set>
#include <vector>

namespace {

using map_test::cellPicture;
using map_test::key;
using map_test::solidCell;

constexpr uint8_t tileBeforeDoors = 0x98;
constexpr uint8_t firstDoor = 0x99;
constexpr uint8_t lastDoor = 0xbb;
constexpr uint8_t tileAfterDoors = 0xbc;

uint16_t tileOf(uint8_t high, uint8_t low) {
    return static_cast<uint16_t>(high << 8 | low);
}

class DoorTiles : public map_test::MapScreen {
  protected:
    static constexpr uint32_t own = 0x00aa00, north = 0xaa0000, east = 0x0000aa;
    static constexpr uint8_t high = 0x12;

    void SetUp() override {
        archive.put("MV64", 0x1000, solidCell(own, 0x1000));
        archive.put("MV64", 0x2000, solidCell(north, 0x2000));
        archive.put("MV64", 0x3000, solidCell(east, 0x3000));
        const auto topHalf = cellPicture([](int32_t, int32_t y) { return y < 32 ? 0xffffffu : key; });
        const auto leftHalf = cellPicture([](int32_t x, int32_t) { return x < 32 ? 0xffffffu : key; });
        for (int32_t low = tileBeforeDoors; low <= tileAfterDoors; ++low) {
            // A shape for every tile, so that only the door test decides.
            archive.put("DOOR", tileOf(high, static_cast<uint8_t>(low)), solidCell(0xc0a000));
            archive.put("MSKS", tileOf(0x3d, static_cast<uint8_t>(low)), topHalf);
            archive.put("MSKW", tileOf(0x3d, static_cast<uint8_t>(low)), leftHalf);
        }
        openMap();
        for (int32_t n = 0; n < 81; ++n)
            map->setTerrain(n, 0x1000);
    }
    uint32_t at(int32_t n, int32_t x, int32_t y) const {
        return bufferPixel(map->cells[n].rect.left + x, map->cells[n].rect.top + y);
    }
};

TEST_F(DoorTiles, OnlyDoorTilesHaveADoorShape) {
    for (const uint8_t low : {tileBeforeDoors, firstDoor, lastDoor, tileAfterDoors}) {
        map->setDrawID(40, tileOf(high, low));
        const int32_t expected = low >= firstDoor && low <= lastDoor ? 1 : 0;
        EXPECT_EQ(map->hitsDoor(40, {10, 10}), expected) << std::hex << int{low};
    }
}

// Each low byte 0x98..0xc1: the other half's direction, the open sides and
// the nub the other half shows, or no pairing at all.
TEST_F(DoorTiles, EveryTilePairsItsDoorHalvesAsTheTableSays) {
    struct Pairing {
        int32_t other; // the other half's cell from cell 40, -1 for none
        uint16_t ownSide, otherSide;
    };
    const Pairing none{-1, 0, 0}, west{39, 3, 4}, eastHalf{41, 4, 3}, northHalf{31, 1, 2}, south{49, 2, 1};
    auto pairingOf = [&](uint8_t low) {
        for (const uint8_t l : {0x9a, 0xa1, 0xa5, 0xa7, 0xa9, 0xac, 0xaf})
            if (low == l)
                return northHalf;
        for (const uint8_t l : {0x9f, 0xa4})
            if (low == l)
                return eastHalf;
        for (const uint8_t l : {0xa0, 0xa3})
            if (low == l)
                return west;
        for (const uint8_t l : {0xab, 0xb0})
            if (low == l)
                return south;
        return none;
    };
    const int32_t around[] = {31, 39, 41, 49};
    for (int32_t low = 0x98; low <= 0xc1; ++low) {
        const Pairing expected = pairingOf(static_cast<uint8_t>(low));
        for (const int32_t n : {40, 31, 39, 41, 49}) {
            map->cells[n].openSide = 0;
            map->cells[n].doorNub = 0;
        }
        const uint16_t code = tileOf(high, static_cast<uint8_t>(low));
        map->setDrawID(40, code);
        map->setDoorHighlight(40, true);
        EXPECT_EQ(map->cells[40].openSide, expected.ownSide) << std::hex << low;
        for (const int32_t n : around) {
            const bool other = n == expected.other;
            EXPECT_EQ(map->cells[n].doorNub, other ? code : 0u)
                << std::hex << low << " cell " << std::dec << n;
            EXPECT_EQ(map->cells[n].openSide, other ? expected.otherSide : 0)
                << std::hex << low << " cell " << std::dec << n;
        }
        map->setDoorHighlight(40, false);
        if (expected.other >= 0) {
            EXPECT_EQ(map->cells[expected.other].doorNub, 0u) << std::hex << low;
        }
    }
}

TEST_F(DoorTiles, ADoorWhoseOtherHalfIsOffTheGridStillSetsItsOpenSide) {
    map->setDrawID(4, tileOf(high, 0x9a)); // the other half would lie north of the top row
    map->setDoorHighlight(4, true);
    EXPECT_EQ(map->cells[4].openSide, 1);
    EXPECT_EQ(map->cells[4].highlighted, 1u);
}

// The five pointable objects have a shape to ask for; the types beside
// them have none.
TEST_F(DoorTiles, OnlyThePointableObjectsHaveAnObjectShape) {
    const std::set<uint16_t> pointable{0x2150, 0x3d85, 0x2152, 0x3d87, 0x715e};
    for (const uint16_t object : pointable) {
        for (const uint16_t type :
             {static_cast<uint16_t>(object - 1), object, static_cast<uint16_t>(object + 1)}) {
            map->setAdornment(40, type);
            EXPECT_EQ(map->hitsObject(40, {-1, -1}), pointable.count(type) ? 1 : 0) << std::hex << type;
        }
    }
}

// The edge masks by low byte: a door draws through its own mask (high byte
// 0x3d) on the north side, or on the east side for 0x9c, 0xab and 0xac; a
// tile outside the doors with no auto-tiling draws no edge.
TEST_F(DoorTiles, EveryDoorTileTakesItsEdgeRuleAndTheTilesBesideThemNone) {
    map->setTerrain(31, 0x2000);
    map->setTerrain(41, 0x3000);
    selectPort(map->offscreen());
    for (int32_t low = tileBeforeDoors; low <= tileAfterDoors; ++low) {
        map->setDrawID(40, tileOf(high, static_cast<uint8_t>(low)));
        const bool door = low >= firstDoor && low <= lastDoor;
        const bool eastFirst = low == 0x9c || low == 0xab || low == 0xac;
        ASSERT_EQ(map->drawCellEdges(map->cells[40]), door ? 1 : 0) << std::hex << low;
        if (!door)
            continue;
        // The north rule keeps the top half over the north class; the east
        // rule the left half over the east class.
        EXPECT_EQ(at(40, 10, 50), eastFirst ? own : north) << std::hex << low;
        EXPECT_EQ(at(40, 50, 10), eastFirst ? east : own) << std::hex << low;
    }
}

// A wall's east edge piece by low byte, the east neighbour void: the plain
// tile's own number, a door's frame number (high byte, low byte 0x21, plus 4
// or 14), a shifted number for 0xd5..0xe4, and no piece for counter tiles
// (0x5d..0x6c, but not 0x3e5d..0x3e6c), 0x71..0x78 and 0x35..0x44.
class WallPieces : public map_test::MapScreen {
  protected:
    static constexpr uint32_t ground = 0x404040;
    struct Row {
        uint16_t tile;
        int32_t piece; // -1: no piece
    };
    static std::vector<Row> rows() {
        std::vector<Row> all = {{0x1234, 0x1234}, {0x1235, -1},     {0x1244, -1},     {0x1245, 0x1245},
                                {0x125c, 0x125c}, {0x125d, -1},     {0x126c, -1},     {0x126d, 0x126d},
                                {0x3e5c, 0x3e5c}, {0x3e5d, 0x3e5d}, {0x3e6c, 0x3e6c}, {0x3d5d, -1},
                                {0x3f6c, -1},     {0x1270, 0x1270}, {0x1271, -1},     {0x1278, -1},
                                {0x1279, 0x1279}, {0x12d4, 0x12d4}, {0x12d5, 0x1221}, {0x12e4, 0x1230},
                                {0x12e5, 0x12e5}, {0x1298, 0x1298}, {0x12bc, 0x12bc}};
        const std::set<int32_t> shortFrames{0x99, 0x9f, 0xa0, 0xa3, 0xa4};
        for (int32_t low = 0x99; low <= 0xbb; ++low)
            all.push_back({static_cast<uint16_t>(0x1200 | low), 0x1221 + (shortFrames.count(low) ? 4 : 14)});
        return all;
    }
    static uint32_t colourOf(int32_t piece) { return 0x800000u | static_cast<uint32_t>(piece & 0xffff); }

    void SetUp() override {
        archive.put("MV64", 0x1000, solidCell(ground, 0x1000));
        // A piece for every number a row names, its own or its expected one.
        for (const Row& row : rows())
            for (const int32_t number : {static_cast<int32_t>(row.tile), row.piece})
                if (number >= 0)
                    archive.put("MSKE", static_cast<uint16_t>(number), solidCell(colourOf(number)));
        openMap();
        for (int32_t n = 0; n < 81; ++n)
            map->setTerrain(n, 0x1000);
        map->setTerrain(41, 9763);
        map->redrawDirty(false);
    }
};

TEST_F(WallPieces, EachLowByteRangeGivesItsPieceOrNone) {
    for (const Row& row : rows()) {
        map->setDrawID(40, row.tile);
        map->cells[40].dirty = 1;
        map->redrawDirty(false);
        const uint32_t pixel = bufferPixel(map->cells[40].rect.left + 45, map->cells[40].rect.top + 45);
        EXPECT_EQ(pixel, row.piece < 0 ? ground : colourOf(row.piece)) << std::hex << row.tile;
    }
}

// The border classes at both ends of each border, and every cell's eight
// neighbours against the grid's rows and columns.
TEST(GridNeighbourhood, EveryBorderAtBothEndsAndEveryNeighbour) {
    const std::pair<int32_t, int32_t> classes[] = {{0, 2},  {1, 6},  {7, 6},  {8, 3},  {9, 9},
                                                   {63, 9}, {17, 7}, {71, 7}, {10, 1}, {70, 1},
                                                   {72, 5}, {73, 8}, {79, 8}, {80, 4}};
    for (auto [n, expected] : classes)
        EXPECT_EQ(MapView::edgeClass(n), expected) << n;
    // By direction N, NE, E, SE, S, SW, W, NW: the offset of the neighbour's
    // cell, and the border classes on which that neighbour is off the grid.
    const int32_t offsets[8] = {-9, -8, 1, 10, 9, 8, -1, -10};
    const std::set<int32_t> offGrid[8] = {{2, 6, 3}, {2, 6, 3, 7, 4}, {3, 7, 4}, {3, 7, 4, 8, 5},
                                          {4, 8, 5}, {4, 8, 5, 9, 2}, {5, 9, 2}, {5, 9, 2, 6, 3}};
    for (int32_t n = 0; n < 81; ++n) {
        for (int32_t d = 0; d < 8; ++d) {
            const int32_t expected = offGrid[d].count(MapView::edgeClass(n)) ? -1 : n + offsets[d];
            EXPECT_EQ(MapView::neighbourCell(n, d), expected) << n << " " << d;
        }
        EXPECT_EQ(MapView::neighbourCell(n, -1), -1) << n;
        EXPECT_EQ(MapView::neighbourCell(n, 8), -1) << n;
    }
}

} // namespace
