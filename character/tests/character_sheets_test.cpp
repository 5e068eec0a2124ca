// The character sheets: rank titles and words held to their tables, the
// title line, the pips of a rank and its progress, and the sheets opened on
// the screen one at a time, their rows switching to pips and their corner
// buttons closing them; rank titles, numbers and the alignment in the
// sheet's glyph font, read back from the screen.
#include "character/character_sheets.h"

#include "character/character_record.h"
#include "character/tests/character_fixture.h"
#include "panels/text_view.h"
#include "toolkit/shell_kinds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Pips = std::vector<PipPlacement>;

TEST(SheetTables, TitlesAndWordsPastTheirTablesShowTheLastEntry) {
    EXPECT_STREQ(rankTitle(sheettables::weaponTitles, 0), "Unskilled");
    EXPECT_STREQ(rankTitle(sheettables::weaponTitles, 40), "Definer of the Art");
    EXPECT_STREQ(rankTitle(sheettables::weaponTitles, 41), "Definer of the Art");
    EXPECT_STREQ(rankTitle(sheettables::streetwiseTitles, 255), "Professor of Glibbness");
    EXPECT_STREQ(rankTitle(sheettables::healerTitles, 49), "Definer of the Art");
    EXPECT_STREQ(rankTitle(sheettables::mentalistTitles, 26), "Inititate of Elemental Water");
    EXPECT_STREQ(ageWord(6), " an ancient");
    EXPECT_STREQ(ageWord(200), " an ancient");
    const struct {
        uint8_t value;
        const char* text;
    } alignments[] = {{1, "(Good) Virtuous"},   {7, "(Neutral) Sly"},      {8, "(Evil) Tainted"},
                      {51, "(Evil) Depraved"},  {52, "(Evil) Devious"},    {199, "(Evil) Devious"},
                      {0, "(Evil) Diabolical"}, {200, "(Evil) Diabolical"}};
    for (const auto& a : alignments)
        EXPECT_STREQ(alignmentText(a.value), a.text) << int(a.value);
}

TEST(SheetTables, TheTitleLineNamesAgeLevelAndEveryClass) {
    CharacterRecord record;
    std::strcpy(record.name, "Ardo");
    record.ageIndex = 4;
    record.level = 12;
    record.classMask = 0x11;
    EXPECT_EQ(titleLineText(record), "Ardo an old level 12 Warrior Thief ");
    record.ageIndex = 99;
    record.classMask = 0;
    EXPECT_EQ(titleLineText(record), "Ardo an ancient level 12 ");
}

TEST(SheetTables, PipsFillTwoColumnsThenTheProgressStartsANewLine) {
    // Level 47: two big pips, then the partial and one small pip share the
    // first cell of the second line; progress 12: two full pips, then 1007.
    EXPECT_EQ(pipLayout(47, 12, true), (Pips{{1005, 5, 6},
                                             {1005, 38, 6},
                                             {1002, 5, 22},
                                             {2002, 5, 25},
                                             {1010, 5, 38},
                                             {1010, 38, 38},
                                             {1007, 5, 54}}));
    // Level 4: the partial fills its cell and the cursor moves on.
    EXPECT_EQ(pipLayout(4, 0, true), (Pips{{1004, 5, 6}}));
    EXPECT_EQ(pipLayout(14, 0, false), (Pips{{1004, 5, 6}, {2002, 46, 9}, {2002, 57, 9}}));
    EXPECT_EQ(pipLayout(0, 3, true), (Pips{{1008, 5, 22}}));
}

class CharacterSheetsTest : public character_test::CharacterTest {
  protected:
    void putPictures() override {
        archive.addType("SKLS");
        archive.putSolid("SKLS", 5001, 800, 600, 0x102030);
        archive.putSolid("SKLS", 4001, 800, 600, 0x302010);
        archive.putSolid("SKLS", 1005, 30, 14, 0xc0c000);
        archive.putSolid("DOBS", 40005, 14, 14, 0x808080);
        // Glyph font 2: the pictures of one size, as a font's are; each
        // character a block of its own colour as wide as its table width,
        // black beyond; the blank and code 0 black.
        const uint16_t base = sheetGlyphFont * 128;
        for (int32_t c = 0; c < 128; ++c) {
            const bool drawn = c > ' ' && c < 127;
            std::vector<uint8_t> glyph = panels_test::solidPicture(
                glyphCell, glyphHeight, drawn ? glyphColour(static_cast<char>(c)) : 0);
            for (int32_t y = 0; y < glyphHeight; ++y)
                for (int32_t x = glyphWidthTable[0][c]; x < glyphCell; ++x)
                    for (int32_t byte = 0; byte < 3; ++byte)
                        glyph[14 + static_cast<size_t>(y * glyphCell + x) * 3 + byte] = 0;
            archive.put("FONT", static_cast<uint16_t>(base + c), glyph);
        }
    }
    static uint32_t glyphColour(char c) { return 0x010000u * static_cast<uint8_t>(c) + 0x000080u; }
    // The characters whose glyphs row y of the screen shows from x on.
    std::string spelled(int32_t x, int32_t y, int32_t width) const {
        std::string text;
        uint32_t previous = 0;
        for (int32_t column = x; column < x + width; ++column) {
            const uint32_t colour = screen.pixel(column, y);
            // A glyph's black rest lies under the next glyph or after the last.
            if (colour != previous && (colour & 0xffff) == 0x80 && colour >> 16 > ' ') {
                text += static_cast<char>(colour >> 16);
                previous = colour;
            }
        }
        return text;
    }
    static constexpr int32_t glyphHeight = 13, glyphCell = 18;
    void TearDown() override {
        record.reset();
        CharacterTest::TearDown();
    }
    RankRow* rowAt(int16_t x, int16_t y) {
        VXWidget* hit = record->skillsSheet->hitTest({x, y});
        return dynamic_cast<RankRow*>(hit);
    }

    std::unique_ptr<CharacterRecord> record = std::make_unique<CharacterRecord>();
};

TEST_F(CharacterSheetsTest, OneSheetAtATimeItsRowsCopyTheRanksAndACornerClosesIt) {
    record->setAttribute(23, 15);
    record->setAttribute(21, 30);
    record->setClassMask(0x02); // a Mentalist: the Healer cell shows no rank
    record->openSkillsSheet();
    screen.runUntilIdle();
    ASSERT_NE(record->skillsSheet, nullptr);
    record->openAttributesSheet();
    EXPECT_EQ(record->attributesSheet, nullptr);
    RankRow* longsword = rowAt(160, 120);
    ASSERT_NE(longsword, nullptr);
    EXPECT_EQ(longsword->caption(), "Longsword");
    EXPECT_EQ(longsword->text(), "Master");
    EXPECT_EQ(rowAt(470, 440)->text(), "Student of Elemental Water");
    EXPECT_EQ(rowAt(630, 440)->caption(), "Healer");
    EXPECT_EQ(rowAt(630, 440)->text(), "Unskilled");
    // A later change does not reach the open sheet.
    record->setAttribute(23, 16);
    EXPECT_EQ(longsword->text(), "Master");
    // A click shows the pips: rank 15 has no big pip, so none of 1005 shows.
    screen.click(160 + 40, 115 + 40);
    EXPECT_TRUE(longsword->pipsShown());
    EXPECT_EQ(screen.pixel(155 + 5, 115 + 6), 0x102030u);
    screen.click(10, 10);
    EXPECT_EQ(record->skillsSheet, nullptr);
    EXPECT_EQ(record->titleLine, nullptr);
    record->openAttributesSheet();
    screen.runUntilIdle();
    ASSERT_NE(record->attributesSheet, nullptr);
    EXPECT_EQ(screen.pixel(400, 20), 0x302010u);
    screen.click(785, 585);
    EXPECT_EQ(record->attributesSheet, nullptr);
}

TEST_F(CharacterSheetsTest, TitlesNumbersAndTheAlignmentShowInTheSheetsGlyphFont) {
    record->setAttribute(23, 15);
    record->openSkillsSheet();
    screen.runUntilIdle();
    // Centred in the 73 pixels of the row: the line's top is 29 below the row's.
    EXPECT_EQ(spelled(155, 115 + 29 + 6, 96), "Master");
    EXPECT_EQ(spelled(155, 115 + 29 - 1, 96), "");
    record->closeSkillsSheet();
    record->setAttribute(0, 45);
    record->setAttribute(46, 4);
    record->openAttributesSheet();
    screen.runUntilIdle();
    screen.click(240 + 40, 224 + 40); // Strength from its pips to its number
    EXPECT_EQ(spelled(236, 224 + 29 + 6, 89), "45");
    EXPECT_EQ(spelled(236, 456 + 6, 89), "(Neutral)");
    EXPECT_EQ(spelled(236, 456 + glyphHeight + 6, 89), "Fair");
    record->closeAttributesSheet();
}

TEST_F(CharacterSheetsTest, AStatisticShowsItsPipsFirst) {
    record->setAttribute(0, 45); // Strength: two big pips
    record->openAttributesSheet();
    screen.runUntilIdle();
    EXPECT_EQ(screen.pixel(236 + 5, 224 + 6), 0xc0c000u);
    EXPECT_EQ(screen.pixel(236 + 38, 224 + 6), 0xc0c000u);
    screen.click(240 + 40, 224 + 40);
    EXPECT_EQ(screen.pixel(236 + 5, 224 + 6), 0x302010u);
    record->closeAttributesSheet();
}

} // namespace

namespace {

// Every row of the skills sheet's table: the row and its name cell at their
// places with their captions and help numbers, each row reading its own
// attribute byte (set to a rank of its own) through its own title table.
TEST_F(CharacterSheetsTest, EverySkillRowReadsItsAttributeThroughItsTable) {
    const struct {
        int16_t x, y, nameX;
        int32_t attribute;
        const TitleTable& table;
        const char* caption;
        const char* nameCaption;
        uint32_t help;
    } rows[] = {
        {155, 115, 76, 23, sheettables::weaponTitles, "Longsword", "Longsword", 1033},
        {321, 115, 242, 11, sheettables::weaponTitles, "Shortsword", "Shortsword", 1041},
        {466, 115, 387, 14, sheettables::weaponTitles, "Mace", "Mace", 1035},
        {623, 115, 544, 12, sheettables::weaponTitles, "Staff", "Staff", 1036},
        {155, 224, 76, 13, sheettables::weaponTitles, "Thrown", "Thrown", 1034},
        {321, 224, 242, 15, sheettables::weaponTitles, "Bow", "Bow", 1042},
        {466, 224, 387, 20, sheettables::weaponTitles, "Dagger", "Dagger", 1039},
        {623, 224, 544, 16, sheettables::weaponTitles, "Axe", "Axe", 1040},
        {155, 331, 76, 10, sheettables::weaponTitles, "Two Handed", "Two Handed", 1037},
        {321, 331, 242, 24, sheettables::weaponTitles, "Pole Arm", "Pole Arm", 1038},
        {466, 331, 387, 25, sheettables::weaponTitles, "Climbing", "Climbing", 1043},
        {623, 331, 544, 22, sheettables::streetwiseTitles, "Streetwise", "Streetwise", 1044},
        {155, 438, 76, 18, sheettables::thieveryTitles, "Thievery", "Thievery", 1046},
        {321, 438, 242, 17, sheettables::martialArtsTitles, "Martial Artist", "Martial Artist", 1045},
        {466, 438, 387, 21, sheettables::mentalistTitles, "Mentalist", "Mentalist", 1047},
        {623, 438, 544, 21, sheettables::healerTitles, "Healer", "Healer", 1048},
    };
    // Each skill's rank is its attribute number less 9, so that no two rows
    // of one table show the same title.
    for (const auto& row : rows)
        record->setAttribute(row.attribute, static_cast<uint8_t>(row.attribute - 9));
    record->openSkillsSheet();
    screen.runUntilIdle();
    ASSERT_NE(record->skillsSheet, nullptr);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.caption);
        RankRow* rank = rowAt(row.x, row.y);
        ASSERT_NE(rank, nullptr);
        EXPECT_EQ(rank->bounds().left, row.x);
        EXPECT_EQ(rank->bounds().top, row.y);
        EXPECT_EQ(rank->caption(), row.caption);
        EXPECT_EQ(rank->text(), rankTitle(row.table, row.attribute - 9));
        EXPECT_EQ(rank->helpId(), row.help);
        // The rows overlap the next name cell's left edge: its middle is its own.
        auto* name = dynamic_cast<CaptionedWidget*>(record->skillsSheet->hitTest(
            {static_cast<int16_t>(row.nameX + 40), static_cast<int16_t>(row.y + 40)}));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->bounds().left, row.nameX);
        EXPECT_EQ(name->caption(), row.nameCaption);
        EXPECT_EQ(name->helpId(), row.help);
    }
}

// Every statistic of the attributes sheet: its row and label at their places,
// its help number, and the value of its own attribute byte.
TEST_F(CharacterSheetsTest, EveryStatisticRowShowsItsOwnAttribute) {
    const struct {
        const char* caption;
        int32_t attribute;
        int16_t x, y, labelX, labelY;
        uint32_t help;
    } rows[] = {
        {"Intelligence", 1, 236, 115, 155, 115, 1062}, {"Constitution", 4, 391, 115, 310, 115, 1065},
        {"Wisdom", 2, 565, 115, 484, 115, 1063},       {"Strength", 0, 236, 224, 155, 224, 1061},
        {"Agility", 3, 391, 224, 310, 224, 1080},      {"Attacks", 48, 565, 224, 484, 224, 1081},
        {"Willpower", 5, 236, 333, 155, 332, 1064},    {"Charisma", 6, 391, 333, 310, 332, 1066},
        {"Luck", 7, 565, 333, 484, 332, 1069},
    };
    for (const auto& row : rows)
        record->setAttribute(row.attribute, static_cast<uint8_t>(10 + row.attribute));
    record->openAttributesSheet();
    screen.runUntilIdle();
    ASSERT_NE(record->attributesSheet, nullptr);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.caption);
        // The labels overlap their row's left edge.
        auto* stat = dynamic_cast<RankRow*>(record->attributesSheet->hitTest(
            {static_cast<int16_t>(row.x + 50), static_cast<int16_t>(row.y + 20)}));
        ASSERT_NE(stat, nullptr);
        EXPECT_EQ(stat->bounds().left, row.x);
        EXPECT_EQ(stat->bounds().top, row.y);
        EXPECT_EQ(stat->text(), std::to_string(10 + row.attribute));
        EXPECT_EQ(stat->helpId(), row.help);
        auto* label = dynamic_cast<CaptionedWidget*>(record->attributesSheet->hitTest(
            {static_cast<int16_t>(row.labelX + 20), static_cast<int16_t>(row.labelY + 20)}));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->bounds().left, row.labelX);
        EXPECT_EQ(label->bounds().top, row.labelY);
        EXPECT_EQ(label->caption(), row.caption);
        EXPECT_EQ(label->helpId(), row.help);
    }
}

} // namespace
