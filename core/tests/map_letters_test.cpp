// The map letters: terrain lists, cell codes, layer grids, multi-cell parts,
// items on cells, cell flags, lighting, redraw and new area.
#include "core/tests/letter_table.h"

#include <algorithm>
#include <cstdio>

namespace {

// The 'T' cases below expect these three calls before any setTerrain, even when the message sets
// no cell or is abandoned. The 'U' case expects none of them.
const std::vector<std::string> closesServiceWindows{"closeGroundWindow()", "setLockerAvailable(false)",
                                                    "closeServiceWindows()"};

// The list is taken by value, so the closing calls are put in front of a copy of the caller's
// list.
std::vector<std::string> afterClosing(std::vector<std::string> calls) {
    calls.insert(calls.begin(), closesServiceWindows.begin(), closesServiceWindows.end());
    return calls;
}

// After the letter come 81 bytes, a count with 4 bytes per record, and a second count with 6 bytes
// per record. Without the letter that is 83 + 4 * first + 6 * second bytes: counts of 2 and 3 give
// 83 + 8 + 18 = 109, the size the table expects.
std::vector<uint8_t> lightMessage(uint8_t firstCount, uint8_t secondCount) {
    return concat({{'9'},
                   repeated(81, 7),
                   {firstCount},
                   repeated(4u * firstCount, 1),
                   {secondCount},
                   repeated(6u * secondCount, 2)});
}

// Most letters send a cell as 0x21 + cell, so 0x21 is cell 0, 0x71 is cell 80 and 0x72 lies
// outside. 'o' counts from 0x20 instead, so there 0x70 is cell 80. The wall and effect letters
// send 0x21 + grid position, 0 to 120: 0x2D is position 12, which is cell 0. A 'b' at the end of a
// row proves that the message before it was over: its setHostReady(false) comes only if the byte
// is read as a new letter.
const LetterCase mapCases[] = {
    {"TerrainRunCountsTheLastCellAsItsFirst",
     {'T', 0x12, 0x34, 0x21, 0xA3, 0x00},
     afterClosing({"setTerrain(0, 0x1234)", "setTerrain(1, 0x1234)", "setTerrain(2, 0x1234)"})},
    {"TerrainRunBeforeAnyCellAbandonsTheMessage",
     {'T', 0x12, 0x34, 0xA3, 0x00, 'b'},
     afterClosing({"setHostReady(false)"})},
    {"TerrainRunStopsAtTheLastCell",
     {'T', 0x12, 0x34, 0x71, 0xA5, 0x00},
     afterClosing({"setTerrain(80, 0x1234)"})},
    {"TerrainNewCodeInsideTheList",
     {'T', 0x12, 0x34, 0x21, 0xFF, 0x36, 0x21, 0x22, 0x00},
     afterClosing({"setTerrain(0, 0x1234)", "setTerrain(1, 0x3621)"})},
    {"TerrainSkipsLowBytesAndSetsNoCellAbove80ThenARunAbandons",
     {'T', 0x00, 0x05, 0x20, 0x01, 0x72, 0x7F, 0xA3, 'b'},
     afterClosing({"setHostReady(false)"})},
    {"SecondTerrainClosesNothing",
     {'U', 0x12, 0x34, 0x21, 0xA2, 0x00},
     {"setSecondTerrain(0, 0x1234)", "setSecondTerrain(1, 0x1234)"}},
    {"AdornmentOfOneCell", {'A', 0x2B, 0x01, 0x02}, {"setAdornment(10, 0x0102)"}},
    {"SecondAdornmentOfOneCell", {'G', 0x71, 0x01, 0x02}, {"setSecondAdornment(80, 0x0102)"}},
    {"CellIdOfOneCell", {'V', 0x21, 0xAB, 0xCD}, {"setCellId(0, 0xABCD)"}},
    {"CellCodeOutsideTheViewIsReadButNotApplied", {'A', 0x72, 0x01, 0x02, 'b'}, {"setHostReady(false)"}},
    {"ClearAdornmentsSkipsCellsOutsideTheView",
     {'a', 0x21, 0x71, 0x72, 0x10, 0x00},
     {"setAdornment(0, 0x0000)", "setAdornment(80, 0x0000)"}},
    {"ClearSecondAdornments", {'g', 0x22, 0x00}, {"setSecondAdornment(1, 0x0000)"}},
    {"ClearCellIds", {'v', 0x23, 0x00}, {"setCellId(2, 0x0000)"}},
    {"WallOnTheRingSetsOnlyTheEntryAndInTheViewClearsTheMultiPart",
     {'W', 0x3D, 0x21, 0x21, 0x2D, 0x00},
     {"markLayerDirty(wall)", "setLayerEntry(wall, 0, 0x3D21, true)", "setMultiPart(0, -1)",
      "setLayerEntry(wall, 12, 0x3D21, true)"}},
    {"WallThatJoinsNothingIsNotAutoTiledAndGridsAbove120AreSkipped",
     {'W', 0x12, 0x34, 0x99, 0x9A, 0x20, 0x00},
     {"markLayerDirty(wall)", "setLayerEntry(wall, 120, 0x1234, false)"}},
    {"ClearWalls",
     {'w', 0x2D, 0x00},
     {"markLayerDirty(wall)", "setMultiPart(0, -1)", "setLayerEntry(wall, 12, 0x0000, false)"}},
    {"EffectEntriesAreAutoTiled", {'X', 0x12, 0x34, 0x21, 0x00}, {"setLayerEntry(effect, 0, 0x1234, true)"}},
    {"ClearEffects", {'x', 0x99, 0x00}, {"setLayerEntry(effect, 120, 0x0000, false)"}},
    {"MultiPartCellsUseTheSmallEncoding",
     {'o', 0x20, 0x05, 0x70, 0xFF, 0x71, 0x01, 0x00},
     {"markLayerDirty(wall)", "setMultiPart(0, 5)", "setMultiPart(80, 255)"}},
    {"ItemLayerMarkerGoesToTheItemGrid",
     {'I', 0x29, 0x2F, 0x20, 0x00},
     {"setLayerEntry(item, 20, 0x2F20, true)"}},
    {"ItemsAddedToOneCell",
     {'I', 0x21, 0x41, 0x42, 0x43, 0x44, 0x00},
     {"addCellItem(0, 0x4142)", "addCellItem(0, 0x4344)"}},
    {"ItemsOfACellOutsideTheViewAreReadButNotApplied",
     {'I', 0x72, 0x41, 0x42, 0x00, 'b'},
     {"setHostReady(false)"}},
    {"ItemsRemovedCellByCell",
     {'i', 0x21, 0x41, 0x42, 0x71, 0x2F, 0x20, 0x00},
     {"removeCellItem(0, 0x4142)", "setLayerEntry(item, 108, 0x0000, false)"}},
    {"ItemRemovalEndsInAnItemCodesFirstByte", {'i', 0x21, 0x00, 'b'}, {"setHostReady(false)"}},
    {"LightingWithoutRecords", lightMessage(0, 0), {"applyLightData(83 bytes)"}},
    {"LightingWithBothLists", lightMessage(2, 3), {"applyLightData(109 bytes)"}},
    {"LightingForcesTheNextRedraw",
     concat({lightMessage(1, 0), {'r', 'r'}}),
     {"applyLightData(87 bytes)", "redrawDirty(true)", "redrawDirty(false)"}},
    {"TerrainForcesTheNextRedraw",
     {'T', 0x00, 0x01, 0x00, 'r', 'r'},
     afterClosing({"redrawDirty(true)", "redrawDirty(false)"})},
    {"FirstRedrawEnablesThePanelButtons",
     {'r', 'r'},
     {"redrawDirty(false)", "enablePanelButtons()", "startLightTimer()", "clearAwaitingFirstRedraw()",
      "redrawDirty(false)"},
     [](HostCallRecorder::Answers& state) { state.awaitingFirstRedraw = true; }},
    {"NewArea", {'N'}, {"clearArea()", "clearCritters()", "reset()", "resetSlots()"}},
};

// The rows run through the TEST_P body in letter_table_test.cpp. Their names become test names, so
// each must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(MapLetters, LetterTable, testing::ValuesIn(mapCases), letterCaseName);

TEST(MapLetters, CellFlagsGoToTheCellsInOrder) {
    ParserUnderTest under;
    std::vector<uint8_t> bytes{'h'};
    std::vector<std::string> expected;
    for (int cell = 0; cell < 81; ++cell) {
        // The values run from 0 to 240, so they fit a byte and differ for every cell; a flag given
        // to the wrong cell shows.
        bytes.push_back(static_cast<uint8_t>(cell * 3));
        expected.push_back(
            HostCallRecorder::format("setCellFlags", {{HostCallRecorder::Kind::cell, cell},
                                                      {HostCallRecorder::Kind::byte, cell * 3}}));
    }
    // The message has no end byte. This 'b' is taken as a letter only if the parser stops after
    // exactly 81 flags.
    bytes.push_back('b');
    expected.push_back("setHostReady(false)");
    EXPECT_EQ(under.feed(bytes), expected);
}

TEST(MapLetters, LightingHandsOnEveryByteOfTheMessage) {
    // The table's recorder notes only the size of the light data, so this sink overrides the call
    // to keep the bytes themselves.
    struct LightSink : HostCallRecorder {
        void applyLightData(const uint8_t* data, int size) override { received.assign(data, data + size); }
        std::vector<uint8_t> received;
    };
    LightSink sink;
    HostStreamParser parser(sink.sinks());
    // 255 is the largest count a byte can hold, so this is the longest lighting message there can
    // be.
    const std::vector<uint8_t> message = lightMessage(255, 255);
    for (const uint8_t byte : message)
        parser.feed(byte);
    // The letter itself is not handed on, so the comparison starts at the second byte.
    EXPECT_EQ(sink.received, std::vector<uint8_t>(message.begin() + 1, message.end()));
    // 83 + 4 * 255 + 6 * 255 = 2633.
    EXPECT_EQ(sink.received.size(), 2633u);
    // No redraw letter followed, so the flag is still set. In the table, the first 'r' after
    // lighting redraws with true and the next with false.
    EXPECT_TRUE(parser.mapDirtyFlags().light);
    EXPECT_FALSE(parser.mapDirtyFlags().terrain);
}

std::string hexCode(uint16_t code) {
    char text[8];
    // The recorder writes codes with four upper-case digits, and the expected text must match it.
    // "0x", four digits and the terminator take 7 of the 8 chars.
    std::snprintf(text, sizeof text, "0x%04X", code);
    return text;
}

// The 24 joining wall codes are auto-tiled, and the codes beside them are not.
TEST(MapLetters, EveryJoiningWallCodeIsAutoTiledAndItsNeighboursAreNot) {
    const uint16_t joining[] = {0x3D21, 0x3DD5, 0x3D35, 0x3B21, 0x3C21, 0x3CD5, 0x3E21, 0x3ED5,
                                0x3E35, 0x4121, 0x4221, 0x4321, 0x3F21, 0x3FD5, 0x3F35, 0x4021,
                                0x40D5, 0x3621, 0x3721, 0x3821, 0x3749, 0x3921, 0x3A21, 0x3E5D};
    std::vector<uint16_t> codes;
    // code - 1 and code + 1 are computed as int, and a braced list refuses to narrow them without
    // the casts.
    for (const uint16_t code : joining)
        codes.insert(codes.end(), {static_cast<uint16_t>(code - 1), code, static_cast<uint16_t>(code + 1)});
    for (const uint16_t code : codes) {
        // The expectation is looked up for each code rather than taken from its place in the
        // triple, so it would hold even if a neighbour were itself a joining code.
        const bool joins = std::find(std::begin(joining), std::end(joining), code) != std::end(joining);
        ParserUnderTest under;
        // The code goes high byte first. 0x21 is grid position 0, on the ring, so no setMultiPart
        // call is expected between the two.
        EXPECT_EQ(
            under.feed({'W', static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code & 0xff), 0x21, 0x00}),
            (std::vector<std::string>{"markLayerDirty(wall)", "setLayerEntry(wall, 0, " + hexCode(code) +
                                                                  ", " + (joins ? "true" : "false") + ")"}))
            << hexCode(code);
    }
}

// A grid position lies in the view when its row and column are both 1..9:
// each corner of the view and the ring positions beside it.
TEST(MapLetters, GridPositionsAtTheViewsCornersAndTheRingBesideThem) {
    struct Row {
        int grid, cell; // cell -1: on the ring
    };
    // The grid is 11 wide and the view 9 wide inside it: grid = row * 11 + column, cell = (row -
    // 1) * 9 + column - 1. Position 34 is row 3, column 1, so cell 18; position 32 is row 2,
    // column 10, so on the ring.
    const Row rows[] = {{0, -1},  {1, -1},   {10, -1},  {11, -1},  {12, 0},   {13, 1},   {20, 8},
                        {21, -1}, {22, -1},  {23, 9},   {108, 80}, {109, -1}, {110, -1}, {100, 72},
                        {99, -1}, {120, -1}, {111, -1}, {119, -1}, {32, -1},  {34, 18},  {31, 17}};
    for (const Row& row : rows) {
        ParserUnderTest under;
        std::vector<std::string> expected{"markLayerDirty(wall)"};
        // In the view, the multi-cell part is cleared before the wall entry is set; on the ring
        // there is no cell to clear.
        if (row.cell >= 0)
            expected.push_back("setMultiPart(" + std::to_string(row.cell) + ", -1)");
        expected.push_back("setLayerEntry(wall, " + std::to_string(row.grid) + ", 0x0000, false)");
        EXPECT_EQ(under.feed({'w', static_cast<uint8_t>(0x21 + row.grid), 0x00}), expected) << row.grid;
    }
}

// The run bytes at both ends of their range and the counts that set nothing;
// a run leaves the last cell as it was, so a second run (0xA2) sets cell 1.
TEST(MapLetters, TerrainRunsAtTheEndsOfTheirByteRange) {
    struct Row {
        uint8_t run;
        int last; // the last cell the run sets, or -1 for none
    };
    // n = (byte AND 0x7f) - 0x20, cells 1 .. n - 1 after cell 0, never above 80.
    const Row rows[] = {{0x80, -1}, {0x9F, -1}, {0xA0, -1}, {0xA1, -1}, {0xA2, 1}, {0xFE, 80}};
    for (const Row& row : rows) {
        ParserUnderTest under;
        // The byte 0x21 sets cell 0 before the run under test, since a run with no cell before it
        // abandons the message.
        std::vector<std::string> expected = afterClosing({"setTerrain(0, 0x1234)"});
        for (int cell = 1; cell <= row.last; ++cell)
            expected.push_back("setTerrain(" + std::to_string(cell) + ", 0x1234)");
        // This call comes from the closing 0xA2, so it is expected for every row, even where the
        // first run has already set cell 1.
        expected.push_back("setTerrain(1, 0x1234)");
        EXPECT_EQ(under.feed({'T', 0x12, 0x34, 0x21, row.run, 0xA2, 0x00}), expected)
            << std::hex << int{row.run};
    }
}

} // namespace
