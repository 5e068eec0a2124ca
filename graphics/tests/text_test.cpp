// Text on the small fixture font: glyph masks at the transfer modes, the
// alignment of the text box, bold, the width measures, clipping, the clip
// region and the marking of the screen.
#include "frontend/services/memory_hooks.h"
#include "graphics/font_record.h"
#include "graphics/glyph_engine.h"
#include "graphics/pen.h"
#include "graphics/regions.h"
#include "graphics/tests/canvas_fixture.h"
#include "graphics/tests/font_fixture.h"
#include "graphics/text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kernel_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr uint32_t ink = 0xFFFFFF;
constexpr uint32_t back = 0x000080;
constexpr uint32_t untouched = 0x345678;

// The canvas as rows of characters: each pixel value of the legend by its
// letter, any other value as '?'.
std::vector<std::string> picture(const Canvas& canvas, const std::map<uint32_t, char>& legend) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < canvas.map.height; ++y) {
        std::string row;
        for (int32_t x = 0; x < canvas.map.width; ++x) {
            const auto found = legend.find(canvas.at(x, y));
            row += found == legend.end() ? '?' : found->second;
        }
        rows.push_back(row);
    }
    return rows;
}

const std::map<uint32_t, char> colours = {{ink, 'X'}, {back, '-'}, {untouched, 'o'}};

class TextTest : public StartedKernel {
  protected:
    // A 24-bit canvas in the state untouched, the fixture font selected, the
    // text placed right of and below the pen.
    Canvas& canvas(int16_t width, int16_t height, int16_t bitsPerPixel = 24) {
        surface = std::make_unique<Canvas>(width, height, bitsPerPixel);
        surface->clear(bitsPerPixel == 24 ? untouched : 0);
        SetFont(font.record(), font.recordBytes());
        TextFace(textFaceOwnWidths);
        TextAlign(0, 3);
        PenColor(ink);
        BackColor(back);
        return *surface;
    }

    FixtureFont font;
    std::unique_ptr<Canvas> surface;
};

TEST_F(TextTest, DrawString_Mode0_InksGlyphPixelsAndPaintsTheRestOfTheBoxInBackColour) {
    Canvas& c = canvas(18, 5);
    MoveTo(2, 1);
    DrawString("!\"#");
    EXPECT_THAT(picture(c, colours), ElementsAre("oooooooooooooooooo", //
                                                 "ooXX-XX--------Xoo", //
                                                 "oo--X--XX--XX-X-oo", //
                                                 "ooXXXXXXXXXXXXXXoo", //
                                                 "oooooooooooooooooo"));
    EXPECT_EQ(c.port.penPosition.x, 2 + 14);
    EXPECT_EQ(c.port.penPosition.y, 1);
}

TEST_F(TextTest, DrawString_Mode16_LeavesThePixelsBetweenTheStrokesUnchanged) {
    Canvas& c = canvas(18, 5);
    RasterOp(16);
    MoveTo(2, 1);
    DrawString(" !\"#");
    EXPECT_THAT(picture(c, colours), ElementsAre("oooooooooooooooooo", //
                                                 "ooooXXoXXooooooooX", //
                                                 "ooooooXooXXooXXoXo", //
                                                 "ooooXXXXXXXXXXXXXX", //
                                                 "oooooooooooooooooo"));
}

TEST_F(TextTest, DrawGlyphs_PlacesTheTextBoxByTheAlignment) {
    // "!\"#" is 14 x 3 and inks all four corners of its box; the pen is at
    // (20, 10) and the font's ascent is 2.
    struct Case {
        int16_t horizontal, vertical;
        int32_t left, top;
    };
    const Case cases[] = {
        {0, 3, 20, 10}, {2, 3, 6, 10}, {1, 3, 13, 10}, {7, 3, 13, 10},
        {0, 0, 20, 8},  {0, 1, 20, 7}, {0, 2, 20, 9},  {0, -4, 20, 9},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "alignment " << test.horizontal << ", " << test.vertical);
        Canvas& c = canvas(40, 20);
        c.clear(0);
        RasterOp(16);
        TextAlign(test.horizontal, test.vertical);
        MoveTo(20, 10);
        DrawString("!\"#");
        const auto points = c.setPoints();
        ASSERT_FALSE(points.empty());
        const auto [minX, maxX] = std::minmax_element(points.begin(), points.end(),
                                                      [](auto a, auto b) { return a.first < b.first; });
        const auto [minY, maxY] = std::minmax_element(points.begin(), points.end(),
                                                      [](auto a, auto b) { return a.second < b.second; });
        EXPECT_EQ(minX->first, test.left);
        EXPECT_EQ(maxX->first, test.left + 13);
        EXPECT_EQ(minY->second, test.top);
        EXPECT_EQ(maxY->second, test.top + 2);
        // The pen ends at the box's right edge, its y unchanged.
        EXPECT_EQ(c.port.penPosition.x, test.left + 14);
        EXPECT_EQ(c.port.penPosition.y, 10);
    }
}

TEST_F(TextTest, DrawString_BoldInksTheBoldAmountRightOfEveryInkPixelAndWidensEachGlyph) {
    struct Case {
        int16_t boldAmount;
        const char* text;
        std::vector<std::string> rows;
        int32_t advance;
    };
    const Case cases[] = {
        {1, "\"", {"XXXX----", "-XX-----", "XXXX----"}, 4},
        // The glyphs still start at the sums of the own widths, so '"'
        // overlaps the bold pixels of '!'.
        {2, "!\"", {"XXXXXX--", "--XXX---", "XXXXXX--"}, 8},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.boldAmount);
        Canvas& c = canvas(8, 3);
        c.clear(back);
        TextFace(textFaceOwnWidths | textFaceBold);
        c.port.boldAmount = test.boldAmount;
        DrawString(test.text);
        EXPECT_THAT(picture(c, colours), ElementsAreArray(test.rows));
        EXPECT_EQ(c.port.penPosition.x, test.advance);
    }
}

TEST_F(TextTest, CharWidth_FollowsFaceBoldAmountAndExtras) {
    struct Case {
        uint16_t face;
        int16_t boldAmount, characterExtra, spaceExtra;
        char c;
        int32_t width;
    };
    const Case cases[] = {
        {textFaceOwnWidths, 1, 0, 0, '#', 10},
        {textFaceOwnWidths, 1, 0, 0, '!', 1},
        {0, 1, 0, 0, '!', 10},                    // without own widths: the maximum width
        {textFaceOwnWidths, 3, 0, 0, '!', 3},     // bold amount - 1, bold face or not
        {textFaceOwnWidths, 1, 2, 0, '!', 3},     // character extra
        {textFaceOwnWidths, 1, 0, 4, ' ', 6},     // space extra on a blank
        {textFaceOwnWidths, 1, 0, 4, '!', 1},     // and only on a blank
        {textFaceOwnWidths, 1, 0, 0, '$', -1},    // just above the last character
        {textFaceOwnWidths, 1, 0, 0, 'A', -1},    // above the last character
        {textFaceOwnWidths, 1, 0, 0, '\x1F', -1}, // just below the first
        {textFaceOwnWidths, 1, 5, 5, '\xC8', -1}, // a high code is an unsigned byte
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "char " << int(test.c) << " face " << test.face);
        Canvas& c = canvas(4, 4);
        TextFace(test.face);
        c.port.boldAmount = test.boldAmount;
        c.port.characterExtra = test.characterExtra;
        c.port.spaceExtra = test.spaceExtra;
        EXPECT_EQ(CharWidth(test.c), test.width);
    }
}

TEST_F(TextTest, TextWidth_WithOwnWidthsEqualsThePenAdvanceOfDrawing) {
    Canvas& c = canvas(30, 3);
    EXPECT_EQ(StringWidth("!\"# "), 16);
    MoveTo(0, 0);
    DrawString("!\"# ");
    EXPECT_EQ(c.port.penPosition.x, 16);
}

TEST_F(TextTest, DrawString_AdvancesByOwnWidthsEvenWhenMeasuresUseTheMaximumWidth) {
    Canvas& c = canvas(30, 3);
    TextFace(0);
    EXPECT_EQ(StringWidth("!\"# "), 40);
    MoveTo(0, 0);
    DrawString("!\"# ");
    EXPECT_EQ(c.port.penPosition.x, 16);
}

TEST_F(TextTest, TextWidth_StopsAtTheZeroByteAndSkipsMissingCharacters) {
    canvas(4, 4);
    const char text[] = "!A\"\0#";
    EXPECT_EQ(TextWidth(text, 0, 5), 1 + 3);
    EXPECT_EQ(TextWidth(text, 2, 1), 3);
    EXPECT_EQ(TextWidth(text, 0, 0), 0);
}

TEST_F(TextTest, DrawText_DrawsAtMostCountCharactersAndStopsAtTheZeroByte) {
    Canvas& c = canvas(6, 3);
    c.clear(back);
    DrawText("#!\"", 1, 1);
    EXPECT_THAT(picture(c, colours), ElementsAre("X-----", "------", "X-----"));
    EXPECT_EQ(c.port.penPosition.x, 1);
    DrawText("!\"", 0, 50);
    EXPECT_EQ(c.port.penPosition.x, 1 + 4);
}

TEST_F(TextTest, DrawString_SkipsCharactersOutsideTheFont) {
    // Far outside, and just outside either end of the font's range.
    for (const char* text : {"!Z!", "!$!", "!\x1F!"}) {
        SCOPED_TRACE(text);
        Canvas& c = canvas(4, 3);
        c.clear(back);
        DrawString(text);
        EXPECT_THAT(picture(c, colours), ElementsAre("XX--", "----", "XX--"));
        EXPECT_EQ(c.port.penPosition.x, 2);
        EXPECT_EQ(StringWidth(text), 2);
        // Bold, a skipped character adds no bold pixels to the box either;
        // the second glyph starts at the first one's own width.
        Canvas& bold = canvas(6, 3);
        TextFace(textFaceOwnWidths | textFaceBold);
        DrawString(text);
        EXPECT_THAT(picture(bold, colours), ElementsAre("XXX-oo", "----oo", "XXX-oo"));
        EXPECT_EQ(bold.port.penPosition.x, 4);
    }
}

TEST_F(TextTest, DrawChar_DrawsOneCharacter) {
    Canvas& c = canvas(4, 3);
    c.clear(back);
    MoveTo(1, 0);
    DrawChar('"');
    EXPECT_THAT(picture(c, colours), ElementsAre("-X-X", "--X-", "-XXX"));
    EXPECT_EQ(c.port.penPosition.x, 4);
}

TEST_F(TextTest, DrawString_OutsideTheClipRectDrawsNothingButMovesThePen) {
    Canvas& c = canvas(40, 10);
    const rect clip = {0, 5, 40, 10};
    ClipRect(&clip);
    MoveTo(3, 1);
    const std::vector<uint32_t> before = c.pixels();
    EXPECT_EQ(DrawGlyphs(&c.port, "!\"#", 3), 0);
    EXPECT_EQ(c.pixels(), before);
    EXPECT_EQ(c.port.penPosition.x, 3 + 14);
}

TEST_F(TextTest, DrawString_PartlyClippedDrawsOnlyInsideTheClipRect) {
    Canvas& c = canvas(18, 4);
    const rect clip = {5, 1, 12, 3};
    ClipRect(&clip);
    MoveTo(2, 1);
    EXPECT_EQ(DrawGlyphs(&c.port, "!\"#", 3), -1);
    EXPECT_THAT(picture(c, colours), ElementsAre("oooooooooooooooooo", //
                                                 "oooooXX-----oooooo", //
                                                 "ooooo--XX--Xoooooo", //
                                                 "oooooooooooooooooo"));
    EXPECT_EQ(c.port.penPosition.x, 2 + 14);
}

TEST_F(TextTest, DrawString_WithAClipRegionDrawsOnlyInsideItsRects) {
    Canvas& c = canvas(18, 4);
    const rect parts[] = {{2, 0, 4, 4}, {9, 2, 20, 3}};
    region* clip = RectListToRegion(2, parts);
    ASSERT_NE(clip, nullptr);
    ClipRegion(clip);
    MoveTo(2, 1);
    DrawString("!\"#");
    EXPECT_THAT(picture(c, colours), ElementsAre("oooooooooooooooooo", //
                                                 "ooXXoooooooooooooo", //
                                                 "oo--ooooo--XX-X-oo", //
                                                 "ooXXoooooooooooooo"));
    ClipRegion(nullptr);
    BXIMemFree(clip);
}

TEST_F(TextTest, DrawString_AcrossAndFarOffTheGrafmapEdgesWritesOnlyInsideIt) {
    Canvas& c = canvas(8, 4);
    c.port.clipRect = {-30000, -30000, 30000, 30000};
    struct Placement {
        point pen;
        const char* text;
    };
    const Placement placements[] = {
        {{-9, 0}, "#"},         // only its last column lies on the grafmap
        {{6, 2}, "#"},          // its top-left corner does
        {{0, -2}, "!"},         // only its last row does
        {{-32000, 3}, "#####"}, // wholly outside
        {{32760, 0}, "#####"},  // its box reaches past the coordinate range
    };
    for (const Placement& placement : placements) {
        MoveTo(placement.pen.x, placement.pen.y);
        DrawString(placement.text);
    }
    EXPECT_THAT(picture(c, colours), ElementsAre("Xooooooo", "-ooooooo", "XoooooX-", "oooooo-X"));
}

TEST_F(TextTest, DrawString_TransfersByTheRasterOpAtEveryDepth) {
    // The glyph '!' inks its first and last row; the middle row is paper.
    struct Case {
        int16_t bitsPerPixel, op;
        uint32_t pen, background, inked, paper;
    };
    const Case cases[] = {
        {8, 0, 0x21, 0x10, 0x21, 0x05},
        {8, 16, 0x21, 0x10, 0x21, 0x10},
        {8, 2, 0x21, 0x10, 0x11, 0x10}, // the mask value is the source: xor 1, xor 0
        {8, 4, 0x21, 0x10, 0xFE, 0xFF}, // not 1, not 0
        {16, 0, 0x7C00, 0x0421, 0x7C00, 0x05},
        {16, 7, 0x7C1F, 0x0421, 0x0401, 0x0421}, // pen and destination on ink only
        {24, 2, 0xFF00FF, 0x123456, 0xED34A9, 0x123456},
        {24, 24, 0xFF00FF, 0x123456, 0xFF00FF, 0x123456}, // every mode from 16 is transparent text
        {24, 40, 0xFF00FF, 0x123456, 0xFF00FF, 0x05},     // modes beyond 31 are opaque text
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.bitsPerPixel << " bits, op " << test.op);
        Canvas& c = canvas(1, 3, test.bitsPerPixel);
        c.clear(test.background);
        c.port.penColor = test.pen;
        c.port.backColor = 0x05;
        c.port.rasterOp = test.op;
        DrawString("!");
        EXPECT_EQ(c.at(0, 0), test.inked);
        EXPECT_EQ(c.at(0, 1), test.paper);
        EXPECT_EQ(c.at(0, 2), test.inked);
    }
}

TEST_F(TextTest, DrawString_LongTextsUseBuffersOfTheirOwnAndDrawTheSame) {
    // 400 characters are more than the start-up tables hold, and a mask of
    // 4000 x 3 bytes does not fit the start-up strip.
    Canvas& c = canvas(4010, 3, 8);
    c.port.penColor = 1;
    c.port.backColor = 2;
    MoveTo(5, 0);
    DrawString(std::string(400, '#').c_str());
    EXPECT_EQ(c.port.penPosition.x, 4005);
    const std::string glyphRows[] = {"1222222221", "2112211212", "1111111111"};
    for (int32_t y = 0; y < 3; ++y)
        for (const int32_t left : {5, 2005, 3995}) {
            std::string row;
            for (int32_t x = left; x < left + 10; ++x)
                row += static_cast<char>('0' + c.at(x, y));
            EXPECT_EQ(row, glyphRows[y]) << "glyph at " << left << ", row " << y;
        }
    EXPECT_EQ(c.at(4, 0), 0u);
    EXPECT_EQ(c.at(4005, 0), 0u);
}

class ScreenTextTest : public ScreenKernel {};

TEST_F(ScreenTextTest, DrawString_MarksTheTextBoxWidenedByOneOnTheScreen) {
    FixtureFont font;
    grafport port;
    InitPort(&port);
    MovePortTo(100, 50);
    SetFont(font.record(), font.recordBytes());
    TextFace(textFaceOwnWidths);
    TextAlign(0, 3);
    const rect clip = {0, 0, 12, 20};
    ClipRect(&clip);
    MoveTo(4, 6);
    DrawString("!\"#");
    EXPECT_THAT(presenter.presented, ElementsAre(platform::PresentedRect{104, 56, 119, 60}));
    EXPECT_EQ(GetPixelRaw(&port, 104, 56), 0xFFFFFFu);
    EXPECT_EQ(GetPixelRaw(&port, 116, 58), 0u) << "the clip rect still holds";
}

TEST_F(ScreenTextTest, DrawString_OffScreenMarksNothing) {
    FixtureFont font;
    Canvas c(20, 4, 24);
    SetFont(font.record(), font.recordBytes());
    DrawString("!\"#");
    EXPECT_TRUE(presenter.presented.empty());
}

} // namespace
} // namespace kernel_test
