// The archive's data file and record operations: creation, reading, replacing, the released list.
#include "resources/resource_file.h"

#include "archive_test_support.h"
#include "resources/resource_tag.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using archive_test::fileBytes;
using archive_test::freshBase;
using archive_test::recordBytes;
using archive_test::u32At;

namespace {

// GoogleTest makes a new fixture object for each test, so each gets its own base. The helpers read
// the files from disk on each call, which lets a test look at them while an archive is still open.
class ResourceFileTest : public ::testing::Test {
  protected:
    std::vector<uint8_t> dat() const { return fileBytes(base + ".dat"); }
    std::vector<uint8_t> ndx() const { return fileBytes(base + ".ndx"); }

    // Reads a whole record back, empty when absent.
    static std::vector<uint8_t> readBack(ResourceFile& archive, uint16_t id, int32_t handle) {
        // locate returns the record's size, 0 when there is none, and leaves the data file at the
        // record's first byte, so read has to come directly after it.
        std::vector<uint8_t> bytes(archive.locate(id, handle));
        EXPECT_EQ(archive.read(bytes.data(), static_cast<uint32_t>(bytes.size())),
                  static_cast<int32_t>(bytes.size()));
        return bytes;
    }

    // Passes on writeRecord's result: 0 for a record added, 1 for one replaced, -1 when nothing
    // was written.
    static int32_t put(ResourceFile& archive, uint16_t id, const std::vector<uint8_t>& bytes, int32_t handle,
                       WriteMode mode = WriteMode::addOnly, uint16_t mark = 0) {
        return archive.writeRecord(id, bytes.data(), static_cast<uint32_t>(bytes.size()), handle, mode, mark);
    }

    std::string base = freshBase();
};

} // namespace

TEST_F(ResourceFileTest, NewArchiveHasExactHeadersInBothFiles) {
    {
        // The inner scope closes the archive, so the bytes checked below are those that stay on
        // disk.
        ResourceFile archive(base, ArchiveAccess::writable);
        EXPECT_EQ(archive.isOpen(), 1);
    }
    // The first word heads the list of released blocks, 0xffff meaning that there is none; the
    // last is the user value.
    EXPECT_EQ(dat(), (std::vector<uint8_t>{0xff, 0xff, 0, 0, 0xff, 0xff, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    std::vector<uint8_t> index = {0xc2, 0x01, 0x02, 0x00, 0xff, 0xff, 0x00, 0x00}; // order 450, 2, 0xffff
    // Each of the 32 slots for a type takes 8 bytes, which with the 8 before them makes an index
    // of 264.
    for (int slot = 0; slot < 32; ++slot)
        index.insert(index.end(), {0xff, 0xff, 0, 0, 0, 0, 0, 0}); // empty tree, no tag
    EXPECT_EQ(ndx(), index);
}

TEST_F(ResourceFileTest, MissingArchiveOpenedReadOnlyIsClosedAndFindsNothing) {
    ResourceFile archive(base, ArchiveAccess::readOnly);
    EXPECT_EQ(archive.isOpen(), 0);
    EXPECT_EQ(archive.findType("MV64"), -1);
    EXPECT_EQ(archive.addType("MV64"), -1);
    EXPECT_EQ(archive.locate(1, 0), 0u);
    uint8_t buffer[4];
    EXPECT_EQ(archive.readRecord(1, buffer, sizeof buffer, 0), 0);
    // The value for a record not found is not 0 but the "none" offset 0xffff plus the 12 bytes of
    // a block header; callers have to compare with that sum.
    EXPECT_EQ(archive.dataOffset(1, 0), 0xffffu + 12);
    EXPECT_EQ(archive.typeTag(0), invalidTag);
    // Only a writable open creates the files.
    EXPECT_FALSE(std::filesystem::exists(base + ".dat"));
}

TEST_F(ResourceFileTest, TagsCompareAsRawBytes) {
    ResourceFile archive(base, ArchiveAccess::writable);
    const int32_t upper = archive.addType("SNDS");
    // Handles are slot numbers given out in order, so the two spellings take 0 and 1, while adding
    // a tag again gives -1 and not its old handle.
    const int32_t lower = archive.addType("snds");
    EXPECT_EQ(upper, 0);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(archive.addType("SNDS"), -1);
    EXPECT_EQ(archive.typeTag(lower), resourceTag("snds"));
    // The slots run from 0 to 31, so 32 is the first handle beyond them.
    EXPECT_EQ(archive.typeTag(32), invalidTag);
    ASSERT_EQ(archive.writeRecordByTag(3, "abc", 3, "SNDS", WriteMode::addOnly, 0), 0);
    EXPECT_EQ(archive.locateByTag(3, "SNDS"), 3u);
    EXPECT_EQ(archive.locateByTag(3, "snds"), 0u);
    EXPECT_EQ(archive.locateByTag(3, "Snds"), 0u); // no such type
}

// locate and readRecord return 0 both for an empty record and for a missing one; only dataOffset
// tells the two apart.
TEST_F(ResourceFileTest, RecordOfSizeZeroReadsAsAbsent) {
    ResourceFile archive(base, ArchiveAccess::writable);
    const int32_t handle = archive.addType("TOOL");
    ASSERT_EQ(archive.writeRecord(9, "", 0, handle, WriteMode::addOnly, 0), 0);
    EXPECT_EQ(archive.locate(9, handle), 0u);
    uint8_t buffer[4];
    EXPECT_EQ(archive.readRecord(9, buffer, sizeof buffer, handle), 0);
    EXPECT_EQ(archive.dataOffset(9, handle), 16u + 12); // it is in the index all the same
    EXPECT_EQ(archive.dataOffset(10, handle), 0xffffu + 12);
}

namespace {
// The hook is a bare function without a data argument, so what it sees has to be collected at
// namespace scope. That is shared state: the test clears it before installing the hook.
std::vector<std::pair<uint16_t, int32_t>> missedLookups;
void noteMiss(const ResourceFile&, uint16_t id, int32_t handle) {
    missedLookups.emplace_back(id, handle);
}
} // namespace

TEST_F(ResourceFileTest, OnlyLookupsThatFindNoRecordReachTheMissingRecordHook) {
    ResourceFile archive(base, ArchiveAccess::writable);
    const int32_t handle = archive.addType("TOOL");
    ASSERT_EQ(archive.writeRecord(9, "abc", 3, handle, WriteMode::addOnly, 0), 0);
    missedLookups.clear();
    setMissingRecordHook(noteMiss);
    EXPECT_EQ(archive.locate(9, handle), 3u);
    EXPECT_EQ(archive.locate(10, handle), 0u);
    EXPECT_EQ(archive.locateByTag(9, "NONE"), 0u);
    // Setting a hook returns the one before it. Removing it here also keeps the lookups of later
    // tests from reaching noteMiss.
    EXPECT_EQ(setMissingRecordHook(nullptr), noteMiss);
    // A tag the archive does not have is reported with the handle -1. The lookup that found record
    // 9 is absent from the list.
    const std::vector<std::pair<uint16_t, int32_t>> expected = {{10, handle}, {9, -1}};
    EXPECT_EQ(missedLookups, expected);
}

TEST_F(ResourceFileTest, RecordsReadWholeSequentiallyOrInPiecesAtOffsets) {
    ResourceFile archive(base, ArchiveAccess::writable);
    const int32_t handle = archive.addType("CRDT");
    const std::vector<uint8_t> first = recordBytes(1, 100), second = recordBytes(2, 30);
    ASSERT_EQ(put(archive, 1000, first, handle), 0);
    ASSERT_EQ(put(archive, 1001, second, handle), 0);

    std::vector<uint8_t> whole(100);
    EXPECT_EQ(archive.readRecordByTag(1000, whole.data(), 100, "CRDT"), 100);
    EXPECT_EQ(whole, first);

    // After locate the reads consume the record from its first byte.
    ASSERT_EQ(archive.locate(1001, handle), 30u);
    std::vector<uint8_t> pieces(30);
    // Each read carries on where the last one stopped, so 12 and 18 bytes together make up the 30
    // of the record.
    EXPECT_EQ(archive.read(pieces.data(), 12), 12);
    EXPECT_EQ(archive.read(pieces.data() + 12, 18), 18);
    EXPECT_EQ(pieces, second);

    const uint32_t start = archive.dataOffsetByTag(1000, "CRDT");
    // The first block follows the 16-byte file header, and its data the 12-byte block header.
    EXPECT_EQ(start, 16u + 12);
    // Origin 0 counts from the start of the file, and the new position, here 28 + 60 = 88, is
    // returned.
    ASSERT_EQ(archive.seek(start + 60, 0), start + 60);
    uint8_t piece[8];
    EXPECT_EQ(archive.read(piece, 8), 8);
    EXPECT_EQ(std::vector<uint8_t>(piece, piece + 8),
              std::vector<uint8_t>(first.begin() + 60, first.begin() + 68));
    // The file header, then two blocks of 12 + 100 and 12 + 30 bytes: 170 in all.
    EXPECT_EQ(archive.seekEnd(), 16 + 112 + 42);
    // 3 is none of the origins 0, 1 and 2, so the seek is refused.
    EXPECT_EQ(archive.seek(0, 3), -1);
}

TEST_F(ResourceFileTest, ReadRecordNeverWritesPastTheBuffer) {
    ResourceFile archive(base, ArchiveAccess::writable);
    const int32_t handle = archive.addType("MACR");
    const std::vector<uint8_t> record = recordBytes(3, 20);
    ASSERT_EQ(put(archive, 4, record, handle), 0);
    std::vector<uint8_t> buffer(20, 0xee);
    // One byte too few is refused outright: the record is not cut to fit, and the 0xee filling
    // shows that nothing was copied.
    EXPECT_EQ(archive.readRecord(4, buffer.data(), 19, handle), -1);
    EXPECT_EQ(buffer, std::vector<uint8_t>(20, 0xee));
    EXPECT_EQ(archive.readRecord(4, buffer.data(), 20, handle), 20);
    EXPECT_EQ(buffer, record);
}

TEST_F(ResourceFileTest, SameSizeReplaceRewritesOnlyTheData) {
    ResourceFile archive(base, ArchiveAccess::writable);
    const int32_t handle = archive.addType("MV64");
    ASSERT_EQ(put(archive, 1, recordBytes(1, 64), handle, WriteMode::addOnly, 7), 0);
    ASSERT_EQ(put(archive, 2, recordBytes(2, 10), handle), 0);
    const size_t size = dat().size();

    const std::vector<uint8_t> replacement = recordBytes(9, 64);
    // The size is unchanged, so the data is written over the old bytes. The new mark 8 is not
    // stored: the low half of the block's first word still reads 7.
    EXPECT_EQ(put(archive, 1, replacement, handle, WriteMode::replaceExisting, 8), 1);
    const std::vector<uint8_t> after = dat();
    EXPECT_EQ(after.size(), size);
    // No block was given up, so the head of the released list is still "none".
    EXPECT_EQ(u32At(after, 0), 0xffffu);
    EXPECT_EQ(archive.hasReleasedBlocks(), 0);
    EXPECT_EQ(u32At(after, 16) & 0xffff, 7u); // the block header is not touched
    EXPECT_EQ(readBack(archive, 1, handle), replacement);
    EXPECT_EQ(readBack(archive, 2, handle), recordBytes(2, 10));
}

// A record that changes size gets a new block at the end, and its old block goes to the front of a
// list kept in the file: the word at 0 points to the block released last, and the word at 8 of
// each block to the one released before it.
TEST_F(ResourceFileTest, ResizingReplaceAppendsAndHeadsTheReleasedList) {
    ResourceFile archive(base, ArchiveAccess::writable);
    const int32_t handle = archive.addType("MV64");
    ASSERT_EQ(put(archive, 1, recordBytes(1, 64), handle), 0);
    EXPECT_EQ(archive.releasedBytes(), 0u);

    EXPECT_EQ(put(archive, 1, recordBytes(2, 80), handle, WriteMode::replaceExisting), 1);
    std::vector<uint8_t> bytes = dat();
    // 76 and 92 are 64 and 80 bytes of data, each with a 12-byte block header.
    EXPECT_EQ(bytes.size(), 16u + 76 + 92);
    EXPECT_EQ(u32At(bytes, 0), 16u);          // the old block heads the list
    EXPECT_EQ(u32At(bytes, 16 + 8), 0xffffu); // and ends it
    EXPECT_EQ(archive.dataOffset(1, handle), 16u + 76 + 12);

    EXPECT_EQ(put(archive, 1, recordBytes(3, 30), handle, WriteMode::replaceExisting), 1);
    bytes = dat();
    EXPECT_EQ(bytes.size(), 16u + 76 + 92 + 42);
    // The head now points to the 80-byte record's block at 16 + 76 = 92, which links back to the
    // one at 16. The bytes released are counted with their headers, 168 in all.
    EXPECT_EQ(u32At(bytes, 0), 16u + 76);
    EXPECT_EQ(u32At(bytes, 16 + 76 + 8), 16u);
    EXPECT_EQ(archive.hasReleasedBlocks(), 1);
    EXPECT_EQ(archive.releasedBytes(), 76u + 92);
    EXPECT_EQ(readBack(archive, 1, handle), recordBytes(3, 30));
}

TEST_F(ResourceFileTest, AddOnlyWriteOfExistingIdChangesNeitherFile) {
    ResourceFile archive(base, ArchiveAccess::writable);
    const int32_t handle = archive.addType("DOBS");
    ASSERT_EQ(put(archive, 5, recordBytes(1, 40), handle), 0);
    const std::vector<uint8_t> dataBefore = dat(), indexBefore = ndx();
    // Tried with the same size and with another, since a replacement would write over the old data
    // in the first case and append in the second.
    EXPECT_EQ(put(archive, 5, recordBytes(2, 40), handle), -1);
    EXPECT_EQ(put(archive, 5, recordBytes(2, 41), handle), -1);
    EXPECT_EQ(dat(), dataBefore);
    EXPECT_EQ(ndx(), indexBefore);
    EXPECT_EQ(readBack(archive, 5, handle), recordBytes(1, 40));
    EXPECT_EQ(put(archive, 6, recordBytes(2, 4), -1), -1); // no such type
}

TEST_F(ResourceFileTest, UserValueIsWrittenAtOnceAndKept) {
    {
        ResourceFile archive(base, ArchiveAccess::writable);
        archive.setUserValue(0x12345678);
        // Read while the archive is still open: the value has to be in the file at once, not only
        // after closing.
        EXPECT_EQ(u32At(dat(), 12), 0x12345678u);
    }
    ResourceFile reopened(base, ArchiveAccess::readOnly);
    EXPECT_EQ(reopened.userValue(), 0x12345678u);
}

TEST_F(ResourceFileTest, TwentyThousandRecordsOverAllTypesReadBackAfterReopening) {
    // 32 types, as many as the index has slots for, with 625 records each make the 20000.
    constexpr int types = 32, perType = 625;
    // Gives each type its own four characters: 0 is TA0Z and 31 is TD1Z.
    auto tagOf = [](int type) {
        return std::string{'T', static_cast<char>('A' + type / 10), static_cast<char>('0' + type % 10), 'Z'};
    };
    // 679 is odd, so j * 679 runs through distinct ids.
    auto idOf = [](int j) { return static_cast<uint16_t>(j * 679); };
    // Lengths run from 1 to 300: never 0, which would read as absent, and never more than the
    // buffer used for reading back. The first argument is different for each record.
    auto contents = [](int type, int j) {
        return recordBytes(static_cast<uint32_t>(type * perType + j), 1 + (type * 31 + j * 7) % 300);
    };
    // Two writing sessions, so that the second also adds to an archive it opened.
    for (int half = 0; half < 2; ++half) {
        ResourceFile archive(base, ArchiveAccess::writable);
        ASSERT_EQ(archive.isOpen(), 1);
        for (int type = half * 16; type < half * 16 + 16; ++type) {
            const int32_t handle = archive.addType(tagOf(type).c_str());
            // In the second session the handles go on from 16, so the types of the first must have
            // been found in the index.
            ASSERT_EQ(handle, type);
            for (int j = 0; j < perType; ++j)
                ASSERT_EQ(put(archive, idOf(j), contents(type, j), handle), 0);
        }
    }
    ResourceFile archive(base, ArchiveAccess::readOnly);
    std::vector<uint8_t> buffer(300);
    for (int type = 0; type < types; ++type) {
        const int32_t handle = archive.findType(tagOf(type).c_str());
        ASSERT_EQ(handle, type);
        for (int j = 0; j < perType; ++j) {
            const std::vector<uint8_t> expected = contents(type, j);
            ASSERT_EQ(archive.readRecord(idOf(j), buffer.data(), 300, handle),
                      static_cast<int32_t>(expected.size()));
            ASSERT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + expected.size()), expected);
        }
        // Id 1 is not among those written: j * 679 wraps to 1 only at j = 34071, far beyond 625.
        EXPECT_EQ(archive.locate(1, handle), 0u);
    }
}

TEST_F(ResourceFileTest, ArchiveOpenedReadOnlyLeavesBothFilesUnchanged) {
    {
        ResourceFile archive(base, ArchiveAccess::writable);
        const int32_t handle = archive.addType("FONT");
        ASSERT_EQ(put(archive, 1, recordBytes(1, 50), handle), 0);
    }
    const std::vector<uint8_t> dataBefore = dat(), indexBefore = ndx();
    {
        ResourceFile archive(base, ArchiveAccess::readOnly);
        ASSERT_EQ(archive.isOpen(), 1);
        const int32_t handle = archive.findType("FONT");
        EXPECT_EQ(readBack(archive, 1, handle), recordBytes(1, 50));
        // The calls that would change the archive are made while it is open read-only; the
        // comparison after the scope shows that none of them reached the disk.
        archive.setUserValue(99);
        EXPECT_EQ(put(archive, 1, recordBytes(2, 60), handle, WriteMode::replaceExisting), -1);
        EXPECT_EQ(put(archive, 2, recordBytes(2, 60), handle), -1);
        // The type does get the next handle, 1, but only in memory: the index file stays as it
        // was.
        EXPECT_EQ(archive.addType("SNDS"), 1);
    }
    EXPECT_EQ(dat(), dataBefore);
    EXPECT_EQ(ndx(), indexBefore);
}

TEST_F(ResourceFileTest, WriterPutsFillerAtOffset65535) {
    // 65507 bytes of data after the two headers, 16 and 12, make the file end at exactly 65535.
    // That offset is the mark for "none", so no record's block may begin there.
    const std::vector<uint8_t> large = recordBytes(1, 0xffff - 16 - 12), small = recordBytes(2, 10);
    {
        ResourceFile archive(base, ArchiveAccess::writable);
        const int32_t handle = archive.addType("SNDS");
        ASSERT_EQ(put(archive, 1, large, handle), 0);
        ASSERT_EQ(archive.seekEnd(), 0xffff);
        ASSERT_EQ(put(archive, 2, small, handle), 0);
        // The filler takes the 12 bytes at 65535, the record's own header the next 12, and its
        // data starts at 65559.
        EXPECT_EQ(archive.dataOffset(2, handle), 0xffffu + 12 + 12);
    }
    const std::vector<uint8_t> bytes = dat();
    ASSERT_EQ(bytes.size(), 0xffffu + 12 + 12 + 10);
    // The word at 4 of a block header is the size of its data, and the one at 8 the link, here
    // "none".
    EXPECT_EQ(u32At(bytes, 0xffff + 4), 0u); // an empty filler block
    EXPECT_EQ(u32At(bytes, 0xffff + 8), 0xffffu);
    ResourceFile archive(base, ArchiveAccess::readOnly);
    const int32_t handle = archive.findType("SNDS");
    EXPECT_EQ(readBack(archive, 1, handle), large);
    EXPECT_EQ(readBack(archive, 2, handle), small);
}

TEST_F(ResourceFileTest, ReopenedWritableArchiveReadsWhatItWritesInPlaceAndAtTheEnd) {
    {
        ResourceFile archive(base, ArchiveAccess::writable);
        const int32_t handle = archive.addType("MV64");
        ASSERT_EQ(put(archive, 1, recordBytes(1, 5000), handle), 0);
    }
    ResourceFile archive(base, ArchiveAccess::writable);
    const int32_t handle = archive.findType("MV64");
    // The old bytes are read before they are replaced, so the later read would show it if the
    // archive still answered with what it held before the write.
    ASSERT_EQ(readBack(archive, 1, handle), recordBytes(1, 5000));
    // Over the bytes the archive held when it was opened, then past them.
    ASSERT_EQ(put(archive, 1, recordBytes(2, 5000), handle, WriteMode::replaceExisting), 1);
    ASSERT_EQ(put(archive, 2, recordBytes(3, 70), handle), 0);
    EXPECT_EQ(readBack(archive, 1, handle), recordBytes(2, 5000));
    EXPECT_EQ(readBack(archive, 2, handle), recordBytes(3, 70));
    // Record 2 is the last block and has just been read to its end, so the current position is the
    // end of the file.
    EXPECT_EQ(archive.seek(0, 1), archive.seekEnd());
}

TEST_F(ResourceFileTest, DataFileCutShorterWhileOpenGivesShortReads) {
    // Large records, so that the cut takes whole pages of memory with it.
    const std::vector<uint8_t> first = recordBytes(1, 100000), second = recordBytes(2, 100000);
    {
        ResourceFile archive(base, ArchiveAccess::writable);
        const int32_t handle = archive.addType("SNDS");
        ASSERT_EQ(put(archive, 1, first, handle), 0);
        ASSERT_EQ(put(archive, 2, second, handle), 0);
    }
    ResourceFile archive(base, ArchiveAccess::readOnly);
    const int32_t handle = archive.findType("SNDS");
    const uint32_t secondData = archive.dataOffset(2, handle);
    // Located while the file is still whole: the archive knows the record's size and position from
    // before the cut.
    ASSERT_EQ(archive.locate(2, handle), 100000u);
    // Cut at the second record's first data byte.
    std::filesystem::resize_file(base + ".dat", secondData);
    std::vector<uint8_t> buffer(100000);
    // Not one byte of the record is left, so the read gives 0 and must not touch memory beyond the
    // file's new end.
    EXPECT_EQ(archive.read(buffer.data(), 100000), 0);
    // The first record lies wholly before the cut and still reads complete.
    EXPECT_EQ(readBack(archive, 1, handle), first);
}
