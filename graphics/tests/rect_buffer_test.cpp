// The growable rect array: insertion order, growth out of borrowed storage.
#include "graphics/rect_buffer.h"

#include "graphics/tests/region_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kernel_test::describe;
using kernel_test::RectListIs;

// Runs the same inserts on a RectBuffer and on a plain vector and compares the results, both for
// buffers that start empty and for ones that start in storage lent by the caller. The parameter
// table sets the lent room, the number of inserts and where each one goes. This helper copies the
// buffer's contents out so that the two can be compared as vectors.
std::vector<rect> contentsOf(const RectBuffer& buffer) {
    return {buffer.data(), buffer.data() + buffer.size()};
}

// Each number gives a different rect, so a lost, doubled or misplaced entry shows in the
// comparison.
rect numbered(int16_t n) {
    return {n, n, static_cast<int16_t>(n + 1), static_cast<int16_t>(n + 1)};
}

struct InsertCase {
    const char* name;
    int32_t borrowedRoom; // 0: the buffer starts with nothing
    int32_t inserts;
    // Receives the size before the insert and must answer an index from 0 to that size.
    int32_t (*indexFor)(int32_t size);
};

// GoogleTest calls this to print the parameter by its name.
void PrintTo(const InsertCase& row, std::ostream* out) {
    *out << row.name;
}

class RectBufferInsert : public ::testing::TestWithParam<InsertCase> {};

// Each insert goes to the same place in a plain vector; both must agree.
TEST_P(RectBufferInsert, KeepsTheOrderOfAPlainVector) {
    const InsertCase& row = GetParam();
    // One element more than is lent serves as a guard. The vector is declared before the buffer
    // and so outlives it.
    std::vector<rect> borrowed(static_cast<size_t>(row.borrowedRoom) + 1, rect{-7, -7, -7, -7});
    RectBuffer buffer;
    if (row.borrowedRoom > 0)
        buffer.borrow(borrowed.data(), row.borrowedRoom);
    std::vector<rect> expected;
    for (int32_t i = 0; i < row.inserts; ++i) {
        // Worked out once, before the insert changes the size, and used for both containers.
        const int32_t index = row.indexFor(buffer.size());
        ASSERT_TRUE(buffer.insert(index, numbered(static_cast<int16_t>(i))));
        expected.insert(expected.begin() + index, numbered(static_cast<int16_t>(i)));
    }
    EXPECT_THAT(contentsOf(buffer), RectListIs(expected));
    // The guard past the borrowed room is never written.
    EXPECT_EQ(borrowed.back().left, -7) << describe(contentsOf(buffer));
}

INSTANTIATE_TEST_SUITE_P(
    Places, RectBufferInsert,
    ::testing::Values(InsertCase{"AppendsOwned", 0, 200, [](int32_t size) { return size; }},
                      InsertCase{"FrontOwned", 0, 150, [](int32_t) { return 0; }},
                      InsertCase{"MiddleOwned", 0, 300, [](int32_t size) { return size / 2; }},
                      InsertCase{"AppendsPastBorrowed", 5, 40, [](int32_t size) { return size; }},
                      InsertCase{"FrontPastBorrowed", 3, 70, [](int32_t) { return 0; }},
                      InsertCase{"MiddleWithinBorrowed", 64, 64, [](int32_t size) { return size / 3; }}),
    [](const ::testing::TestParamInfo<InsertCase>& info) { return std::string(info.param.name); });

TEST(RectBuffer, ReleaseEmptiesAndTheBufferStartsAgain) {
    RectBuffer buffer;
    for (int16_t i = 0; i < 100; ++i)
        ASSERT_TRUE(buffer.append(numbered(i)));
    // After release the data pointer is null, and the next append has to get storage anew.
    buffer.release();
    EXPECT_EQ(buffer.size(), 0);
    EXPECT_EQ(buffer.data(), nullptr);
    ASSERT_TRUE(buffer.append(numbered(3)));
    EXPECT_THAT(contentsOf(buffer), RectListIs(std::vector<rect>{numbered(3)}));
}

} // namespace
