// ScrollRect: the one-copy scroll against the banded one, and its bracket.
#include "graphics/scroll_rect.h"

#include "graphics/scroll_pixels.h"
#include "graphics/tests/canvas_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kernel_test::Canvas;
using Presented = std::vector<platform::PresentedRect>;

class RectScrolling : public kernel_test::ScreenKernel {};

// Spreads neighbouring pixels over different 24-bit values, so that a pixel copied from the wrong
// place shows up in the comparison.
uint32_t sample(int32_t x, int32_t y) {
    return static_cast<uint32_t>(x * 13 + y * 151 + 3) * 0x030507u & 0xFFFFFF;
}

// Runs one scroll on a fresh canvas and returns all its pixels, so two scroll functions can be
// compared from the same start.
template <class Scroll> std::vector<uint32_t> scrolled(const rect& r, int16_t dx, int16_t dy, Scroll scroll) {
    Canvas canvas(40, 30, 24);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x)
            canvas.set(x, y, sample(x, y));
    canvas.port.backColor = 0x0A0B0C;
    canvas.port.position = {3, 2};
    // The clip is in local coordinates: with the port at (3, 2), -3 to 37 and -2 to 28 cover
    // exactly the 40 by 30 grafmap.
    canvas.port.clipRect = {-3, -2, 37, 28};
    scroll(&r, dx, dy);
    return canvas.pixels();
}

// With the plain transfer mode both scrolls leave the same pixels.
TEST_F(RectScrolling, OneCopyLeavesWhatTheBandedScrollLeaves) {
    struct ShiftCase {
        rect r;
        int16_t dx, dy;
    };
    // The shift by 25 moves the left edge to 33, past the old right edge of 28, so the two
    // rectangles do not meet; the clip also cuts the moved one at 37.
    const ShiftCase cases[] = {
        {{8, 6, 28, 16}, 0, -3}, {{8, 6, 28, 16}, 0, 4}, {{8, 6, 28, 16}, 5, 0},  {{8, 6, 28, 16}, -7, 2},
        {{8, 6, 28, 16}, 2, -5}, {{8, 6, 28, 16}, 1, 1}, {{8, 6, 28, 16}, 25, 3}, {{0, 0, 30, 20}, 4, 6},
    };
    for (const ShiftCase& c : cases) {
        const auto once = scrolled(c.r, c.dx, c.dy, ScrollRect);
        EXPECT_EQ(once, scrolled(c.r, c.dx, c.dy, ScrollPixels)) << c.dx << "," << c.dy;
        // A zero shift leaves the canvas untouched, so this rules out both scrolls agreeing
        // because neither did anything.
        EXPECT_NE(once, scrolled(c.r, 0, 0, ScrollRect)) << c.dx << "," << c.dy;
    }
}

// A bracket would empty the pending dirty rectangle when it opens.
TEST_F(RectScrolling, NoShiftDoesNothingNotEvenTheBracket) {
    grafport port;
    InitPort(&port);
    const int32_t pending[4] = {1, 2, 3, 4};
    AddDirtyRect(pending);
    const rect r = {0, 0, 10, 10};
    ScrollRect(&r, 0, 0);
    EXPECT_EQ(surfaceLockDepth, 0);
    EXPECT_EQ(dirtyRect.left, 1);
    EXPECT_EQ(dirtyRect.bottom, 4);
    EXPECT_TRUE(presenter.presented.empty());
}

TEST_F(RectScrolling, OnTheScreenIsPresentedOnceAsTheRectAndItsMovedCopy) {
    grafport port;
    InitPort(&port);
    const rect r = {10, 20, 30, 40};
    ScrollRect(&r, 4, -5);
    // The moved copy is {14, 15, 34, 35}; joined with the old rectangle it gives one box from (10,
    // 15) to (34, 40).
    EXPECT_EQ(presenter.presented, (Presented{{10, 15, 34, 40}}));
}

} // namespace
