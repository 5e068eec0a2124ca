// The text store against a plain model of its wrap rule on random texts,
// the runs it keeps, the ring's reuse of its oldest line, the byte limit of
// a line, and where its lines are drawn in an area scrolled back or not.
#include "panels/text_store.h"

#include "panels/tests/panel_fixture.h"
#include "toolkit/drawing.h"
#include "toolkit/font.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr int32_t wrap = 200;

// The wrap rule written from its description, on one text in one font: a
// line too wide, or holding a carriage return with text after it, is cut
// after the last blank or the carriage return met while measuring, else
// after the character whose width reached the wrap width.
std::vector<std::string> modelLines(const std::string& text, const Font& font) {
    const auto width = [&font](char c) {
        const char one[2] = {c, 0};
        return font.textWidth(one);
    };
    std::vector<std::string> lines{text};
    for (;;) {
        const std::string line = lines.back();
        int32_t measured = 0;
        size_t index = 0;
        size_t candidate = std::string::npos;
        bool carriageReturn = false;
        while (measured < wrap && index < line.size()) {
            if (line[index] == '\r') {
                candidate = index;
                carriageReturn = true;
                break;
            }
            if (line[index] == ' ')
                candidate = index;
            measured += width(line[index]);
            ++index;
        }
        // A line that fits and holds no carriage return stays whole.
        if (measured < wrap && !carriageReturn)
            return lines;
        const size_t cut = candidate != std::string::npos ? candidate + 1 : index;
        if (cut >= line.size())
            return lines;
        lines.back() = line.substr(0, cut);
        lines.push_back(line.substr(cut));
    }
}

std::vector<std::string> storeLines(const TextStore& store) {
    std::vector<std::string> lines;
    for (const TextLine* line = store.oldestLine();; line = line->next) {
        lines.push_back(TextStore::lineText(line));
        if (line == store.newestLine())
            return lines;
    }
}

int32_t runCount(const TextLine* line) {
    int32_t count = 0;
    for (const TextRun* run = &line->first; run; run = run->next)
        ++count;
    return count;
}

class TextStoreTest : public panels_test::PanelTest {
  protected:
    void SetUp() override {
        REQUIRE_SIX_BY_TWELVE();
        store.init(150, wrap, systemFont, 0);
    }
    TextStore store;
};

TEST_F(TextStoreTest, WrapsRandomTextsAsTheModelDoes) {
    std::mt19937 random(24);
    const std::string pieces[] = {
        "a", "bb", "word", "longerword", " ", " ", "\r", "word\r", std::string(45, 'w'), "x y", "  "};
    for (int32_t round = 0; round < 200; ++round) {
        TextStore fresh;
        fresh.init(150, wrap, systemFont, 0);
        std::string whole;
        const int32_t count = 1 + static_cast<int32_t>(random() % 30);
        for (int32_t i = 0; i < count; ++i) {
            const std::string& piece = pieces[random() % std::size(pieces)];
            whole += piece;
            // Appended whole or a character at a time, as the host's text comes.
            if (random() % 2) {
                fresh.append(piece.c_str(), systemFont, 0);
            } else {
                for (char c : piece)
                    fresh.appendChar(c, systemFont, 0);
            }
        }
        ASSERT_EQ(storeLines(fresh), modelLines(whole, *systemFont)) << "round " << round;
        ASSERT_EQ(fresh.linesUsed(), static_cast<int16_t>(modelLines(whole, *systemFont).size()));
    }
}

TEST_F(TextStoreTest, AWordWiderThanTheLineIsCutAfterTheCharacterThatReachesTheWidth) {
    // 6 pixels a character: the 34th reaches 200.
    EXPECT_EQ(store.append(std::string(80, 'w').c_str(), systemFont, 0), 2);
    EXPECT_EQ(storeLines(store),
              (std::vector<std::string>{std::string(34, 'w'), std::string(34, 'w'), std::string(12, 'w')}));
}

TEST_F(TextStoreTest, ATrailingCarriageReturnBeginsTheNextLineOnlyWhenTextFollows) {
    EXPECT_EQ(store.append("word\r", systemFont, 0), 0);
    EXPECT_EQ(store.linesUsed(), 1);
    EXPECT_EQ(store.append("next", systemFont, 0), 1);
    EXPECT_EQ(storeLines(store), (std::vector<std::string>{"word\r", "next"}));
}

TEST_F(TextStoreTest, RunsMergeInOneStyleAndStaySeparateInTwo) {
    store.append("one ", systemFont, 0);
    store.append("two", systemFont, 0);
    EXPECT_EQ(runCount(store.newestLine()), 1);
    store.append(" three", systemFont, 0x0000ff);
    EXPECT_EQ(runCount(store.newestLine()), 2);
    EXPECT_EQ(TextStore::lineText(store.newestLine()), "one two three");

    TextStore other;
    other.init(150, wrap, systemFont, 0);
    other.append("blue", systemFont, 0x0000ff);
    const TextLine* line = other.newestLine();
    EXPECT_EQ(line->first.text, "");
    ASSERT_NE(line->first.next, nullptr);
    EXPECT_EQ(line->first.next->text, "blue");
    EXPECT_EQ(line->first.next->colour, 0x0000ffu);
    EXPECT_EQ(line->first.next->previous, &line->first);
}

TEST_F(TextStoreTest, AFullRingReusesItsOldestLine) {
    for (int32_t i = 0; i < 150; ++i)
        store.append(("line " + std::to_string(i) + "\r").c_str(), systemFont, 0);
    EXPECT_EQ(store.linesUsed(), 150);
    EXPECT_EQ(TextStore::lineText(store.oldestLine()), "line 0\r");
    EXPECT_EQ(store.append("more", systemFont, 0), 1);
    EXPECT_EQ(store.linesUsed(), 150);
    EXPECT_EQ(TextStore::lineText(store.oldestLine()), "line 1\r");
    EXPECT_EQ(TextStore::lineText(store.newestLine()), "more");
}

TEST_F(TextStoreTest, ALineNeverHoldsMoreThan2999Bytes) {
    // A wrap width that 4000 characters do not reach.
    TextStore wide;
    wide.init(150, 30000, systemFont, 0);
    for (int32_t i = 0; i < 4000; ++i)
        wide.appendChar('a', systemFont, i < 2000 ? 0 : 0xff0000);
    const std::vector<std::string> lines = storeLines(wide);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 2999u);
    EXPECT_EQ(lines[1].size(), 1001u);
}

// The rows at which the store's lines are drawn: a line of 12 pixels puts
// its glyphs' ink somewhere in its rows, the same place for every line.
class TextStoreDrawTest : public TextStoreTest {
  protected:
    static constexpr int32_t areaTop = 100, areaHeight = 149;
    // The first screen row from y on where colour shows in column 50 to 90.
    int32_t inkRow(uint32_t colour, int32_t from = 0) {
        for (int32_t y = from; y < 600; ++y)
            for (int32_t x = 50; x < 90; ++x)
                if (screen.pixel(x, y) == colour)
                    return y;
        return -1;
    }
    void drawScrolledBack(const TextStore& drawn, int32_t linesBack) {
        drawn.redraw(50, areaTop, linesBack, areaHeight, 0x000000);
    }
};

TEST_F(TextStoreDrawTest, FewLinesEndAtTheBottomAndManyStartAtTheTop) {
    TextStore one;
    one.init(150, wrap, systemFont, 0);
    one.append("mmmm", systemFont, 0xff0000);
    drawScrolledBack(one, 0);
    const int32_t ink = inkRow(0xff0000) - areaTop - 137; // the glyphs' offset in their line
    ASSERT_GE(ink, 0);

    const uint32_t colours[3] = {0x00ff00, 0x0000ff, 0xffff00};
    TextStore three;
    three.init(150, wrap, systemFont, 0);
    for (int32_t i = 0; i < 3; ++i) {
        three.append(i ? "\r" : "", systemFont, colours[i]);
        three.append("mmmm", systemFont, colours[i]);
    }
    drawScrolledBack(three, 0);
    EXPECT_EQ(inkRow(colours[0]), areaTop + 113 + ink);
    EXPECT_EQ(inkRow(colours[1]), areaTop + 125 + ink);
    EXPECT_EQ(inkRow(colours[2]), areaTop + 137 + ink);

    // Thirteen lines: the newest twelve from the top; scrolled back to the
    // oldest, that one alone at the bottom.
    TextStore many;
    many.init(150, wrap, systemFont, 0);
    for (int32_t i = 0; i < 13; ++i) {
        many.append(i ? "\r" : "", systemFont, i == 0 ? 0xff00ff : i == 1 ? 0x00ffff : 0x808080);
        many.append("mmmm", systemFont, i == 0 ? 0xff00ff : i == 1 ? 0x00ffff : 0x808080);
    }
    eraseRectWhite(Rect(0, 0, 799, 599), 0);
    drawScrolledBack(many, 0);
    EXPECT_EQ(inkRow(0xff00ff), -1);
    EXPECT_EQ(inkRow(0x00ffff), areaTop + ink);
    eraseRectWhite(Rect(0, 0, 799, 599), 0);
    drawScrolledBack(many, 12);
    EXPECT_EQ(inkRow(0xff00ff), areaTop + 137 + ink);
    EXPECT_EQ(inkRow(0x00ffff), -1);
}

// An area of exactly twelve lines of 12 pixels: eleven lines still end at
// its bottom (the first at row 12); twelve fill it from the top, and of
// thirteen the newest twelve do, the oldest left out.
TEST_F(TextStoreDrawTest, LinesThatFillTheAreaExactlyStillEndAtTheBottom) {
    constexpr int32_t exactHeight = 144;
    constexpr uint32_t firstColour = 0xff00ff, secondColour = 0x00ffff;
    TextStore one;
    one.init(150, wrap, systemFont, 0);
    one.append("mmmm", systemFont, 0xff0000);
    one.draw(50, areaTop, one.oldestLine(), exactHeight, 0x000000);
    const int32_t ink = inkRow(0xff0000) - areaTop; // the glyphs' offset in their line
    ASSERT_GE(ink, 0);
    struct Row {
        int32_t count, firstRow, secondRow; // -1: not drawn
    };
    for (const Row& row : {Row{11, 12, 24}, Row{12, 0, 12}, Row{13, -1, 0}}) {
        TextStore filled;
        filled.init(150, wrap, systemFont, 0);
        for (int32_t i = 0; i < row.count; ++i) {
            const uint32_t colour = i == 0 ? firstColour : i == 1 ? secondColour : 0x808080;
            filled.append(i ? "\r" : "", systemFont, colour);
            filled.append("mmmm", systemFont, colour);
        }
        eraseRectWhite(Rect(0, 0, 799, 599), 0);
        filled.redraw(50, areaTop, 0, exactHeight, 0x000000);
        EXPECT_EQ(inkRow(firstColour), row.firstRow < 0 ? -1 : areaTop + row.firstRow + ink) << row.count;
        EXPECT_EQ(inkRow(secondColour), areaTop + row.secondRow + ink) << row.count;
    }
}

} // namespace
