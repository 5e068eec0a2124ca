// Rectangle and region fills, frames, and their clipping and screen marking.
#include "graphics/fill_rects.h"

#include "graphics/regions.h"
#include "graphics/tests/canvas_fixture.h"
#include "graphics/tests/region_test_support.h"

#include <gtest/gtest.h>

namespace {

using kernel_test::Canvas;
using kernel_test::pixelInRect;
using Presented = std::vector<platform::PresentedRect>;

// Fixture of the fill tests. Those that draw on the screen itself compare presenter.presented, the
// list of rectangles marked for the screen, while those that draw on a Canvas read its pixels
// back.
class Fills : public kernel_test::ScreenKernel {};

// All six bytes differ, so a swapped channel, or the pen colour taken for the back colour, shows
// as a wrong pixel.
constexpr uint32_t pen24 = 0xF0A050, back24 = 0x0F1E2D;

// A pattern colour as the row bytes say: row byte dy, bit dx from the anchor.
uint32_t patternModel(int16_t pattern, int32_t dx, int32_t dy, uint32_t pen, uint32_t back) {
    // The low bit of a row byte is the leftmost pixel, and the pattern repeats every 8 pixels both
    // ways. With a row byte of 0x01, dx 0 and dx 8 give the pen and dx 1 to 7 the back colour.
    return (builtinPatterns[pattern].rows[dy & 7] >> (dx & 7) & 1) ? pen : back;
}

// A local point lands on the canvas at itself plus position. With position {7, 2} a fill whose
// left is -5 and top 3 starts at canvas pixel (2, 5).
struct OpaqueCase {
    int16_t depth;
    point position; // of the port in its grafmap
    rect fill;      // local
    rect clip;      // local
    int16_t pattern;
    uint32_t pen, back;
};

// Clipping must not move the pattern. In the second case the clip cuts the fill from (3, 3) to (5,
// 4), so the first pixel drawn shows bit 2 of row byte 1; a pattern anchored at the clipped corner
// would show bit 0 of row byte 0.
TEST_F(Fills, FillRectPaintsThePatternAnchoredAtTheRectsCornerHoweverClipped) {
    const OpaqueCase cases[] = {
        {24, {0, 0}, {3, 3, 21, 13}, {0, 0, 40, 20}, 9, pen24, back24},
        {24, {0, 0}, {3, 3, 21, 13}, {5, 4, 40, 20}, 9, pen24, back24},
        {24, {7, 2}, {-5, 3, 21, 13}, {-9, 0, 40, 20}, 17, pen24, back24},
        {24, {0, 0}, {0, 0, 40, 20}, {0, 0, 40, 20}, 1, pen24, back24},
        {24, {0, 0}, {1, 2, 39, 19}, {0, 0, 40, 20}, 0, pen24, back24},
        {16, {0, 0}, {3, 3, 21, 13}, {5, 4, 40, 20}, 9, 0x7C1F, 0x03E0},
        {8, {0, 0}, {3, 3, 21, 13}, {5, 4, 40, 20}, 9, 0xC3, 0x3C},
    };
    for (const OpaqueCase& c : cases) {
        Canvas canvas(40, 20, c.depth);
        canvas.port.position = c.position;
        canvas.port.clipRect = c.clip;
        canvas.port.penColor = c.pen;
        canvas.port.backColor = c.back;
        FillRect(&c.fill, c.pattern);
        rect drawn;
        // The part that may be drawn, still in local coordinates: {3, 3, 21, 13} within {5, 4, 40,
        // 20} leaves {5, 4, 21, 13}, right and bottom excluded.
        InceptRect(&c.fill, &c.clip, &drawn);
        for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 40; ++x) {
                // Back from canvas to local coordinates, since the fill and the clip are both
                // given in local ones.
                const int32_t localX = x - c.position.x, localY = y - c.position.y;
                const uint32_t expected =
                    pixelInRect(drawn, localX, localY)
                        ? patternModel(c.pattern, localX - c.fill.left, localY - c.fill.top, c.pen, c.back)
                        : 0;
                // The whole canvas is compared, so a pixel drawn outside the clip fails as well:
                // there the canvas must still hold 0.
                ASSERT_EQ(canvas.at(x, y), expected) << x << "," << y << " depth " << c.depth;
            }
    }
}

// Checks fixed pixels instead of asking patternModel, so that a wrong bit order in the model could
// not go unnoticed.
TEST_F(Fills, FillRectWithTheDiagonalPatternStartsOnItsFirstBit) {
    Canvas canvas(16, 16, 24);
    canvas.port.penColor = pen24;
    canvas.port.backColor = back24;
    const rect fill = {3, 3, 11, 11};
    FillRect(&fill, 13); // row 0 is 0x01
    // (3, 3) is the corner, so it takes bit 0 of row byte 0, which is set, and (4, 3) takes bit 1,
    // which is clear. (4, 4) lies one right and one down, on bit 1 of the next row byte, where the
    // diagonal goes on.
    EXPECT_EQ(canvas.at(3, 3), pen24);
    EXPECT_EQ(canvas.at(4, 3), back24);
    EXPECT_EQ(canvas.at(4, 4), pen24);
}

struct TransparentCase {
    bool erase; // EraseRect with this fill pattern, else FillRect with it
    int16_t pattern;
    // What is expected of each kind of pattern bit: a clear bit keeps the old pixel or else takes
    // the back colour, a set bit takes the back colour or else the pen colour. Pattern 0 has no
    // set bits, so its setBitsBack is not consulted.
    bool clearBitsKept, setBitsBack;
};

TEST_F(Fills, TransparentEraseAndFillSetOnlyTheBackColour) {
    const TransparentCase cases[] = {
        {true, 0, true, true}, // nothing drawn: pattern 0 has no set bits
        {true, 1, true, true}, // every pixel the back colour
        {true, 3, true, true}, // the back colour where set, the rest kept
        {false, 0, true, true},   {false, 1, true, true},
        {false, 3, false, false}, // other patterns stay opaque
    };
    // Differs from the pen colour, the back colour and 0, so a pixel that was kept can be told
    // from one that was drawn.
    constexpr uint32_t before = 0x445566;
    for (const TransparentCase& c : cases) {
        Canvas canvas(16, 8, 24);
        canvas.clear(before);
        canvas.port.penColor = pen24;
        canvas.port.backColor = back24;
        // Mode 16 is the transparent counterpart of mode 0. PaintRect draws the set bits with the
        // pen colour in this mode, whereas the erase and the solid fill here must use the back
        // colour.
        canvas.port.rasterOp = 16;
        canvas.port.fillPattern = c.pattern;
        const rect r = {0, 0, 16, 8};
        if (c.erase)
            EraseRect(&r);
        else
            FillRect(&r, c.pattern);
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 16; ++x) {
                // The rectangle starts at (0, 0) and is 8 rows high, so x and y serve directly as
                // pattern offsets and y needs no wrapping.
                const bool set = builtinPatterns[c.pattern].rows[y] >> (x & 7) & 1;
                const uint32_t expected =
                    set ? (c.setBitsBack ? back24 : pen24) : (c.clearBitsKept ? before : back24);
                ASSERT_EQ(canvas.at(x, y), expected)
                    << x << "," << y << (c.erase ? " erase " : " fill ") << c.pattern;
            }
    }
}

struct PaintCase {
    int16_t op;
    uint32_t whereSet, whereClear; // the result over the destination
};

// PaintRect with pattern 3 by the case's mode over a canvas of colour d: each
// pixel holds what the case names for its pattern bit.
void expectPaintedPattern(uint32_t d, const PaintCase& c) {
    Canvas canvas(16, 8, 24);
    canvas.clear(d);
    canvas.port.penColor = pen24;
    canvas.port.backColor = back24;
    canvas.port.rasterOp = c.op;
    // PaintRect takes no pattern argument; DashStyle sets it in the current port. It therefore has
    // to come after the Canvas is set up and before the paint.
    DashStyle(3);
    const rect r = {0, 0, 16, 8};
    PaintRect(&r);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 16; ++x) {
            const bool set = builtinPatterns[3].rows[y] >> (x & 7) & 1;
            // A failed ASSERT leaves only this helper, so the loops of the callers go on to the
            // next mode. The mode is printed because the pixel alone would not tell which one
            // failed.
            ASSERT_EQ(canvas.at(x, y), set ? c.whereSet : c.whereClear) << x << "," << y << " op " << c.op;
        }
}

TEST_F(Fills, PaintRectCombinesThePatternColoursByThePaintModes) {
    // With this destination mode 2 gives 0xF0A050 ^ 0x336699 = 0xC3C6C9 on set bits and 0x0F1E2D ^
    // 0x336699 = 0x3C78B4 on clear ones. Mode 18 gives the same on set bits but leaves clear ones
    // at 0x336699.
    constexpr uint32_t d = 0x336699;
    const PaintCase cases[] = {
        {0, pen24, back24},
        {2, pen24 ^ d, back24 ^ d},
        {4, ~d & 0xFFFFFF, ~d & 0xFFFFFF}, // not D, unlike the blitters' not S
        {10, pen24, back24},               // the pattern, not a no-op
        {11, pen24 & d, back24 & d},       // S and D
        {12, 0xFFFFFF, 0xFFFFFF},
        {18, pen24 ^ d, d},
        {20, ~d & 0xFFFFFF, d},
        {24, d, d},
        {26, d, d},
    };
    for (const PaintCase& c : cases)
        expectPaintedPattern(d, c);
}

// The paint table as written, row by row: S the pattern colour, D the
// destination.
using PaintRow = uint32_t (*)(uint32_t s, uint32_t d);
// The index is the mode, so the order of the rows matters. Some rows agree in their result (0 and
// 10, 4 and 14, 7 and 11) but each is still painted. Rows with a complement also set the top byte,
// which paintTableRow masks off.
constexpr PaintRow paintTable[16] = {
    [](uint32_t s, uint32_t) { return s; },         // 0
    [](uint32_t s, uint32_t d) { return s | d; },   // 1
    [](uint32_t s, uint32_t d) { return s ^ d; },   // 2
    [](uint32_t s, uint32_t d) { return ~s & d; },  // 3
    [](uint32_t, uint32_t d) { return ~d; },        // 4
    [](uint32_t s, uint32_t d) { return ~s | d; },  // 5
    [](uint32_t s, uint32_t d) { return ~s ^ d; },  // 6
    [](uint32_t s, uint32_t d) { return s & d; },   // 7
    [](uint32_t, uint32_t) { return 0u; },          // 8
    [](uint32_t s, uint32_t d) { return s | ~d; },  // 9
    [](uint32_t s, uint32_t) { return s; },         // 10
    [](uint32_t s, uint32_t d) { return s & d; },   // 11
    [](uint32_t, uint32_t) { return 0xFFFFFFu; },   // 12
    [](uint32_t s, uint32_t d) { return ~s | ~d; }, // 13
    [](uint32_t, uint32_t d) { return ~d; },        // 14
    [](uint32_t s, uint32_t d) { return ~s & ~d; }, // 15
};

// At 24 bits.
uint32_t paintTableRow(int16_t op, uint32_t s, uint32_t d) {
    // Takes modes 0 to 15 only, since the table has 16 entries; for higher ones the caller
    // subtracts 16 first. Mode 4 over 0x336699 gives 0xFFCC9966, cut here to 0xCC9966.
    return paintTable[op](s, d) & 0xFFFFFF;
}

TEST_F(Fills, PaintRectFollowsEveryRowOfThePaintTable) {
    constexpr uint32_t d = 0x336699;
    for (int16_t op = 0; op < 32; ++op) {
        // From op 16 on only the set bits are drawn, in the pen colour, by
        // the row of op - 16; ops 24 and 26 write nothing.
        uint32_t whereSet, whereClear;
        // Opaque modes combine the destination with both colours: set bits bring the pen colour as
        // S, clear bits the back colour.
        if (op < 16) {
            whereSet = paintTableRow(op, pen24, d);
            whereClear = paintTableRow(op, back24, d);
        } else {
            // Mode 18 uses row 2, the exclusive or. Modes 24 and 26 need the exception because
            // rows 8 and 10 would give 0 and the pen colour, while the pixels are expected to stay
            // as they were.
            whereSet = op == 24 || op == 26 ? d : paintTableRow(static_cast<int16_t>(op - 16), pen24, d);
            whereClear = d;
        }
        expectPaintedPattern(d, {op, whereSet, whereClear});
    }
}

// The complement is taken of the 8-bit index, not of a colour: 0x5A becomes 0xA5. The pixel at (0,
// 1) lies just left of the rectangle and keeps its index.
TEST_F(Fills, PaintRectAtEightBitsInvertsThePaletteIndexForOpFour) {
    Canvas canvas(8, 4, 8);
    canvas.clear(0x5A);
    RasterOp(4);
    const rect r = {1, 1, 7, 3};
    PaintRect(&r);
    EXPECT_EQ(canvas.at(1, 1), 0xA5u);
    EXPECT_EQ(canvas.at(0, 1), 0x5Au);
}

struct InvertCase {
    int16_t depth;
    uint32_t before, after;
};

TEST_F(Fills, InvertRectComplementsEveryByteButLeavesSixteenBitPixels) {
    const InvertCase cases[] = {
        {24, 0x10F080, 0xEF0F7F},
        {24, 0x000000, 0xFFFFFF},
        {8, 0x3C, 0xC3},
        {16, 0x1234, 0x1234},
    };
    for (const InvertCase& c : cases) {
        Canvas canvas(12, 6, c.depth);
        canvas.clear(c.before);
        // The four probes sit on the edges: (2, 1) and (11, 4) are the first and last pixels
        // inside, as right 12 and bottom 5 are excluded, while (1, 1) and (2, 5) are the nearest
        // ones outside.
        const rect r = {2, 1, 12, 5};
        InvertRect(&r);
        EXPECT_EQ(canvas.at(2, 1), c.after) << c.depth;
        EXPECT_EQ(canvas.at(11, 4), c.after) << c.depth;
        EXPECT_EQ(canvas.at(1, 1), c.before) << c.depth;
        EXPECT_EQ(canvas.at(2, 5), c.before) << c.depth;
    }
}

TEST_F(Fills, WholeScreenEraseAndInvertReachEveryPixelAndNothingElse) {
    grafport port;
    InitPort(&port);
    BackColor(0x123456);
    const rect screen = {0, 0, 800, 600};
    EraseRect(&screen);
    EXPECT_EQ(GetPixel(0, 0), 0x123456u);
    EXPECT_EQ(GetPixel(799, 599), 0x123456u);
    InvertRect(&screen);
    // The erased colour complemented byte by byte: 0x12, 0x34, 0x56 become 0xED, 0xCB, 0xA9.
    EXPECT_EQ(GetPixel(799, 599), 0xEDCBA9u);
    // One entry for each drawing call, in order and not merged, although both cover the same area.
    // Reading pixels back adds none.
    EXPECT_EQ(presenter.presented, (Presented{{0, 0, 800, 600}, {0, 0, 800, 600}}));
}

TEST_F(Fills, RectFillWithAClipRegionDrawsInsideItsRectsAndMarksTheWholeRect) {
    kernel_test::OwnedRegion clip = kernel_test::regionOf({{12, 12, 16, 14}, {20, 28, 22, 32}});
    grafport port;
    InitPort(&port);
    // The port now lies at (10, 10), so the local rectangle r covers {10, 10, 30, 30} of the
    // grafmap. The clip region does not move along: its rectangles are grafmap coordinates.
    MovePortTo(10, 10);
    ClipRegion(clip.get());
    PenColor(0xFFFFFF);
    const rect r = {0, 0, 20, 20};
    PaintRect(&r);
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            // The first region rectangle lies wholly inside the painted one. The second reaches
            // down to 32 but the paint ends at 30, so its last two rows stay 0.
            const bool drawn = pixelInRect({12, 12, 16, 14}, x, y) || pixelInRect({20, 28, 22, 30}, x, y);
            ASSERT_EQ(GetPixelRaw(&port, x, y), drawn ? 0xFFFFFFu : 0u) << x << "," << y;
        }
    // The mark is the rectangle before the region cuts it, as a single entry, not one for each
    // piece drawn.
    EXPECT_EQ(presenter.presented, (Presented{{10, 10, 30, 30}}));

    // Forget the mark of the first paint, so that the list is empty at the end only if the paint
    // through an empty region marks nothing.
    presenter.presented.clear();
    kernel_test::OwnedRegion empty = kernel_test::regionOf({{0, 0, 0, 0}});
    ClipRegion(empty.get());
    PaintRect(&r);
    EXPECT_TRUE(presenter.presented.empty());
}

// The pattern is anchored anew at the left edge of each piece, unlike a FillRect cut by the clip
// rectangle, which keeps the anchor of the whole rectangle.
TEST_F(Fills, EraseRectRestartsTheFillPatternInEveryClipRegionPiece) {
    Canvas canvas(32, 8, 24);
    kernel_test::OwnedRegion clip = kernel_test::regionOf({{0, 0, 3, 8}, {13, 0, 32, 8}});
    ClipRegion(clip.get());
    canvas.port.fillPattern = 9;
    canvas.port.penColor = pen24;
    canvas.port.backColor = back24;
    const rect r = {0, 0, 32, 8};
    EraseRect(&r);
    for (int32_t y = 0; y < 8; ++y) {
        EXPECT_EQ(canvas.at(0, y), patternModel(9, 0, y, pen24, back24));
        EXPECT_EQ(canvas.at(13, y), patternModel(9, 0, y, pen24, back24));
        // Column 20 is 7 pixels into the piece that starts at 13, hence bit 7. Counted from the
        // left of r it would be bit 4. Column 5 lies in the gap between the pieces and stays 0.
        EXPECT_EQ(canvas.at(20, y), patternModel(9, 7, y, pen24, back24));
        EXPECT_EQ(canvas.at(5, y), 0u);
    }
}

TEST_F(Fills, RectOperationsWhileARegionIsOpenRecordTheirRectsInstead) {
    Canvas canvas(16, 16, 24);
    OpenRegion();
    // The last rectangle has left equal to right, so it holds no pixels and must add nothing to
    // the region.
    const rect erased = {1, 1, 5, 5}, framed = {2, 2, 8, 8}, empty = {4, 4, 4, 9};
    EraseRect(&erased);
    FrameRect(&framed);
    PaintRect(&empty);
    // The region that CloseRegion returns belongs to the caller, so it goes straight into an
    // owner. It holds the rectangles as they were passed, in the order of the calls.
    kernel_test::OwnedRegion recorded(CloseRegion());
    EXPECT_THAT(kernel_test::rectListOf(recorded.get()),
                kernel_test::RectListIs(std::vector<rect>{erased, framed}));
    EXPECT_TRUE(canvas.setPoints().empty());
}

TEST_F(Fills, FrameRectDrawsEachCornerOnceOnTheRightAndBottomCoordinates) {
    grafport port;
    InitPort(&port);
    PenColor(0x00FF00);
    // Exclusive or makes a double draw visible: a corner drawn by both of its sides would go back
    // to 0.
    RasterOp(2);
    MoveTo(30, 40);
    const rect r = {0, 0, 4, 3};
    FrameRect(&r);
    for (int16_t y = 0; y <= 4; ++y)
        for (int16_t x = 0; x <= 5; ++x) {
            // The outline includes column 4 and row 3, the right and bottom coordinates
            // themselves, so a frame of {0, 0, 4, 3} covers 5 by 4 pixels. The loops run one pixel
            // further to catch an overrun.
            const bool outline = (x <= 4 && y <= 3) && (x == 0 || x == 4 || y == 0 || y == 3);
            EXPECT_EQ(GetPixel(x, y), outline ? 0x00FF00u : 0u) << x << "," << y;
        }
    // Framing must leave the pen where MoveTo put it.
    EXPECT_EQ(port.penPosition.x, 30);
    EXPECT_EQ(port.penPosition.y, 40);
    ASSERT_FALSE(presenter.presented.empty());
    EXPECT_EQ(presenter.presented.back(), (platform::PresentedRect{0, 0, 5, 4}));
}

// There is no single corner to anchor at, so pattern offsets are the local coordinates themselves:
// (799, 599) takes bit 7 of row byte 7, as both leave 7 when divided by 8.
TEST_F(Fills, FillRegionAnchorsThePatternAtTheLocalOriginAndCutsToTheGrafmap) {
    kernel_test::OwnedRegion area = kernel_test::regionOf({{3, 3, 11, 11}, {790, 590, 900, 700}});
    grafport port;
    InitPort(&port);
    PenColor(pen24);
    BackColor(back24);
    FillRegion(area.get(), 13);
    // (3, 3) takes bit 3 of row byte 3, which is 0x08.
    EXPECT_EQ(GetPixel(3, 3), pen24);
    EXPECT_EQ(GetPixel(4, 3), back24);
    EXPECT_EQ(GetPixel(799, 599), patternModel(13, 799, 599, pen24, back24));
    // A region fill marks one box around all its rectangles, after the cut: 900 and 700 are
    // brought back to 800 and 600.
    EXPECT_EQ(presenter.presented, (Presented{{3, 3, 800, 600}}));
}

TEST_F(Fills, RegionFillsInAMovedPortDrawAtTheRegionsGrafmapRects) {
    kernel_test::OwnedRegion area = kernel_test::regionOf({{305, 205, 310, 207}});
    grafport port;
    InitPort(&port);
    MovePortTo(300, 200);
    PenColor(0xFFFFFF);
    PaintRegion(area.get());
    // Counts the painted pixels in a window around the region: 5 columns by 2 rows make 10. If the
    // port's position were added to the region, the pixels would land near (605, 405) and the
    // count would be 0.
    int32_t count = 0;
    for (int32_t y = 195; y < 215; ++y)
        for (int32_t x = 295; x < 320; ++x)
            count += GetPixelRaw(&port, x, y) != 0;
    EXPECT_EQ(count, 10);
    EXPECT_EQ(GetPixelRaw(&port, 305, 205), 0xFFFFFFu);
    EXPECT_EQ(GetPixelRaw(&port, 309, 206), 0xFFFFFFu);
    EXPECT_EQ(presenter.presented, (Presented{{305, 205, 310, 207}}));
    InvertRegion(area.get());
    EXPECT_EQ(GetPixelRaw(&port, 305, 205), 0u);
}

// Each pixel of a union lies in one of its rects: an inversion through it
// does not cancel itself where the operands overlap, as at (5, 5), (50, 50),
// (105, 5) and (150, 50).
TEST_F(Fills, InvertRegionOfAUnionInvertsEachPixelOfItOnce) {
    Canvas canvas(170, 70, 24);
    const std::vector<rect> first{{0, 0, 40, 40}, {100, 0, 140, 40}},
        second{{20, 20, 60, 60}, {120, 20, 160, 60}};
    const auto a = kernel_test::regionOf(first), b = kernel_test::regionOf(second);
    const kernel_test::OwnedRegion both(UnionRegion(a.get(), b.get()));
    InvertRegion(both.get());
    for (int32_t y = 0; y < 70; ++y) {
        for (int32_t x = 0; x < 170; ++x) {
            const auto inside = [x, y](const rect& r) { return pixelInRect(r, x, y); };
            // Membership is worked out from the operands, not from the rectangles of the union, so
            // a union that lost or gained area fails too.
            const bool inUnion = std::any_of(first.begin(), first.end(), inside) ||
                                 std::any_of(second.begin(), second.end(), inside);
            ASSERT_EQ(canvas.at(x, y), inUnion ? 0xFFFFFFu : 0u) << x << "," << y;
        }
    }
}

} // namespace
