// Pen, colour setters, pen pattern, clipping and the built-in tables.
#include "graphics/pen.h"

#include "graphics/colour_lookup.h"
#include "graphics/tests/kernel_fixture.h"

#include "graphics/tests/rect_matchers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kernel_test::RectIs;
using kernel_test::SameRect;

// Exercises the calls that change the current port and reads the results from its fields. SetUp
// starts the kernel and initialises the port, so a test calls a setter without naming a port and
// finds the effect in port. Colour tests use useDepth to move the port onto a small grafmap,
// because the value stored for a colour depends on the depth; TearDown closes a grafmap that is
// still open. The tests of the built-in pattern and dash tables compare their contents entry by
// entry, and those that need no port run without the fixture.
class Pen : public StartedKernel {
  protected:
    void SetUp() override {
        StartedKernel::SetUp();
        InitPort(&port);
    }
    // Makes the port draw into a fresh grafmap of that depth.
    void useDepth(int16_t bitsPerPixel) {
        // Forgets the rows of an earlier grafmap, so a test that calls this more than once must
        // close the map in between.
        map = grafmap{};
        map.width = 4;
        map.height = 4;
        map.bitsPerPixel = bitsPerPixel;
        // A failed ASSERT leaves only this helper, not the calling test; the port then keeps its
        // former grafmap.
        ASSERT_EQ(InitBitmap(1, &map), 0);
        SetPortBitmap(&map);
    }
    void TearDown() override {
        // Tests that never call useDepth leave rows null and have nothing to close.
        if (map.rows)
            CloseBitmap(&map);
    }
    grafport port;
    grafmap map{};
};

TEST_F(Pen, ColorSetterStoresTheColourAt24BitsAndAnswersTheOld) {
    // A fresh port starts with a white pen, and the later calls show back and blit colours
    // starting at 0. Each setter answers the value it replaces.
    EXPECT_EQ(PenColor(0x123456), 0xFFFFFFu);
    EXPECT_EQ(port.penColor, 0x123456u);
    EXPECT_EQ(PenColor(0xABCDEF), 0x123456u);
    EXPECT_EQ(BackColor(0x010203), 0u);
    EXPECT_EQ(port.backColor, 0x010203u);
    EXPECT_EQ(BlitForeColor(0x00FF00), 0u);
    EXPECT_EQ(port.blitForeColor, 0x00FF00u);
    EXPECT_EQ(BlitBackColor(0x0000FF), 0u);
    EXPECT_EQ(port.blitBackColor, 0x0000FFu);
}

TEST_F(Pen, ColorSetterConvertsAt16Bits) {
    useDepth(16);
    PenColor(0xFFFFFF);
    // Each channel keeps five bits: white becomes 0x7FFF, red 31 << 10 = 0x7C00 and green 31 << 5
    // = 0x03E0.
    EXPECT_EQ(port.penColor, 0x7FFFu);
    // The answer is the stored 16-bit value, not the 24-bit colour that was passed in earlier.
    EXPECT_EQ(PenColor(0xFF0000), 0x7FFFu);
    EXPECT_EQ(port.penColor, 0x7C00u);
    BlitBackColor(0x00FF00);
    EXPECT_EQ(port.blitBackColor, 0x03E0u);
}

TEST_F(Pen, ColorSetterStoresThePaletteIndexAt8Bits) {
    // Three words make an entry, in the order red, green, blue, with the channel in the high byte.
    // Entry 9 has its blue word at 9 * 3 + 2 = 29.
    std::vector<uint16_t> palette(256 * 3, 0);
    // Entry 9 is the only pure blue.
    palette[9 * 3 + 2] = 0xFF00;
    WritePalette(0, 0, 255, palette.data());
    useDepth(8);
    BackColor(0x0000FF);
    EXPECT_EQ(port.backColor, 9u);
    BackColor(0x00FF00); // not in the palette
    // A colour without a palette entry gives index 0, so this result cannot be told apart from a
    // real match on entry 0.
    EXPECT_EQ(port.backColor, 0u);
}

TEST_F(Pen, ColorSetterStoresNothingAtOtherDepths) {
    // At these depths the setter leaves the field alone and simply answers its present value, here
    // 77.
    for (const int16_t depth : {int16_t{15}, int16_t{32}}) {
        useDepth(depth);
        port.penColor = 77;
        EXPECT_EQ(PenColor(0x123456), 77u);
        EXPECT_EQ(port.penColor, 77u) << depth;
        CloseBitmap(&map);
    }
}

TEST_F(Pen, RasterOpStoresAnyValueAndAnswersTheOld) {
    EXPECT_EQ(RasterOp(16), 0);
    // The value is not checked against the known operations: 99 is stored as it is.
    EXPECT_EQ(RasterOp(99), 16);
    EXPECT_EQ(port.rasterOp, 99);
}

TEST_F(Pen, DashStyleSelectsThePenPattern) {
    struct Case {
        int16_t n;
        int16_t pattern;
        uint16_t patternedFlag;
    };
    // Patterns 0 and 1 are uniform, so they clear penPatterned, and the others tried set it. The
    // order switches between both kinds, so the flag has to be cleared and set again, not just set
    // once.
    for (const Case c : {Case{4, 4, penPatterned}, Case{1, 1, 0}, Case{31, 31, penPatterned}, Case{0, 0, 0},
                         Case{2, 2, penPatterned}}) {
        DashStyle(c.n);
        EXPECT_EQ(port.penPattern, c.pattern) << c.n;
        EXPECT_EQ(port.penFlags & penPatterned, c.patternedFlag) << c.n;
    }
}

TEST_F(Pen, DashStyleIgnoresIndicesOutsideThePatternSet) {
    DashStyle(4);
    port.penFlags |= penDashed;
    // The set ends at 31, so 32 is the first index refused. A refused call changes neither the
    // pattern nor the flags.
    DashStyle(40);
    DashStyle(32);
    DashStyle(-1);
    EXPECT_EQ(port.penPattern, 4);
    EXPECT_EQ(port.penFlags, penPatterned | penDashed);
}

TEST_F(Pen, DashStyleKeepsOtherPenFlags) {
    port.penFlags = penDashed;
    DashStyle(5);
    // Returning to pattern 1 removes penPatterned, set by pattern 5, and must not take penDashed
    // with it.
    DashStyle(1);
    EXPECT_EQ(port.penFlags, penDashed);
}

TEST_F(Pen, PenNormalResetsThePenAndKeepsFillAndText) {
    // The port is moved off its defaults first, so that a field PenNormal forgets, or one it
    // wrongly resets, shows up below.
    port.fillPattern = 7;
    port.textAlignHorizontal = 2;
    port.textAlignVertical = 1;
    port.blitForeColor = 0x112233;
    port.dashIndex = 3;
    port.dashSegment = 1;
    port.penHideLevel = -2;
    PenSize(3, 4);
    RasterOp(18);
    DashStyle(9);
    PenColor(0x123456);
    BackColor(0x654321);
    PenNormal();
    EXPECT_EQ(port.backColor, 0u);
    // PenNormal leaves 255 in the field at this depth, not the 0xFFFFFF of a fresh port. A caller
    // wanting white has to set the colour again.
    EXPECT_EQ(port.penColor, 255u);
    EXPECT_EQ(port.penSize.x, 0);
    EXPECT_EQ(port.penSize.y, 0);
    EXPECT_EQ(port.rasterOp, 0);
    EXPECT_EQ(port.penPattern, 1);
    EXPECT_EQ(port.dashIndex, 0);
    EXPECT_EQ(port.dashSegment, 0);
    EXPECT_EQ(port.dashCount, 1);
    EXPECT_EQ(port.penHideLevel, 0);
    EXPECT_EQ(port.penFlags, 0);
    // From here on come the fields PenNormal must not touch; they keep the values given above.
    EXPECT_EQ(port.fillPattern, 7);
    EXPECT_EQ(port.textAlignHorizontal, 2);
    EXPECT_EQ(port.textAlignVertical, 1);
    EXPECT_EQ(port.blitForeColor, 0x112233u);
}

TEST_F(Pen, MoveToRestartsTheDash) {
    port.dashIndex = 5;
    port.dashSegment = 3;
    port.dashCount = 2;
    MoveTo(10, 20);
    EXPECT_EQ(port.dashSegment, 0);
    // The count is reloaded with the first length of the selected dash entry: dashIndex 5 starts
    // with 48 in builtinDashTable. The index itself chooses the entry and is not reset.
    EXPECT_EQ(port.dashCount, 48);
    port.dashSegment = 2;
    // Relative moves restart the dash too, and end at (10 - 3, 20 + 5) = (7, 25).
    Move(-3, 5);
    EXPECT_EQ(port.dashSegment, 0);
    int16_t x = 0, y = 0;
    GetPen(&x, &y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 25);
}

TEST_F(Pen, ClipRectLimitsRightAndBottomToTheGrafmap) {
    const rect large{-10, -20, 900, 700};
    ClipRect(&large);
    // Only the far edges are cut, 900 to 800 and 700 to 600. Negative left and top values stay, so
    // code reading clipRect cannot take them as valid grafmap coordinates.
    EXPECT_THAT(port.clipRect, RectIs(-10, -20, 800, 600));
    const rect inside{5, 6, 7, 8};
    ClipRect(&inside);
    EXPECT_THAT(port.clipRect, SameRect(inside));
}

TEST_F(Pen, ClipRectWithoutRectTakesThePortRect) {
    PortSize(1000, 50);
    ClipRect(nullptr);
    // The port's width of 1000 is cut to 800 as with a given rect, while its height of 50 already
    // fits.
    EXPECT_THAT(port.clipRect, RectIs(0, 0, 800, 50));
}

TEST_F(Pen, ClipRegionSetsAndClearsTheFlag) {
    auto* clip = reinterpret_cast<region*>(&map); // only its address is kept
    // Another flag is set beforehand to show that switching the region on and off changes only
    // portClipRegionOn.
    port.portFlags = portVirtualCoordinates;
    ClipRegion(clip);
    EXPECT_EQ(port.clipRegion, clip);
    EXPECT_EQ(port.portFlags, portClipRegionOn | portVirtualCoordinates);
    ClipRegion(nullptr);
    EXPECT_EQ(port.clipRegion, nullptr);
    EXPECT_EQ(port.portFlags, portVirtualCoordinates);
}

TEST(BuiltinPatterns, HoldTheirRowsAsOneBitImageBlocks) {
    struct Case {
        int n;
        uint8_t rows[8];
    };
    // Every row of the built-in table, in order.
    const Case cases[] = {
        {0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {2, {0xEE, 0xBB, 0xEE, 0xBB, 0xEE, 0xBB, 0xEE, 0xBB}},
        {3, {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}},
        {4, {0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}},
        {5, {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00}},
        {6, {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00}},
        {7, {0x80, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00}},
        {8, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}},
        {9, {0xC1, 0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83}},
        {10, {0x00, 0x44, 0x22, 0x11, 0x00, 0x44, 0x22, 0x11}},
        {11, {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11}},
        {12, {0xE3, 0xF1, 0xF8, 0x7C, 0x3E, 0x1F, 0x8F, 0xC7}},
        {13, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}},
        {14, {0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1}},
        {15, {0x00, 0x22, 0x44, 0x88, 0x00, 0x22, 0x44, 0x88}},
        {16, {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88}},
        {17, {0xC7, 0x8F, 0x1F, 0x3E, 0x7C, 0xF8, 0xF1, 0xE3}},
        {18, {0x00, 0x00, 0x00, 0x0E, 0x00, 0x00, 0x00, 0xE0}},
        {19, {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF}},
        {20, {0x80, 0x80, 0x80, 0x00, 0x08, 0x08, 0x08, 0x00}},
        {21, {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88}},
        {22, {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0xFF}},
        {23, {0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88, 0xFF}},
        {24, {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}},
        {25, {0x11, 0xAA, 0x44, 0xAA, 0x11, 0xAA, 0x44, 0xAA}},
        {26, {0xFF, 0x08, 0x08, 0x08, 0xFF, 0x80, 0x80, 0x80}},
        {27, {0xF8, 0x88, 0x88, 0x88, 0x8F, 0x88, 0x88, 0x88}},
        {28, {0x41, 0x80, 0x80, 0xE3, 0x14, 0x08, 0x08, 0x3E}},
        {29, {0x00, 0x08, 0x04, 0x02, 0x00, 0x20, 0x40, 0x80}},
        {30, {0x81, 0x42, 0x24, 0x18, 0x08, 0x04, 0x02, 0x01}},
        {31, {0x00, 0x00, 0x0A, 0x04, 0x00, 0x00, 0xA0, 0x40}},
    };
    // Ties the list to patternCount, so a change in the number of patterns stops the build until
    // the rows here are updated.
    static_assert(sizeof(cases) / sizeof(cases[0]) == patternCount);
    for (const Case& c : cases) {
        const patternImage& image = builtinPatterns[c.n];
        for (int row = 0; row < 8; ++row)
            EXPECT_EQ(image.rows[row], c.rows[row]) << "pattern " << c.n << " row " << row;
    }
    // One bit per pixel and eight pixels per row make rowBytes 1, which is why each row above is a
    // single byte.
    for (const patternImage& image : builtinPatterns) {
        EXPECT_EQ(image.header.width, 8);
        EXPECT_EQ(image.header.height, 8);
        EXPECT_EQ(image.header.rowBytes, 1);
        EXPECT_EQ(image.header.bitsPerPixel, 1);
        EXPECT_EQ(image.header.planes, 1);
    }
}

TEST_F(Pen, DefaultPatternSetPointsAtTheBuiltinPatterns) {
    for (int n = 0; n < patternCount; ++n) {
        // Compares addresses, not contents: the default set must refer to the built-in images
        // themselves, with both origins at 0.
        EXPECT_EQ(defaultPatternSet.images[n], &builtinPatterns[n]);
        EXPECT_EQ(defaultPatternSet.xOrigin[n], 0);
        EXPECT_EQ(defaultPatternSet.yOrigin[n], 0);
    }
}

TEST(BuiltinDashTable, HoldsTheEightEntries) {
    // The position in the list is the dash index, so the order matters, and each index below
    // dashEntryCount needs a row here.
    const std::vector<std::vector<uint8_t>> expected = {
        {1},
        {82, 21},
        {48, 21},
        {14, 14},
        {7, 7},
        {48, 14, 14, 14, 14, 14},
        {48, 14, 7, 14, 7, 14, 48, 14},
        {48, 14, 7, 14, 7, 14},
    };
    for (int n = 0; n < dashEntryCount; ++n) {
        const dashEntry& entry = builtinDashTable[n];
        // Stops the test on a wrong count, because the comparison below reads count bytes from
        // lengths.
        ASSERT_EQ(entry.count, static_cast<int16_t>(expected[n].size())) << n;
        EXPECT_EQ(entry.reserved, 0);
        EXPECT_EQ(std::vector<uint8_t>(entry.lengths, entry.lengths + entry.count), expected[n]) << n;
    }
}

} // namespace
