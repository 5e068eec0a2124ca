// Fonts and text in rectangles on fonts built with bdf2fnt from xfonts-base:
// measures, alignment, marks, clipping, and wrapping with its break positions,
// compared with the same lines drawn by hand at their expected places.
#include "toolkit/font_text.h"

#include "graphics/grafport.h"
#include "graphics/pen.h"
#include "graphics/tests/canvas_fixture.h"
#include "graphics/text.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"
#include "toolkit/tests/font_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using kernel_test::Canvas;

constexpr uint32_t ink = 0xFFFFFF, markInk = 0xFF0000;

// The canvas current with the toolkit's text alignment: the pen at the text's top-left.
void onTextPort(Canvas& canvas) {
    canvas.makeCurrent();
    TextAlign(0, 3);
}

class FontTest : public StartedKernel {
  protected:
    void TearDown() override {
        delete systemFont;
        systemFont = nullptr;
    }
    // The same lines drawn one by one on a fresh canvas: what the operation
    // under test must have drawn.
    struct Placed {
        std::string text;
        int32_t x, y;
        uint32_t colour = ink;
    };
    static std::vector<uint32_t> reference(int16_t width, int16_t height, const Font& font,
                                           const std::vector<Placed>& lines) {
        Canvas canvas(width, height, 24);
        onTextPort(canvas);
        for (const Placed& line : lines)
            FontText(line.text.c_str(), const_cast<Font*>(&font)).drawLine(line.x, line.y, line.colour);
        return canvas.pixels();
    }
};

TEST_F(FontTest, MeasuresAFixedFont) {
    REQUIRE_FONT(path, "6x10");
    Font font(path.c_str());
    ASSERT_TRUE(font.hasData());
    EXPECT_EQ(font.lineHeight(), 10);
    EXPECT_EQ(font.charWidth('a'), 6);
    EXPECT_EQ(font.maxCharWidth(), 6);
    EXPECT_EQ(font.textWidth("abc"), 18);
    EXPECT_EQ(font.textWidthN("abcdef", 2, 3), 18);
    EXPECT_EQ(font.textWidthN("abcdef", 4, 10), 12);
}

TEST_F(FontTest, MeasuringGivesThePortItsFontBack) {
    REQUIRE_FONT(path, "6x10");
    Font font(path.c_str());
    Canvas canvas(8, 8, 24);
    onTextPort(canvas);
    fontRecord* before = canvas.port.font;
    EXPECT_EQ(font.textWidth("xy"), 12);
    EXPECT_EQ(canvas.port.font, before);
    font.select();
    EXPECT_EQ(canvas.port.font, font.record());
    EXPECT_EQ(canvas.port.textFace, 0x80);
}

TEST_F(FontTest, CutFontIsSelectedAsTheKernelsFont) {
    REQUIRE_FONT(path, "6x10");
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(bytes.size(), 200u);
    const Font whole(bytes.data(), static_cast<uint32_t>(bytes.size()));
    const Font cut(bytes.data(), static_cast<uint32_t>(bytes.size() / 2)); // its glyphs run past the end
    Canvas canvas(8, 8, 24);
    onTextPort(canvas);
    whole.select();
    EXPECT_EQ(canvas.port.font, whole.record());
    cut.select();
    EXPECT_EQ(canvas.port.font, defaultFont);
    whole.select();
    EXPECT_EQ(canvas.port.font, whole.record());
}

TEST_F(FontTest, MissingFontSaysSoAndMeasuresWithTheKernelsFont) {
    testing::internal::CaptureStderr();
    Font font("no-such-font.fon");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "morvane: Couldn't locate font\n");
    EXPECT_FALSE(font.hasData());
    EXPECT_EQ(font.lineHeight(), 8) << "the built-in font";
    EXPECT_EQ(font.charWidth('a'), 5);
}

TEST_F(FontTest, FontManagerLoadsTheSystemFontOnce) {
    if (systemFont)
        GTEST_SKIP() << "needs a fresh process: an earlier test loaded the system font, which loads once";
    REQUIRE_FONT(path, "6x10");
    std::filesystem::copy_file(path, systemFontFileName, std::filesystem::copy_options::overwrite_existing);
    Canvas canvas(8, 8, 24);
    onTextPort(canvas);
    FontManager manager;
    ASSERT_NE(systemFont, nullptr);
    Font* loaded = systemFont;
    EXPECT_EQ(canvas.port.font, systemFont->record());
    EXPECT_EQ(canvas.port.textAlignVertical, 3);
    FontManager again;
    EXPECT_EQ(systemFont, loaded);
    EXPECT_EQ(currentSystemFont(), loaded);
    EXPECT_EQ(FontText().font(), loaded) << "the default font of a text";
    EXPECT_EQ(FontText("x", nullptr).font(), loaded);
    std::filesystem::remove(systemFontFileName);
}

struct AlignCase {
    const char* name;
    Rect rect;
    int32_t mode;
    const char* text;
    int32_t x, y; // where the text's top-left must land
};

class TextInRect : public FontTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextInRect, PlacesTheLineAsTheModeSays) {
    REQUIRE_FONT(path, "6x10");
    Font font(path.c_str());
    const AlignCase& c = GetParam();
    Canvas canvas(40, 30, 24);
    onTextPort(canvas);
    drawTextInRectA(FontText(c.text, &font), c.rect, c.mode, ink, emptyRect);
    const std::vector<Placed> expected =
        c.x < 0 ? std::vector<Placed>{} : std::vector<Placed>{{c.text, c.x, c.y}};
    EXPECT_EQ(canvas.pixels(), reference(40, 30, font, expected));
    const rect whole{0, 0, 40, 30};
    EXPECT_TRUE(EqualRect(&canvas.port.clipRect, &whole)) << "clipped to the whole port afterwards";
}

// The 6x10 font: "a" is 6 wide, every line 10 high.
const AlignCase alignCases[] = {
    {"DownByHalfTheRoomRoundedUp", {2, 4, 10, 18}, alignLeft, "a", 2, 7}, // 15 high: 3 below the top
    {"AtTheTopWhenTooLow", {2, 4, 10, 11}, alignLeft, "a", 2, 4},         // 8 high
    {"CentredRoundsUp", {2, 0, 10, 9}, alignCentre, "a", 4, 0},           // 9 wide: 2 from the left
    {"RightEndsOnTheRightEdge", {2, 0, 10, 9}, alignRight, "a", 5, 0},    // 3 from the left
    {"ModeZeroDrawsNothing", {2, 0, 20, 9}, 0, "a", -1, -1},
    {"ModeFourDrawsNothing", {2, 0, 20, 9}, 4, "a", -1, -1},
};

INSTANTIATE_TEST_SUITE_P(Alignment, TextInRect, ::testing::ValuesIn(alignCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FontTest, MarkDrawsItsCharacterAgainInTheMarkColour) {
    REQUIRE_FONT(path, "6x10");
    Font font(path.c_str());
    Canvas canvas(30, 12, 24);
    onTextPort(canvas);
    drawTextInRect(FontText("abc", &font), {0, 0, 29, 9}, alignLeft, ink, 0, false, 2, markInk, emptyRect);
    EXPECT_EQ(canvas.pixels(), reference(30, 12, font, {{"ab", 0, 0}, {"c", 12, 0, markInk}}));
}

TEST_F(FontTest, OpaqueLineFillsTheBackAndClipKeepsTheTextInside) {
    REQUIRE_FONT(path, "6x10");
    Font font(path.c_str());
    Canvas canvas(40, 12, 24);
    onTextPort(canvas);
    drawTextInRectB(FontText("abcdef", &font), {0, 0, 39, 9}, alignLeft, ink, 0x0000FF, noMark, 0,
                    {0, 0, 14, 9});
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            const uint32_t pixel = canvas.at(x, y);
            if (x > 14 || y > 9)
                ASSERT_EQ(pixel, 0u) << x << "," << y;
            else
                ASSERT_TRUE(pixel == ink || pixel == 0x0000FF) << x << "," << y;
        }
}

struct BreakCase {
    const char* text;
    int32_t width;
    int32_t secondLine; // measureWrappedText
};

TEST_F(FontTest, FirstLineBreaksAtBlanksLineEndsAndTheWidth) {
    REQUIRE_FONT(path, "6x10");
    Font font(path.c_str());
    Canvas canvas(8, 8, 24);
    onTextPort(canvas);
    const BreakCase cases[] = {
        {"  ", 60, 0},       // only blanks
        {"", 60, 0},         // empty
        {"hi", 60, 2},       // fits: the length
        {"hi there", 30, 3}, // broken at the blank
        {"abcdefgh", 30, 4}, // inside the word: the character that passed the width moves on
        {"abcde", 30, 4},    // the width reached exactly counts as full
        {"ab\rcd", 60, 3},   // the line end
        {"ab", 3, 1},        // narrower than a character: one a line
        {"ab", 0, 0},        // no width: no line
    };
    for (const BreakCase& c : cases)
        EXPECT_EQ(measureWrappedText(FontText(c.text, &font), Rect::fromSize(c.width, 10)), c.secondLine)
            << "'" << c.text << "' in " << c.width;
}

TEST_F(FontTest, CountAnswersTheBlankWhereTheLastFittingLineBroke) {
    REQUIRE_FONT(path, "6x10");
    Font font(path.c_str());
    Canvas canvas(8, 8, 24);
    onTextPort(canvas);
    const Rect box{0, 0, 59, 29}; // ten characters by three lines
    EXPECT_EQ(countWrappedLines(FontText("one two", &font), box), 0) << "fits";
    EXPECT_EQ(countWrappedLines(FontText("one two three", &font), box), 0)
        << "ends on the last line that fits";
    EXPECT_EQ(countWrappedLines(FontText("one two three four five six", &font), box), 13);
    EXPECT_EQ(countWrappedLines(FontText("abcdefghijklmnopqrstuvwxyz", &font), box), 19)
        << "broken words keep their last character before the last line";
    EXPECT_EQ(countWrappedLines(FontText("abc", &font), {0, 0, 2, 29}), 1) << "narrow: one a line";
}

TEST_F(FontTest, WrappedTextDrawsEachLineWhereItBelongs) {
    REQUIRE_FONT(path, "6x10");
    Font font(path.c_str());
    const FontText text("one two three four", &font);
    {
        Canvas canvas(60, 50, 24);
        onTextPort(canvas);
        drawWrappedText(text, {0, 0, 59, 49}, alignLeft, ink, {0, 0, 59, 49});
        EXPECT_EQ(canvas.pixels(),
                  reference(60, 50, font, {{"one two", 0, 0}, {"three", 0, 10}, {"four", 0, 20}}));
    }
    {
        // Without a clip the block is centred: (50 - 3 x 10) / 2 - 1 below the top.
        Canvas canvas(60, 50, 24);
        onTextPort(canvas);
        drawWrappedText(text, {0, 0, 59, 49}, alignCentre, ink, emptyRect);
        EXPECT_EQ(canvas.pixels(),
                  reference(60, 50, font, {{"one two", 9, 9}, {"three", 15, 19}, {"four", 18, 29}}));
    }
    {
        // Only the lines that fit: two of the three.
        Canvas canvas(60, 50, 24);
        onTextPort(canvas);
        drawWrappedText(text, {0, 0, 59, 25}, alignLeft, ink, {0, 0, 59, 25});
        EXPECT_EQ(canvas.pixels(), reference(60, 50, font, {{"one two", 0, 0}, {"three", 0, 10}}));
    }
    // A line goes in while its top plus its height is not beyond the Rect's
    // bottom coordinate: at bottom 29 the third line (20 + 10) stays out.
    for (const int16_t bottom : {29, 30}) {
        Canvas canvas(60, 50, 24);
        onTextPort(canvas);
        drawWrappedText(text, {0, 0, 59, bottom}, alignLeft, ink, {0, 0, 59, 49});
        if (bottom == 29)
            EXPECT_EQ(canvas.pixels(), reference(60, 50, font, {{"one two", 0, 0}, {"three", 0, 10}}));
        else
            EXPECT_EQ(canvas.pixels(),
                      reference(60, 50, font, {{"one two", 0, 0}, {"three", 0, 10}, {"four", 0, 20}}));
    }
}

TEST_F(FontTest, WrappingNarrowerThanACharacterEnds) {
    REQUIRE_FONT(path, "6x10");
    Font font(path.c_str());
    Canvas canvas(20, 60, 24);
    onTextPort(canvas);
    drawWrappedText(FontText("abc", &font), {0, 0, 2, 59}, alignLeft, ink, {0, 0, 19, 59});
    EXPECT_EQ(canvas.pixels(), reference(20, 60, font, {{"a", 0, 0}, {"b", 0, 10}, {"c", 0, 20}}));
    Canvas none(20, 20, 24);
    onTextPort(none);
    drawWrappedText(FontText("abc", &font), {0, 0, -1, 19}, alignLeft, ink, {0, 0, 19, 19});
    EXPECT_TRUE(none.setPoints().empty());
}

TEST_F(FontTest, ProportionalFontBreaksByEachCharactersWidth) {
    REQUIRE_FONT(path, "cu12");
    Font font(path.c_str());
    Canvas canvas(8, 8, 24);
    onTextPort(canvas);
    const int32_t narrow = font.charWidth('i'), wide = font.charWidth('m');
    ASSERT_LT(narrow, wide);
    const int32_t width = 4 * wide;
    const Rect line = Rect::fromSize(width, font.lineHeight());
    // Four m's reach the width: the fourth moves on. The i's take as many as stay below it, plus one.
    EXPECT_EQ(measureWrappedText(FontText("mmmmmmmmmm", &font), line), 3);
    const int32_t iTaken = (width + narrow - 1) / narrow;
    EXPECT_EQ(measureWrappedText(FontText(std::string(40, 'i').c_str(), &font), line), iTaken - 1);
    EXPECT_EQ(measureWrappedText(FontText("mm ii mmmm", &font), line), 6) << "the blank after ii";
}

} // namespace
