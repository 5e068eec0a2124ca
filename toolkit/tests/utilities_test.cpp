// The utilities: mulDiv and percentOf up to the 32-bit limits, blank texts,
// text lines with their capacity, whole files, counters and the cascade flag.
#include "toolkit/utilities.h"

#include "resources/tests/archive_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Checks the toolkit's small helpers one at a time, mostly by looping over a table of inputs and
// expected results. The two arithmetic tests share this row type; the percentage rows leave the
// third operand at 0 and unread. The file tests work on one scratch file that each step rewrites,
// so a check sees only the contents last written. The counter test works on a local variable,
// while the cascade flag outlives its test, so that test expects the flag clear at the start and
// leaves it clear.
struct MulDivCase {
    int32_t a, b, c, expected;
};

TEST(MulDiv, WidensTheProductAndTruncatesTowardZero) {
    // 7 * 3 / 2 is 10.5 and gives 10, and the negative twin gives -10 where rounding down would
    // give -11. A zero divisor answers 0 instead of trapping.
    const MulDivCase cases[] = {
        {7, 3, 2, 10},
        {-7, 3, 2, -10},
        {5, 5, 0, 0},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, // the product needs 62 bits
        {INT_MAX, 100, 200, INT_MAX / 2},     // a scroll bar's scale of a large range
        {INT_MIN, INT_MAX, INT_MAX, INT_MIN},
        {INT_MIN, 2, 4, INT_MIN / 2},
        {-1, INT_MAX, -7, INT_MAX / 7},
        {INT_MIN, -1, -1, INT_MIN}, // -2^31 again after dividing by -1
    };
    for (const MulDivCase& c : cases)
        EXPECT_EQ(mulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

TEST(PercentOf, WholeNumberPercentages) {
    // A whole of 0 answers 0. INT_MAX is odd, so INT_MAX / 2 is a little under half of it and
    // truncates to 49, not 50.
    const MulDivCase cases[] = {
        {1, 3, 0, 33},
        {50, 0, 0, 0},
        {2, 2, 0, 100},
        {INT_MAX, INT_MAX, 0, 100},
        {INT_MAX / 2, INT_MAX, 0, 49},
        {-1, 3, 0, -33},
    };
    for (const MulDivCase& c : cases)
        EXPECT_EQ(percentOf(c.a, c.b), c.expected) << c.a << " of " << c.b;
}

TEST(BlankText, SpacesOnlyAreBlankAndTrimmed) {
    EXPECT_TRUE(isBlankText(""));
    EXPECT_TRUE(isBlankText("   "));
    EXPECT_FALSE(isBlankText("\t"));
    EXPECT_FALSE(isBlankText(" a "));
    struct {
        const char* text;
        const char* trimmed;
    } const cases[] = {{"   ", ""}, {"", ""}, {"ab  ", "ab"}, {" a b", " a b"}, {"x\t ", "x\t"}};
    for (const auto& c : cases) {
        char buffer[16];
        // The trimming gets a writable copy because the table holds literals; 16 bytes leave room
        // for the longest text. Only spaces go: "x\t " keeps its tab.
        std::strcpy(buffer, c.text);
        EXPECT_STREQ(trimTrailingBlanks(buffer), c.trimmed);
    }
}

class FileUtilities : public ::testing::Test {
  protected:
    // The file exists but is empty before each test, which the empty-file check in
    // WholeFileReadsAndFailures relies on.
    void SetUp() override {
        base = archive_test::freshBase("file");
        archive_test::writeFileBytes(base, {});
    }
    void write(const std::string& contents) {
        archive_test::writeFileBytes(base, std::vector<uint8_t>(contents.begin(), contents.end()));
    }
    // Every line readTextLine answers with a buffer of capacity bytes; each
    // line must be followed by its two zero bytes.
    std::vector<std::string> lines(uint32_t capacity) {
        std::vector<std::string> out;
        std::FILE* file = std::fopen(base.c_str(), "rb");
        // Four guard bytes follow the capacity; the one directly behind it is checked after every
        // line, so a terminator written one byte too far shows up.
        std::vector<char> buffer(capacity + 4, 'X');
        while (readTextLine(file, buffer.data(), capacity) == 1) {
            const size_t length = std::strlen(buffer.data());
            EXPECT_EQ(buffer[length + 1], 0);
            EXPECT_EQ(buffer[capacity], 'X') << "nothing written past the capacity";
            out.emplace_back(buffer.data(), length);
        }
        std::fclose(file);
        return out;
    }
    std::string base;
};

TEST_F(FileUtilities, ReadTextLineSkipsWhiteSpaceAndSplitsAtLineEnds) {
    // With capacity 5 a line keeps 5 - 2 = 3 characters, hence "abc"; the next read starts at
    // "ij", not at "defgh".
    struct {
        const char* contents;
        uint32_t capacity;
        std::vector<std::string> expected;
    } const cases[] = {
        {"  abc\r\ndef", 64, {"abc", "def"}},
        {"\n\nxyz\n", 64, {"xyz"}},
        {"a b\tc\rnext", 64, {"a b\tc", "next"}},
        {"", 64, {}},
        {" \t\r\n ", 64, {}},
        {"abcdefgh\nij", 5, {"abc", "ij"}}, // a long line is cut to the buffer and the rest dropped
        {"abc", 1, {}},                     // no room for the two zero bytes
    };
    for (const auto& c : cases) {
        write(c.contents);
        EXPECT_EQ(lines(c.capacity), c.expected) << c.contents;
    }
}

TEST_F(FileUtilities, WholeFileReadsAndFailures) {
    char buffer[16] = {};
    // The answers are 0 for a full read, 1 for a missing or empty file and 3 for a file that does
    // not fit.
    EXPECT_EQ(readWholeFile((base + "-missing").c_str(), buffer, sizeof buffer), 1);
    EXPECT_EQ(readWholeFile(base.c_str(), buffer, sizeof buffer), 1) << "empty";
    write("hello");
    EXPECT_EQ(fileSize(base.c_str()), 5);
    EXPECT_EQ(readWholeFile(base.c_str(), buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    EXPECT_EQ(readWholeFile(base.c_str(), buffer, 4), 3) << "larger than the buffer";
    EXPECT_EQ(fileSize((base + "-missing").c_str()), 0);
}

TEST(Counters, UpStopsAtZero) {
    int32_t counter = 0;
    counterUp(&counter);
    EXPECT_EQ(counter, 0);
    // Counting up moves a negative counter toward zero, here -2 to -1, and leaves a counter at 0
    // where it is.
    counter = -2;
    counterUp(&counter);
    EXPECT_EQ(counter, -1);
    counterDown(&counter);
    EXPECT_EQ(counter, -2);
}

TEST(CascadeFlag, SetsAreNotCounted) {
    EXPECT_EQ(cascadeFlag(), 0);
    setCascadeFlag();
    setCascadeFlag();
    EXPECT_EQ(cascadeFlag(), 1);
    // One clear undoes both sets; a nesting count would still stand at 1 here.
    clearCascadeFlag();
    EXPECT_EQ(cascadeFlag(), 0);
}

} // namespace
