// The container, pile, shop, trainer and dialog letters.
#include "core/tests/letter_table.h"

namespace {

using Answers = HostCallRecorder::Answers;

// Each row gives a name, the bytes from the host, the complete list of calls the parser must make
// in order, and where needed a function that sets what the recorder answers, such as which windows
// are open. The two tests after the table build longer messages in a loop. Many inputs end in 'b',
// which makes the call setHostReady(false): it is recognised only if the parser consumed exactly
// the message before it, so it proves that skipped or refused data was still read to its end.
const LetterCase holdingsCases[] = {
    {"SackSlotZeroCodeIsEmptyAndTheSackSoundsAreChecked",
     {'O', 0x01, 0x01, 0x00, 0x00, 0x00},
     {"setSackSlot(0, 0x2020, mask 4D 81 00 00)", "checkSackSounds()"}},
    {"SackSlotPastTheSackIsReadButNotApplied",
     {'O', 0x01, 0x1F, 0x41, 0x42, 0x00, 'b'},
     {"setHostReady(false)"}},
    {"BeltSlots", {'O', 0x02, 0x05, 0x41, 0x42, 0x06, 0x41, 0x42, 0x00}, {"setBeltSlot(4, 0x4142)"}},
    {"PouchSlots", {'O', 0x03, 0x01, 0x41, 0x42, 0x00}, {"setPouchSlot(0, 0x4142)"}},
    {"LockerSlotsMakeTheLockerAvailable",
     {'O', 0x04, 0x14, 0x41, 0x42, 0x15, 0x41, 0x42, 0x00},
     {"setLockerSlot(19, 0x4142, mask 4D 00 00 00)", "setLockerAvailable(true)"}},
    {"ListsOfTypesSevenAndEightAreReadNotApplied",
     {'O', 0x07, 0x01, 0x41, 0x42, 0x00, 'O', 0x08, 0x01, 0x41, 0x42, 0x00, 'b'},
     {"setHostReady(false)"}},
    {"GroundCoins", concat({{'O', 0x05}, textBytes("42"), {0}}), {"setGroundCoins(42)"}},
    {"SackCoinsRefreshTheOpenBankAndTrainer",
     concat({{'O', 0x06}, textBytes("125"), {0}}),
     {"setSackCoins(125)", "refreshBankWelcome()", "refreshTrainerGold()"},
     [](Answers& state) { state.bankDialogOpen = state.trainerWindowOpen = true; }},
    {"SackCoinsWithNoWindowOpen", concat({{'O', 0x06}, textBytes("7"), {0}}), {"setSackCoins(7)"}},
    {"CounterCoins", concat({{'O', 0x09}, textBytes("3"), {0}}), {"setCounterCoins(3)"}},
    {"CorpseCount", concat({{'O', 0x0A}, textBytes("2"), {0}}), {"setCorpseCount(2)"}},
    {"TypeOutsideTheRangeIsReadAgain",
     {'O', 0x0B, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00},
     {"setSackSlot(0, 0x2020, mask 4D 81 00 00)", "checkSackSounds()"}},
    {"NumberTextOfEightyCharactersIsApplied",
     concat({{'O', 0x05}, repeated(78, '0'), textBytes("12"), {0}}),
     {"setGroundCoins(12)"}},
    {"NumberTextOfEightyOneCharactersAbandonsTheMessage",
     concat({{'O', 0x05}, repeated(81, '1'), {0, 'b'}}),
     {"setHostReady(false)"}},
    {"EmptyGroundPileOpensTheWindowWhenALookIsPending",
     {'L', 0x01, 0x00},
     {"clearPileEntries(ground)", "clearLookPending(ground)", "openPileWindow(ground)",
      "refreshEntries(ground)"},
     [](Answers& state) { state.lookPending[0] = true; }},
    {"CounterPileEntriesInAnOpenWindow",
     {'L', 0x02, 0x03, 0x41, 0x42, 0x05, 0x00},
     {"clearEntryStrip(counter)", "clearPileEntries(counter)",
      "appendPileEntry(counter, 2, 0x4142, 5, mask 4D 20 00 00)", "clearLookPending(counter)",
      "openPileWindow(counter)", "refreshEntries(counter)"},
     [](Answers& state) { state.pileWindowOpen[1] = true; }},
    {"GroundPileWithNoWindowAndNoLook",
     {'L', 0x01, 0x01, 0x41, 0x42, 0x05, 0x00},
     {"clearPileEntries(ground)", "appendPileEntry(ground, 0, 0x4142, 5, mask 4D 20 00 00)"}},
    {"PileItemsOfTheGround",
     {'l', 0x01, 0x07, 0x41, 0x42, 0x03, 0x00},
     {"clearItemStrip(ground)", "clearPileItems(ground)", "setPileNumber(ground, 7)",
      "addPileItem(ground, 0x4142, 3)", "clearLookPending(ground)", "openPileWindow(ground)",
      "refreshItems(ground)"},
     [](Answers& state) { state.pileWindowOpen[0] = true; }},
    {"PileItemsWhileAPileIsPendingAskForItAndSkipTheListing",
     {'l', 0x02, 0x05, 0x41, 0x42, 0x03, 0x00, 'b'},
     {"sendByte(0x02)", "sendString(\"pile c 7\\r\")", "clearLastPileNumber()", "setHostReady(false)"},
     [](Answers& state) { state.lastPileNumber = 7; }},
    {"EmptyStockOpensTheServiceWindow", {'p', 0x00}, {"clearShopStock()", "openServiceWindow()"}},
    {"StockPricesAreBigEndian",
     {'p', 0x41, 0x42, 0x00, 0x00, 0x01, 0x02, 0x00},
     {"clearShopStock()", "addShopRow(0x4142, 258, mask 81 08 00 00)", "openServiceWindow()"}},
    {"HandPriceGoesToTheMessageWindow",
     {'0', 'R', 0x10, 0x27, 0x00, 0x00},
     {"beginDraw(0, 0, 0, 0)", "appendMessageText(\"\\nprice(10000) of hand(R)\")", "endDraw()"}},
    {"HandPriceIsSigned",
     {'0', 'L', 0xFF, 0xFF, 0xFF, 0xFF},
     {"beginDraw(0, 0, 0, 0)", "appendMessageText(\"\\nprice(-1) of hand(L)\")", "endDraw()"}},
    {"SkillsWindowValueIsBigEndianAfterFourBytes",
     {'2', 'B', 'b', 'e', 'r', 0x00, 0x00, 0x01, 0x00},
     {"openSkillsWindow(256)"}},
    {"TrainerValueInAnOpenWindow",
     {'3', 0x05, 0x02, 0x19},
     {"setTrainerValue(5, 2.25)"},
     [](Answers& state) { state.trainerWindowOpen = true; }},
    {"TrainerValueWithTheWindowClosed", {'3', 0x05, 0x02, 0x19, 'b'}, {"setHostReady(false)"}},
    {"ChoiceWithTheLeaveOptionAlone",
     concat({{'Q', 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x01, 0x00, 0x00},
             textBytes("Body"),
             {0},
             textBytes("Bye"),
             {0}}),
     {"openChoiceDialog(0, 1, 258, \"Body\", \"Bye\")", "showChoiceDialog()"}},
    {"ChoiceWithOptions",
     concat({{'Q', 0x02},
             repeated(8, 0),
             textBytes("Deposit?"),
             {0},
             textBytes("Leave"),
             {0},
             textBytes("Yes"),
             {0},
             textBytes("No"),
             {0}}),
     {"openChoiceDialog(2, 0, 0, \"Deposit?\", \"Leave\")", "addChoiceOption(\"Yes\")",
      "addChoiceOption(\"No\")", "showChoiceDialog()"}},
    {"IgnoredHoldingsUpdate",
     {'n', 0x00, 0x01, 0x02, 0x01, 0x03, 0x41, 0x42},
     {"noOpUpdate1(0x01)", "noOpUpdate2(0x02)", "noOpUpdate3(0x03, 0x4142)"}},
    {"IgnoredHoldingsUpdateWithTheFlagSet",
     {'n', 0x01, 0x01, 0x02, 0x01, 0x03, 0x41, 0x42, 'b'},
     {"setHostReady(false)"}},
    {"IgnoredHoldingsUpdateWithoutEntries",
     {'n', 0x00, 0x01, 0x02, 0x00, 'b'},
     {"noOpUpdate1(0x01)", "noOpUpdate2(0x02)", "setHostReady(false)"}},
};

// Numbers in the rows do not share one byte order: 258 arrives as 00 00 01 02 in a 'p' price but
// as 02 01 00 00 in a 'Q' value. Slots count from 1 in the bytes and from 0 in the calls, so
// locker slot 0x14, which is 20, becomes setLockerSlot(19). A slot whose code is zero is passed on
// as 0x2020, two spaces.
INSTANTIATE_TEST_SUITE_P(HoldingsLetters, LetterTable, testing::ValuesIn(holdingsCases), letterCaseName);

// The window takes thirteen rows, but the host may list more. The surplus must still be read, or
// its bytes would be taken for new message letters.
TEST(HoldingsLetters, StockRowsPastTheThirteenthAreReadButNotApplied) {
    ParserUnderTest under;
    std::vector<uint8_t> bytes{'p'};
    // A row is a two-byte code and a four-byte price, high byte first. The second code byte and
    // the price both follow the row number, so a call shows which row it came from: row 0 is
    // 0x4141 at price 0, row 13 is 0x414E at price 13.
    for (int row = 0; row < 14; ++row)
        bytes.insert(bytes.end(),
                     {0x41, static_cast<uint8_t>(0x41 + row), 0, 0, 0, static_cast<uint8_t>(row)});
    // A zero where a code would begin ends the listing, and the 'b' after it must be seen as a new
    // message.
    bytes.insert(bytes.end(), {0x00, 'b'});
    const auto& calls = under.feed(bytes);
    // One clearShopStock, thirteen rows, then openServiceWindow and setHostReady make 16 calls.
    // This is an ASSERT because the indexing below needs them all to exist.
    ASSERT_EQ(calls.size(), 1u + 13 + 2);
    // Index 0 is the clear, so index 13 is row 12, the last one applied: 0x41 + 12 is 0x4D, and
    // the price is 12.
    EXPECT_EQ(calls[13], "addShopRow(0x414D, 12, mask 81 08 00 00)");
    EXPECT_EQ(calls[14], "openServiceWindow()");
}

// The ninth option goes the way of the fourteenth stock row: its text is consumed and no call is
// made for it.
TEST(HoldingsLetters, ChoiceOptionsPastTheEighthAreReadButNotApplied) {
    ParserUnderTest under;
    // The byte after 'Q' is the number of options. Two four-byte numbers follow, both zero here,
    // then the body and the leave option's text, each ended by a zero byte.
    std::vector<uint8_t> bytes = concat({{'Q', 9}, repeated(8, 0), {'B', 0, 'L', 0}});
    // The options are the texts "1" to "9". The announced number ends the list, so unlike the
    // stock listing no closing zero follows the last one.
    for (int option = 0; option < 9; ++option)
        bytes.insert(bytes.end(), {static_cast<uint8_t>('1' + option), 0});
    // If the ninth text were left unread, its '9' would come before this letter as the start of a
    // message.
    bytes.push_back('b');
    const auto& calls = under.feed(bytes);
    // One open, eight options, one show and one setHostReady make 11 calls.
    ASSERT_EQ(calls.size(), 1u + 8 + 2);
    // The dialog is opened with the limited number, 8, and not the 9 the host announced, so it
    // agrees with the options that are added.
    EXPECT_EQ(calls[0], "openChoiceDialog(8, 0, 0, \"B\", \"L\")");
    // Index 0 is the open, so option n stands at index n and the last one applied is "8".
    EXPECT_EQ(calls[8], "addChoiceOption(\"8\")");
    EXPECT_EQ(calls[9], "showChoiceDialog()");
    EXPECT_EQ(calls[10], "setHostReady(false)");
}

} // namespace
