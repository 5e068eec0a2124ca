// The appliers of the host's map letters: host bytes through the real
// parser into a map view, then the cells' state and dirty marks.
#include "core/host_call_recorder.h"
#include "core/host_stream_parser.h"
#include "map/tests/map_fixture.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace {

using map_test::Bytes;

// Cell numbers travel as 0x21 + n, so cells 0..80 take the bytes 0x21..0x71. The 'o' cases below
// count from 0x20 instead.
constexpr uint8_t cellByte(int32_t n) {
    return static_cast<uint8_t>(0x21 + n);
}

// Apply feeds before, clears the marks, calls arrange, feeds bytes and then compares. The dirty
// set has to match exactly, so an empty one means that nothing may be marked. A null arrange or
// check is skipped.
struct ApplierCase {
    const char* name;
    Bytes before; // fed first; the dirty marks are cleared after it
    Bytes bytes;
    std::set<int32_t> dirty;
    std::function<void(MapView&)> check;
    // Sets what the host bytes cannot, before them.
    std::function<void(MapView&)> arrange = nullptr;
};

void PrintTo(const ApplierCase& c, std::ostream* out) {
    *out << c.name;
}

// The names become parts of test names, so they must be unique and hold nothing but letters,
// digits and underscores.
const ApplierCase applierCases[] = {
    {"TerrainComingMarksTheCellAndItsEightNeighbours",
     {},
     {'T', 0x12, 0x34, cellByte(40), 0x00},
     {30, 31, 32, 39, 40, 41, 48, 49, 50},
     [](MapView& m) {
         EXPECT_EQ(m.cells[40].terrain, 0x1234);
         // The class is not among the host bytes: it belongs to the picture that SetUp() puts into
         // the archive as 0x1234.
         EXPECT_EQ(m.cells[40].terrainClass, 0x1111);
     }},
    {"TerrainRunSetsEveryCellOfTheRun",
     {},
     {'T', 0x12, 0x34, cellByte(0), 0xA3, 0x00},
     {0, 1, 2, 3, 9, 10, 11, 12},
     [](MapView& m) {
         for (int32_t n : {0, 1, 2})
             EXPECT_EQ(m.cells[n].terrain, 0x1234);
         // Cell 3 lies past the run: it is marked as a neighbour, but its terrain stays 9763.
         EXPECT_EQ(m.cells[3].terrain, 9763);
     }},
    {"TheSameTerrainAgainMarksNothing",
     {'T', 0x12, 0x34, cellByte(40), 0x00},
     {'T', 0x12, 0x34, cellByte(40), 0x00},
     {},
     nullptr},
    {"AnotherPictureOfTheSameClassMarksOnlyTheCell",
     {'T', 0x12, 0x34, cellByte(40), 0x00},
     {'T', 0x12, 0x35, cellByte(40), 0x00},
     {40},
     [](MapView& m) { EXPECT_EQ(m.cells[40].terrainClass, 0x1111); }},
    {"TerrainGoingMarksTheNeighboursAgain",
     {'T', 0x12, 0x34, cellByte(40), 0x00},
     {'T', 0x26, 0x23, cellByte(40), 0x00},
     {30, 31, 32, 39, 40, 41, 48, 49, 50},
     [](MapView& m) { EXPECT_EQ(m.cells[40].terrainClass, 9763); }},
    {"SecondTerrainMarksOnlyItsCell",
     {},
     {'U', 0x12, 0x34, cellByte(40), 0x00},
     {40},
     [](MapView& m) { EXPECT_EQ(m.cells[40].secondTerrain, 0x1234); }},
    {"AdornmentsAndFigureOfOneCell",
     {},
     {'A', cellByte(10), 0x01, 0x02, 'G', cellByte(11), 0x03, 0x04, 'V', cellByte(12), 0x05, 0x06},
     {10, 11, 12},
     [](MapView& m) {
         EXPECT_EQ(m.cells[10].adornment, 0x0102);
         EXPECT_EQ(m.cells[10].adornmentAnimation.objectType(), 0x0102);
         EXPECT_EQ(m.cells[11].secondAdornment, 0x0304);
         EXPECT_EQ(m.cells[12].id, 0x0506);
     }},
    {"FlagsAreStoredWithoutAMark",
     {},
     [] {
         // 'h' brings one byte for each of the 81 cells and no end byte. Cell n gets the value n,
         // so a shift by one cell would show.
         Bytes b{'h'};
         for (int32_t n = 0; n < 81; ++n)
             b.push_back(static_cast<uint8_t>(n));
         return b;
     }(),
     {},
     [](MapView& m) {
         EXPECT_EQ(m.cellFlags(5), 5);
         EXPECT_EQ(m.cellFlags(80), 80);
     }},
    {"MultiPartChangeClearsTheDoorNubAndHighlight",
     {},
     {'o', 0x20 + 40, 0x05, 0x00},
     {40},
     [](MapView& m) {
         EXPECT_EQ(m.cells[40].multiPart, 5);
         EXPECT_EQ(m.cells[40].doorNub, 0u);
         EXPECT_EQ(m.cells[40].highlighted, 0u);
     },
     [](MapView& m) {
         m.cells[40].doorNub = 0x21a0;
         m.cells[40].highlighted = 1;
     }},
    {"AnUnchangedMultiPartKeepsTheDoorNubAndHighlight",
     {'o', 0x20 + 40, 0x05, 0x00},
     {'o', 0x20 + 40, 0x05, 0x00},
     {},
     [](MapView& m) {
         EXPECT_EQ(m.cells[40].doorNub, 0x21a0u);
         EXPECT_EQ(m.cells[40].highlighted, 1u);
     },
     [](MapView& m) {
         // This has to run after the first 'o', which changes the cell and would clear both fields
         // again.
         m.cells[40].doorNub = 0x21a0;
         m.cells[40].highlighted = 1;
     }},
    {"ItemsAddedAndTheFirstOfACodeRemoved",
     {'I', cellByte(7), 0x41, 0x42, 0x43, 0x44, 0x41, 0x42, 0x00},
     {'i', cellByte(7), 0x41, 0x42, 0x00},
     {7},
     [](MapView& m) {
         // Three items came, two of them 0x4142, and the removal takes away just one of those.
         ASSERT_EQ(m.cells[7].itemCount(), 2);
         EXPECT_EQ(itemNodeOf(m.cells[7].items->next)->code, 0x4344u);
     }},
    {"RemovingAnAbsentItemMarksNothing", {}, {'i', cellByte(7), 0x41, 0x42, 0x00}, {}, nullptr},
    {"LayerLettersWriteTheGridsOnly",
     {},
     {'W', 0x3D, 0x21, 0x21, 0x00, 'X', 0x12, 0x34, 0x22, 0x00, 'I', cellByte(0), 0x2F, 0x20, 0x00},
     {},
     [](MapView& m) {
         // 0x21 is cell 0 and 0x22 is cell 1. The item code 0x2f20 goes to the item layer grid, so
         // the cell's own list stays empty; that grid is indexed through gridPositionOfCell().
         EXPECT_EQ(m.wLayerGrid.entries[0].value, 0x3d21);
         EXPECT_EQ(m.wLayerGrid.entries[0].autoTile, 1);
         EXPECT_EQ(m.effectLayerGrid.entries[1].value, 0x1234);
         EXPECT_EQ(m.itemLayerGrid.entries[gridPositionOfCell(0)].value, 0x2f20);
         EXPECT_EQ(m.cells[0].itemCount(), 0);
     }},
    {"NewAreaLeavesEveryCellDirtyAndEveryListEmpty",
     {'I', cellByte(7), 0x41, 0x42, 0x00, 'W', 0x3D, 0x21, 0x21, 0x00},
     {'N'},
     [] {
         std::set<int32_t> all;
         for (int32_t n = 0; n < 81; ++n)
             all.insert(n);
         return all;
     }(),
     [](MapView& m) {
         EXPECT_EQ(m.cells[7].itemCount(), 0);
         // The pool is shared and not part of the map: its count is full again only if the item's
         // node was given back and nothing else holds one.
         EXPECT_EQ(itemNodePool.freeCount(), ItemNodePool::nodeCount);
         EXPECT_EQ(m.wLayerGrid.entries[0].value, 0);
         EXPECT_EQ(m.wLayerGrid.dirty, 1u);
         EXPECT_EQ(m.itemLayerGrid.dirty, 1u);
         EXPECT_EQ(m.effectLayerGrid.dirty, 1u);
     }},
};

class MapAppliers : public map_test::MapScreen, public ::testing::WithParamInterface<ApplierCase> {
  protected:
    void SetUp() override {
        // Two pictures of one class, for the case that changes the picture but not the class.
        // 0x2623 in the case where terrain goes is 9763.
        archive.put("MV64", 0x1234, map_test::solidCell(0x102030, 0x1111));
        archive.put("MV64", 0x1235, map_test::solidCell(0x405060, 0x1111));
        openMap();
        parser = std::make_unique<HostStreamParser>(
            HostMessageSinks{*map, recorder, recorder, recorder, recorder, recorder});
        // Each case starts from a new area. That marks all the cells, which is why Apply clears
        // the marks before the bytes under test.
        feed({'N'});
    }

    void feed(const Bytes& bytes) {
        for (uint8_t byte : bytes)
            parser->feed(byte);
    }
    void clearMarks() {
        for (MapCell& cell : map->cells)
            cell.dirty = 0;
    }

    // Takes the calls for the parser's five sinks other than the map. Declared before the parser,
    // so it is destroyed after it.
    HostCallRecorder recorder;
    std::unique_ptr<HostStreamParser> parser;
};

TEST_P(MapAppliers, Apply) {
    const ApplierCase& c = GetParam();
    feed(c.before);
    clearMarks();
    if (c.arrange)
        c.arrange(*map);
    feed(c.bytes);
    std::set<int32_t> dirty;
    for (int32_t n = 0; n < 81; ++n)
        if (map->cells[n].dirty)
            dirty.insert(n);
    EXPECT_EQ(dirty, c.dirty);
    if (c.check)
        c.check(*map);
}

INSTANTIATE_TEST_SUITE_P(HostBytes, MapAppliers, ::testing::ValuesIn(applierCases),
                         [](const auto& info) { return std::string(info.param.name); });

class MapQueries : public map_test::MapScreen {
  protected:
    void SetUp() override {
        archive.put("MV64", 0x2000, map_test::solidCell(0x111111, 0x2222));
        openMap();
    }
};

TEST_F(MapQueries, WalledNeighbourIsMarkedWhenTheClassChanges) {
    // Cell 41, right of the change, gets terrain 0x2000 and draw ID 0x3d21; cell 39 on the left is
    // given neither and has to stay unmarked.
    map->setTerrain(41, 0x2000);
    map->setDrawID(41, 0x3d21);
    map->setTerrain(40, 0x2000);
    for (MapCell& cell : map->cells)
        cell.dirty = 0;
    map->setTerrain(40, 0x1234); // a class the archive lacks: 9763
    EXPECT_EQ(map->cells[41].dirty, 1);
    EXPECT_EQ(map->cells[39].dirty, 0);
}

TEST_F(MapQueries, FigureChangesAreLoggedOnlyWhenAsked) {
    // A file left by an earlier run would fail the first check. The name is relative, so tests
    // sharing a working directory must not write it at the same time.
    std::remove("multi.log");
    map->setCellId(12, 0x0506);
    EXPECT_FALSE(std::ifstream("multi.log"));
    map->setMultiLog(true);
    map->setCellId(13, 0x0506);
    map->setCellId(13, 0x0506); // unchanged: no line
    std::stringstream text;
    text << std::ifstream("multi.log").rdbuf();
    // 0x0506 is 1286 in decimal. The single line shows that neither cell 12 nor the repeated call
    // was logged.
    EXPECT_EQ(text.str(), "Hex 13 Id 1286\n");
    std::remove("multi.log");
}

TEST_F(MapQueries, HiddenCreatureIsNeverLinkedAndALinkIsUndoneAfterItHides) {
    const uint32_t none[3] = {0x2020, 0x2020, 0x2020};
    CritterTable& table = map->critterRecords();
    table.set(3, 20, 100, 0, 50, critterHidden, none, 0, 0, 0, "Ghost");
    EXPECT_EQ(map->cellHasNoCritter(20), 1);
    EXPECT_EQ(map->cells[20].dirty, 0);
    EXPECT_EQ(table.firstHidden(), table.record(3));
    table.set(4, 21, 100, 0, 50, 0, none, 0, 0, 0, "Orc");
    EXPECT_EQ(map->firstCritterOnCell(21), table.record(4));
    // Set directly on the record, so the link to cell 21 is still there. remove() has to undo it
    // whatever the flag says by then.
    table.record(4)->flags = critterHidden; // hidden after it was linked
    table.remove(4);
    EXPECT_EQ(map->cellHasNoCritter(21), 1);
    // Cell numbers outside 0..80 are answered like empty cells.
    EXPECT_EQ(map->cellHasNoCritter(81), 1);
    EXPECT_EQ(map->firstCritterOnCell(-1), nullptr);
}

TEST_F(MapQueries, PointsMapToTheCellDrawnUnderThem) {
    // The cells begin at (4, 36), inside a bevel one pixel wide. The outer cells show 41 pixels
    // and the seven between them 64 each, 530 in all, so x = 534 is already the far bevel. A point
    // on the bevel counts as the cell beside it.
    struct {
        int16_t x, y;
        int32_t cell;
    } cases[] = {
        {2, 100, -1},            // left of the widget
        {3, 35, 0},              // the bevel's corner
        {4 + 40, 36 + 40, 0},    // the outer cell shows 41 pixels
        {4 + 41, 36 + 41, 10},   // the next cell begins there
        {4 + 265, 36 + 265, 40}, // the centre
        {534, 566, 80},          // the bottom-right bevel
        {535, 300, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(map->cellAt({c.x, c.y}), c.cell) << c.x << "," << c.y;
    map->setCellFlags(40, cellClickable);
    EXPECT_EQ(map->clickableCellAt({269, 301}), 40);
    EXPECT_EQ(map->clickableCellAt({4 + 41, 36 + 41}), -1);
}

// The command line the map types a clicked target into.
struct TypedLine : MapCommandLine {
    void typeText(const char* text) override { typed += text; }
    // Does nothing, so typed goes on collecting until a test clears it.
    void reset() override {}
    std::string text() override { return typed; }
    void execute(int32_t) override {}
    std::string typed;
};

TEST_F(MapQueries, CellClickTypesATargetOnlyInASpellModeOnATargetCell) {
    TypedLine line;
    map->setCommandLine(&line);
    map->setCellFlags(40, cellSpellTarget);
    EXPECT_EQ(map->sendCellClick(40, 0x1), 0);
    // Two targeting modes joined together type nothing, though each does alone.
    EXPECT_EQ(map->sendCellClick(40, 0x2 | 0x4), 0);
    EXPECT_EQ(map->sendCellClick(40, 0x4000), 0);
    EXPECT_EQ(map->sendCellClick(41, 0x2), 0);
    EXPECT_EQ(line.typed, "");
    EXPECT_EQ(map->sendCellClick(40, 0x2), 1);
    EXPECT_EQ(line.typed, " #40\r");
}

// Every mode value: the targeted spells, breaths and terrain tools type the
// cell; normal, the first wand, the door, the default target and the second
// wand do not, nor the unused bit 0x400.
TEST_F(MapQueries, EveryModeValueTypesTheCellOrNot) {
    TypedLine line;
    map->setCommandLine(&line);
    map->setCellFlags(13, cellSpellTarget);
    const std::set<uint32_t> typing{0x2,    0x4,     0x8,     0x10,    0x20,    0x40,
                                    0x80,   0x100,   0x200,   0x800,   0x1000,  0x2000,
                                    0x8000, 0x10000, 0x20000, 0x40000, 0x80000, 0x100000};
    // Walks 25 single bits, beyond the highest typing mode 0x100000. The seven that are not in the
    // set must return 0 and type nothing.
    for (uint32_t mode = 1; mode <= 0x1000000; mode <<= 1) {
        line.typed.clear();
        const bool types = typing.count(mode) != 0;
        EXPECT_EQ(map->sendCellClick(13, mode), types ? 1 : 0) << std::hex << mode;
        EXPECT_EQ(line.typed, types ? " #13\r" : "") << std::hex << mode;
    }
}

} // namespace
