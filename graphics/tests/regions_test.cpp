// Region blocks, the region algebra on exact rect lists, the kernel log of the
// algebra, point and rect tests, and recording between OpenRegion and CloseRegion.
#include "graphics/regions.h"

#include "graphics/grafport.h"
#include "graphics/tests/kernel_fixture.h"
#include "graphics/tests/rect_matchers.h"
#include "graphics/tests/region_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kernel_test::applyRegionOperation;
using kernel_test::coverageOf;
using kernel_test::OwnedRegion;
using kernel_test::RectIs;
using kernel_test::RectListIs;
using kernel_test::rectListOf;
using kernel_test::regionOf;
using Rects = std::vector<rect>;

// A started kernel with the default port (at the origin) current; each test
// runs in a folder of its own so that its kernel log holds only its lines.
class Regions : public StartedKernel {
  protected:
    // The base set-up runs first, so the kernel and the region pool exist before the working
    // folder changes. SetPort(nullptr) selects the default port at the origin, so rects handed to
    // regionOf keep their numbers as grafmap coordinates.
    void SetUp() override {
        StartedKernel::SetUp();
        ASSERT_EQ(InitRegionPool(), 0);
        SetPort(nullptr);
        // Kept before the folder changes, because TearDown returns here. Without that return the
        // next test would build its own folder inside this one.
        home = fs::current_path();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        // The names of parameterized suites and tests hold slashes, which a path would read as
        // nested folders. WorkedExamples/RegionAlgebra.GivesTheExactRectList/IntersectOverlap
        // becomes one folder name joined with underscores.
        std::replace(name.begin(), name.end(), '/', '_');
        const fs::path own = home / "regions" / name;
        // A log left by an earlier run would add its lines to those the test compares, so the
        // folder is deleted and made anew before it becomes current.
        fs::remove_all(own);
        fs::create_directories(own);
        fs::current_path(own);
    }
    void TearDown() override { fs::current_path(home); }

    // Reads the log by its relative name, so it must be called while the test's own folder is
    // current. If no log was written the stream fails to open, the loop body never runs and the
    // list is empty, which is how a test checks that nothing was logged.
    static std::vector<std::string> logLines() {
        std::vector<std::string> lines;
        std::ifstream log("qelgfx.log");
        for (std::string line; std::getline(log, line);)
            lines.push_back(line);
        return lines;
    }

  private:
    fs::path home;
};

using Operation = kernel_test::RegionOperation;

// One row of the algebra table. The expected list is compared in order, rect by rect, so a result
// that covers the same pixels with other cuts fails. The box is given separately because a region
// stores it beside its rects.
struct ExactCase {
    const char* name;
    Operation operation;
    Rects a, b;
    Rects expected;
    rect box;
};

// GoogleTest finds this overload through the type of the row and prints the name in place of a
// dump of the row's bytes.
void PrintTo(const ExactCase& row, std::ostream* out) {
    *out << row.name;
}

// Regions already brings in the GoogleTest base class through StartedKernel, so only the parameter
// interface is added here. Deriving from TestWithParam would bring that base in a second time.
class RegionAlgebra : public Regions, public ::testing::WithParamInterface<ExactCase> {};

// Checks the stored block as well as the rects: a result must have the right list, box, kind and
// byte counts, since other code walks the block by these fields.
TEST_P(RegionAlgebra, GivesTheExactRectList) {
    const ExactCase& row = GetParam();
    const OwnedRegion a = regionOf(row.a), b = regionOf(row.b);
    const OwnedRegion result(applyRegionOperation(row.operation, a.get(), b.get()));
    ASSERT_NE(result, nullptr);
    EXPECT_THAT(rectListOf(result.get()), RectListIs(row.expected));
    EXPECT_THAT(result->boundingBox, kernel_test::SameRect(row.box));
    // The kind is 1 even for the row whose result is a single null rect, whereas a block fresh
    // from CreateRegion has kind 0.
    EXPECT_EQ(result->kind, 1u);
    // A rect takes 8 bytes, four 16-bit coordinates. The union in three pieces is thus the header
    // plus 24 bytes, and the emptied subtraction still counts its one null rect as 8.
    EXPECT_EQ(result->size, regionHeaderBytes + 8 * row.expected.size());
    // The allocation equals the size, so a finished result carries no spare room from the larger
    // estimate it was worked out with.
    EXPECT_EQ(result->rgnAlloc, result->size);
    EXPECT_THAT(rectListOf(a.get()), RectListIs(row.a)) << "operands stay unchanged";
}

// Unions and differences come out in bands, cut where a rect starts or ends. For {0, 0, 10, 10}
// united with {5, 5, 20, 20} the cuts are at 0, 5, 10 and 20: the middle band joins the spans 0 to
// 10 and 5 to 20 into 0 to 20, which gives three rects. Row names become part of the test names,
// so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, RegionAlgebra,
    ::testing::Values(ExactCase{"IntersectOverlap",
                                Operation::intersect,
                                {{0, 0, 10, 10}},
                                {{5, 5, 20, 20}},
                                {{5, 5, 10, 10}},
                                {5, 5, 10, 10}},
                      ExactCase{"UnionOverlapInThreePieces",
                                Operation::unite,
                                {{0, 0, 10, 10}},
                                {{5, 5, 20, 20}},
                                {{0, 0, 10, 5}, {0, 5, 20, 10}, {5, 10, 20, 20}},
                                {0, 0, 20, 20}},
                      ExactCase{"SubtractHoleSortedByTopThenLeft",
                                Operation::subtract,
                                {{0, 0, 10, 10}},
                                {{3, 3, 6, 6}},
                                {{0, 0, 10, 3}, {0, 3, 3, 6}, {6, 3, 10, 6}, {0, 6, 10, 10}},
                                {0, 0, 10, 10}},
                      ExactCase{"SubtractEverythingLeavesOneNullRect",
                                Operation::subtract,
                                {{2, 2, 8, 8}},
                                {{0, 0, 10, 10}},
                                {{0, 0, 0, 0}},
                                {0, 0, 0, 0}},
                      ExactCase{"UnionMergesVerticallyAdjacentEqualColumns",
                                Operation::unite,
                                {{0, 0, 10, 5}},
                                {{0, 5, 10, 9}},
                                {{0, 0, 10, 9}},
                                {0, 0, 10, 9}},
                      // Rects listed out of order come out sorted by top.
                      ExactCase{"UnionInsertsEarlierRectsInOrder",
                                Operation::unite,
                                {{0, 10, 5, 20}, {30, 0, 40, 4}},
                                {{50, 4, 60, 8}},
                                {{30, 0, 40, 4}, {50, 4, 60, 8}, {0, 10, 5, 20}},
                                {0, 0, 60, 20}},
                      // An operand listed in bands that were not merged: its bands are merged.
                      ExactCase{"UnionMergesTheBandsOfAnOperandThatContinueEachOther",
                                Operation::unite,
                                {{0, 0, 10, 5}, {0, 5, 10, 9}},
                                {{20, 20, 30, 30}},
                                {{0, 0, 10, 9}, {20, 20, 30, 30}},
                                {0, 0, 30, 30}},
                      // Spans that touch within a band become one rect.
                      ExactCase{"UnionJoinsTouchingSpansOfABand",
                                Operation::unite,
                                {{0, 0, 10, 10}},
                                {{10, 5, 20, 15}},
                                {{0, 0, 10, 5}, {0, 5, 20, 10}, {10, 10, 20, 15}},
                                {0, 0, 20, 15}},
                      ExactCase{"UnionOfDisjointBoxesKeepsOrderAndDropsContained",
                                Operation::unite,
                                {{0, 0, 10, 10}, {2, 2, 4, 4}},
                                {{20, 20, 30, 30}},
                                {{0, 0, 10, 10}, {20, 20, 30, 30}},
                                {0, 0, 30, 30}},
                      // The box grows from the rects themselves, also wholly left of and above 0.
                      ExactCase{"UnionAtNegativeCoordinatesHasItsOwnBox",
                                Operation::unite,
                                {{-30, -30, -20, -20}},
                                {{-15, -15, -10, -10}},
                                {{-30, -30, -20, -20}, {-15, -15, -10, -10}},
                                {-30, -30, -10, -10}},
                      // b = {B1 right of a's first rect, B2 inside a's first rect}. A search position kept
                      // from one rect of a to the next would start a's second rect at B2 and skip B1: the
                      // result would hold {20, 0, 30, 10} whole in place of its last three pieces.
                      ExactCase{"SubtractComparesEveryRectOfBWithEveryRectOfA",
                                Operation::subtract,
                                {{0, 0, 10, 10}, {20, 0, 30, 10}},
                                {{25, 0, 28, 5}, {2, 2, 5, 5}},
                                {{0, 0, 10, 2},
                                 {20, 0, 25, 5},
                                 {28, 0, 30, 5},
                                 {0, 2, 2, 5},
                                 {5, 2, 10, 5},
                                 {0, 5, 10, 10},
                                 {20, 5, 30, 10}},
                                {0, 0, 30, 10}},
                      ExactCase{"IntersectCollectsEveryPairInListOrder",
                                Operation::intersect,
                                {{0, 0, 10, 10}, {20, 0, 30, 10}},
                                {{5, 5, 25, 8}},
                                {{5, 5, 10, 8}, {20, 5, 25, 8}},
                                {5, 5, 25, 8}}),
    [](const auto& info) { return std::string(info.param.name); });

// The boxes alone rule out an overlap here. Emptiness is carried by the box and not by the list,
// so a caller has to ask EmptyRegion: the rect of a is still there to be read, though it covers
// nothing.
TEST_F(Regions, IntersectRegion_OfBoxesThatDoNotMeetIsACopyOfAWithAnEmptyBox) {
    const OwnedRegion a = regionOf({{0, 0, 10, 10}}), b = regionOf({{20, 20, 30, 30}});
    const OwnedRegion result(IntersectRegion(a.get(), b.get()));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(EmptyRegion(result.get()), 1);
    EXPECT_THAT(rectListOf(result.get()), RectListIs(Rects{{0, 0, 10, 10}}));
    // The first pointer must lead into the result's own block, right behind the header. A plain
    // byte copy would leave it pointing into the block of a.
    EXPECT_EQ(result->first,
              reinterpret_cast<rect*>(reinterpret_cast<uint8_t*>(result.get()) + regionHeaderBytes));
}

// Here the boxes do meet, since a spans {0, 0, 30, 30} around b, but b lies in the gap between the
// two rects of a. The search over the pairs finds nothing and must end in the same form as the
// early way out.
TEST_F(Regions, IntersectRegion_WithoutAMeetingPairIsACopyOfAWithAnEmptyBox) {
    const OwnedRegion a = regionOf({{0, 0, 10, 10}, {20, 20, 30, 30}}), b = regionOf({{12, 12, 18, 18}});
    const OwnedRegion result(IntersectRegion(a.get(), b.get()));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(EmptyRegion(result.get()), 1);
    EXPECT_EQ(rectListOf(result.get()).size(), 2u);
}

// The flags say which operand is passed and which is replaced by null; expected says whether the
// result is null or a copy, and of which operand.
struct MissingCase {
    const char* name;
    Operation operation;
    bool aGiven, bGiven;
    enum { none, copyOfA, copyOfB } expected;
};

void PrintTo(const MissingCase& row, std::ostream* out) {
    *out << row.name;
}

class MissingOperand : public Regions, public ::testing::WithParamInterface<MissingCase> {};

// Both regions are built whatever the flags say, so the original is at hand for comparison. Region
// a has two rects, so a copy that kept only the first would be noticed.
TEST_P(MissingOperand, GivesNullOrACopy) {
    const MissingCase& row = GetParam();
    const OwnedRegion a = regionOf({{0, 0, 10, 10}, {0, 10, 4, 12}}), b = regionOf({{5, 5, 20, 20}});
    const region* given[] = {row.aGiven ? a.get() : nullptr, row.bGiven ? b.get() : nullptr};
    const OwnedRegion result(applyRegionOperation(row.operation, given[0], given[1]));
    if (row.expected == MissingCase::none) {
        EXPECT_EQ(result, nullptr);
        return;
    }
    const region* original = row.expected == MissingCase::copyOfA ? a.get() : b.get();
    ASSERT_NE(result, nullptr);
    // The result has to be a block of its own. Handing back the operand itself would leave two
    // owners for one block, and both would release it.
    EXPECT_NE(result.get(), original);
    EXPECT_THAT(rectListOf(result.get()), RectListIs(rectListOf(original)));
}

// A null operand counts as an empty one for union and for the second operand of subtract, so the
// other operand comes back as a copy. Intersect with a null on either side, and subtract from
// null, give null and not an empty region.
INSTANTIATE_TEST_SUITE_P(
    NullOperands, MissingOperand,
    ::testing::Values(MissingCase{"IntersectNullA", Operation::intersect, false, true, MissingCase::none},
                      MissingCase{"IntersectNullB", Operation::intersect, true, false, MissingCase::none},
                      MissingCase{"UnionNullBoth", Operation::unite, false, false, MissingCase::none},
                      MissingCase{"UnionNullA", Operation::unite, false, true, MissingCase::copyOfB},
                      MissingCase{"UnionNullB", Operation::unite, true, false, MissingCase::copyOfA},
                      MissingCase{"SubtractNullA", Operation::subtract, false, true, MissingCase::none},
                      MissingCase{"SubtractNullB", Operation::subtract, true, false, MissingCase::copyOfA}),
    [](const auto& info) { return std::string(info.param.name); });

// An emptied region still carries its rects; they cover nothing and must not
// come back through the algebra.
TEST_F(Regions, Algebra_IgnoresTheStaleRectsOfAnEmptiedRegion) {
    const OwnedRegion emptied = regionOf({{0, 0, 10, 10}}), other = regionOf({{5, 5, 20, 20}});
    // NullRegion empties the box only and leaves the rect {0, 0, 10, 10} in the list, which sets
    // up the stale state under test.
    NullRegion(emptied.get());
    const rect canvas{0, 0, 32, 32};

    const OwnedRegion unitedFirst(UnionRegion(emptied.get(), other.get()));
    const OwnedRegion unitedSecond(UnionRegion(other.get(), emptied.get()));
    const OwnedRegion subtracted(SubtractRegion(other.get(), emptied.get()));
    const OwnedRegion fromEmptied(SubtractRegion(emptied.get(), other.get()));
    // All three results must cover just what other covers. If the stale rect took part, the unions
    // would gain pixels such as (2, 2), and the subtraction would lose the square from (5, 5) to
    // (10, 10).
    for (const region* result : {unitedFirst.get(), unitedSecond.get(), subtracted.get()}) {
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(coverageOf(regionRects(result), canvas), coverageOf(regionRects(other.get()), canvas));
    }
    ASSERT_NE(fromEmptied, nullptr);
    // Nothing minus something stays nothing, although the stale rect sticks out of other.
    EXPECT_EQ(EmptyRegion(fromEmptied.get()), 1);
    // The point lies inside the stale rect, so the answer 0 shows that a match in the rect list
    // alone is not enough.
    EXPECT_EQ(PtInRegion({2, 2}, emptied.get(), 1, 1), 0);
}

// Lines one pixel wide (vertical) or high, from first on every spacing pixels.
std::vector<rect> strips(int count, bool vertical, int16_t first, int16_t spacing, int16_t length) {
    std::vector<rect> rects;
    for (int i = 0; i < count; ++i) {
        // With first 1, spacing 3 and count 10 the lines lie at 1, 4, 7 and so on to 28. A spacing
        // of at least 2 leaves gaps, so neighbouring lines cannot merge and the rect counts in the
        // table hold. The last position has to fit 16 bits; the furthest used is 2000 + 699 * 2 =
        // 3398.
        const auto at = static_cast<int16_t>(first + i * spacing);
        rects.push_back(vertical ? rect{at, 0, static_cast<int16_t>(at + 1), length}
                                 : rect{0, at, length, static_cast<int16_t>(at + 1)});
    }
    return rects;
}

// Takes the first list by value, so the caller's list is left as it was; the rects of the second
// follow in their own order.
std::vector<rect> joined(std::vector<rect> first, const std::vector<rect>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The canvas must hold all pixels the result may cover, because pixels outside it are not
// compared. The log is the complete list of expected lines in order, so an extra line fails the
// test too.
struct OverflowCase {
    const char* name;
    Operation operation;
    Rects a, b;
    rect canvas;
    std::vector<std::string> log;
};

// Whatever the estimate and the pool, the result holds every rect.
bool expectedPixel(Operation operation, const Rects& a, const Rects& b, int x, int y) {
    // Works on the plain input lists and not on regions, so the expected answer does not depend on
    // the algebra being tested. Right and bottom are exclusive: {0, 0, 10, 10} holds (9, 9) but
    // not (10, 9).
    const auto inside = [x, y](const Rects& rects) {
        return std::any_of(rects.begin(), rects.end(), [x, y](const rect& r) {
            return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        });
    };
    switch (operation) {
    case Operation::intersect:
        return inside(a) && inside(b);
    case Operation::unite:
        return inside(a) || inside(b);
    case Operation::subtract:
        return inside(a) && !inside(b);
    }
    // Not reached for the three operations in the switch; it gives the function a value on the
    // path after it.
    return false;
}

void PrintTo(const OverflowCase& row, std::ostream* out) {
    *out << row.name;
}

class RegionOverflow : public Regions, public ::testing::WithParamInterface<OverflowCase> {};

// Running out of room may change how the result is cut and must be logged, but it may not lose or
// add a pixel. The comparison is therefore by coverage and not by rect list.
TEST_P(RegionOverflow, LogsAndStillCoversEveryPixel) {
    const OverflowCase& row = GetParam();
    const OwnedRegion a = regionOf(row.a), b = regionOf(row.b);
    const OwnedRegion result(applyRegionOperation(row.operation, a.get(), b.get()));
    ASSERT_NE(result, nullptr);
    // The folder is new for this test, so the log holds only what building the operands and the
    // one operation wrote.
    EXPECT_EQ(logLines(), row.log);
    const auto covered = coverageOf(regionRects(result.get()), row.canvas);
    const int width = row.canvas.right - row.canvas.left;
    for (int y = row.canvas.top; y < row.canvas.bottom; ++y) {
        for (int x = row.canvas.left; x < row.canvas.right; ++x) {
            // Coverage is stored row by row from the canvas's top left, hence the index. The
            // assertion ends the test at the first wrong pixel; a canvas of 3500 by 12 could
            // otherwise report tens of thousands.
            ASSERT_EQ(covered[static_cast<size_t>(y - row.canvas.top) * width + (x - row.canvas.left)] != 0,
                      expectedPixel(row.operation, row.a, row.b, x, y))
                << "at (" << x << ", " << y << ")";
        }
    }
}

// The estimate is 4 times the rects of both operands together: 10 + 10 gives 80 and 1 + 20 gives
// 84. An estimate above the pool, such as 4 * (700 + 700) = 5600, logs the pool line. For 80 + 80
// lines the estimate of 640 fits the pool, so the line logged is the one for outgrowing the
// estimate. Subtract writes two lines in that case, and their order counts.
INSTANTIATE_TEST_SUITE_P(
    PoolAndEstimate, RegionOverflow,
    ::testing::Values(
        // 4 x (1300 + 1) rects do not fit the pool of 5000.
        OverflowCase{"IntersectBeyondThePool",
                     Operation::intersect,
                     strips(1300, true, 1, 2, 10),
                     {{0, 0, 3000, 5}},
                     {0, 0, 2700, 12},
                     {"IntersectRegion Pool Overflow"}},
        // 10 x 10 crossings give 100 rects against an estimate of 80.
        OverflowCase{"IntersectBeyondTheEstimate",
                     Operation::intersect,
                     strips(10, true, 1, 3, 40),
                     strips(10, false, 1, 3, 40),
                     {0, 0, 40, 40},
                     {"IntersectRegion Overflow"}},
        // 80 x 80 crossings give 6400 rects, more than the whole pool holds.
        OverflowCase{"IntersectBeyondEstimateAndPool",
                     Operation::intersect,
                     strips(80, true, 1, 3, 250),
                     strips(80, false, 1, 3, 250),
                     {0, 0, 250, 250},
                     {"IntersectRegion Overflow"}},
        OverflowCase{"UnionBeyondThePool",
                     Operation::unite,
                     strips(700, true, 1, 2, 10),
                     strips(700, true, 2000, 2, 10),
                     {0, 0, 3500, 12},
                     {"UnionRegion Pool Overflow"}},
        // Crossing lines: each of the 11 bands between the 10 lines across holds all
        // 10 lines down, 120 rects against an estimate of 80.
        OverflowCase{"UnionBeyondTheEstimate",
                     Operation::unite,
                     strips(10, true, 1, 3, 40),
                     strips(10, false, 1, 3, 40),
                     {0, 0, 40, 40},
                     {"UnionRegion Overflow"}},
        // One rect cut by a grid of 10 + 10 lines leaves 121 cells against an estimate of 84.
        OverflowCase{"SubtractBeyondTheEstimate",
                     Operation::subtract,
                     {{0, 0, 40, 40}},
                     joined(strips(10, true, 1, 3, 40), strips(10, false, 1, 3, 40)),
                     {0, 0, 40, 40},
                     {"SubtractRegion Error", "SubtractRegion Overflow"}},
        // Banded operands: 10 lines down cut by 10 lines across leave 110 rects against an
        // estimate of 80.
        OverflowCase{"SubtractOfBandsBeyondTheEstimate",
                     Operation::subtract,
                     strips(10, true, 1, 3, 40),
                     strips(10, false, 1, 3, 40),
                     {0, 0, 40, 40},
                     {"SubtractRegion Error", "SubtractRegion Overflow"}},
        OverflowCase{"SubtractBeyondThePool",
                     Operation::subtract,
                     strips(1300, true, 1, 2, 10),
                     {{0, 3, 3000, 5}},
                     {0, 0, 2700, 12},
                     {"SubtractRegion Pool Overflow"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The argument is the number of bytes for rects, so 16 leaves room for two. Size already includes
// that room while the list is empty, so the number of rects cannot be worked out from size for
// such a block.
TEST_F(Regions, CreateRegion_IsEmptyWithAnEmptyList) {
    const OwnedRegion created(CreateRegion(16));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->rgnAlloc, regionHeaderBytes + 16);
    EXPECT_EQ(created->size, regionHeaderBytes + 16);
    EXPECT_EQ(created->kind, 0u);
    EXPECT_THAT(created->boundingBox, RectIs(0, 0, 0, 0));
    EXPECT_EQ(EmptyRegion(created.get()), 1);
    EXPECT_TRUE(regionRects(created.get()).empty());
    EXPECT_EQ(CreateRegion(-1), nullptr);

    // As an operand the created region adds nothing: the union holds the one rect of other and no
    // null rect.
    const OwnedRegion other = regionOf({{1, 1, 4, 4}});
    const OwnedRegion united(UnionRegion(created.get(), other.get()));
    EXPECT_THAT(rectListOf(united.get()), RectListIs(Rects{{1, 1, 4, 4}}));
}

// Last points at the last rect itself and not past it, so with two rects it lies 8 bytes behind
// first. Both pointers have to be set anew for the copy, or they would still lead into the
// original and dangle once that is released.
TEST_F(Regions, DupRegion_CopiesTheBlockAndPointsIntoTheCopy) {
    const OwnedRegion original = regionOf({{0, 0, 4, 4}, {8, 0, 9, 2}});
    const OwnedRegion copy(DupRegion(original.get()));
    ASSERT_NE(copy, nullptr);
    const auto* base = reinterpret_cast<uint8_t*>(copy.get());
    EXPECT_EQ(reinterpret_cast<uint8_t*>(copy->first), base + regionHeaderBytes);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(copy->last), base + regionHeaderBytes + 8);
    EXPECT_THAT(rectListOf(copy.get()), RectListIs(rectListOf(original.get())));
    EXPECT_THAT(copy->boundingBox, RectIs(0, 0, 9, 4));
    EXPECT_EQ(DupRegion(nullptr), nullptr);
    EXPECT_TRUE(logLines().empty());
}

TEST_F(Regions, DupRegion_OfABlockWithoutSizeLogsAndGivesNull) {
    const OwnedRegion broken = regionOf({{0, 0, 4, 4}});
    // DupRegion takes the size of the block from this field, so zero leaves it nothing to copy. It
    // reports that in the log and returns null.
    broken->rgnAlloc = 0;
    EXPECT_EQ(DupRegion(broken.get()), nullptr);
    EXPECT_EQ(logLines(), std::vector<std::string>{"DupRegion - rgnAlloc null!"});
}

// The box must move together with the rects, since EmptyRegion and the box checks read it alone.
// With (10, -5) the rect {8, 0, 9, 2} becomes {18, -5, 19, -3}. The two calls with null at the end
// must simply return.
TEST_F(Regions, OffsetRegion_MovesTheBoxAndEveryRect) {
    const OwnedRegion moved = regionOf({{0, 0, 4, 4}, {8, 0, 9, 2}});
    OffsetRegion(moved.get(), 10, -5);
    EXPECT_THAT(rectListOf(moved.get()), RectListIs(Rects{{10, -5, 14, -1}, {18, -5, 19, -3}}));
    EXPECT_THAT(moved->boundingBox, RectIs(10, -5, 19, -1));
    OffsetRegion(nullptr, 1, 1);
    NullRegion(nullptr);
}

TEST_F(Regions, EmptyRegion_HoldsForNullAndAnEmptyBoxOnly) {
    const OwnedRegion full = regionOf({{0, 0, 4, 4}});
    EXPECT_EQ(EmptyRegion(nullptr), 1);
    EXPECT_EQ(EmptyRegion(full.get()), 0);
    NullRegion(full.get());
    EXPECT_EQ(EmptyRegion(full.get()), 1);
    // The rect outlives NullRegion, so a count of the list is no test for emptiness.
    EXPECT_EQ(rectListOf(full.get()).size(), 1u);
}

// A port whose local (0, 0) lies at grafmap (100, 50).
class PortRegions : public Regions {
  protected:
    // The base set-up must come first, as it makes the default port current. InitPort then leaves
    // the new port current: MovePortTo names no port, and tests of this fixture convert with it
    // without calling SetPort.
    void SetUp() override {
        Regions::SetUp();
        InitPort(&port);
        MovePortTo(100, 50);
    }
    void TearDown() override {
        // The port is a member of the fixture and goes away with it, so the kernel is moved back
        // to the default port before that happens.
        SetPort(nullptr);
        Regions::TearDown();
    }
    grafport port{};
};

// The port's origin is added to both corners: {1, 2, 11, 22} plus (100, 50) gives {101, 52, 111,
// 72}. First equal to last is the form of a region with exactly one rect.
TEST_F(PortRegions, RectToRegion_ConvertsToGrafmapCoordinates) {
    const rect local{1, 2, 11, 22};
    const OwnedRegion one(RectToRegion(&local));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->size, regionHeaderBytes + 8);
    EXPECT_EQ(one->kind, 1u);
    EXPECT_EQ(one->first, one->last);
    EXPECT_THAT(*one->first, RectIs(101, 52, 111, 72));
    EXPECT_THAT(one->boundingBox, RectIs(101, 52, 111, 72));
    EXPECT_EQ(RectToRegion(nullptr), nullptr);
}

// The list is neither sorted nor banded on the way in, unlike the result of a union. The extent
// takes its edges from different rects: left 100 from the second, top 50 and bottom 90 from the
// third, right 130 from the first.
TEST_F(PortRegions, RectListToRegion_KeepsTheOrderAndTakesTheExtent) {
    const Rects local{{20, 20, 30, 30}, {0, 5, 4, 8}, {10, 0, 12, 40}};
    const OwnedRegion listed(RectListToRegion(3, local.data()));
    ASSERT_NE(listed, nullptr);
    EXPECT_THAT(rectListOf(listed.get()),
                RectListIs(Rects{{120, 70, 130, 80}, {100, 55, 104, 58}, {110, 50, 112, 90}}));
    EXPECT_THAT(listed->boundingBox, RectIs(100, 50, 130, 90));
    EXPECT_EQ(RectListToRegion(0, local.data()), nullptr);
    EXPECT_EQ(RectListToRegion(3, nullptr), nullptr);
}

// A local point, the width and height of the box laid around it, and the answer expected from
// PtInRegion.
struct PointCase {
    point p;
    int16_t w, h;
    int32_t expected;
};

TEST_F(PortRegions, PtInRegion_TestsTheBoxAroundTheLocalPoint) {
    // Grafmap {110, 60, 120, 70} and {130, 60, 131, 61}: local {10, 10, 20, 20} and {30, 10, 31, 11}.
    SetPort(nullptr);
    // Built while the default port is current, so these numbers are taken as grafmap coordinates.
    // The port is switched back afterwards because PtInRegion reads its point as local to the
    // current port.
    const OwnedRegion rgn = regionOf({{110, 60, 120, 70}, {130, 60, 131, 61}});
    SetPort(&port);
    const PointCase cases[] = {
        {{10, 10}, 1, 1, 1}, {{19, 19}, 1, 1, 1}, {{20, 10}, 1, 1, 0}, {{9, 10}, 1, 1, 0},
        {{30, 10}, 1, 1, 1}, {{25, 15}, 1, 1, 0}, {{21, 15}, 4, 1, 1}, {{22, 15}, 4, 1, 0},
        {{10, 8}, 1, 5, 1},  {{10, 7}, 1, 5, 0},
    };
    // The box starts half its size, rounded down, before the point. At x 21 with width 4 it spans
    // 19 to 23 and meets the rect that ends at 20; at x 22 it spans 20 to 24 and misses. With
    // height 5, y 8 spans 6 to 11 and reaches row 10, while y 7 ends at 10 and does not. The point
    // (25, 15) lies in the region's bounding box but in neither rect, so the box alone cannot
    // decide.
    for (const PointCase& row : cases) {
        EXPECT_EQ(PtInRegion(row.p, rgn.get(), row.w, row.h), row.expected)
            << "(" << row.p.x << ", " << row.p.y << ") " << row.w << " x " << row.h;
    }
    EXPECT_EQ(PtInRegion({10, 10}, nullptr, 1, 1), 0);
}

TEST_F(PortRegions, RectInRegion_NeedsAnOverlapNotATouch) {
    SetPort(nullptr);
    const OwnedRegion rgn = regionOf({{110, 60, 120, 70}});
    SetPort(&port);
    // In local coordinates the region is {10, 10, 20, 20}. The first rect begins at its right edge
    // and the third ends at its top edge, and edges are exclusive, so neither shares a pixel with
    // it. The second shares just the pixel (19, 19).
    const rect touching{20, 10, 30, 20}, overlapping{19, 19, 30, 30}, above{10, 0, 20, 10};
    EXPECT_EQ(RectInRegion(&touching, rgn.get()), 0);
    EXPECT_EQ(RectInRegion(&above, rgn.get()), 0);
    EXPECT_EQ(RectInRegion(&overlapping, rgn.get()), 1);
    EXPECT_EQ(RectInRegion(nullptr, rgn.get()), 0);
    EXPECT_EQ(RectInRegion(&overlapping, nullptr), 0);
}

// Recorded regions keep drawing order, so a rect low down may come first.
TEST_F(Regions, RectInRegion_FindsARectOfAnUnsortedRegion) {
    // A search that stopped at the first rect starting below the probe would give up at top 50 and
    // never reach the rect that matches.
    const OwnedRegion rgn = regionOf({{0, 50, 10, 60}, {0, 0, 10, 10}});
    const rect probe{2, 2, 4, 4};
    EXPECT_EQ(RectInRegion(&probe, rgn.get()), 1);
}

// Recorded rects stay local until CloseRegion converts them, so the port that counts is the one
// current at the close and not the one at recording.
TEST_F(PortRegions, CloseRegion_GivesTheRecordedRectsConvertedWithThePortCurrentAtClose) {
    EXPECT_FALSE(RegionRecording());
    OpenRegion();
    EXPECT_TRUE(RegionRecording());
    const rect first{0, 0, 10, 10}, nothing{5, 5, 5, 9}, second{20, -5, 30, 0};
    RecordRegionRect(&first);
    // Has no width, so it must leave no entry in the list.
    RecordRegionRect(&nothing);
    // Opening again while recording neither drops what was recorded nor nests: the first rect is
    // still in the result, and one CloseRegion ends the recording.
    OpenRegion();
    RecordRegionRect(&second);
    // With the default port the rects keep their numbers. Under the moved port the first would
    // come out as {100, 50, 110, 60}.
    SetPort(nullptr);
    const OwnedRegion recorded(CloseRegion());
    EXPECT_FALSE(RegionRecording());
    ASSERT_NE(recorded, nullptr);
    EXPECT_THAT(rectListOf(recorded.get()), RectListIs(Rects{{0, 0, 10, 10}, {20, -5, 30, 0}}));
    EXPECT_THAT(recorded->boundingBox, RectIs(0, -5, 30, 10));

    // Outside a recording the rect is ignored, and closing without an open recording gives null.
    RecordRegionRect(&first);
    EXPECT_EQ(CloseRegion(), nullptr);
}

// An opened but unused recording gives a region and not null. Its single rect is the null rect
// moved by the port's origin, so it reads {100, 50, 100, 50}: still without area, but not all
// zeros.
TEST_F(PortRegions, CloseRegion_WithNothingRecordedGivesAnEmptyOneRectRegion) {
    OpenRegion();
    const OwnedRegion recorded(CloseRegion());
    ASSERT_NE(recorded, nullptr);
    EXPECT_THAT(rectListOf(recorded.get()), RectListIs(Rects{{100, 50, 100, 50}}));
    EXPECT_EQ(EmptyRegion(recorded.get()), 1);
}

// SetUp has already made the pool, so this is a second call, and it must report success just as
// the first did.
TEST_F(Regions, InitRegionPool_AllocatesOnce) {
    EXPECT_EQ(InitRegionPool(), 0);
}

} // namespace
