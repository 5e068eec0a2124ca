// The character's tables at their ends and just past them: the rank sounds of
// the four heard skills, every row of the figure letter's portrait table and
// its neighbours, every named effect of the effects list and the unnamed
// ones beside them, and the sheets' words (alignment bands, the first and
// last title of every rank table, each age word, each class word).
#include "character/character_record.h"
#include "character/effect_slot.h"
#include "character/sheet_tables.h"
#include "character/tests/character_fixture.h"
#include "core/host_call_recorder.h"
#include "core/host_stream_parser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Sounds = std::vector<int32_t>;

class CharacterTablesTest : public character_test::CharacterTest {
  protected:
    CharacterRecord record;
};

// Each heard skill: its lowest rank (reached from another), the last rank
// whose sound is within the range, and the one past it; the bytes beside
// them have no rank sounds.
TEST_F(CharacterTablesTest, RankSoundsAtTheEndsOfTheirRanges) {
    const struct {
        int attribute;
        uint8_t to;
        Sounds heard;
    } cases[] = {
        {18, 1, {20001}}, {18, 17, {20017}}, {18, 18, {}}, // Thievery: 20000 + rank up to 20017
        {17, 1, {20019}}, {17, 20, {20038}}, {17, 21, {}}, // Martial Artist: 20018 + rank up to 20038
        {22, 1, {20040}}, {22, 20, {20059}}, {22, 21, {}}, // Streetwise: 20039 + rank up to 20059
        {21, 1, {20061}}, {21, 19, {20079}}, {21, 20, {}}, // Mentalist and Healer: 20060 + rank up to 20079
        {16, 2, {}},      {19, 2, {}},       {20, 2, {}},  {23, 2, {}}, // no rank sounds
    };
    for (const auto& c : cases) {
        // From another rank than the one set, never from nothing.
        record.setAttribute(c.attribute, c.to == 5 ? 6 : 5);
        soundsPlayed();
        record.setAttribute(c.attribute, c.to);
        EXPECT_EQ(soundsPlayed(), c.heard) << c.attribute << " -> " << int(c.to);
    }
}

// The figure letter 'P' through the parser into a record whose portrait is
// not chosen yet, for every row of the table and the numbers beside them.
TEST_F(CharacterTablesTest, EveryFigureNumberChoosesItsPortraitAndFace) {
    const struct {
        uint16_t figure;
        uint32_t variant;
        int32_t face;
    } rows[] = {
        {17581, 7001, 10015},
        {17582, 7012, 10017},
        {17583, 7023, 10019},
        {17584, 7034, 10021},
        {17585, 7045, 10023},
        {17586, 7056, 10025},
        {17591, 7067, 10016},
        {17592, 7078, 10018},
        {17593, 7089, 10020},
        {17594, 7100, 10022},
        {17595, 7111, 10024},
        {17596, 7122, 10026},
        // Beside the two runs: the default portrait and no face.
        {17580, 7122, 0},
        {17587, 7122, 0},
        {17590, 7122, 0},
        {17597, 7122, 0},
    };
    HostCallRecorder others;
    HostStreamParser parser(HostMessageSinks{others, others, record, others, others, others});
    for (const auto& row : rows) {
        // The exit letter clears the portrait, so the next figure chooses again.
        parser.feed('e');
        record.setAdvisorPicture(-1);
        for (uint8_t byte :
             {uint8_t{'P'}, static_cast<uint8_t>(row.figure >> 8), static_cast<uint8_t>(row.figure)})
            parser.feed(byte);
        EXPECT_EQ(record.figureVariant, row.variant) << row.figure;
        EXPECT_EQ(record.advisorPicture(), row.face) << row.figure;
        EXPECT_EQ(record.figureId, row.figure + 1536u) << row.figure;
    }
}

// The effect bytes with only effect e set (value 1).
void setOnly(CharacterRecord& record, int32_t effect) {
    uint8_t bytes[32] = {};
    if (effect >= 0)
        bytes[effect / 4] = static_cast<uint8_t>(1 << (6 - 2 * (effect % 4)));
    for (int i = 0; i < 32; ++i)
        record.setEffectByte(i, bytes[i]);
}

std::string tipOf(const EffectSlot& slot) {
    const FontText* text = slot.tipText();
    return text ? text->chars() : "";
}

TEST_F(CharacterTablesTest, EveryNamedEffectTakesTheFirstSlotWithItsNameAndIcon) {
    const struct {
        int32_t effect;
        const char* name;
        uint16_t icon;
    } named[] = {
        {3, "protfire", 2001},      {4, "liminv", 2019},       {10, "respirate", 2016},
        {15, "blind", 2029},        {18, "detect", 2014},      {22, "protice", 2002},
        {26, "poison", 2033},       {28, "protassault", 2003}, {29, "featherfall", 2007},
        {30, "protstun", 2004},     {33, "passwall", 2009},    {39, "infravision", 2012},
        {48, "haste", 2013},        {50, "confusion", 2031},   {51, "energyshield", 2018},
        {52, "absorption", 2008},   {53, "autoheal", 2017},    {57, "reveal", 2010},
        {59, "trapsack", 2020},     {63, "aid", 2035},         {64, "psimirror", 2006},
        {65, "antistun", 2005},     {67, "levitate", 2011},    {68, "deafen", 2032},
        {69, "Boils", 2036},        {70, "Cancer", 2040},      {71, "Chills", 2038},
        {72, "heart attack", 2034}, {76, "Weaken", 2037},      {77, "Scare", 2039},
        {79, "Forget", 2047},       {80, "Strangle", 2042},    {83, "Paralyze", 2041},
        {90, "Wither", 2043},       {91, "Wrack", 2045},       {92, "Berserk", 2046},
        {93, "Strife", 2044},       {95, "strength", 2021},    {96, "intelligence", 2025},
        {97, "wisdom", 2024},       {98, "agility", 2022},     {99, "constitution", 2028},
        {100, "charisma", 2027},    {101, "willpower", 2030},  {102, "luck", 2026},
        {103, "Speed", 2048},       {105, "Withdraw", 2049},   {106, "minor restore", 2023},
    };
    for (const auto& e : named) {
        setOnly(record, e.effect);
        EXPECT_EQ(record.effectSlots[0]->icon(), e.icon) << e.effect;
        EXPECT_EQ(tipOf(*record.effectSlots[0]), e.name) << e.effect;
        EXPECT_EQ(record.effectSlots[1]->icon(), 0) << e.effect;
    }
    // Beside the named ones, and the first and last of the 128: no slot (a
    // cleared slot keeps the tip it had).
    for (int32_t effect : {0, 2, 5, 9, 11, 62, 66, 94, 104, 107, 127}) {
        setOnly(record, effect);
        EXPECT_EQ(record.effectSlots[0]->icon(), 0) << effect;
    }
}

TEST(CharacterSheetTables, EachAlignmentBandAtBothEnds) {
    const struct {
        uint8_t value;
        const char* text;
    } bands[] = {
        {0, "(Evil) Diabolical"},   {1, "(Good) Virtuous"},     {2, "(Good) Admirable"},
        {3, "(Good) Reliable"},     {4, "(Neutral) Fair"},      {5, "(Neutral) Impartial"},
        {6, "(Neutral) Fickle"},    {7, "(Neutral) Sly"},       {8, "(Evil) Tainted"},
        {10, "(Evil) Tainted"},     {11, "(Evil) Corrupt"},     {15, "(Evil) Corrupt"},
        {16, "(Evil) Subversive"},  {25, "(Evil) Subversive"},  {26, "(Evil) Depraved"},
        {51, "(Evil) Depraved"},    {52, "(Evil) Devious"},     {199, "(Evil) Devious"},
        {200, "(Evil) Diabolical"}, {255, "(Evil) Diabolical"},
    };
    for (const auto& band : bands)
        EXPECT_STREQ(alignmentText(band.value), band.text) << int(band.value);
}

TEST(CharacterSheetTables, EveryRankTableFromItsFirstTitleToItsLast) {
    const struct {
        const TitleTable& table;
        int32_t last;
        const char* second;
        const char* lastTitle;
    } tables[] = {
        {sheettables::weaponTitles, 40, "Clumsy", "Definer of the Art"},
        {sheettables::martialArtsTitles, 45, "Initiate", "Definer of the Art"},
        {sheettables::thieveryTitles, 45, "Humorous", "Definer of the Art"},
        {sheettables::streetwiseTitles, 21, "Simpleton", "Professor of Glibbness"},
        {sheettables::mentalistTitles, 46, "Beginner", "Definer of the Art"},
        {sheettables::healerTitles, 49, "Mender of Wounds", "Definer of the Art"},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.lastTitle);
        EXPECT_STREQ(rankTitle(t.table, 0), "Unskilled");
        EXPECT_STREQ(rankTitle(t.table, 1), t.second);
        EXPECT_STREQ(rankTitle(t.table, t.last), t.lastTitle);
        EXPECT_EQ(t.table.count, t.last + 1);
    }
    // The titles just before the last, where a table's length shows.
    EXPECT_STREQ(rankTitle(sheettables::weaponTitles, 39), "Master of the Art");
    EXPECT_STREQ(rankTitle(sheettables::martialArtsTitles, 44), "Gold Sash Master");
    EXPECT_STREQ(rankTitle(sheettables::thieveryTitles, 44), "Master of Deception");
    EXPECT_STREQ(rankTitle(sheettables::streetwiseTitles, 20), "Student of Glibbness");
    EXPECT_STREQ(rankTitle(sheettables::mentalistTitles, 45), "Master of Ether");
    EXPECT_STREQ(rankTitle(sheettables::healerTitles, 48), "Master of Health");
}

TEST(CharacterSheetTables, EachAgeWordAndEachClassWord) {
    const char* const ages[] = {" an extremely young", " a very young", " a young",
                                " a middle aged",      " an old",       " a very old",
                                " an ancient"};
    for (uint32_t i = 0; i < 7; ++i)
        EXPECT_STREQ(ageWord(i), ages[i]) << i;
    const char* const classes[] = {"Warrior ", "Mentalist ", "Martial Artist ", "Healer ",
                                   "Thief ",   "Paladin ",   "Berserker ",      "Ninja "};
    CharacterRecord record;
    std::strcpy(record.name, "Ardo");
    record.level = 1;
    for (int bit = 0; bit < 8; ++bit) {
        record.classMask = 1u << bit;
        EXPECT_EQ(titleLineText(record), std::string("Ardo an extremely young level 1 ") + classes[bit])
            << bit;
    }
    record.classMask = 0xff;
    EXPECT_EQ(titleLineText(record),
              "Ardo an extremely young level 1 Warrior Mentalist Martial Artist Healer "
              "Thief Paladin Berserker Ninja ");
}

} // namespace
