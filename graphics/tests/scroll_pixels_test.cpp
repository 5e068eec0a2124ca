// Scrolling a rectangle's pixels inside its port.
#include "graphics/scroll_pixels.h"

#include "graphics/tests/canvas_fixture.h"

#include <gtest/gtest.h>

namespace {

using kernel_test::Canvas;
using kernel_test::pixelInRect;

class Scrolling : public kernel_test::ScreenKernel {};

constexpr uint32_t erased = 0x0A0B0C;

uint32_t sample(int32_t x, int32_t y) {
    return static_cast<uint32_t>(x * 7 + y * 131 + 1) * 0x010305u & 0xFFFFFF;
}

struct ScrollCase {
    rect r; // local
    int16_t dx, dy;
    point position; // of the port in its grafmap
};

// The moved rectangle shows the old pixels it was moved from, the rest of the
// old rectangle is erased, and everything else stays.
TEST_F(Scrolling, MovedPixelsArriveWholeAndTheUncoveredStripsAreErased) {
    const ScrollCase cases[] = {
        {{4, 6, 24, 16}, 0, -3, {0, 0}}, // three bands of 3 rows, a last one of 1
        {{4, 6, 24, 16}, 0, 4, {0, 0}},
        {{4, 6, 24, 16}, 5, 0, {0, 0}},
        {{4, 6, 24, 16}, -7, 2, {0, 0}},
        {{4, 6, 24, 16}, 2, -5, {0, 0}},
        {{4, 6, 24, 16}, -1, -1, {0, 0}},
        {{4, 6, 24, 16}, 22, 3, {0, 0}}, // no longer meets the old rectangle
        {{0, 0, 20, 10}, 3, 2, {12, 9}},
    };
    for (const ScrollCase& c : cases) {
        Canvas canvas(48, 32, 24);
        for (int32_t y = 0; y < 32; ++y)
            for (int32_t x = 0; x < 48; ++x)
                canvas.set(x, y, sample(x, y));
        canvas.port.position = c.position;
        canvas.port.clipRect = {static_cast<int16_t>(-c.position.x), static_cast<int16_t>(-c.position.y), 48,
                                32};
        canvas.port.backColor = erased;
        ScrollPixels(&c.r, c.dx, c.dy);
        rect moved = c.r;
        OffsetRect(&moved, c.dx, c.dy);
        for (int32_t y = 0; y < 32; ++y)
            for (int32_t x = 0; x < 48; ++x) {
                const int32_t localX = x - c.position.x, localY = y - c.position.y;
                uint32_t expected = sample(x, y);
                if (pixelInRect(moved, localX, localY))
                    expected = sample(x - c.dx, y - c.dy);
                else if (pixelInRect(c.r, localX, localY))
                    expected = erased;
                ASSERT_EQ(canvas.at(x, y), expected) << x << "," << y << " by " << c.dx << "," << c.dy;
            }
    }
}

TEST_F(Scrolling, NoShiftDrawsAndMarksNothing) {
    grafport port;
    InitPort(&port);
    BackColor(0x123456);
    const rect r = {0, 0, 10, 10};
    ScrollPixels(&r, 0, 0);
    EXPECT_EQ(GetPixel(0, 0), 0u);
    EXPECT_TRUE(presenter.presented.empty());
}

TEST_F(Scrolling, ScrollOnTheScreenIsPresentedOnceAsTheRectAndItsMovedCopy) {
    grafport port;
    InitPort(&port);
    const rect r = {10, 20, 30, 40};
    ScrollPixels(&r, 0, -5);
    EXPECT_EQ(presenter.presented, (std::vector<platform::PresentedRect>{{10, 15, 30, 40}}));
}

} // namespace
