// The message, advisor, sound and control letters, and the bytes that are no letter.
#include "core/tests/letter_table.h"

namespace {

using Answers = HostCallRecorder::Answers;

// The tail of calls expected when a 'D' text ends: the window is flushed inside a draw bracket
// with an empty rectangle. It stands before messageCases because objects at namespace scope in one
// file are initialised in the order they are written, and the table's rows copy this list while
// they are built.
const std::vector<std::string> flushed{"beginDraw(0, 0, 0, 0)", "flushMessages()", "endDraw()"};

// Takes calls by value, so a row can pass a temporary list and the shared lists stay as they are.
// The order matters: calls come first and more follows, since the rows are compared as sequences.
std::vector<std::string> with(std::vector<std::string> calls, const std::vector<std::string>& more) {
    calls.insert(calls.end(), more.begin(), more.end());
    return calls;
}

// Each row gives its test name, the bytes fed, the calls expected in order and, where needed, a
// change to the host's answers. A closing 'b' with its setHostReady(false) shows that the parser
// is back at a letter after a command that makes no call. Numbers of two bytes come high byte
// first: 0x27 0x12 is face 10002, and 0x0B 0xB9 is sound 3001. The 'd' byte is one above the
// message's index, so 0x03 starts message 2 and 0x00 starts none. With advertisements off, '8'
// 0x01 still delivers its texts and 0x02 does not.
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
    {"AdvisorMessageWithItsOwnFace",
     {'7', 0x00, 0x27, 0x12, 'H', 'i', 0x00},
     {"beginDraw(0, 0, 0, 0)", "setAdvisorTimeout(1, 4)", "setAdvisorFace(1, 10002, \"ADVS\")",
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

// ValuesIn copies the rows, and letterCaseName supplies the last part of each test's name.
// GoogleTest wants those names unique and made of letters, digits and underscores, so a new row
// needs a name of its own in that form.
INSTANTIATE_TEST_SUITE_P(MessageLetters, LetterTable, testing::ValuesIn(messageCases), letterCaseName);

// Checks what the '8' letter leaves behind in the parser, which the recorded calls do not show.
TEST(MessageLetters, AdvertisementFlagsStayReadable) {
    ParserUnderTest under;
    under.feed(concat({{'8', 0x05}, {'a', 0, 'b', 0}}));
    // The flag byte is kept whole: 0x05 has bits 0 and 2 set and comes back as 0x05, not cut down
    // to the one bit that forces the texts through.
    EXPECT_EQ(under.parser.firstFlag(), 0x05);
    EXPECT_STREQ(under.parser.adText(0), "a");
    EXPECT_STREQ(under.parser.adText(1), "b");
    // The global pointer must lead to this very parser while it lives, since other code reaches
    // the flag and the texts through it.
    EXPECT_EQ(hostParser, &under.parser);
}

// The advertisement window's every state: the texts are taken only once the
// shown advertisement has finished (3) or its view was closed (4).
TEST(MessageLetters, AdvertisementTextsAreTakenOnlyWhenNoAdvertisementShows) {
    // State 5 is there to show that the texts are taken for exactly 3 and 4, not for everything
    // from 3 upwards.
    const struct {
        int state;
        bool taken;
    } rows[] = {{0, false}, {1, false}, {2, false}, {3, true}, {4, true}, {5, false}};
    for (const auto& row : rows) {
        // Adds the state to a failure's message; without it the rows could not be told apart, as
        // they share one expectation line.
        SCOPED_TRACE(row.state);
        // A new parser and recorder for each row, so no text or call from the row before can count
        // for this one.
        ParserUnderTest under;
        under.recorder.answers.adWindowState = row.state;
        const std::vector<std::string> taken{"setAdTexts(\"a\", \"b\")"};
        // The flag byte is 0x00, so nothing but the window's state differs between the rows. A
        // refused pair of texts must leave no call at all.
        EXPECT_EQ(under.feed(concat({{'8', 0x00}, {'a', 0, 'b', 0}})),
                  row.taken ? taken : std::vector<std::string>{});
    }
}

// Of the 3500 bytes sent, the first 2999 are shown and the other 501 are dropped. The whole call
// list is compared, so a second notice made from the surplus would fail the test.
TEST(MessageLetters, TextsKeepTheir2999FirstBytes) {
    ParserUnderTest under;
    under.feed(concat({{'1'}, repeated(3500, 'a'), {0}}));
    EXPECT_EQ(under.recorder.calls,
              std::vector<std::string>{"showAdvisorMessage(5, \"" + std::string(2999, 'a') + "\")"});
}

// The canned notices as the host numbers them, 0..44.
const char* const cannedNotices[] = {" ",
                                     "You have been trained",
                                     "That corpse disappears",
                                     "Your hands are full",
                                     "You can't wear that",
                                     "You are already wearing something there",
                                     "That item does not fit you",
                                     "You feel an electric shock!",
                                     "You feel dizzy, as if a tornado had grabbed you!",
                                     "Your sack is full",
                                     "You can't put that item in your sack",
                                     "The contents of that item spill out",
                                     "Your right hand must be free",
                                     "Your left hand must be free",
                                     "Your belt is full",
                                     "You can't put that item on your belt",
                                     "Thank you for your purchase!",
                                     "Nice doing business with you!",
                                     "Proper monetary compensation is required",
                                     "You can't carry any more gold!",
                                     "Please move next to the counter",
                                     "Have a nice day!",
                                     "You are not a student of my teachings",
                                     "Your combat skills have been improved",
                                     "Use your new disciplines wisely",
                                     "You must practice more before I can train you",
                                     "You are more skilled than I, my friend",
                                     "Thank you for the business, practice your new training wisely",
                                     "You are already in a party",
                                     "There is no party by that name",
                                     "The party creator must be nearby",
                                     "That party is full",
                                     "Morvane is not yet available for adventuring",
                                     "Your hide is broken",
                                     "You can't put that item in your locker",
                                     "Your locker is full",
                                     "Please store your coins in the bank",
                                     "The discipline fails",
                                     "The discipline fails, your right hand must be empty",
                                     "Your hands are jarred",
                                     "There is a wall there",
                                     "You impact into solid rock",
                                     "You have fallen!",
                                     "You can't put that item in your pouch",
                                     "Your pouch is full"};

// Every notice with its text and face: the shop keeper for 16, 17, 18 and
// 20, the picture 10005 for 21, a trainer for 1 and 22..27, the player's own
// advisor for the rest.
TEST(MessageLetters, EveryCannedNoticeWithItsTextAndFace) {
    // The three faces differ from each other and from the fixed 10005, so a notice given to the
    // wrong speaker shows up as a wrong number.
    constexpr int32_t keeper = 10300, advisor = 10017, trainer = 10010; // flag bit 3
    // The bound must match the length of cannedNotices, which n indexes; a notice added there
    // needs this limit and the face choice below looked at too.
    for (int n = 0; n < 45; ++n) {
        // The player's advisor is the starting value, and the branches replace it for the notices
        // that have another speaker.
        int32_t face = advisor;
        if (n == 16 || n == 17 || n == 18 || n == 20)
            face = keeper;
        else if (n == 21)
            face = 10005;
        else if (n == 1 || (n >= 22 && n <= 27))
            face = trainer;
        ParserUnderTest under;
        under.recorder.answers.shopKeeperPicture = keeper;
        under.recorder.answers.advisorPicture = advisor;
        // Bits 3 and 8 are set. Bit 8 lies above the eight that choose a face, so the first one
        // that counts is bit 3, which gives 10010.
        under.recorder.answers.selectedCritterFlags = 0x0108;
        // The notice number fits in the low byte, so the high byte stays 0x00. The expected list
        // stands in parentheses because the macro would otherwise split it at the comma between
        // its braces.
        EXPECT_EQ(
            under.feed({'6', 0x00, static_cast<uint8_t>(n)}),
            (std::vector<std::string>{"setAdvisorFace(1, " + std::to_string(face) + ", \"ADVS\")",
                                      "showAdvisorMessage(1, \"" + std::string(cannedNotices[n]) + "\")"}))
            << n;
    }
}

// The trainer's face by the first set bit of the selected creature's flags.
TEST(MessageLetters, TrainerFaceForEachFlagBitAndForNone) {
    // Indexed by bit number. Bits 4 and 7 share 10014, and bit 0 has the same face as no bit at
    // all, 10009.
    const int32_t faces[8] = {10009, 10012, 10011, 10010, 10014, 10013, 10008, 10014};
    // The cases outside the single bits: no flag, a flag only above the low byte, which counts as
    // none, and 0xC0, where bit 6 wins over bit 7 and gives 10008 instead of 10014.
    std::vector<std::pair<uint16_t, int32_t>> rows{{0, 10009}, {0x0100, 10009}, {0xC0, 10008}};
    // Bit 7 is set in every one of these rows to prove that the search starts at the low end. For
    // bit 2 the flags are 0x84 and the face is 10011; a search from the top would answer 10014.
    for (int bit = 0; bit < 8; ++bit)
        rows.push_back({static_cast<uint16_t>(0x80 | 1 << bit), faces[bit]});
    for (const auto& [flags, face] : rows) {
        ParserUnderTest under;
        // No row expects 10017, so falling back to the player's own advisor would be noticed.
        under.recorder.answers.advisorPicture = 10017;
        under.recorder.answers.selectedCritterFlags = flags;
        // Notice 0x16 is number 22, one of those a trainer speaks.
        EXPECT_EQ(
            under.feed({'6', 0x00, 0x16}),
            (std::vector<std::string>{"setAdvisorFace(1, " + std::to_string(face) + ", \"ADVS\")",
                                      "showAdvisorMessage(1, \"You are not a student of my teachings\")"}))
            << std::hex << flags;
    }
}

// Only the printable bytes 0x20..0x7e of an advisor notice are kept.
TEST(MessageLetters, AdvisorNoticeKeepsThePrintableRangeToItsEnds) {
    ParserUnderTest under;
    // 0x1F and 0x7F lie just outside the range, 0x20 and 0x7E are its ends. Of the seven bytes
    // before the zero, three remain: the blank, 'a' and '~'.
    EXPECT_EQ(under.feed({'1', 0x01, 0x1F, 0x20, 'a', 0x7E, 0x7F, 0xFF, 0x00}),
              std::vector<std::string>{"showAdvisorMessage(5, \" a~\")"});
}

// Each area's track, and none for the values beside them.
TEST(MessageLetters, EveryAreaTrackAndNoneBesideThem) {
    // 0x0101 has the low byte of "town" but is another area, so it must play nothing: the track is
    // chosen by the full 16-bit number. A null track means that no music call is expected.
    const std::pair<int, const char*> rows[] = {{0, nullptr},  {1, "town"},  {2, "dungeon"},   {3, "fight"},
                                                {4, "forest"}, {5, nullptr}, {0x0101, nullptr}};
    for (const auto& [area, track] : rows) {
        ParserUnderTest under;
        // The area code is announced first and for every value, with or without a track.
        std::vector<std::string> expected{"setAreaCode(" + std::to_string(area) + ")"};
        if (track)
            expected.push_back("playMusic(\"" + std::string(track) + "\")");
        // The area goes out high byte first, so 0x0101 is sent as 0x01 0x01. The bytes 1, 2, 3
        // complete the letter and leave no trace in the calls of an area.
        EXPECT_EQ(under.feed({'S', 0x01, static_cast<uint8_t>(area >> 8), static_cast<uint8_t>(area & 0xff),
                              1, 2, 3}),
                  expected)
            << area;
    }
}

} // namespace
