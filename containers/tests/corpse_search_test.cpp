// The corpse search: its lines of searches, one per ready letter of the
// host, the searches of a line on a timer, the closing look and the cancel.
#include "containers/corpse_search.h"
#include "containers/tests/item_cells_fixture.h"
#include "core/host_call_recorder.h"
#include "core/host_message_sinks.h"
#include "core/host_stream_parser.h"
#include "core/line_keeping_sender.h"

using containers_test::ItemCellsTest;

namespace {

class CorpseSearchTest : public ItemCellsTest {
  public:
    // The host's ready letter through the parser.
    void hostReady() { HoldingsTest::feed({'B'}); }
    // Lets the timer send the rest of the running line.
    std::string runLine() {
        for (int i = 0; i < 4; ++i) {
            screen.advanceTicks(static_cast<int32_t>(corpseSearchIntervalTicks));
            screen.runUntilIdle();
        }
        std::string bytes = sender.bytes();
        sender.sends.clear();
        return bytes;
    }
};

struct SearchCase {
    const char* name;
    int32_t corpses;
    std::vector<std::string> lines;
};

class CorpseSearchLines : public CorpseSearchTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(CorpseSearchLines, OneLinePerReadyLetterThenTheLook) {
    holdings->setCorpseCount(GetParam().corpses);
    ASSERT_TRUE(holdings->startCorpseSearch());
    std::vector<std::string> lines{runLine()};
    while (holdings->corpseSearchRunning() && lines.size() < 10) {
        hostReady();
        lines.push_back(runLine());
    }
    EXPECT_EQ(lines, GetParam().lines);
    EXPECT_FALSE(holdings->corpseSearchRunning());
    EXPECT_TRUE(holdings->lookPending(PilePlace::ground));
    hostReady();
    EXPECT_TRUE(sender.sends.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Corpses, CorpseSearchLines,
    ::testing::Values(
        SearchCase{"None", 0, {"\x02look g\r"}},
        SearchCase{"Two", 2, {"search 1 corpse;search 2 corpse\r\x02look g\r"}},
        SearchCase{"Three", 3, {"search 1 corpse;search 2 corpse;search 3 corpse\r\x02look g\r"}},
        SearchCase{"Four",
                   4,
                   {"search 1 corpse;search 2 corpse;search 3 corpse\r", "search 4 corpse\r\x02look g\r"}},
        SearchCase{"Five",
                   5,
                   {"search 1 corpse;search 2 corpse;search 3 corpse\r",
                    "search 4 corpse;search 5 corpse\r\x02look g\r"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CorpseSearchTest, EachSearchIsThreeTextsAndTheLineWaitsForTheTimer) {
    holdings->setCorpseCount(2);
    holdings->startCorpseSearch();
    EXPECT_EQ(sender.sends, (std::vector<std::string>{"search ", "1", " corpse"}));
    screen.advanceTicks(5);
    screen.runUntilIdle();
    EXPECT_EQ(sender.sends.size(), 3u);
    screen.advanceTicks(5);
    screen.runUntilIdle();
    // The ';' that joins the next search goes out with it.
    EXPECT_EQ(sender.sends,
              (std::vector<std::string>{"search ", "1", " corpse", ";", "search ", "2", " corpse"}));
    runLine();
}

// The window names the corpse being searched; the total is read at the
// first step, so corpses reported later change nothing.
TEST_F(CorpseSearchTest, TheWindowNamesEachCorpseAndTheTotalIsReadOnce) {
    holdings->setCorpseCount(5);
    ASSERT_TRUE(holdings->startCorpseSearch());
    EXPECT_EQ(holdings->corpseSearch->statusText(), "Searching Corpse 1");
    EXPECT_EQ(runLine(), "search 1 corpse;search 2 corpse;search 3 corpse\r");
    EXPECT_EQ(holdings->corpseSearch->statusText(), "Searching Corpse 3");
    holdings->setCorpseCount(9);
    hostReady();
    EXPECT_EQ(holdings->corpseSearch->statusText(), "Searching Corpse 4");
    EXPECT_EQ(runLine(), "search 4 corpse;search 5 corpse\r\x02look g\r");
    EXPECT_FALSE(holdings->corpseSearchRunning());
}

TEST_F(CorpseSearchTest, CancelAfterTheFirstLineOfSevenSendsNothingMore) {
    holdings->setCorpseCount(7);
    holdings->startCorpseSearch();
    EXPECT_EQ(runLine(), "search 1 corpse;search 2 corpse;search 3 corpse\r");
    EXPECT_FALSE(holdings->startCorpseSearch());
    holdings->corpseSearch->cancel();
    EXPECT_FALSE(holdings->corpseSearchRunning());
    hostReady();
    EXPECT_EQ(runLine(), "");
    EXPECT_FALSE(holdings->lookPending(PilePlace::ground));
}

TEST_F(CorpseSearchTest, AReadyLetterDuringALineRunsTheNextLineAfterIt) {
    holdings->setCorpseCount(5);
    holdings->startCorpseSearch();
    hostReady();
    const std::string first = runLine();
    const std::string second = runLine();
    EXPECT_EQ(
        first + second,
        "search 1 corpse;search 2 corpse;search 3 corpse\rsearch 4 corpse;search 5 corpse\r\x02look g\r");
}

// The game loop runs between the searches of a line: whatever else the
// client sends meanwhile waits until the line's "\r", and a line once begun
// ends with its "\r" however the search stops.
TEST_F(CorpseSearchTest, ALineBegunEndsWholeAndOtherCommandsFollowIt) {
    struct Case {
        const char* name;
        int32_t corpses;
        // What happens after the first search of the first line went out.
        void (*meanwhile)(PlayerHoldings&);
        std::string bytes;
    };
    const Case cases[] = {
        {"a command sent in a gap", 2, [](PlayerHoldings&) { sendPrefixedCommand("who\r"); },
         "search 1 corpse;search 2 corpse\r\x02who\r\x02look g\r"},
        {"a cancel in a gap", 7,
         [](PlayerHoldings& holdings) {
             holdings.corpseSearch->cancel();
             sendPrefixedCommand("who\r");
         },
         "search 1 corpse\r\x02who\r"},
        {"a command, then a cancel", 7,
         [](PlayerHoldings& holdings) {
             sendPrefixedCommand("who\r");
             holdings.corpseSearch->cancel();
         },
         "search 1 corpse\r\x02who\r"},
        {"the dialog deleted in a gap", 7,
         [](PlayerHoldings& holdings) {
             sendPrefixedCommand("who\r");
             delete holdings.corpseSearch;
         },
         "search 1 corpse\r\x02who\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineKeepingSender keeper(sender);
        holdingsCommands.sender = &keeper;
        sender.sends.clear();
        holdings->setCorpseCount(c.corpses);
        ASSERT_TRUE(holdings->startCorpseSearch());
        EXPECT_EQ(sender.bytes(), "search 1 corpse");
        c.meanwhile(*holdings);
        screen.advanceTicks(static_cast<int32_t>(corpseSearchIntervalTicks) / 2);
        screen.runUntilIdle();
        EXPECT_EQ(runLine(), c.bytes);
        EXPECT_FALSE(holdings->corpseSearchRunning());
        EXPECT_FALSE(keeper.lineOpen());
        holdingsCommands.sender = &sender;
    }
}

} // namespace
