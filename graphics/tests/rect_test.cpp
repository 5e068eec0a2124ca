// Rectangle and point operations.
#include "graphics/rect.h"

#include "graphics/tests/rect_matchers.h"

#include <gtest/gtest.h>

namespace {

using kernel_test::RectIs;
using kernel_test::SameRect;

// Checks the rect and point functions with small worked values, many of them in tables that a
// single test walks through. Right and bottom edges are exclusive throughout, so rects that merely
// touch don't meet. Outputs are often filled with marker values beforehand, which shows whether a
// call wrote them or left them alone. ShiftRect is also checked pixel by pixel over a range of
// shifts, with PtInRect as the measure.
TEST(SetRect, SortsEachAxis) {
    rect r;
    SetRect(&r, 10, 20, 5, 8);
    EXPECT_THAT(r, RectIs(5, 8, 10, 20));
    // Equal edges are kept as they are, which leaves a rect of no width that counts as empty.
    SetRect(&r, 3, 3, 3, 9);
    EXPECT_THAT(r, RectIs(3, 3, 3, 9));
    EXPECT_EQ(EmptyRect(&r), 1);
}

TEST(EqualRect, ComparesTheFourValues) {
    const rect a{1, 2, 3, 4};
    const rect same{1, 2, 3, 4};
    const rect emptyOne{5, 5, 5, 5};
    const rect emptyOther{0, 0, 0, 0};
    EXPECT_EQ(EqualRect(&a, &same), 1);
    EXPECT_EQ(EqualRect(&a, &emptyOne), 0);
    // Both are empty, but the comparison looks at the values and not at emptiness.
    EXPECT_EQ(EqualRect(&emptyOne, &emptyOther), 0);
}

TEST(EmptyRect, TreatsNullAndInvertedAsEmpty) {
    const rect full{0, 0, 1, 1};
    const rect flat{0, 0, 1, 0};
    const rect inverted{5, 0, 4, 3};
    EXPECT_EQ(EmptyRect(nullptr), 1);
    EXPECT_EQ(EmptyRect(&full), 0);
    EXPECT_EQ(EmptyRect(&flat), 1);
    EXPECT_EQ(EmptyRect(&inverted), 1);
}

TEST(OffsetRect, MovesBothEdgesAndIgnoresNull) {
    rect r{1, 2, 3, 4};
    OffsetRect(&r, 10, -20);
    EXPECT_THAT(r, RectIs(11, -18, 13, -16));
    // There is nothing to check afterwards; the call just has to return.
    OffsetRect(nullptr, 1, 1);
}

struct InceptCase {
    rect a, b;
    int32_t result;
    rect out;
};

// Touching isn't overlap, but a rect of no width passes when it lies strictly inside the other: in
// the third case x = 5 is between 0 and 10, so the answer is 1 with a result that has no area.
constexpr InceptCase inceptCases[] = {
    InceptCase{{0, 0, 10, 10}, {10, 0, 20, 10}, 0, {0, 0, 0, 0}},  // touching edges
    InceptCase{{0, 0, 10, 10}, {5, 5, 20, 20}, 1, {5, 5, 10, 10}}, // overlap
    InceptCase{{5, 5, 5, 10}, {0, 0, 10, 10}, 1, {5, 5, 5, 10}},   // zero width passes
    InceptCase{{0, 0, 10, 10}, {0, 10, 10, 20}, 0, {0, 0, 0, 0}},  // touching rows
    InceptCase{{-5, -5, 3, 3}, {0, 0, 10, 10}, 1, {0, 0, 3, 3}},
};

TEST(InceptRect, AnswersTheIntersection) {
    for (const InceptCase& c : inceptCases) {
        SCOPED_TRACE(::testing::Message() << "case " << &c - inceptCases);
        // The nines show that a failed intersection writes zeros to out instead of leaving it.
        rect out{9, 9, 9, 9};
        EXPECT_EQ(InceptRect(&c.a, &c.b, &out), c.result);
        EXPECT_THAT(out, SameRect(c.out));
    }
}

TEST(InceptRect, MayWriteIntoAnInput) {
    rect a{0, 0, 10, 10};
    const rect b{5, 5, 20, 20};
    // The output is also the first input, so writing one edge must not disturb the working out of
    // the others.
    EXPECT_EQ(InceptRect(&a, &b, &a), 1);
    EXPECT_THAT(a, RectIs(5, 5, 10, 10));
}

TEST(InceptRect, NullArgumentLeavesOutAlone) {
    const rect a{0, 0, 10, 10};
    rect out{1, 1, 1, 1};
    // With a null input out keeps its ones, unlike the zeros written when two rects don't meet.
    EXPECT_EQ(InceptRect(&a, nullptr, &out), 0);
    EXPECT_THAT(out, RectIs(1, 1, 1, 1));
    EXPECT_EQ(InceptRect(&a, &a, nullptr), 0);
}

// The box starts at p minus half its size, rounded down: for (31, 25) and 4 by 4 it is 31 - 2 = 29
// to 33, which meets a right edge of 30. A 1 by 1 box is the point's own pixel.
struct PointCase {
    point p;
    int16_t w, h;
    int32_t inside;
};

constexpr PointCase pointCases[] = {
    PointCase{{10, 20}, 1, 1, 1}, // top-left is inside
    PointCase{{29, 39}, 1, 1, 1}, // last pixel
    PointCase{{30, 25}, 1, 1, 0}, // right is exclusive
    PointCase{{15, 40}, 1, 1, 0}, // bottom is exclusive
    PointCase{{9, 25}, 1, 1, 0},  // left of it
    PointCase{{9, 25}, 3, 3, 1},  // box {8, 24, 11, 27} meets it
    PointCase{{8, 25}, 3, 3, 0},  // box {7, 24, 10, 27} touches only
    PointCase{{31, 25}, 4, 4, 1}, // box {29, 23, 33, 27}
    PointCase{{32, 25}, 4, 4, 0}, // box {30, 23, 34, 27}
    PointCase{{20, 20}, 1, 2, 1}, // box {20, 19, 21, 21}
    PointCase{{20, 19}, 1, 2, 0},
};

TEST(PtInRect, TestsTheBoxAroundThePoint) {
    const rect r{10, 20, 30, 40};
    for (const PointCase& c : pointCases)
        EXPECT_EQ(PtInRect(c.p, &r, c.w, c.h), c.inside)
            << "point (" << c.p.x << ", " << c.p.y << ") box " << c.w << " x " << c.h;
}

// The result is the number of strips written. In a diagonal shift the strip at the side has the
// full height and the other is shortened to leave out the corner: for (3, -4) they are {0, 0, 3,
// 10} and {3, 6, 10, 10}. The strip further left comes first. When old and new rect don't overlap,
// the whole old rect is the one strip.
struct ShiftCase {
    int16_t dx, dy;
    int32_t result;
    rect moved, strip1, strip2;
};

// Marks a strip that the call must leave unwritten.
constexpr rect untouched{-1, -1, -1, -1};

// {0, 0, 10, 10} shifted: the eight directions, no overlap, touching, no shift.
constexpr ShiftCase shiftCases[] = {
    ShiftCase{0, -4, 1, {0, -4, 10, 6}, {0, 6, 10, 10}, untouched},
    ShiftCase{0, 4, 1, {0, 4, 10, 14}, {0, 0, 10, 4}, untouched},
    ShiftCase{-3, 0, 1, {-3, 0, 7, 10}, {7, 0, 10, 10}, untouched},
    ShiftCase{3, 0, 1, {3, 0, 13, 10}, {0, 0, 3, 10}, untouched},
    ShiftCase{3, -4, 2, {3, -4, 13, 6}, {0, 0, 3, 10}, {3, 6, 10, 10}},
    ShiftCase{3, 4, 2, {3, 4, 13, 14}, {0, 0, 3, 10}, {3, 0, 10, 4}},
    ShiftCase{-3, -4, 2, {-3, -4, 7, 6}, {0, 6, 7, 10}, {7, 0, 10, 10}},
    ShiftCase{-3, 4, 2, {-3, 4, 7, 14}, {0, 0, 7, 4}, {7, 0, 10, 10}},
    ShiftCase{20, 0, 1, {20, 0, 30, 10}, {0, 0, 10, 10}, untouched},  // no overlap
    ShiftCase{-10, 5, 1, {-10, 5, 0, 15}, {0, 0, 10, 10}, untouched}, // touching only
    ShiftCase{0, 0, 0, {0, 0, 10, 10}, untouched, untouched},
};

TEST(ShiftRect, MovesAndAnswersTheUncoveredStrips) {
    for (const ShiftCase& c : shiftCases) {
        SCOPED_TRACE(::testing::Message() << "shift (" << c.dx << ", " << c.dy << ")");
        rect r{0, 0, 10, 10};
        rect strip1 = untouched;
        rect strip2 = untouched;
        EXPECT_EQ(ShiftRect(&r, c.dx, c.dy, &strip1, &strip2), c.result);
        EXPECT_THAT(r, SameRect(c.moved));
        EXPECT_THAT(strip1, SameRect(c.strip1));
        EXPECT_THAT(strip2, SameRect(c.strip2));
    }
}

// The strips and the moved rect together cover the old rect exactly once.
TEST(ShiftRect, StripsCoverWhatTheMovedRectLeaves) {
    // With a side of 10, shifts up to 11 take in overlapping, exactly touching at 10 and fully
    // separate rects.
    for (int16_t dy = -11; dy <= 11; ++dy) {
        for (int16_t dx = -11; dx <= 11; ++dx) {
            const rect old{0, 0, 10, 10};
            rect r = old;
            rect strips[2] = {untouched, untouched};
            const int32_t count = ShiftRect(&r, dx, dy, &strips[0], &strips[1]);
            if (dx == 0 && dy == 0)
                continue;
            for (int16_t y = 0; y < 10; ++y) {
                for (int16_t x = 0; x < 10; ++x) {
                    int covers = PtInRect({x, y}, &r, 1, 1);
                    // Just the strips counted by the result are tested, as the others still hold
                    // the marker.
                    for (int32_t n = 0; n < count; ++n)
                        covers += PtInRect({x, y}, &strips[n], 1, 1);
                    // A count of 0 would be a gap that nobody repaints, and 2 a pixel that is
                    // covered twice.
                    ASSERT_EQ(covers, 1)
                        << "shift (" << dx << ", " << dy << ") at (" << x << ", " << y << ")";
                }
            }
        }
    }
}

TEST(ShiftRect, NullArgumentsChangeNothing) {
    rect r{0, 0, 10, 10};
    rect strip = untouched;
    // One missing strip pointer is enough to refuse the call, and the rect isn't moved either.
    EXPECT_EQ(ShiftRect(&r, 3, 0, &strip, nullptr), 0);
    EXPECT_EQ(ShiftRect(nullptr, 3, 0, &strip, &strip), 0);
    EXPECT_THAT(r, RectIs(0, 0, 10, 10));
    EXPECT_THAT(strip, SameRect(untouched));
}

TEST(InsetRect, MovesEdgesInwards) {
    rect r{0, 0, 10, 20};
    InsetRect(&r, 2, 3);
    // Each amount is applied at both ends of its axis: 10 - 2 = 8 and 20 - 3 = 17.
    EXPECT_THAT(r, RectIs(2, 3, 8, 17));
}

TEST(UnionRect, JoinsEmptyRectsToo) {
    const rect a{5, 5, 5, 5};
    const rect b{10, 0, 20, 3};
    rect out;
    UnionRect(&a, &b, &out);
    // The empty rect at (5, 5) still pulls the left edge to 5 and the bottom to 5; leaving it out
    // would give {10, 0, 20, 3}.
    EXPECT_THAT(out, RectIs(5, 0, 20, 5));
}

TEST(SetPt, StoresXThenY) {
    point p;
    SetPt(&p, -3, 7);
    EXPECT_EQ(p.x, -3);
    EXPECT_EQ(p.y, 7);
}

} // namespace
