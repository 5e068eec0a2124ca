// The machine as a whole: packets cut anywhere, the item masks, and the
// small helpers the letters use.
#include "core/action_mask.h"
#include "core/host_prefs_latch.h"
#include "core/tests/host_stream_sample.h"
#include "core/tests/letter_table.h"

#include <random>

namespace {

// Each call builds its own parser, so state carries over between the packets of one list but never
// between two calls. That makes two results comparable.
std::vector<std::string> callsOf(const std::vector<std::vector<uint8_t>>& packets) {
    ParserUnderTest under;
    for (const auto& packet : packets)
        under.feed(packet);
    return under.recorder.calls;
}

TEST(HostStreamParser, SessionCutIntoPacketsAtRandomPointsGivesTheSameCalls) {
    const std::vector<uint8_t> session = hostsample::session();
    const std::vector<std::string> whole = callsOf({session});
    // More calls than messages shows that the recorder really saw the session, so the trials below
    // do not compare two nearly empty lists.
    ASSERT_GT(whole.size(), hostsample::messages().size());
    std::mt19937 random(20261218);
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<std::vector<uint8_t>> packets;
        size_t start = 0;
        while (start < session.size()) {
            // Zero is in the range: an empty packet goes to the parser, start stays put and the
            // next draw moves on. With at most 40 bytes a piece, the 98-byte '9' message is always
            // split.
            const size_t length = std::uniform_int_distribution<size_t>(0, 40)(random);
            const size_t end = std::min(session.size(), start + length);
            packets.emplace_back(session.begin() + static_cast<std::ptrdiff_t>(start),
                                 session.begin() + static_cast<std::ptrdiff_t>(end));
            start = end;
        }
        ASSERT_EQ(callsOf(packets), whole) << "trial " << trial;
    }
}

TEST(HostStreamParser, EveryMessageOfTheSessionEndsIdle) {
    // One parser takes all messages in turn, so bytes left over or still awaited after one letter
    // show up at that letter.
    ParserUnderTest under;
    for (const auto& message : hostsample::messages()) {
        under.feed(message);
        EXPECT_TRUE(under.parser.idle()) << "after letter " << message.front();
    }
}

TEST(HostStreamParser, ItemMasksAllowTheListedActions) {
    ParserUnderTest under;
    const HostStreamParser::ItemMasks& masks = under.parser.itemMasks();
    struct Row {
        const ActionMask& mask;
        std::vector<int> actions;
    };
    const Row rows[] = {
        {masks.sack, {0, 2, 3, 6, 8, 15}},
        {masks.groundEntry, {0, 2, 3, 6, 13}},
        {masks.counterEntry, {0, 2, 3, 6, 13}},
        {masks.locker, {0, 2, 3, 6}},
        {masks.shop, {0, 7, 11}},
        {masks.inventory, {0, 2, 4}},
    };
    for (const Row& row : rows) {
        std::vector<int> allowed;
        // Running through all 128 actions makes the comparison exact: an action allowed beyond the
        // list fails as well as a missing one.
        for (int action = 0; action < 128; ++action)
            if (row.mask.allows(action))
                allowed.push_back(action);
        EXPECT_EQ(allowed, row.actions);
    }
}

TEST(ActionMask, SetsBytesInsideItsSixteenAndIgnoresOthers) {
    ActionMask mask;
    // Action 127 is bit 7 of byte 15, as 15 * 8 + 7 = 127. Bytes 16 and -1 lie just outside the
    // mask on either side.
    mask.setByteAt(15, 0x80);
    mask.setByteAt(16, 0xFF);
    mask.setByteAt(-1, 0xFF);
    EXPECT_TRUE(mask.allows(127));
    EXPECT_FALSE(mask.allows(128));
    EXPECT_FALSE(mask.allows(0));
    mask.clear();
    EXPECT_FALSE(mask.allows(127));
}

TEST(HostPrefsLatch, KeepsTheFirstMaskOfferedSinceTheReset) {
    HostPrefsLatch latch;
    latch.offer(HostPrefsLatch::pauseBeforeFire);
    // The second offer is counted but does not replace the first; only a reset lets a new mask in.
    latch.offer(HostPrefsLatch::pauseBeforeIce);
    EXPECT_EQ(latch.get(), HostPrefsLatch::pauseBeforeFire);
    EXPECT_EQ(latch.offers(), 2u);
    latch.reset();
    latch.offer(HostPrefsLatch::pauseBeforeWater);
    EXPECT_EQ(latch.get(), HostPrefsLatch::pauseBeforeWater);
}

} // namespace
