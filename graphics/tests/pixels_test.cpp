// Single pixels: the pen pixel, its raster op and pattern colour, visibility
// of a point and pixel access.
#include "graphics/pixels.h"

#include "graphics/regions.h"
#include "graphics/tests/canvas_fixture.h"
#include "graphics/tests/region_test_support.h"

#include <gtest/gtest.h>

namespace {

using kernel_test::Canvas;

// Checks single-pixel calls against known positions and colours. Tests on a Canvas set the port's
// fields directly and read the grafmap back, while the test of a clipped pixel draws on the screen
// and reads what was presented. Much of it concerns two coordinate systems: callers pass points
// local to the port, and the port's position turns them into grafmap points. The last tests cover
// span filling and the intersection of clip rects.
class Pixels : public kernel_test::ScreenKernel {};

TEST_F(Pixels, SetPixelPlotsThePenColourWhereTheLocalPointLiesInTheGrafmap) {
    for (const int16_t depth : {8, 16, 24}) {
        Canvas canvas(20, 20, depth);
        canvas.port.position = {5, 3};
        canvas.port.portRect = {0, 0, 10, 10};
        canvas.port.clipRect = canvas.port.portRect;
        // The value fits in one byte and is written to the field directly, so the same number is
        // expected back at all three depths.
        canvas.port.penColor = 0x65;
        SetPixel(2, 4);
        // Local (2, 4) plus the position (5, 3) is grafmap (7, 7). PixelAddress then adds 7 pixels
        // of depth / 8 bytes to the start of row 7.
        EXPECT_EQ(canvas.setPoints(), (std::vector<std::pair<int32_t, int32_t>>{{7, 7}})) << depth;
        EXPECT_EQ(canvas.at(7, 7), 0x65u);
        EXPECT_EQ(GetPixel(2, 4), 0x65u);
        EXPECT_EQ(PixelAddress(2, 4), canvas.map.rows[7] + 7 * (depth / 8));
    }
}

TEST_F(Pixels, GetPixelAndPixelAddressGiveNothingOutsideTheGrafmap) {
    Canvas canvas(20, 20, 24);
    // A non-zero background makes the 0 answered for outside points distinct from a pixel that was
    // really read.
    canvas.clear(0x123456);
    EXPECT_EQ(GetPixel(-1, 0), 0u);
    EXPECT_EQ(GetPixel(0, 20), 0u);
    EXPECT_EQ(PixelAddress(20, 0), nullptr);
    EXPECT_EQ(PixelAddress(0, -1), nullptr);
    EXPECT_EQ(GetPixel(19, 19), 0x123456u);
}

TEST_F(Pixels, SetPixelOutsideTheClipChangesNothingButMarksItsPixelOnTheScreen) {
    grafport port;
    InitPort(&port);
    const rect clip = {0, 0, 10, 10};
    ClipRect(&clip);
    PenColor(0xFFFFFF);
    LockSurface();
    SetPixel(20, 30);
    UnlockSurface(0);
    EXPECT_EQ(GetPixel(20, 30), 0u);
    // The mark is made whether or not the clip lets the pixel through, so a presented rectangle
    // does not prove that something changed.
    EXPECT_EQ(presenter.presented, (std::vector<platform::PresentedRect>{{20, 30, 21, 31}}));
}

struct RasterCase {
    int16_t op;
    uint32_t pen, back, destination, expected;
};

TEST_F(Pixels, PenPixelIsCombinedByTheRasterOp) {
    // Op 2 is an exclusive or: 0x0000FF with 0x0F0F0F gives 0x0F0FF0. Op 7 is an and: 0x00FFFF
    // with 0x123456 gives 0x003456. In the op 14 row, with a pen of 0, the destination comes out
    // inverted within 24 bits, 0x0000FF to 0xFFFF00.
    const RasterCase cases[] = {
        {0, 0x112233, 0, 0x445566, 0x112233},
        {2, 0x0000FF, 0, 0x0F0F0F, 0x0F0FF0},
        {7, 0x00FFFF, 0, 0x123456, 0x003456},
        {14, 0x000000, 1, 0x0000FF, 0xFFFF00},
        // Transparent forms leave out the back colour, and a pen colour of 0.
        {16, 0x777777, 0x777777, 0x445566, 0x445566},
        {16, 0x000000, 0x000005, 0x445566, 0x445566},
        {18, 0x0000FF, 0x000005, 0x0F0F0F, 0x0F0FF0},
        {24, 0x112233, 0x000005, 0x445566, 0x445566},
    };
    for (const RasterCase& c : cases) {
        Canvas canvas(4, 4, 24);
        canvas.set(1, 1, c.destination);
        canvas.port.rasterOp = c.op;
        canvas.port.penColor = c.pen;
        canvas.port.backColor = c.back;
        PlotPenPixel(&canvas.port, 1, 1, 1);
        EXPECT_EQ(canvas.at(1, 1), c.expected) << "op " << c.op;
    }
}

TEST_F(Pixels, VisibilityTestsTheClipRectLocallyAndGrafmapAndRegionInGrafmapCoordinates) {
    Canvas canvas(40, 30, 24);
    // Region rects are grafmap coordinates; build it while the port lies at the origin.
    kernel_test::OwnedRegion clip = kernel_test::regionOf({{22, 12, 40, 30}});
    grafport& port = canvas.port;
    port.position = {20, 10};
    port.portRect = {0, 0, 30, 30};
    // The clip reaches far past the left of the grafmap, so the point at local x = -21 passes the
    // clip and is refused by the grafmap's edge alone.
    port.clipRect = {-50, -50, 15, 15};
    struct Case {
        int32_t x, y;
        bool regionOn;
        int32_t visible;
    };
    const Case cases[] = {
        {19, 0, false, 0},                       // grafmap (39, 10) lies inside, but outside the local clip
        {14, 0, false, 1},                       // grafmap (34, 10)
        {-21, 0, false, 0},                      // grafmap (-1, 10) lies left of the grafmap
        {-20, -10, false, 1}, {14, 14, true, 1}, // grafmap (34, 24) lies in the region
        {1, 1, true, 0},                         // grafmap (21, 11) does not
    };
    for (const Case& c : cases) {
        // Both directions are needed in the loop, as the region stays in the port from one case to
        // the next.
        ClipRegion(c.regionOn ? clip.get() : nullptr);
        EXPECT_EQ(PixelVisible(&port, c.x, c.y), c.visible) << c.x << "," << c.y;
    }
    kernel_test::OwnedRegion empty = kernel_test::regionOf({{0, 0, 0, 0}});
    ClipRegion(empty.get());
    // The same point was visible with the first region, so an empty region hides everything
    // instead of switching region clipping off.
    EXPECT_EQ(PixelVisible(&port, 14, 14), 0);
}

TEST_F(Pixels, PatternColourReadsOneBytePerColumnFromThePatternsOrigin) {
    Canvas canvas(4, 4, 24);
    // A copy, because an origin is changed below and the default set is shared with other ports.
    patternSet set = defaultPatternSet;
    canvas.port.patterns = &set;
    canvas.port.penColor = 0xAAAAAA;
    canvas.port.backColor = 0x555555;
    // Pattern 18 has row bytes 00 00 00 0E 00 00 00 E0: byte 3 holds bits 1 to 3.
    EXPECT_EQ(PatternPixel(&canvas.port, 18, 3, 1), 0xAAAAAAu);
    // Tells columns from rows: byte 1 is 00 and gives the back colour, whereas byte 3, bit 1 would
    // give the pen colour.
    EXPECT_EQ(PatternPixel(&canvas.port, 18, 1, 3), 0x555555u);
    // Both coordinates wrap at 8: column 11 falls on byte 3 and row 9 on bit 1.
    EXPECT_EQ(PatternPixel(&canvas.port, 18, 11, 9), 0xAAAAAAu);
    set.xOrigin[18] = 1;
    EXPECT_EQ(PatternPixel(&canvas.port, 18, 2, 1), 0xAAAAAAu);
    // The origin is added before wrapping, and negative columns wrap too: -6 + 1 = -5 lands on
    // byte 3.
    EXPECT_EQ(PatternPixel(&canvas.port, 18, -6, 1), 0xAAAAAAu);
    EXPECT_EQ(PatternPixel(&canvas.port, 0, 3, 1), 0x555555u);
    EXPECT_EQ(PatternPixel(&canvas.port, 1, 1, 3), 0xAAAAAAu);
}

TEST_F(Pixels, FillSpanRawStoresCountPixelsOfOneRowAndNoMore) {
    for (const int16_t depth : {24, 16, 8}) {
        // Long spans are copied in blocks of 1024 pixels from their first block.
        for (const int32_t count : {1, 7, 8, 9, 23, 2047, 2048, 3077}) {
            Canvas canvas(3100, 3, depth);
            FillSpanRaw(&canvas.port, 5, 1, count, 0x5A);
            for (int32_t y = 0; y < 3; ++y)
                for (int32_t x = 0; x < 3100; ++x)
                    ASSERT_EQ(canvas.at(x, y), y == 1 && x >= 5 && x < 5 + count ? 0x5Au : 0u)
                        << x << "," << y << " depth " << depth << " count " << count;
        }
    }
}

struct ClipCase {
    rect a, b;
    int32_t result;
    rect out;
};

TEST(ClipIntersect, AnswersAllOnesWithTheOverlapOrZeroWithACleared) {
    const ClipCase cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 20}, ~0, {5, 5, 10, 10}},
        {{5, 5, 20, 20}, {0, 0, 10, 10}, ~0, {5, 5, 10, 10}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, 0, {0, 0, 0, 0}}, // touching edges do not meet
        {{0, 0, 10, 10}, {2, -8, 4, 0}, 0, {0, 0, 0, 0}},
    };
    for (const ClipCase& c : cases) {
        // Starts from nines so that an output left unwritten cannot pass for the cleared rect
        // expected when nothing overlaps.
        rect out = {9, 9, 9, 9};
        EXPECT_EQ(ClipIntersect(&c.a, &c.b, &out), c.result);
        EXPECT_EQ(out.left, c.out.left);
        EXPECT_EQ(out.top, c.out.top);
        EXPECT_EQ(out.right, c.out.right);
        EXPECT_EQ(out.bottom, c.out.bottom);
    }
}

} // namespace
