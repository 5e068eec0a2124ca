// The map letters: terrain lists, cell codes, layer grids, multi-cell parts,
// items on cells, cell flags, lighting, redraw and new area.
#include "core/tests/letter_table.h"

namespace {

const std::vector<std::string> closesServiceWindows{"closeGroundWindow()", "setLockerAvailable(false)",
                                                    "closeServiceWindows()"};

std::vector<std::string> afterClosing(std::vector<std::string> calls) {
    calls.insert(calls.begin(), closesServiceWindows.begin(), closesServiceWindows.end());
    return calls;
}

std::vector<uint8_t> lightMessage(uint8_t firstCount, uint8_t secondCount) {
    return concat({{'9'},
                   repeated(81, 7),
                   {firstCount},
                   repeated(4u * firstCount, 1),
                   {secondCount},
                   repeated(6u * secondCount, 2)});
}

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

INSTANTIATE_TEST_SUITE_P(MapLetters, LetterTable, testing::ValuesIn(mapCases), letterCaseName);

TEST(MapLetters, CellFlagsGoToTheCellsInOrder) {
    ParserUnderTest under;
    std::vector<uint8_t> bytes{'h'};
    std::vector<std::string> expected;
    for (int cell = 0; cell < 81; ++cell) {
        bytes.push_back(static_cast<uint8_t>(cell * 3));
        expected.push_back(
            HostCallRecorder::format("setCellFlags", {{HostCallRecorder::Kind::cell, cell},
                                                      {HostCallRecorder::Kind::byte, cell * 3}}));
    }
    bytes.push_back('b');
    expected.push_back("setHostReady(false)");
    EXPECT_EQ(under.feed(bytes), expected);
}

TEST(MapLetters, LightingHandsOnEveryByteOfTheMessage) {
    struct LightSink : HostCallRecorder {
        void applyLightData(const uint8_t* data, int size) override { received.assign(data, data + size); }
        std::vector<uint8_t> received;
    };
    LightSink sink;
    HostStreamParser parser(sink.sinks());
    const std::vector<uint8_t> message = lightMessage(255, 255);
    for (const uint8_t byte : message)
        parser.feed(byte);
    EXPECT_EQ(sink.received, std::vector<uint8_t>(message.begin() + 1, message.end()));
    EXPECT_EQ(sink.received.size(), 2633u);
    EXPECT_TRUE(parser.mapDirtyFlags().light);
    EXPECT_FALSE(parser.mapDirtyFlags().terrain);
}

} // namespace
