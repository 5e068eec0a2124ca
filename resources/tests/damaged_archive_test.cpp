// Archives with damaged files: each gives a failed open or an absent record, never a crash or a hang.
#include "resources/resource_file.h"

#include "archive_test_support.h"
#include "platform/little_endian.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using archive_test::fileBytes;
using archive_test::freshBase;
using archive_test::writeFileBytes;

namespace {

// The good archive: type "MV64" with ids 1 to 1000 of 8 bytes each, written in
// order, so page 0 is the first leaf (ids 1 to 224), page 2 the root, and
// record i has its block at 16 + 20 (i - 1).
constexpr uint16_t recordCount = 1000;
constexpr size_t rootPage = 2, firstLeaf = 0;
constexpr size_t pageAt(size_t page) {
    // Pages of 3596 bytes follow the first 264 bytes of the index file, so page 0 starts at 264
    // and the root, page 2, at 264 + 2 * 3596 = 7456.
    return 264 + page * 3596;
}
constexpr size_t countOf(size_t page) {
    return pageAt(page);
}
constexpr size_t childOf(size_t page, size_t i) {
    // Child numbers are 16 bits wide and fill bytes 900 to 1799 of a page, room for 450. The
    // 32-bit data words from 1800 to the page end number 449, one per key, which is why a count of
    // 450 is already too large.
    return pageAt(page) + 900 + 2 * i;
}
constexpr size_t dataOf(size_t page, size_t i) {
    return pageAt(page) + 1800 + 4 * i;
}
constexpr size_t blockOf(uint16_t id) {
    // A block takes 20 bytes, 12 of bookkeeping and then the 8 of the record. Id 5 lies at 16 + 20
    // * 4 = 96.
    return 16 + 20 * (id - 1u);
}

std::vector<uint8_t> contentsOf(uint16_t id) {
    return archive_test::recordBytes(id, 8);
}

// One way to spoil the files and the answers expected afterwards from isOpen, findType and
// readRecord. The three differ by how deep the damage lies: a bad index header still lets the
// archive open but hides the type, while a bad page or block hides just the record.
struct Damage {
    const char* what;
    std::function<void(std::vector<uint8_t>& data, std::vector<uint8_t>& index)> apply;
    uint16_t probe; // an id the good archive holds
    bool opens;
    bool hasType;
    bool found;
};

// Overwrites in place without a length check, so the two bytes at that offset must lie inside the
// vector.
void set16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
    storeU16(bytes.data() + at, value);
}
void set32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    storeU32(bytes.data() + at, value);
}

// Entry 4 of the first leaf belongs to id 5, because the ids start at 1; the rows that spoil that
// entry or its block therefore probe 5. The cut of 3 bytes leaves 5 of the 8 bytes of record 1000,
// which must count as absent and not as a short read.
const Damage damages[] = {
    {"data file shorter than its header", [](auto& data, auto&) { data.resize(10); }, 5, false, false, false},
    {"empty data file", [](auto& data, auto&) { data.clear(); }, 5, false, false, false},
    {"index file shorter than its header", [](auto&, auto& index) { index.resize(100); }, 5, true, false,
     false},
    {"empty index file", [](auto&, auto& index) { index.clear(); }, 5, true, false, false},
    {"order 0", [](auto&, auto& index) { set16(index, 0, 0); }, 5, true, false, false},
    {"order 2, whose split would empty a page", [](auto&, auto& index) { set16(index, 0, 2); }, 5, true,
     false, false},
    {"negative order", [](auto&, auto& index) { set16(index, 0, 0x8000); }, 5, true, false, false},
    {"order larger than the file's pages", [](auto&, auto& index) { set16(index, 0, 0x7fff); }, 5, true, true,
     false},
    {"root page past the end of the file", [](auto&, auto& index) { set16(index, 8, 500); }, 5, true, true,
     false},
    {"root count above the keys a page holds",
     [](auto&, auto& index) { set16(index, countOf(rootPage), 450); }, 5, true, true, false},
    {"negative root count", [](auto&, auto& index) { set16(index, countOf(rootPage), 0xffff); }, 5, true,
     true, false},
    {"root whose first child is the root", [](auto&, auto& index) { set16(index, childOf(rootPage, 0), 2); },
     5, true, true, false},
    {"leaf whose children lead back to the root",
     [](auto&, auto& index) {
         // With each child of the leaf set to the root, the descent goes from page 2 to page 0 and
         // back to page 2, whichever child it picks.
         for (size_t i = 0; i < 450; ++i)
             set16(index, childOf(firstLeaf, i), rootPage);
     },
     0, true, true, false}, // id 0 is absent: its descent would loop
    {"data word past the end of the data file",
     [](auto&, auto& index) { set32(index, dataOf(firstLeaf, 4), 0x7fffffff); }, 5, true, true, false},
    {"data word inside the data file's header",
     [](auto&, auto& index) { set32(index, dataOf(firstLeaf, 4), 4); }, 5, true, true, false},
    {"block size past the end of the file",
     [](auto& data, auto&) { set32(data, blockOf(5) + 4, 0xffffffff); }, 5, true, true, false},
    {"data file cut inside the last record",
     [](auto& data, auto&) { data.erase(data.end() - 3, data.end()); }, recordCount, true, true, false},
    {"released list that loops",
     [](auto& data, auto&) {
         // The first word of the data file heads the released list, and a released block keeps its
         // link at offset 8. Block 5 becomes its own successor, but its contents start at offset
         // 12 and stay whole, so the record is still found.
         set32(data, 0, blockOf(5));
         set32(data, blockOf(5) + 8, blockOf(5));
     },
     5, true, true, true},
    {"released list leading past the end", [](auto& data, auto&) { set32(data, 0, 0x7ffffff0); }, 5, true,
     true, true},
};

class DamagedArchiveTest : public ::testing::Test {
  protected:
    // Writes the ids in ascending order, since the offsets computed above hold for that order
    // alone. The archive closes at the end of the function, before the test reads its files.
    void SetUp() override {
        ResourceFile archive(goodBase, ArchiveAccess::writable);
        const int32_t handle = archive.addType("MV64");
        for (uint16_t id = 1; id <= recordCount; ++id) {
            const std::vector<uint8_t> bytes = contentsOf(id);
            ASSERT_EQ(archive.writeRecord(id, bytes.data(), 8, handle, WriteMode::addOnly, 0), 0);
        }
    }

    // Touches everything that walks the files: lookups, the released list, the tree walks.
    static void exercise(ResourceFile& archive, uint16_t probe) {
        // The handle is negative where the damage hides the type, and it is passed on all the
        // same. The results are dropped: what counts is that each walk returns.
        const int32_t handle = archive.findType("MV64");
        archive.locate(probe, handle);
        archive.releasedBytes();
        if (archive.index) {
            archive.index->visitKeys(handle, [](uint16_t, uint32_t) {});
            archive.index->dumpTree(handle);
        }
    }

    std::string goodBase = freshBase("good");
};

} // namespace

// Each row is applied to the good files, then the result is opened twice: read-only to compare the
// expected answers, and writable to see that a write either reads back or is refused.
TEST_F(DamagedArchiveTest, DamagedFilesGiveFailedOpenOrAbsentRecord) {
    const std::vector<uint8_t> goodData = fileBytes(goodBase + ".dat"),
                               goodIndex = fileBytes(goodBase + ".ndx");
    // 16 + 20 * 1000 = 20016 bytes. If this size or the root page differed, the damage would land
    // on other fields than the rows name, so the test stops here.
    ASSERT_EQ(goodData.size(), 16u + 20 * recordCount);
    ASSERT_EQ(archive_test::u16At(goodIndex, 8), rootPage);

    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        // Fresh copies for each row keep one damage from adding to the next; the damaged files
        // themselves are overwritten under the same name.
        std::vector<uint8_t> data = goodData, index = goodIndex;
        damage.apply(data, index);
        const std::string base = goodBase + "-damaged";
        writeFileBytes(base + ".dat", data);
        writeFileBytes(base + ".ndx", index);

        ::testing::internal::CaptureStderr(); // the page error texts
        {
            ResourceFile archive(base, ArchiveAccess::readOnly);
            EXPECT_EQ(archive.isOpen(), damage.opens ? 1 : 0);
            const int32_t handle = archive.findType("MV64");
            EXPECT_EQ(handle >= 0, damage.hasType);
            std::vector<uint8_t> buffer(8);
            const int32_t read = archive.readRecord(damage.probe, buffer.data(), 8, handle);
            EXPECT_EQ(read, damage.found ? 8 : 0);
            if (damage.found) {
                EXPECT_EQ(buffer, contentsOf(damage.probe));
            }
            exercise(archive, damage.probe);
        }
        {
            // Writing into the damaged archive stores a record that reads back, or refuses.
            ResourceFile archive(base, ArchiveAccess::writable);
            const int32_t handle = archive.findType("MV64");
            const std::vector<uint8_t> bytes = contentsOf(2000);
            // Id 2000 is new to the archive and the probe mostly replaces a record, so both the
            // insert and the replace path meet the damage. Both ids get the same bytes.
            for (uint16_t id : {uint16_t{2000}, damage.probe}) {
                // A refusal is an accepted outcome; a write that reports success must be readable.
                if (archive.writeRecord(id, bytes.data(), 8, handle, WriteMode::replaceExisting, 0) < 0)
                    continue;
                std::vector<uint8_t> buffer(8);
                EXPECT_EQ(archive.readRecord(id, buffer.data(), 8, handle), 8) << id;
                EXPECT_EQ(buffer, bytes);
            }
            exercise(archive, damage.probe);
        }
        ::testing::internal::GetCapturedStderr();
    }
}
