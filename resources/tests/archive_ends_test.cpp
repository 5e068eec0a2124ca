// Edges of the archive that show only over time: how many index pages each
// kind of archive keeps, which entry a cache full of equally old pages gives
// up, where a new page goes, and the header that closing writes back.
#include "resources/resource_file.h"

#include "archive_test_support.h"
#include "platform/tick_clock.h"
#include "resources/resource_tag.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <vector>

using archive_test::freshBase;
using archive_test::u32At;

namespace {

// Ascending ids 1 to 6000 leave leaves of 224 keys: leaf i starts at id 225 i + 1.
constexpr int leafCount = 26;
uint16_t firstIdOfLeaf(int leaf) {
    return static_cast<uint16_t>(225 * leaf + 1);
}

class ArchiveEndsTest : public ::testing::Test {
  protected:
    void TearDown() override { platform::resumeTickClock(); }

    // Writes ids 1 to 6000 of type "TEST", one byte each, into the open archive.
    static void fill(ResourceFile& archive, int32_t handle) {
        for (uint32_t id = 1; id <= 6000; ++id) {
            const uint8_t byte = static_cast<uint8_t>(id);
            ASSERT_EQ(archive.writeRecord(static_cast<uint16_t>(id), &byte, 1, handle, WriteMode::addOnly, 0),
                      0);
        }
    }

    // With the index's pages cut from the file, only cached pages can still find a record.
    void cutIndexPages() const { ASSERT_EQ(::truncate((base + ".ndx").c_str(), indexHeaderSize), 0); }

    static bool found(ResourceFile& archive, int leaf, int32_t handle) {
        return archive.locate(firstIdOfLeaf(leaf), handle) == 1;
    }

    std::string base = freshBase();
};

} // namespace

TEST_F(ArchiveEndsTest, ArchiveOpenedFromFilesKeepsTwentyIndexPagesOfAType) {
    {
        ResourceFile archive(base, ArchiveAccess::writable);
        fill(archive, archive.addType("TEST"));
    }
    platform::setTickCount(100);
    ResourceFile archive(base, ArchiveAccess::readOnly);
    const int32_t handle = archive.findType("TEST");
    ASSERT_EQ(handle, 0);
    // The root and nineteen leaves fill the twenty entries.
    for (int leaf = 0; leaf < 19; ++leaf)
        ASSERT_TRUE(found(archive, leaf, handle)) << leaf;
    cutIndexPages();
    for (int leaf = 0; leaf < 19; ++leaf)
        EXPECT_TRUE(found(archive, leaf, handle)) << leaf;
    EXPECT_FALSE(found(archive, leafCount - 1, handle));
}

TEST_F(ArchiveEndsTest, NewArchiveKeepsFourIndexPagesOfAType) {
    platform::setTickCount(100);
    ResourceFile archive(base, ArchiveAccess::writable);
    const int32_t handle = archive.addType("TEST");
    fill(archive, handle);
    // Root, leaves 0, 1 and 2 fill the four entries; leaves 3 and then 4
    // take the last one, equally old as the rest.
    for (int leaf = 0; leaf < 5; ++leaf)
        ASSERT_TRUE(found(archive, leaf, handle)) << leaf;
    cutIndexPages();
    EXPECT_TRUE(found(archive, 0, handle));
    EXPECT_TRUE(found(archive, 1, handle));
    EXPECT_TRUE(found(archive, 4, handle));
    // Last: the failed load empties the entry it was meant for, the one that held leaf 4.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(found(archive, 2, handle));
    EXPECT_FALSE(found(archive, 4, handle));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "morvane: error reading page\nmorvane: error reading page\n");
}

TEST_F(ArchiveEndsTest, AmongEquallyOldEntriesTheRootInTheLastEntryStays) {
    {
        ResourceFile archive(base, ArchiveAccess::writable);
        fill(archive, archive.addType("TEST"));
    }
    ResourceIndex index(base, ArchiveAccess::readOnly, 2, 0, 0);
    TypeTree& tree = *index.trees[0];
    const uint16_t root = index.rootPage(0);
    auto load = [&](int32_t clock, int leaf) {
        platform::setTickCount(clock);
        ASSERT_NE(index.lookup(firstIdOfLeaf(leaf), 0), noBlock) << leaf;
    };
    load(100, 0); // root in entry 0, leaf 0 in entry 1
    load(200, 1); // leaf 1 replaces leaf 0 (entry 1, the last one not holding the root)
    load(300, 2); // the root, loaded longest ago, gives way to leaf 2
    load(400, 3); // the root comes back into entry 1, then leaf 3 into entry 0
    ASSERT_EQ(tree.entries[1]->page, root);
    ASSERT_EQ(tree.entries[0]->stamp, tree.entries[1]->stamp);
    // Both entries equally old: the search starts at the last entry that
    // does not hold the root, so leaf 4 replaces leaf 3 and the root stays.
    load(400, 4);
    EXPECT_EQ(tree.entries[1]->page, root);
    EXPECT_NE(tree.entries[0]->page, root);
}

TEST_F(ArchiveEndsTest, NewPageNumberRoundsDownPastAPartOfAPageAtTheEnd) {
    const std::string path = base + ".ndx";
    {
        ResourceIndex index(base, ArchiveAccess::writable, 4, 450, 2);
        const int32_t slot = index.addSlot(resourceTag("TEST"), 4);
        ASSERT_EQ(index.insert(1, 10, slot, WriteMode::addOnly), 0);
    }
    const int64_t pageSize = indexPageSize(450);
    ASSERT_EQ(std::filesystem::file_size(path), uint64_t(indexHeaderSize + pageSize));
    // Ten stray bytes after the one page: the next page still is page 1, over them.
    std::vector<uint8_t> bytes = archive_test::fileBytes(path);
    bytes.resize(bytes.size() + 10, 0x5a);
    archive_test::writeFileBytes(path, bytes);
    ResourceIndex index(base, ArchiveAccess::writable, 4, 0, 0);
    const int32_t slot = index.addSlot(resourceTag("NEXT"), 4);
    ASSERT_EQ(index.insert(7, 70, slot, WriteMode::addOnly), 0);
    EXPECT_EQ(index.rootPage(slot), 1);
    EXPECT_EQ(std::filesystem::file_size(path), uint64_t(indexHeaderSize + 2 * pageSize));
    EXPECT_EQ(index.lookup(7, slot), 70u);
    EXPECT_EQ(index.lookup(1, 0), 10u);
}

TEST_F(ArchiveEndsTest, IndexIsNeverCreatedReadOnly) {
    ResourceIndex index(base, ArchiveAccess::readOnly, 4, 450, 2);
    EXPECT_EQ(index.handle, -1);
    EXPECT_EQ(index.addSlot(resourceTag("TEST"), 4), 0);
    EXPECT_EQ(index.insert(1, 10, 0, WriteMode::addOnly), -1);
    EXPECT_FALSE(std::filesystem::exists(base + ".ndx"));
}

TEST_F(ArchiveEndsTest, ClosingWritesTheHeaderAsTheArchiveHoldsIt) {
    {
        ResourceFile archive(base, ArchiveAccess::writable);
        archive.header.reservedSecond = 0x0badf00d;
        archive.header.userValue = 0x600d;
    }
    const std::vector<uint8_t> bytes = archive_test::fileBytes(base + ".dat");
    EXPECT_EQ(u32At(bytes, 8), 0x0badf00du);
    EXPECT_EQ(u32At(bytes, 12), 0x600du);
}
