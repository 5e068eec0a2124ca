// Point and Rect: edges, emptiness, intersection and union, moves, the kernel
// conversions; Pixmap blocks at the screen's depth.
#include "toolkit/rect.h"

#include "graphics/grafport.h"
#include "graphics/tests/kernel_fixture.h"
#include "toolkit/pixmap.h"

#include <gtest/gtest.h>

#include <ostream>

// Has external linkage because port_wrappers_test.cpp and region_test.cpp declare it and rely on
// this definition.
void PrintTo(const Rect& r, std::ostream* out) {
    *out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

struct SizeCase {
    Rect rect;
    int32_t width, height;
    bool empty;
};

TEST(Rect, WidthHeightAndEmptinessCountInclusiveEdges) {
    // A width is right - left + 1, but 0 when right is not greater than left. Columns 0 to 9 give
    // 10, while a single column, 5 to 5, gives 0 and not 1. One zero dimension is enough to make
    // the Rect empty.
    const SizeCase cases[] = {
        {Rect::fromSize(10, 4), 10, 4, false},
        {Rect::fromSize(0, 0), 0, 0, true},
        {Rect::fromOriginSize(10, 20, 1, 1), 0, 0, true}, // one pixel: width 0 and empty
        {Rect::fromOriginSize(10, 20, 2, 3), 2, 3, false},
        {Rect(5, 5, 5, 9), 0, 5, true},  // one column wide
        {Rect(9, 0, 3, 4), 0, 5, true},  // edges out of order
        {Rect(0, 0, 1, 1), 2, 2, false}, // the smallest non-empty Rect
    };
    for (const SizeCase& c : cases) {
        EXPECT_EQ(c.rect.width(), c.width) << ::testing::PrintToString(c.rect);
        EXPECT_EQ(c.rect.height(), c.height) << ::testing::PrintToString(c.rect);
        EXPECT_EQ(c.rect.isEmpty(), c.empty) << ::testing::PrintToString(c.rect);
    }
    EXPECT_EQ(Rect::fromSize(0, 0), emptyRect);
    EXPECT_EQ(Rect::fromSize(10, 4), Rect(0, 0, 9, 3));
    EXPECT_EQ(Rect::fromOriginSize(10, 20, 1, 1), Rect(10, 20, 10, 20));
    // Sizes 0 and 1 give the same Rect, so the size asked for cannot be recovered from it.
    EXPECT_EQ(Rect::fromOriginSize(10, 20, 0, 0), Rect(10, 20, 10, 20));
}

struct MeetCase {
    Rect a, b, expected;
};

TEST(Rect, IntersectComparesInclusiveEdgesStrictly) {
    // Each left or top must be strictly less than the other's right or bottom. In the first row 9
    // < 9 fails, so the shared column 9 does not count. The column at 5 inside 0 to 9 passes,
    // since 5 < 9 and 0 < 5, but the column at 0 fails because 0 < 0 does not hold.
    const MeetCase cases[] = {
        {{0, 0, 9, 9}, {9, 0, 19, 9}, emptyRect},     // share only the last column
        {{0, 0, 9, 9}, {0, 9, 9, 19}, emptyRect},     // share only the last row
        {{0, 0, 9, 9}, {5, 5, 19, 19}, {5, 5, 9, 9}}, // overlap
        {{0, 0, 9, 9}, {2, 3, 4, 5}, {2, 3, 4, 5}},   // inside
        {{5, 0, 5, 9}, {0, 0, 9, 9}, {5, 0, 5, 9}},   // a column strictly inside the other
        {{0, 0, 0, 9}, {0, 0, 9, 9}, emptyRect},      // a column on the other's left edge
        {{20, 20, 30, 30}, {0, 0, 9, 9}, emptyRect},  // apart
    };
    for (const MeetCase& c : cases) {
        // Filled with other values first, so that an intersect that left its output alone could
        // not pass for an empty result.
        Rect result{1, 2, 3, 4};
        EXPECT_EQ(c.a.intersect(c.b, result), c.expected) << ::testing::PrintToString(c.a);
        EXPECT_EQ(result, c.expected);
    }
}

TEST(Rect, UniteChangesTheReceiverToo) {
    Rect receiver{0, 0, 5, 5};
    Rect result;
    // The union goes to the output and also replaces the receiver. A caller who still needs the
    // original edges has to copy them first.
    receiver.unite({3, 3, 9, 9}, result);
    EXPECT_EQ(result, Rect(0, 0, 9, 9));
    EXPECT_EQ(receiver, Rect(0, 0, 9, 9));
}

TEST(Rect, ContainsItsLastColumnAndRowOnly) {
    const Rect r{2, 3, 8, 9};
    EXPECT_TRUE(r.contains({8, 9}));
    EXPECT_TRUE(r.contains({2, 3}));
    // Column 8 is inside and column 9 is not; a kernel rect with the same numbers would already
    // leave out column 8.
    EXPECT_FALSE(r.contains({9, 9}));
    EXPECT_FALSE(r.contains({8, 10}));
    EXPECT_FALSE(r.contains({1, 3}));
}

TEST(Rect, MovesAndExpands) {
    Rect r{10, 10, 19, 14};
    r.moveTo(100, 50);
    // Moving keeps the size of 10 by 5, hence the last column 109 and the last row 54.
    EXPECT_EQ(r, Rect(100, 50, 109, 54));
    r.offset(-100, 5);
    EXPECT_EQ(r, Rect(0, 55, 9, 59));
    // Positive amounts push both edges outwards and negative ones pull them in: left and right go
    // from 0 and 9 to -2 and 11, top and bottom from 55 and 59 to 56 and 58.
    r.expand(2, -1);
    EXPECT_EQ(r, Rect(-2, 56, 11, 58));
    // The amounts are for left, top, right and bottom in that order, each outwards.
    r.expandEach(1, 2, 3, 4);
    EXPECT_EQ(r, Rect(-3, 54, 14, 62));
}

TEST(Rect, KernelRectIsExclusiveAndOrdered) {
    const rect inOrder = Rect(2, 3, 9, 8).toKernel();
    EXPECT_EQ(inOrder.right, 10);
    EXPECT_EQ(inOrder.bottom, 9);
    // Out of order: right + 1 and bottom + 1 are ordered against left and top.
    const rect k = Rect(9, 8, 2, 3).toKernel();
    // From 9 and 2 the sides become 9 and 2 + 1 = 3, then are sorted to 3 and 9. Converting back
    // gives 3 to 8, so a Rect whose edges are out of order does not survive the round trip.
    EXPECT_EQ(k.left, 3);
    EXPECT_EQ(k.top, 4);
    EXPECT_EQ(k.right, 9);
    EXPECT_EQ(k.bottom, 8);
    EXPECT_EQ(Rect::fromKernel({3, 4, 10, 9}), Rect(3, 4, 9, 8));
}

TEST(Point, CompareAndConstants) {
    EXPECT_EQ(Point::zero(), Point(0, 0));
    EXPECT_NE(Point(1, 2), Point(1, 3));
    EXPECT_EQ(noPoint, Point(-1, -1));
    EXPECT_EQ(minInt(3, 3), 3);
    EXPECT_EQ(maxInt(-4, 7), 7);
    EXPECT_EQ(min16(-2, 5), -2);
    EXPECT_EQ(max16(-2, 5), 5);
}

class PortRect : public StartedKernel {};

TEST_F(PortRect, GlobalToLocalAndBackOnAMovedPort) {
    grafport port;
    InitPort(&port);
    // The conversions use the current port's position, so the port is selected before it is moved
    // and before any conversion. Global 35 with the port at 30 becomes local 5.
    SetPort(&port);
    MovePortTo(30, 40);
    Rect r{35, 45, 60, 70};
    rectGlobalToLocal(r);
    EXPECT_EQ(r, Rect(5, 5, 30, 30));
    rectLocalToGlobal(r);
    EXPECT_EQ(r, Rect(35, 45, 60, 70));
    Point p{31, 42};
    p.globalToLocal();
    EXPECT_EQ(p, Point(1, 2));
    p.localToGlobal();
    EXPECT_EQ(p, Point(31, 42));
    // The port is about to go out of scope and must not stay current.
    SetPort(nullptr);
}

TEST_F(PortRect, PixmapBlockAtTwentyFourBits) {
    // Three pixels of 3 bytes take 9, and rows are padded to 12. Two rows make 24 bytes of data,
    // and the 12 bytes of header in front bring the block to 36.
    Pixmap pixmap = Pixmap::allocate(3, 2);
    // Fatal on failure, because the checks below read through the block's addresses.
    ASSERT_TRUE(pixmap.holdsBlock());
    EXPECT_EQ(pixmap.width(), 3);
    EXPECT_EQ(pixmap.height(), 2);
    EXPECT_EQ(pixmap.depth(), 24);
    EXPECT_EQ(pixmap.rowBytes(), 12);
    EXPECT_EQ(pixmap.dataSize(), 24);
    EXPECT_EQ(rectImageSize(Rect::fromSize(3, 2)), 36) << "the block the kernel would read";
    // Skips the header (12), one row (12) and one pixel (3).
    EXPECT_EQ(pixmap.pixelAddress(1, 1), pixmap.pixmap() + 12 + 12 + 3);
    EXPECT_EQ(pixmap.pixels(), pixmap.pixmap() + 12);
    for (int32_t i = 0; i < pixmap.dataSize(); ++i)
        ASSERT_EQ(pixmap.pixels()[i], 0);
    pixmap.free();
    EXPECT_FALSE(pixmap.holdsBlock()) << "free clears the handle";
    EXPECT_EQ(pixmap.width(), 0);
    EXPECT_EQ(pixmap.dataSize(), 0);
    pixmap.free(); // harmless a second time
}

TEST_F(PortRect, PixmapRefusesSizesItsHeaderCannotHold) {
    EXPECT_FALSE(Pixmap::allocate(-1, 5).holdsBlock());
    // 30000 pixels of 3 bytes need 90000 bytes a row, more than the 65535 that 16 bits can hold.
    EXPECT_FALSE(Pixmap::allocate(30000, 1).holdsBlock()) << "row bytes beyond 16 bits";
    // Zero size is not refused: it yields a block without pixel data, which still has to be freed.
    Pixmap zero = Pixmap::allocate(0, 0);
    EXPECT_TRUE(zero.holdsBlock());
    EXPECT_EQ(zero.dataSize(), 0);
    zero.free();
}

} // namespace
