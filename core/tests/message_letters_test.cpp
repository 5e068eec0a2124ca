// The message, advisor, sound and control letters, and the bytes that are no letter.
#include "core/tests/letter_table.h"

namespace {

using Answers = HostCallRecorder::Answers;

const std::vector<std::string> flushed{"beginDraw(0, 0, 0, 0)", "flushMessages()", "endDraw()"};

std::vector<std::string> with(std::vector<std::string> calls, const std::vector<std::string>& more) {
    calls.insert(calls.end(), more.begin(), more.end());
    return calls;
}

const LetterCase messageCases[] = {
    {"EmptyTextAppendsOnlyTheLineBreak", {'D', 0x00}, with({"appendMessageChar(\"\\r\")"}, flushed)},
    {"NoLineBreakWhileTheTrainerIsOpen",
     {'D', 0x00},
     flushed,
     [](Answers& state) { state.trainerWindowOpen = true; }},
    {"ANonLetterBeforeATextIsSkipped",
     {'H', 'D', 'x', 0x00},
     with({"appendMessageChar(\"\\r\")", "appendMessageChar(\"x\")"}, flushed)},
    {"ALetterInsideATextIsText",
     {'D', 'e', 'B', 0x00},
     with({"appendMessageChar(\"\\r\")", "appendMessageChar(\"e\")", "appendMessageChar(\"B\")"}, flushed)},
    {"CatalogMessageTakesBytesUntilItIsComplete",
     {'d', 0x03, 0x07, 0x00, 'b'},
     {"startCatalogMessage(2)", "emitCatalogByte(0x07)", "emitCatalogByte(0x00)", "setHostReady(false)"}},
    {"CatalogMessageZeroIsNoMessage", {'d', 0x00, 'b'}, {"setHostReady(false)"}},
    {"AdvisorNoticeKeepsPrintableCharacters", {'1', 'H', 0x07, 'i', 0x00}, {"showAdvisorMessage(5, \"Hi\")"}},
    {"AdvisorTextOfCountedBytes",
     {'5', 0x00, 0x03, 'a', 0x01, 'c'},
     {"setAdvisorFace(1, 10006, \"ADVS\")", "showAdvisorMessage(1, \"a\\x01c\")"}},
    {"AdvisorTextOfNoBytes", {'5', 0x00, 0x00, 'b'}, {"setHostReady(false)"}},
    {"CannedNoticeWithItsOwnFace",
     {'6', 0x00, 0x15},
     {"setAdvisorFace(1, 10005, \"ADVS\")", "showAdvisorMessage(1, \"Have a nice day!\")"}},
    {"TrainerNoticeFaceFromTheFirstSetFlagBit",
     {'6', 0x00, 0x01},
     {"setAdvisorFace(1, 10011, \"ADVS\")", "showAdvisorMessage(1, \"You have been trained\")"},
     [](Answers& state) { state.selectedCritterFlags = 0x0C; }},
    {"TrainerNoticeWithNoCreatureSelected",
     {'6', 0x00, 0x1B},
     {"setAdvisorFace(1, 10009, \"ADVS\")",
      "showAdvisorMessage(1, \"Thank you for the business, practice your new training wisely\")"}},
    {"ShopNoticeShowsTheShopKeeper",
     {'6', 0x00, 0x10},
     {"setAdvisorFace(1, 10300, \"ADVS\")", "showAdvisorMessage(1, \"Thank you for your purchase!\")"},
     [](Answers& state) { state.shopKeeperPicture = 10300; }},
    {"ShopNoticeWithoutAKeeperPictureShowsThePlayersAdvisor",
     {'6', 0x00, 0x14},
     {"setAdvisorFace(1, 10017, \"ADVS\")", "showAdvisorMessage(1, \"Please move next to the counter\")"},
     [](Answers& state) { state.advisorPicture = 10017; }},
    {"LastCannedNotice",
     {'6', 0x00, 0x2C},
     {"setAdvisorFace(1, 0, \"ADVS\")", "showAdvisorMessage(1, \"Your pouch is full\")"}},
    {"CannedNoticePastTheTableIsReadButNotShown", {'6', 0x00, 0x2D, 'b'}, {"setHostReady(false)"}},
    {"LookResultClosesATimedMessageFirst",
     {'7', 0x01, 0x00, 0x00, 'O', 'r', 'c', 0x00},
     {"beginDraw(0, 0, 0, 0)", "closeAdvisor(1)", "setAdvisorTimeout(8, 8)", "setAdvisorFace(8, 0, \"MV64\")",
      "showAdvisorMessage(8, \"You are looking at Orc\")", "endDraw()"}},
    {"AdvisorMessageWithTheDefaultFace",
     {'7', 0x00, 0x00, 0x00, 'H', 'i', 0x00},
     {"beginDraw(0, 0, 0, 0)", "setAdvisorTimeout(1, 4)", "setAdvisorFace(1, 10001, \"ADVS\")",
      "showAdvisorMessage(1, \"Hi\")", "endDraw()"}},
    {"AdvisorMessageOfAnotherKindEndsAfterTheFace", {'7', 0x02, 0x00, 0x05, 'b'}, {"setHostReady(false)"}},
    {"AdvertisementTexts",
     concat({{'8', 0x00}, textBytes("one"), {0}, textBytes("two"), {0}}),
     {"setAdTexts(\"one\", \"two\")"}},
    {"AdvertisementTextsBeforeTheFirstMapAreDropped",
     concat({{'8', 0x01}, textBytes("one"), {0}, textBytes("two"), {0}, {'b'}}),
     {"setHostReady(false)"},
     [](Answers& state) { state.awaitingFirstRedraw = true; }},
    {"AdvertisementTextsWhileOneIsShownAreDropped",
     concat({{'8', 0x01}, {'a', 0, 'b', 0}, {'b'}}),
     {"setHostReady(false)"},
     [](Answers& state) { state.adWindowState = 0; }},
    {"AdvertisementsOffButTheHostsFlagSet",
     concat({{'8', 0x01}, {'a', 0, 'b', 0}}),
     {"setAdTexts(\"a\", \"b\")"},
     [](Answers& state) { state.advertisementsOn = false; }},
    {"AdvertisementsOffAndNoFlag",
     concat({{'8', 0x02}, {'a', 0, 'b', 0}, {'b'}}),
     {"setHostReady(false)"},
     [](Answers& state) { state.advertisementsOn = false; }},
    {"AdvertisementTextsKeepTheir255FirstCharacters",
     concat({{'8', 0x00}, repeated(300, 'x'), {0, 'y', 0}}),
     {"setAdTexts(\"" + std::string(255, 'x') + "\", \"y\")"}},
    {"AreaMusic", {'S', 0x01, 0x00, 0x03, 1, 2, 3}, {"setAreaCode(3)", "playMusic(\"fight\")"}},
    {"AreaMusicOff",
     {'S', 0x01, 0x00, 0x03, 1, 2, 3},
     {"setAreaCode(3)"},
     [](Answers& state) { state.musicOn = false; }},
    {"AreaWithoutATrack", {'S', 0x02, 0x00, 0x05, 1, 2, 3}, {"setAreaCode(5)"}},
    {"SoundEffectAtTheHostsPosition", {'S', 0x00, 0x0B, 0xB9, 1, 2, 3}, {"playEffect(3001, 2, 3, 7)"}},
    {"SoundEffectsOff",
     {'S', 0x00, 0x0B, 0xB9, 1, 2, 3, 'b'},
     {"setHostReady(false)"},
     [](Answers& state) { state.soundEffectsOn = false; }},
    {"FourteenIgnoredBytes", concat({{'4'}, repeated(14, 'B'), {'b'}}), {"setHostReady(false)"}},
    {"HostReadyReleasesTheNextCommand", {'B'}, {"setHostReady(true)", "sendQueuedCommands()"}},
    {"HostReadyStepsARunningCorpseSearch",
     {'B'},
     {"setHostReady(true)", "stepCorpseSearch()"},
     [](Answers& state) { state.corpseSearchRunning = true; }},
    {"HostReadyIgnoredWhileTheStatusHoldsCommands",
     {'F', 0x21, 0x01, 'B'},
     {"setStatusFlags(0x01)", "markDirty(40)"}},
    {"HostBusy", {'b'}, {"setHostReady(false)"}},
    {"Exit",
     {'e'},
     {"stopSound()", "postQuitMessage()", "setFigureVariant(0)", "clearArea()", "clearCritters()", "reset()",
      "resetSlots()"}},
    {"BytesThatAreNoLetterAreSkippedOneAtATime",
     {'E', 'R', 't', 0x1B, 0x00, 0xFF, '!', 'z', 'H', 'b'},
     {"setHostReady(false)"}},
};

INSTANTIATE_TEST_SUITE_P(MessageLetters, LetterTable, testing::ValuesIn(messageCases), letterCaseName);

TEST(MessageLetters, AdvertisementFlagsStayReadable) {
    ParserUnderTest under;
    under.feed(concat({{'8', 0x05}, {'a', 0, 'b', 0}}));
    EXPECT_EQ(under.parser.firstFlag(), 0x05);
    EXPECT_STREQ(under.parser.adText(0), "a");
    EXPECT_STREQ(under.parser.adText(1), "b");
    EXPECT_EQ(hostParser, &under.parser);
}

TEST(MessageLetters, TextsKeepTheir2999FirstBytes) {
    ParserUnderTest under;
    under.feed(concat({{'1'}, repeated(3500, 'a'), {0}}));
    EXPECT_EQ(under.recorder.calls,
              std::vector<std::string>{"showAdvisorMessage(5, \"" + std::string(2999, 'a') + "\")"});
}

} // namespace
