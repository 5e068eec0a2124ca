// The memory view of an archive file: copies inside it, refusals outside it,
// and a file cut shorter under the view, which fails the copy instead of
// ending the process.
#include "resources/mapped_file.h"

#include "archive_test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using archive_test::freshBase;
using archive_test::recordBytes;
using archive_test::writeFileBytes;

namespace {

// Larger than any page size the map may use, so whole pages go when it is cut.
constexpr uint32_t fileSize = 3 * 65536;

class MappedFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        writeFileBytes(path, contents);
        handle = ::open(path.c_str(), O_RDONLY);
        ASSERT_GE(handle, 0);
    }
    void TearDown() override { ::close(handle); }

    std::string path = freshBase() + ".dat";
    std::vector<uint8_t> contents = recordBytes(3, fileSize);
    int handle = -1;
};

TEST_F(MappedFileTest, CopiesWhatLiesInsideTheViewAndNothingElse) {
    MappedFile view;
    view.map(handle, fileSize);
    const struct {
        int64_t offset;
        size_t count;
        bool copied;
    } cases[] = {
        {0, 16, true},
        {fileSize - 12, 12, true},  // up to the last byte
        {fileSize - 12, 13, false}, // one byte past the end
        {fileSize, 0, true},        // nothing, at the end
        {fileSize + 1, 0, false},   // past the end
        {-1, 4, false},             // before the start
        {8, SIZE_MAX - 4, false},   // a count that wraps
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> buffer(c.copied ? c.count : 0);
        EXPECT_EQ(view.copy(c.offset, buffer.data(), c.count), c.copied) << c.offset << " + " << c.count;
        if (c.copied) {
            EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), contents.begin() + c.offset)) << c.offset;
        }
    }
}

TEST_F(MappedFileTest, ViewWithoutAFileOrBytesCopiesNothing) {
    MappedFile unmapped, empty, closed;
    empty.map(handle, 0);
    closed.map(-1, fileSize);
    uint8_t byte = 0;
    EXPECT_FALSE(unmapped.copy(0, &byte, 1));
    EXPECT_FALSE(empty.copy(0, &byte, 1));
    EXPECT_FALSE(closed.copy(0, &byte, 1));
}

TEST_F(MappedFileTest, FileCutShorterUnderTheViewFailsTheCopy) {
    MappedFile view;
    view.map(handle, fileSize);
    ASSERT_EQ(::truncate(path.c_str(), 10), 0);
    std::vector<uint8_t> buffer(64);
    EXPECT_FALSE(view.copy(2 * 65536, buffer.data(), buffer.size()));
    // The guard is undone: a later copy of what is left still works.
    EXPECT_TRUE(view.copy(0, buffer.data(), 10));
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 10, contents.begin()));
}

TEST_F(MappedFileTest, FaultOutsideACopyStillEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            MappedFile view;
            view.map(handle, fileSize);
            const int raw = ::open(path.c_str(), O_RDONLY);
            const volatile uint8_t* bytes =
                static_cast<const uint8_t*>(::mmap(nullptr, fileSize, PROT_READ, MAP_SHARED, raw, 0));
            if (::truncate(path.c_str(), 10) == 0)
                (void)bytes[2 * 65536];
        },
        "");
}

} // namespace
