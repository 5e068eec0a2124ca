// The drawing helpers as small hand-checked pixel maps, and the pixmap
// transfers between the port and a Pixmap.
#include "toolkit/drawing.h"

#include "graphics/pen.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/tests/pixel_map.h"

#include <gtest/gtest.h>

namespace {

using kernel_test::Canvas;
using toolkit_test::PixelMap;
using toolkit_test::pixelMap;

// Has the drawing helpers draw on a small 24-bit Canvas and compares the pixels left there with
// what is expected. The helpers take no port, so each test makes its canvas current before calling
// one. Fixed shapes are rows of mapCases run through one parameterised test, patterned shapes are
// checked by rule, and the pixmap tests give every pixel its own colour so that a misplaced one
// shows. Rect edges are inclusive throughout: {0, 0, 4, 3} covers 5 by 4 pixels.
constexpr uint32_t one = 0xAAAAAA, two = 0x888888;
const std::map<uint32_t, char> legend{{one, '1'}, {two, '2'}, {0xFFFFFF, 'W'}};

class Drawing : public StartedKernel {};

// Every pixel of the canvas a colour of its own, from its place in row order.
void paintPlaces(Canvas& canvas) {
    // The number is the place in row order plus one, so no pixel gets 0, the colour the canvases
    // are cleared to. On a width of 6, (1, 1) is number 8 and gets 0x081018. Up to 64 pixels, the
    // largest canvas painted here, no channel carries into the next.
    const int32_t width = canvas.map.width;
    for (int32_t y = 0; y < canvas.map.height; ++y)
        for (int32_t x = 0; x < width; ++x)
            canvas.set(x, y, uint32_t(0x010203 * (x + width * y + 1)));
}

struct MapCase {
    const char* name;
    int16_t width, height;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*draw)();
    PixelMap expected;
};

class DrawingMaps : public Drawing, public ::testing::WithParamInterface<MapCase> {};

TEST_P(DrawingMaps, DrawsTheExpectedPixels) {
    const MapCase& c = GetParam();
    Canvas canvas(c.width, c.height, 24);
    canvas.makeCurrent();
    c.draw();
    EXPECT_EQ(pixelMap(canvas, legend), c.expected);
}

const MapCase mapCases[] = {
    {"OutlineOfInclusiveEdges",
     6,
     5,
     [] {
         // Despite its name, fillRect draws only the outline; the inside stays clear.
         fillRect({0, 0, 4, 3}, one);
     },
     {"11111.", "1...1.", "1...1.", "11111.", "......"}},
    {"BevelWidthOneHasNoStaircase",
     5,
     4,
     [] {
         // The first colour keeps the whole top row and left column, including the shared corners;
         // the second starts one pixel after them.
         drawBevel({0, 0, 4, 3}, 1, one, two);
     },
     {"11111", "1...2", "1...2", "12222"}},
    {"BevelWidthTwoMitresTheCorners",
     6,
     5,
     [] {
         // Two nested rings, 6 by 5 and 4 by 3, each sharing its corners as at width one. The
         // border between the colours therefore steps one pixel inward per ring.
         drawBevel({0, 0, 5, 4}, 2, one, two);
     },
     {"111111", "111112", "11..22", "112222", "122222"}},
    {"BevelWidthZeroDrawsNothing",
     3,
     3,
     [] {
         drawBevel({0, 0, 2, 2}, 0, one, two);
     },
     {"...", "...", "..."}},
    {"EtchedFrameIsTwoCrossedRings",
     6,
     5,
     [] {
         // The outer ring has the second colour on its top and left and the first on its right and
         // bottom; the inner ring swaps them.
         drawEtchedFrame({0, 0, 5, 4}, one, two);
     },
     {"222222", "211111", "21..21", "212221", "211111"}},
    {"EraseFillsEveryPixel",
     4,
     3,
     [] {
         // The area takes the colour passed, not white; white is what the pen is left with
         // afterwards.
         eraseRectWhite({1, 0, 2, 1}, two);
     },
     {".22.", ".22.", "...."}},
    {"LineFromEndToEnd", 5, 3, [] { drawLine(0, 2, 4, 2, one); }, {".....", ".....", "11111"}},
};

INSTANTIATE_TEST_SUITE_P(Helpers, DrawingMaps, ::testing::ValuesIn(mapCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Drawing, EraseLeavesThePenWhite) {
    Canvas canvas(4, 4, 24);
    canvas.makeCurrent();
    eraseRectWhite({0, 0, 1, 1}, two);
    EXPECT_EQ(canvas.port.penColor, 0xFFFFFFu);
}

// Half the pixels of an area, never two side by side: the checkerboard.
void expectCheckerboard(const Canvas& canvas, uint32_t set, uint32_t clear) {
    for (int32_t y = 0; y < canvas.map.height; ++y)
        for (int32_t x = 0; x < canvas.map.width; ++x) {
            const uint32_t pixel = canvas.at(x, y);
            ASSERT_TRUE(pixel == set || pixel == clear) << x << "," << y;
            // Comparing with the left and upper neighbours is enough to fix the whole pattern, and
            // it accepts either of the two checkerboards, whichever corner is set.
            if (x > 0) {
                ASSERT_NE(pixel == set, canvas.at(x - 1, y) == set) << x << "," << y;
            }
            if (y > 0) {
                ASSERT_NE(pixel == set, canvas.at(x, y - 1) == set) << x << "," << y;
            }
        }
}

TEST_F(Drawing, GreyOrsTheColourIntoTheCheckerboard) {
    Canvas canvas(8, 8, 24);
    canvas.clear(0x100000);
    canvas.makeCurrent();
    // Set pixels become 0x100000 | 0x0000FF = 0x1000FF; the others keep the old colour.
    greyRect({0, 0, 7, 7}, 0x0000FF);
    expectCheckerboard(canvas, 0x1000FF, 0x100000);
    EXPECT_EQ(canvas.port.rasterOp, 0) << "the pen is back to normal";
    EXPECT_EQ(canvas.port.penPattern, 1);
}

TEST_F(Drawing, XorRectAndsTheClearBitsWithTheBackColour) {
    Canvas canvas(8, 8, 24);
    canvas.clear(0x123456);
    canvas.makeCurrent();
    BackColor(0x00FF00);
    // The operation is an AND on half the pixels: 0x123456 & 0x00FF00 = 0x003400. The other half
    // is unchanged.
    xorRect({0, 0, 7, 7}, 3);
    expectCheckerboard(canvas, 0x123456, 0x003400);
}

TEST_F(Drawing, DottedFrameLeavesGapsOnTheOutlineAndRestoresTheSolidPen) {
    Canvas canvas(16, 8, 24);
    canvas.makeCurrent();
    const Rect frame{0, 0, 15, 7};
    drawDottedFrame(frame, one);
    const auto onOutline = [&](int32_t x, int32_t y) {
        return x == frame.left || x == frame.right || y == frame.top || y == frame.bottom;
    };
    const auto drawn = canvas.setPoints();
    EXPECT_GT(drawn.size(), 4u);
    // The outline of 16 by 8 has two rows of 16 and two columns of 6 more, 44 in all.
    EXPECT_LT(drawn.size(), 44u) << "gaps on the 44 outline pixels";
    for (const auto& [x, y] : drawn)
        EXPECT_TRUE(onOutline(x, y)) << x << "," << y;
    EXPECT_EQ(canvas.port.penPattern, 1);
    fillRect(frame, one);
    EXPECT_EQ(canvas.setPoints().size(), 44u) << "the next outline is solid";
}

TEST_F(Drawing, SaveAndRestoreMovePixelsThroughAPixmap) {
    Canvas canvas(6, 4, 24);
    canvas.makeCurrent();
    paintPlaces(canvas);
    const std::vector<uint32_t> before = canvas.pixels();
    Pixmap pixmap = Pixmap::allocate(6, 4);
    saveScreenRect({0, 0, 5, 3}, pixmap);
    // Wiped so that only the restore can bring the colours back.
    canvas.clear(0);
    restoreScreenRect({0, 0, 5, 3}, pixmap);
    EXPECT_EQ(canvas.pixels(), before);

    // A rectangle larger than the pixmap reads only what the block holds.
    Pixmap small = Pixmap::allocate(2, 2);
    saveScreenRect({0, 0, 5, 3}, small);
    EXPECT_EQ(small.width(), 2);
    EXPECT_EQ(small.height(), 2);
    // Index 7 is pixel (1, 1) of a canvas 6 wide. Its colour is 0x081018, and the cast keeps the
    // low byte, 0x18, which is stored first.
    EXPECT_EQ(*small.pixelAddress(1, 1), uint8_t(before[7]));
    small.free();
    pixmap.free();

    // A save writes the part it read as the block's header; a later, larger
    // save reads as much as the pixmap was made for: all 16 pixels come back.
    Pixmap square = Pixmap::allocate(4, 4);
    saveScreenRect({0, 0, 1, 1}, square);
    ASSERT_EQ(square.width(), 2);
    const Rect whole{0, 0, 3, 3};
    saveScreenRect(whole, square);
    EXPECT_EQ(square.width(), 4);
    EXPECT_EQ(square.height(), 4);
    canvas.clear(0);
    restoreScreenRect(whole, square);
    // Columns 4 and 5 lie outside the restored square and must keep the 0 of the clear.
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 6; ++x)
            EXPECT_EQ(canvas.at(x, y), x < 4 ? before[static_cast<size_t>(y * 6 + x)] : 0u) << x << "," << y;
    square.free();

    // A handle without a block draws nothing.
    canvas.clear(0);
    restoreScreenRect({0, 0, 5, 3}, Pixmap());
    drawPixmapPart({0, 0, 5, 3}, {0, 0, 5, 3}, Pixmap());
    EXPECT_EQ(canvas.setPoints().size(), 0u);
}

// A 4 by 4 save-under with its left and top corner here on an 8 by 8 port.
struct EdgeSave {
    const char* name;
    int16_t left, top;
};

TEST_F(Drawing, ASaveUnderOverAnEdgePutsBackWhatItReadAndStaysWhole) {
    // Each square hangs over one edge: left covers columns -2 to 1, so two are on the port, while
    // top covers rows -3 to 0, so only row 0 is.
    const EdgeSave saves[] = {{"left", -2, 2}, {"right", 6, 2}, {"top", 2, -3}, {"bottom", 2, 7}};
    Canvas canvas(8, 8, 24);
    canvas.makeCurrent();
    for (const EdgeSave& save : saves) {
        Pixmap pixmap = Pixmap::allocate(4, 4);
        paintPlaces(canvas);
        const std::vector<uint32_t> before = canvas.pixels();
        const Rect edge = Rect::fromOriginSize(save.left, save.top, 4, 4);
        saveScreenRect(edge, pixmap);
        // The size must stay 4 by 4 although fewer pixels were read; the restore uses the same
        // overhanging rectangle, and the pixels have to land where they came from.
        EXPECT_EQ(pixmap.width(), 4) << save.name;
        EXPECT_EQ(pixmap.height(), 4) << save.name;
        canvas.clear(0);
        restoreScreenRect(edge, pixmap);
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x)
                ASSERT_EQ(canvas.at(x, y),
                          edge.contains(Point(static_cast<int16_t>(x), static_cast<int16_t>(y)))
                              ? before[static_cast<size_t>(y * 8 + x)]
                              : 0u)
                    << save.name << " " << x << "," << y;

        // The next save, inside, is read whole.
        paintPlaces(canvas);
        // Reuses the pixmap of the clipped save, to show that the clipping did not shrink it for
        // later saves.
        const Rect inside = Rect::fromOriginSize(2, 2, 4, 4);
        saveScreenRect(inside, pixmap);
        canvas.clear(0);
        restoreScreenRect(inside, pixmap);
        int32_t back = 0;
        for (int32_t y = 2; y < 6; ++y)
            for (int32_t x = 2; x < 6; ++x)
                back += canvas.at(x, y) == before[static_cast<size_t>(y * 8 + x)];
        EXPECT_EQ(back, 16) << save.name;
        pixmap.free();
    }
}

} // namespace
