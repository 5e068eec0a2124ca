// The text view's glyph measures, alignment, wrapping and vertical
// centring, read back from the screen: every glyph picture is a cell of the
// font's one size, solid in a colour of its own over its table width and the
// key colour beyond, so a row of the screen spells the line drawn there.
#include "panels/text_view.h"

#include "panels/tests/panel_fixture.h"
#include "toolkit/picture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int32_t glyphHeight = 13;
constexpr int32_t cellWidth = 17; // the widest glyph, 'W'
constexpr int32_t wx = 100, wy = 100;
constexpr uint32_t backdropColour = 0x336633;
constexpr char glyphs[] = "OkabcdefghWrp";

uint32_t glyphColour(char c) {
    return 0x010000u * static_cast<uint8_t>(c) + 0x000080u;
}

class TextViewTest : public panels_test::PanelTest {
  protected:
    void SetUp() override {
        for (const char* c = glyphs; *c; ++c)
            archive.put("FONT", static_cast<uint16_t>(128 + *c),
                        panels_test::glyphCell(cellWidth, glyphWidthTable[0][static_cast<uint8_t>(*c)],
                                               glyphHeight, glyphColour(*c)));
        archive.put("FONT", 128 + ' ', panels_test::glyphCell(cellWidth, 0, glyphHeight, 0)); // nothing shows
        archive.put("FONT", 128, panels_test::glyphCell(cellWidth, 0, glyphHeight, 0));
        archive.putSolid("DOBS", 1, 200, 100, backdropColour);
        archive.open();
    }
    TextView* openView(const char* text, int32_t width, int32_t height, int32_t alignment,
                       Picture* backdrop = nullptr) {
        auto* view = new TextView(1, backdrop, alignment, 0);
        view->setSize(width, height);
        view->setText(text);
        openOnBoard(view, 0, 0, width, height, wx, wy);
        return view;
    }
    // The characters whose glyphs row y shows from x on, and the column of the first.
    std::string spelled(int32_t x, int32_t y, int32_t width, int32_t* firstColumn = nullptr) const {
        std::string text;
        uint32_t previous = 0;
        for (int32_t column = x; column < x + width; ++column) {
            const uint32_t colour = screen.pixel(column, y);
            for (const char* c = glyphs; *c; ++c)
                if (colour == glyphColour(*c) && colour != previous) {
                    if (text.empty() && firstColumn)
                        *firstColumn = column - x;
                    text += *c;
                }
            previous = colour;
        }
        return text;
    }

    panels_test::TestGameArchive archive;
};

TEST_F(TextViewTest, MeasuresOnePixelMorePerCharacterThanItDraws) {
    TextView view(1, nullptr, 2, 0);
    EXPECT_EQ(view.charWidth('O'), 13);
    EXPECT_EQ(view.measure(0, 2, "Ok"), 24);
    EXPECT_EQ(view.measure(0, 10, "O\xc8k\xff"), 24); // codes above 127 are nothing
    EXPECT_EQ(view.charWidth(0xc8), 0);
    EXPECT_EQ(view.pictureHeight(), glyphHeight);
}

TEST_F(TextViewTest, CentresOnTheMeasureWithTheOddPixelOnTheRight) {
    struct Case {
        int32_t width, start;
    } cases[] = {{50, 13}, {51, 14}};
    for (const Case& c : cases) {
        shells.clear();
        openView("Ok", c.width, glyphHeight, 2);
        int32_t first = -1;
        EXPECT_EQ(spelled(wx, wy + 5, c.width, &first), "Ok");
        EXPECT_EQ(first, c.start) << c.width;
        // Drawn with their advance: k follows O's 12 pixels and one gap.
        EXPECT_EQ(screen.pixel(wx + c.start + 13, wy + 5), glyphColour('k'));
    }
}

TEST_F(TextViewTest, RightAlignmentEndsOnTheMeasure) {
    openView("Ok", 50, glyphHeight, 3);
    int32_t first = -1;
    EXPECT_EQ(spelled(wx, wy + 5, 50, &first), "Ok");
    EXPECT_EQ(first, 50 - 24);
}

TEST_F(TextViewTest, WrapsAtBlanksAndCarriageReturnsAndCutsLongWords) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"ab\rcd", {"ab", "cd"}},           // breaks at the return although it fits
        {"ab cd", {"ab", "cd"}},            // a: 8, b: 17, blank: 22, c: 29, d reaches 30
        {"  ab   cd", {"ab", "cd"}},        // blanks that begin a line are skipped
        {"abcdefgh", {"abc", "def", "gh"}}, // d reaches the width and begins the next line
    };
    for (const Case& c : cases) {
        shells.clear();
        openView(c.text, 30, glyphHeight * 4, 0);
        for (size_t line = 0; line < 4; ++line) {
            int32_t first = -1;
            EXPECT_EQ(spelled(wx, wy + glyphHeight * static_cast<int32_t>(line) + 5, 30, &first),
                      line < c.lines.size() ? c.lines[line] : "")
                << c.text << " line " << line;
            // Every line begins at the left edge: its leading blanks are gone.
            if (line < c.lines.size()) {
                EXPECT_EQ(first, 0) << c.text << " line " << line;
            }
        }
    }
}

TEST_F(TextViewTest, LinesCentredVerticallyWithTheEmptyClip) {
    TextView view(1, nullptr, 0, 0);
    view.setText("ab\rcd\ref");
    const Rect area = Rect::fromOriginSize(400, 300, 100, 60);
    view.drawWrapped(area, 0, emptyRect);
    // 60 - 3 x 13 = 21, halved 10, less 1.
    EXPECT_EQ(spelled(400, 300 + 9, 100), "ab");
    EXPECT_EQ(spelled(400, 300 + 8, 100), "");
    EXPECT_EQ(spelled(400, 300 + 9 + 13, 100), "cd");
    EXPECT_EQ(spelled(400, 300 + 9 + 26, 100), "ef");
}

// Lines beyond the rectangle's height are not counted for the centring:
// five lines in a rectangle of three start one pixel above it.
TEST_F(TextViewTest, OnlyTheLinesThatFitAreCentred) {
    TextView view(1, nullptr, 0, 0);
    view.setText("ab\rcd\ref\rgh\rOk");
    const Rect area = Rect::fromOriginSize(400, 300, 100, 3 * glyphHeight);
    view.drawWrapped(area, 0, emptyRect);
    EXPECT_EQ(spelled(400, 300 - 1 + 5, 100), "ab");
    EXPECT_EQ(spelled(400, 300 - 1 + 13 + 5, 100), "cd");
    EXPECT_EQ(spelled(400, 300 - 1 + 26 + 5, 100), "ef");
}

// A view lower than a line still shows its first line; a new text shows at
// once, over the backdrop, in a view on the screen.
TEST_F(TextViewTest, TheFirstLineAlwaysShowsAndANewTextAtOnce) {
    std::unique_ptr<Picture> backdrop(
        Picture::fromResource(archive.file(), archive.handle(ArchiveTag::dobs), 1));
    screen.movePointer(790, 590); // the pointer's picture off the view
    screen.runUntilIdle();
    // Every row of the view spells the text, the backdrop after its last glyph.
    const auto expectShown = [&](const char* text, int32_t end) {
        for (int32_t y = 0; y < glyphHeight - 3; ++y) {
            EXPECT_EQ(spelled(wx, wy + y, 50), text) << "row " << y;
            for (int32_t x = end; x < 50; ++x)
                ASSERT_EQ(screen.pixel(wx + x, wy + y), backdropColour) << text << " at " << x << "," << y;
        }
    };
    TextView* view = openView("Ok", 50, glyphHeight - 3, 0, backdrop.get());
    expectShown("Ok", 13 + 8);
    // Two glyphs 7 pixels wide, loaded into the picture that held the wider ones.
    view->setText("ra");
    expectShown("ra", 8 + 7);
    shells.clear();
}

TEST_F(TextViewTest, AnUnknownAlignmentDrawsOnlyTheBackdrop) {
    std::unique_ptr<Picture> backdrop(
        Picture::fromResource(archive.file(), archive.handle(ArchiveTag::dobs), 1));
    openView("Ok", 50, glyphHeight, 4, backdrop.get());
    EXPECT_EQ(spelled(wx, wy + 5, 50), "");
    EXPECT_EQ(screen.pixel(wx + 20, wy + 5), backdropColour);
    shells.clear();
}

} // namespace
