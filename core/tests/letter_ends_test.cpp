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
