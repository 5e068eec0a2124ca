// The ends of the host letters that their main cases do not reach: the other
// values of a place byte, a pile asked for again while its window is open,
// each service window refreshed on its own, the host ready with other status
// bits, a face the host names and the advertisement window's second idle state.
#include "core/tests/letter_table.h"

namespace {

using Answers = HostCallRecorder::Answers;

const LetterCase endCases[] = {
    // Any place byte but 1 is the counter, in both pile letters.
    {"PileListOfAnyOtherPlaceIsTheCounters",
     {'L', 0x05, 0x00},
     {"clearPileEntries(counter)", "clearLookPending(counter)", "openPileWindow(counter)",
      "refreshEntries(counter)"},
     [](Answers& state) { state.lookPending[1] = true; }},
    {"PileItemsOfPlaceZeroAreTheCounters",
     {'l', 0x00, 0x04, 0x41, 0x42, 0x01, 0x00},
     {"clearItemStrip(counter)", "clearPileItems(counter)", "setPileNumber(counter, 4)",
      "addPileItem(counter, 0x4142, 1)", "clearLookPending(counter)", "openPileWindow(counter)",
      "refreshItems(counter)"},
     [](Answers& state) { state.pileWindowOpen[1] = true; }},
    // The ground's letter and a number of two digits; the listing that is
    // not applied neither opens nor refreshes the window that is open.
    {"PendingGroundPileIsAskedForInDecimalAndTheOpenWindowIsLeft",
     {'l', 0x01, 0x05, 0x41, 0x42, 0x03, 0x00, 'b'},
     {"clearItemStrip(ground)", "sendByte(0x02)", "sendString(\"pile g 12\\r\")", "clearLastPileNumber()",
      "setHostReady(false)"},
     [](Answers& state) {
         state.lastPileNumber = 12;
         state.pileWindowOpen[0] = true;
     }},
    {"SackCoinsRefreshAnOpenBankAlone",
     concat({{'O', 0x06}, textBytes("9"), {0}}),
     {"setSackCoins(9)", "refreshBankWelcome()"},
     [](Answers& state) { state.bankDialogOpen = true; }},
    {"SackCoinsRefreshAnOpenTrainerAlone",
     concat({{'O', 0x06}, textBytes("9"), {0}}),
     {"setSackCoins(9)", "refreshTrainerGold()"},
     [](Answers& state) { state.trainerWindowOpen = true; }},
    // Only bit 0 of the status flags holds the host's ready letter back.
    {"HostReadyWithOtherStatusBitsSet",
     {'F', 0x21, 0xFE, 'B'},
     {"setStatusFlags(0xFE)", "markDirty(40)", "setHostReady(true)", "sendQueuedCommands()"}},
    {"AdvisorMessageWithTheFaceTheHostNames",
     {'7', 0x00, 0x27, 0x1A, 'H', 'i', 0x00},
     {"beginDraw(0, 0, 0, 0)", "setAdvisorTimeout(1, 4)", "setAdvisorFace(1, 10010, \"ADVS\")",
      "showAdvisorMessage(1, \"Hi\")", "endDraw()"}},
    // States 3 and 4 of the advertisement window show none; 2 and 5 do.
    {"AdvertisementTextsInTheWindowsOtherIdleState",
     concat({{'8', 0x00}, {'a', 0, 'b', 0}}),
     {"setAdTexts(\"a\", \"b\")"},
     [](Answers& state) { state.adWindowState = 4; }},
    {"AdvertisementTextsDroppedInStateTwo",
     concat({{'8', 0x01}, {'a', 0, 'b', 0}, {'b'}}),
     {"setHostReady(false)"},
     [](Answers& state) { state.adWindowState = 2; }},
    {"AdvertisementTextsDroppedInStateFive",
     concat({{'8', 0x01}, {'a', 0, 'b', 0}, {'b'}}),
     {"setHostReady(false)"},
     [](Answers& state) { state.adWindowState = 5; }},
};

INSTANTIATE_TEST_SUITE_P(LetterEnds, LetterTable, testing::ValuesIn(endCases), letterCaseName);

} // namespace

namespace {

std::vector<std::string> callsAlone(const std::vector<uint8_t>& bytes) {
    ParserUnderTest under;
    return under.feed(bytes);
}

// A message of a letter right after another of the same letter makes the
// calls it makes on a fresh parser: nothing of the first carries over.
TEST(LetterEnds, EachMessageAfterAnotherOfItsLetterMakesTheCallsItMakesAlone) {
    std::vector<uint8_t> thirteenRows{'p'};
    for (uint8_t row = 0; row < 13; ++row)
        thirteenRows.insert(thirteenRows.end(), {0x41, static_cast<uint8_t>(0x41 + row), 0, 0, 1, row});
    thirteenRows.push_back(0x00);
    const std::vector<uint8_t> orc = {'C',  0x23, 0x2B, 0x01, 0x02, 0x20, 0x84, 0x21, 0x11, 0x11, 0x22,
                                      0x22, 0x33, 0x33, 0x05, 0x01, 0xFF, 0x34, 'O',  'r',  'c',  0x00};
    const std::vector<uint8_t> rat = {'C',  0x24, 0x2C, 0x00, 0x07, 0x41, 0x30, 0x20, 0x00, 0x01,
                                      0x00, 0x02, 0x00, 0x03, 0x02, 0x00, 0x01, 0x02, 'R',  0x00};
    const std::pair<std::vector<uint8_t>, std::vector<uint8_t>> pairs[] = {
        {{'p', 0x41, 0x42, 0, 0, 0, 9, 0x41, 0x43, 0, 0, 0, 8, 0x00}, thirteenRows},
        {{'1', 'H', 'i', 0}, {'1', 'Y', 'o', 0}},
        {{'5', 0, 2, 'a', 'b'}, {'5', 0, 1, 'c'}},
        {{'7', 0x01, 0x00, 0x05, 'O', 'r', 'c', 0}, {'7', 0x01, 0x00, 0x06, 'E', 'l', 'f', 0}},
        {{'7', 0x00, 0x27, 0x1A, 'H', 'i', 0}, {'7', 0x00, 0x00, 0x00, 'Y', 0}},
        {concat({{'Q', 1, 1, 0, 0, 0, 2, 0, 0, 0}, textBytes("Body"), {0}, textBytes("Bye"), {0, 'A', 0}}),
         concat({{'Q', 0, 0, 1, 0, 0, 0, 0, 0, 4}, textBytes("B"), {0}, textBytes("L"), {0}})},
        {{'m', 0x05, 0x01, 0x02, 0x03, 0x04, 0xFF}, {'m', 0x06, 0x01, 0x00, 0x00, 0x00, 0xFF}},
        {{'m', 0x05, 0xFF, 0xFF, 0xFF, 0xFF, 0x06, 0x01, 0x00, 0x00, 0x00, 0xFF},
         {'m', 0x07, 0x02, 0x00, 0x00, 0x00, 0xFF}},
        {{'0', 'R', 0xE8, 0x03, 0x00, 0x00}, {'0', 'L', 0x01, 0x00, 0x00, 0x00}},
        {{'2', 1, 2, 3, 4, 0x00, 0x00, 0x01, 0x00}, {'2', 1, 2, 3, 4, 0x00, 0x00, 0x00, 0x01}},
        {orc, rat},
        {{'c', 1, 1, 0x01, 0, 0, 0, 0x10, 0, 0, 0, 0xEE, 0xEE, 0x09}, {'c', 2, 0x05, 0, 0, 0, 0x07}},
        {{'c', 2, 0xFF, 0xFF, 0, 0, 0x07}, {'c', 1, 40, 0x01, 0, 0, 0, 0x01, 0, 0, 0, 0, 0, 0}},
        {{'F', 0x48, 0x00, 0x08, 5, 0, 0, 0, 2, 0, 0, 0}, {'F', 0x48, 0x00, 0x04, 7, 0, 0, 0}},
        {concat({{'F', 0x2D}, textBytes("Zap-3:"), {0x05, 0x0A, 0xFF, 0x00}}),
         concat({{'F', 0x2D}, textBytes("Go-1:"), {0x01, 0x02, 0xFF, 0x00}})},
        {{'F', 0x20, '5', '7', 0}, {'F', 0x20, '3', 0}},
        {{'F', 0x27, '2', '.', '5', 0}, {'F', 0x27, '1', 0}},
        {concat({{'O', 0x05}, textBytes("125"), {0}}), concat({{'O', 0x05}, textBytes("7"), {0}})},
        {{'O', 0x01, 0x01, 0x41, 0x42, 0x00}, {'O', 0x02, 0x02, 0x41, 0x43, 0x00}},
        {{'L', 0x01, 0x02, 0x41, 0x42, 0x05, 0x00}, {'L', 0x02, 0x01, 0x41, 0x43, 0x01, 0x00}},
        {{'l', 0x01, 0x07, 0x41, 0x42, 0x03, 0x00}, {'l', 0x02, 0x01, 0x41, 0x43, 0x01, 0x00}},
        {{'S', 0x00, 0x0B, 0xB9, 1, 2, 3}, {'S', 0x01, 0x00, 0x01, 4, 5, 6}},
        {{'T', 0x12, 0x34, 0x21, 0xA3, 0x00}, {'T', 0x12, 0x35, 0xA3, 0x22, 0x00}},
        {{'I', 0x21, 0x41, 0x42, 0x00}, {'I', 0x22, 0x41, 0x43, 0x00}},
        {{'M', 0x22, 0x23, 0x2B, 0x01, 0x02, 0x84, 0x21, 0x41, 0x00},
         {'M', 0x21, 0x21, 0x21, 0, 0, 0x20, 0x20, 0x20, 0x00}},
        {{'n', 0x00, 0x01, 0x02, 0x01, 0x03, 0x41, 0x42}, {'n', 0x00, 0x04, 0x05, 0x00}},
        {{'d', 0x03, 0x07, 0x00}, {'d', 0x02, 0x00}},
    };
    for (const auto& [first, second] : pairs) {
        SCOPED_TRACE(std::string(1, static_cast<char>(first[0])));
        std::vector<std::string> expected = callsAlone(first);
        const std::vector<std::string> alone = callsAlone(second);
        EXPECT_FALSE(alone.empty());
        expected.insert(expected.end(), alone.begin(), alone.end());
        EXPECT_EQ(callsAlone(concat({first, second})), expected);
    }
}

} // namespace
