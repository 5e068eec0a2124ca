// The ground and counter piles as the host's 'L' and 'l' listings fill them
// through the real parser, the queued takes an item listing drains, and the
// scroll strip's thumb.
#include "containers/pile_object.h"
#include "containers/tests/holdings_fixture.h"
#include "core/host_call_recorder.h"
#include "core/host_message_sinks.h"
#include "core/host_stream_parser.h"

using containers_test::HoldingsTest;

namespace {

// Points the shared pile pointers at two local piles, so that listings fed to the parser fill
// ground and counter here. The base set-up runs first and the base tear-down last.
class PileTest : public HoldingsTest {
  public:
    void SetUp() override {
        HoldingsTest::SetUp();
        groundPile = &ground;
        counterPile = &counter;
        // A number other than zero marks a pile as awaited, and the next item listing would then
        // be answered with a request instead of being stored.
        lastPileNumber = 0;
    }
    void TearDown() override {
        // The piles are members of the fixture, so the shared pointers must be dropped before the
        // fixture goes.
        groundPile = counterPile = nullptr;
        HoldingsTest::TearDown();
    }

    PileObject ground{'g'};
    PileObject counter{'c'};
};

TEST_F(PileTest, AListingKeepsTheFirst255PilesAndSkipsCoins) {
    // After 'L' comes the place (1 ground, 2 counter), then four bytes for each pile: number, two
    // code bytes with the second character first, and count. The 'x', '2' pile is the coins and
    // takes up no entry.
    std::vector<uint8_t> listing{'L', 1, 1, 'x', '2', 9};
    // A zero in the number's place ends the listing, hence the + 1. A count may be zero, as it is
    // for i = 0.
    for (int i = 0; i < 300; ++i)
        listing.insert(listing.end(),
                       {static_cast<uint8_t>(i % 250 + 1), 'B', 'A', static_cast<uint8_t>(i % 7)});
    listing.push_back(0);
    feed(listing);
    ASSERT_EQ(ground.entryList.count(), 255);
    EXPECT_EQ(ground.entryList.entry(0).code, makeItemCode('A', 'B'));
    EXPECT_EQ(ground.entryList.entry(0).number, 0);
    // Entries hold the listed number less one: for i = 254 the host sends 5 and the entry holds 4.
    EXPECT_EQ(ground.entryList.entry(254).number, 254 % 250);
    EXPECT_EQ(counter.entryList.count(), 0);
    // pileCount takes the number as listed. Pile 3 is listed at i = 2 with count 2 and again at i
    // = 252 with count 0; the earlier entry answers.
    EXPECT_EQ(ground.pileCount(3), 2);
}

TEST_F(PileTest, TheListedMasksStayWithTheEntries) {
    feed({'L', 2, 3, 'B', 'A', 5, 0});
    ASSERT_EQ(counter.entryList.count(), 1);
    EXPECT_NE(counter.entryList.entry(0).mask.byteAt(0) | counter.entryList.entry(0).mask.byteAt(1), 0);
}

TEST_F(PileTest, AnItemListingWhileAPileIsAwaitedAsksForItAgain) {
    // An item listing names the place and the pile once, then gives three bytes for each item:
    // code and count. No pile is awaited yet, so this one is stored.
    feed({'l', 1, 4, 'B', 'A', 1, 0});
    ASSERT_EQ(ground.slotList.count(), 1);
    lastPileNumber = 12;
    sender.sends.clear();
    // With pile 12 awaited, the listing of pile 5 is thrown away and 12 is asked for. The awaited
    // number returns to 0, so the request goes out once, and the items stored before stay.
    feed({'l', 1, 5, 'D', 'C', 2, 0});
    EXPECT_EQ(sender.sends, (std::vector<std::string>{"\x02", "pile g 12\r"}));
    EXPECT_EQ(lastPileNumber, 0u);
    EXPECT_EQ(ground.slotList.count(), 1);
    EXPECT_EQ(ground.slotList.entry(0).code, makeItemCode('A', 'B'));
}

// Three takes meet a stack of two and a stack of five. The first stack uses two takes and
// disappears, the second gives one and keeps 4. Each take sends the queued text with the item's
// code in decimal, then the follow-up move; a look follows the last take from each stack.
TEST_F(PileTest, QueuedTakesDrainAsTheItemsArrive) {
    ground.setPendingTakes(3);
    ground.setQueuedText("take 9 ");
    ground.setFollowUpMove('R', 'S');
    const uint16_t first = makeItemCode('A', 'B');
    const uint16_t second = makeItemCode('C', 'D');
    feed({'l', 1, 9, 'B', 'A', 2, 'D', 'C', 5, 0});
    const std::string firstTake = "take 9 " + std::to_string(first) + "\r";
    const std::string secondTake = "take 9 " + std::to_string(second) + "\r";
    EXPECT_EQ(sender.sends, (std::vector<std::string>{"\x02", firstTake, "\x02RTS\r", "\x02", firstTake,
                                                      "\x02RTS\r", "\x02", "look g\r", "\x02", secondTake,
                                                      "\x02RTS\r", "\x02", "look g\r"}));
    ASSERT_EQ(ground.slotList.count(), 1);
    EXPECT_EQ(ground.slotList.entry(0).code, second);
    EXPECT_EQ(ground.slotList.entry(0).count, 4);
    EXPECT_EQ(ground.slotList.entry(0).number, 9);
}

// With 'U' as the follow-up's source, a stack gives one item however many takes are queued: 3
// becomes 2, 2 becomes 1, and 5 - 2 = 3 takes stay queued. The ten sends are five pairs of prefix
// and text.
TEST_F(PileTest, TakesIntoTheInventoryTakeOneOfEachItem) {
    counter.setPendingTakes(5);
    counter.setQueuedText("buy ");
    counter.setFollowUpMove('U', 'R');
    feed({'l', 2, 1, 'B', 'A', 3, 'D', 'C', 2, 0});
    EXPECT_EQ(sender.sends.size(), 2u * 5);
    EXPECT_EQ(counter.queuedTakes(), 3);
    ASSERT_EQ(counter.slotList.count(), 2);
    EXPECT_EQ(counter.slotList.entry(0).count, 2);
    EXPECT_EQ(counter.slotList.entry(1).count, 1);
}

TEST_F(PileTest, AnyCellEventDropsTheQueuedTakes) {
    ground.setPendingTakes(2);
    counter.setPendingTakes(1);
    clearQueuedPileTakes();
    EXPECT_EQ(ground.queuedTakes(), 0);
    EXPECT_EQ(counter.queuedTakes(), 0);
}

// The expected geometry for one entry count. Steps are the count less the five visible cells, but
// at least 1. Travel is what whole segments leave of the trough: with a thumb of 288, 28 segments
// cover 280 and 20 pixels remain, not 12.
struct StripCase {
    int32_t count;
    int32_t steps;
    int32_t thumbLength;
    int32_t segmentCount;
    int32_t travel;
    float pixelsPerStep;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StripCase; without it a failure would print the raw bytes.
void PrintTo(const StripCase& c, std::ostream* out) {
    *out << c.count << " entries";
}

class ScrollStripTest : public ::testing::TestWithParam<StripCase> {};

// A trough of 300 pixels with segments of 10, positions up to 255.
TEST_P(ScrollStripTest, ThumbFollowsTheEntryCount) {
    const StripCase& c = GetParam();
    const ScrollGeometry g = ScrollGeometry::forCount(c.count, 255, 300, 10);
    EXPECT_EQ(g.steps, c.steps);
    EXPECT_EQ(g.thumbLength, c.thumbLength);
    EXPECT_EQ(g.segmentCount, c.segmentCount);
    EXPECT_EQ(g.travel, c.travel);
    EXPECT_FLOAT_EQ(g.pixelsPerStep, c.pixelsPerStep);
}

INSTANTIATE_TEST_SUITE_P(Counts, ScrollStripTest,
                         ::testing::Values(StripCase{0, 1, 300, 30, 0, 0}, StripCase{5, 1, 300, 30, 0, 0},
                                           // One step: t = 255, and 100 / 255 is 0 in whole numbers.
                                           StripCase{6, 1, 300, 30, 0, 0},
                                           // 10 steps: t = 25, 96 per cent.
                                           StripCase{15, 10, 288, 28, 20, 2},
                                           // 127 steps: t = 2, the thumb half the trough.
                                           StripCase{132, 127, 150, 15, 150, 150.0f / 127},
                                           // From 128 steps on t is 1: no thumb.
                                           StripCase{133, 128, 0, 0, 300, 300.0f / 128},
                                           StripCase{255, 250, 0, 0, 300, 1.2f}));

} // namespace
