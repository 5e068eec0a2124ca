// The index file: slot scan, inserts with splits, the page cache and its replacement rule.
#include "resources/resource_index.h"

#include "archive_test_support.h"
#include "platform/little_endian.h"
#include "platform/tick_clock.h"
#include "resources/resource_tag.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <vector>

using archive_test::fileBytes;
using archive_test::freshBase;

namespace {

// The fixture gives a test its own archive base and a way to fill an index on disk. Tests call
// build, which writes the index and lets go of it, then open the same base again, so that lookups
// start from the file and an empty cache. The data word of id * 10 shows which record answered.
// Some tests go behind the interface: they cut the file down to its header or set the tick clock
// by hand, to tell whether a page came from the cache and which entry gave way.
class ResourceIndexTest : public ::testing::Test {
  protected:
    // A clock set with setTickCount would otherwise stay set for later tests in the same process.
    // GoogleTest also runs this after a failed ASSERT, so a test need not undo it itself.
    void TearDown() override { platform::resumeTickClock(); }

    // An index of the given order with one type holding ids in the order given, data word id * 10.
    void build(int16_t order, const std::vector<uint16_t>& ids) {
        ResourceIndex index(base, ArchiveAccess::writable, 4, order, 2);
        const int32_t slot = index.addSlot(resourceTag("TEST"), 4);
        ASSERT_EQ(slot, 0);
        // With addOnly a duplicate in ids is refused with -1 and fails the build instead of
        // replacing the earlier record.
        for (uint16_t id : ids)
            ASSERT_EQ(index.insert(id, id * 10u, slot, WriteMode::addOnly), 0) << id;
    }

    // Both ends are included, so 1 to 450 gives 450 ids; last must not be below first.
    std::vector<uint16_t> ascending(uint16_t first, uint16_t last) {
        std::vector<uint16_t> ids(last - first + 1);
        std::iota(ids.begin(), ids.end(), first);
        return ids;
    }

    std::string base = freshBase();
    // Initialised from base, so it has to stay declared after it.
    std::string path = base + ".ndx";
};

} // namespace

TEST_F(ResourceIndexTest, FindSlotStopsAtFirstUnusedSlot) {
    // Slots 0 to 2 used, 3 unused, and a tag in slot 5 that no scan may reach.
    std::vector<uint8_t> header(indexHeaderSize, 0);
    storeU16(header.data(), 450);
    const char* tags[] = {"AAAA", "BBBB", "CCCC", nullptr, nullptr, "FIVE"};
    for (int s = 0; s < indexSlotCount; ++s) {
        // The slots all get noPage as their root, so the tag alone marks a slot as used. Slot 5,
        // for example, has its root at byte 48 and its tag at byte 52.
        storeU16(header.data() + 8 + 8 * s, noPage);
        if (s < 6 && tags[s])
            storeU32(header.data() + 12 + 8 * s, resourceTag(tags[s]));
    }
    archive_test::writeFileBytes(path, header);

    // Order 0 leaves the order to the file, whose header starts with 450.
    ResourceIndex index(base, ArchiveAccess::readOnly, 20, 0, 0);
    EXPECT_EQ(index.findSlot(resourceTag("AAAA")), 0);
    EXPECT_EQ(index.findSlot(resourceTag("CCCC")), 2);
    EXPECT_EQ(index.findSlot(resourceTag("FIVE")), -1);
    EXPECT_EQ(index.trees[5], nullptr);
    // The new type goes into the gap at slot 3, where the scan stopped, not behind slot 5. A type
    // that already has a slot is refused.
    EXPECT_EQ(index.addSlot(resourceTag("NEW1"), 4), 3);
    EXPECT_EQ(index.addSlot(resourceTag("AAAA"), 4), -1);
}

TEST_F(ResourceIndexTest, AddSlotRefusesWhenAllSlotsAreUsed) {
    ResourceIndex index(base, ArchiveAccess::writable, 4, 450, 2);
    for (int s = 0; s < indexSlotCount; ++s) {
        // The tag needs no terminator because resourceTag takes exactly four bytes. The letter and
        // digit keep the tags distinct: slot 0 gets TA0X and slot 31 gets TD1X.
        const char tag[4] = {'T', static_cast<char>('A' + s / 10), static_cast<char>('0' + s % 10), 'X'};
        ASSERT_EQ(index.addSlot(resourceTag(tag), 4), s);
    }
    EXPECT_EQ(index.addSlot(resourceTag("LAST"), 4), -1);
}

TEST_F(ResourceIndexTest, FourHundredFiftiethInsertSplitsRootIntoTwoChildren) {
    std::vector<uint16_t> ids = ascending(1, 450);
    // Which id ends up last does not matter: the split divides all 450 sorted keys, so the
    // expected halves are the same for any order.
    std::shuffle(ids.begin(), ids.end(), std::mt19937(7));
    const std::vector<uint16_t> first(ids.begin(), ids.end() - 1);
    build(450, first);
    EXPECT_EQ(fileBytes(path).size(), 264u + 3596u); // 449 keys fit in the root page

    {
        ResourceIndex index(base, ArchiveAccess::writable, 4, 0, 0);
        ASSERT_EQ(index.insert(ids.back(), ids.back() * 10u, 0, WriteMode::addOnly), 0);
        IndexNode root(450);
        ASSERT_EQ(index.readPage(root, index.rootPage(0)), 0);
        // Of the 450 keys the 225th moves up with its data word, leaving 224 keys to its left and
        // 225 to its right. A lookup of 225 is therefore answered by the root, not by a leaf.
        ASSERT_EQ(root.count, 1);
        EXPECT_EQ(root.keys[0], 225);
        EXPECT_EQ(root.data[0], 2250u);
        IndexNode left(450), right(450);
        ASSERT_EQ(index.readPage(left, root.children[0]), 0);
        ASSERT_EQ(index.readPage(right, root.children[1]), 0);
        EXPECT_EQ(left.count, 224);
        EXPECT_EQ(right.count, 225);
        EXPECT_EQ(left.keys[223], 224);
        EXPECT_EQ(right.keys[0], 226);
    }
    // One split adds two pages: the right half and the new root. The left half stays in the old
    // page.
    EXPECT_EQ(fileBytes(path).size(), 264u + 3u * 3596u);

    ResourceIndex reopened(base, ArchiveAccess::readOnly, 20, 0, 0);
    for (uint16_t id = 1; id <= 450; ++id)
        EXPECT_EQ(reopened.lookup(id, 0), id * 10u) << id;
    EXPECT_EQ(reopened.lookup(451, 0), noPage);
}

TEST_F(ResourceIndexTest, ExistingIdIsReplacedOnlyInReplaceMode) {
    build(450, {0, 7, 0xffff}); // 0xffff is an ordinary id
    ResourceIndex index(base, ArchiveAccess::writable, 4, 0, 0);
    EXPECT_EQ(index.lookup(0xffff, 0), 0xffff * 10u);
    EXPECT_EQ(index.lookup(0, 0), 0u);
    EXPECT_EQ(index.insert(7, 1234, 0, WriteMode::addOnly), -1);
    EXPECT_EQ(index.lookup(7, 0), 70u);
    // The results tell the cases apart: 1 for a replaced record, 0 for a new one, -1 for a
    // refusal.
    EXPECT_EQ(index.insert(7, 1234, 0, WriteMode::replaceExisting), 1);
    EXPECT_EQ(index.lookup(7, 0), 1234u); // the cached page follows the insert
    EXPECT_EQ(index.insert(8, 88, 0, WriteMode::replaceExisting), 0);
    EXPECT_EQ(index.lookup(8, 0), 88u);
}

TEST_F(ResourceIndexTest, LookupOfCachedPagesDoesNotReadTheFile) {
    build(450, ascending(1, 1000));
    ResourceIndex index(base, ArchiveAccess::readOnly, 20, 0, 0);
    ASSERT_EQ(index.lookup(5, 0), 50u);
    // With the pages gone from the file only cached pages can answer.
    ASSERT_EQ(::truncate(path.c_str(), indexHeaderSize), 0);
    // Ids 5 and 100 both lie in the leaf of 1 to 224, so the first lookup has already loaded the
    // two pages needed here, the root and that leaf.
    EXPECT_EQ(index.lookup(5, 0), 50u);
    EXPECT_EQ(index.lookup(100, 0), 1000u);
    EXPECT_EQ(index.lookup(999, 0), noPage); // its leaf was never loaded
}

TEST_F(ResourceIndexTest, FullCacheReplacesEntryLoadedLongestAgoEvenTheRoot) {
    // Ascending ids leave leaves of 224 keys: leaf i starts at id 225 i + 1.
    build(450, ascending(1, 6000));
    ResourceIndex index(base, ArchiveAccess::readOnly, 20, 0, 0);
    IndexNode root(450);
    ASSERT_EQ(index.readPage(root, index.rootPage(0)), 0);
    // The last leaf splits each time it would reach 450 keys, 25 times for 6000 ids, which gives
    // the root 25 keys. The test needs at least children 0 to 19.
    ASSERT_GT(root.count, 20);

    TypeTree& tree = *index.trees[0];
    int32_t clock = 100;
    // The first lookup loads the root into entry 0 and leaf 0 into entry 1, both at tick 100. Each
    // further lookup adds one leaf, up to leaf 18 in entry 19 at tick 118.
    for (uint16_t leaf = 0; leaf < 19; ++leaf) {
        platform::setTickCount(clock++);
        ASSERT_EQ(index.lookup(static_cast<uint16_t>(225 * leaf + 1), 0), (225u * leaf + 1) * 10);
    }
    EXPECT_EQ(tree.entries[0]->page, index.rootPage(0));
    EXPECT_EQ(tree.entries[19]->page, root.children[18]);

    // The root was loaded first and is used by every lookup, yet it goes.
    platform::setTickCount(clock++);
    // Id 4276 is the first of leaf 19. The root and leaf 0 share the oldest stamp, 100, and entry
    // 0 is met first; using the root has not renewed its stamp.
    EXPECT_EQ(index.lookup(225 * 19 + 1, 0), (225u * 19 + 1) * 10);
    EXPECT_EQ(tree.entries[0]->page, root.children[19]);
    EXPECT_EQ(tree.cachedEntry(index.rootPage(0)), nullptr);

    // The root comes back in place of the oldest leaf.
    platform::setTickCount(clock++);
    // Leaf 19 is still cached, but the way to it leads through the root, which must be loaded
    // again. Leaf 0 in entry 1 is now the oldest.
    EXPECT_EQ(index.lookup(225 * 19 + 2, 0), (225u * 19 + 2) * 10);
    EXPECT_EQ(tree.entries[1]->page, index.rootPage(0));
}

TEST_F(ResourceIndexTest, AmongEquallyOldEntriesTheLastThatIsNotTheRootIsReplaced) {
    build(450, ascending(1, 6000));
    ResourceIndex index(base, ArchiveAccess::readOnly, 20, 0, 0);
    IndexNode root(450);
    ASSERT_EQ(index.readPage(root, index.rootPage(0)), 0);
    // With the clock held still, no entry is strictly older than another, so the starting choice
    // of entryToLoad stands.
    platform::setTickCount(500);
    for (uint16_t leaf = 0; leaf < 20; ++leaf)
        ASSERT_EQ(index.lookup(static_cast<uint16_t>(225 * leaf + 1), 0), (225u * leaf + 1) * 10);

    TypeTree& tree = *index.trees[0];
    EXPECT_EQ(tree.entries[0]->page, index.rootPage(0));
    // The root and leaves 0 to 18 fill the cache; leaf 19 then takes the place of leaf 18 in the
    // last entry.
    EXPECT_EQ(tree.entries[19]->page, root.children[19]);
    EXPECT_EQ(tree.entries[18]->page, root.children[17]);
}

TEST_F(ResourceIndexTest, TreeWithoutCacheEntriesReadsEveryPage) {
    build(450, ascending(1, 1000));
    ResourceIndex index(base, ArchiveAccess::readOnly, 0, 0, 0);
    EXPECT_EQ(index.lookup(700, 0), 7000u);
    ASSERT_EQ(::truncate(path.c_str(), indexHeaderSize), 0);
    ::testing::internal::CaptureStderr();
    // Nothing was kept from the first lookup, so already the root cannot be read. The single
    // message shows that the search ends there.
    EXPECT_EQ(index.lookup(700, 0), noPage);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "morvane: error reading page\n");
}

TEST_F(ResourceIndexTest, TreeWithoutCacheEntriesFindsEveryIdAndNoOther) {
    std::vector<uint16_t> ids = ascending(1, 3000);
    ids.push_back(0xffff);
    std::shuffle(ids.begin(), ids.end(), std::mt19937(9));
    build(450, ids);
    ResourceIndex index(base, ArchiveAccess::readOnly, 0, 0, 0);
    for (uint16_t id : ids)
        ASSERT_EQ(index.lookup(id, 0), id * 10u) << id;
    // These lie below the smallest id, just above the unbroken run, and just below the largest id.
    for (uint16_t absent : {0, 3001, 0xfffe})
        EXPECT_EQ(index.lookup(absent, 0), noPage) << absent;
}

TEST_F(ResourceIndexTest, DumpShowsEachPageThenItsSubtreesInOrder) {
    // Order 4 holds three keys a page: the fourth insert splits [1 2 3] + 4 into [1] 2 [3 4].
    build(4, {1, 2, 3, 4});
    ResourceIndex index(base, ArchiveAccess::readOnly, 4, 0, 0);
    // The left half keeps page 0, the right half becomes page 1 and the new root page 2. Page 0 is
    // thus an ordinary page number, and only noPage means none.
    ASSERT_EQ(index.rootPage(0), 2);
    ::testing::internal::CaptureStdout();
    index.dumpTree(0);
    // Asking for noPage prints nothing, so the expected text ends with the root's closing line.
    index.dumpPage(noPage);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\n\nshowing page (2)\n2"
                                                        "\n\nshowing page (0)\n1\nend of page (0)"
                                                        "\n\nshowing page (1)\n3\n4\nend of page (1)"
                                                        "\nend of page (2)");

    std::map<uint16_t, uint32_t> visited;
    // The map sorts by id, so this checks which records are visited, not their order.
    index.visitKeys(0, [&](uint16_t id, uint32_t dataWord) { visited[id] = dataWord; });
    EXPECT_EQ(visited, (std::map<uint16_t, uint32_t>{{1, 10}, {2, 20}, {3, 30}, {4, 40}}));
}
