// The sheets' texts and pip placement.
#include "character/sheet_tables.h"

#include "character/character_record.h"

#include <algorithm>
#include <iterator>

namespace {

// Turns a character's numbers into the words and pip pictures of the sheets. The texts sit in
// constant arrays indexed by value, so the order of their entries is part of their meaning. Rank
// titles are wrapped with their counts as TitleTable, which lets rankTitle serve each of them with
// one clamp, while skills, ages and alignments have lookups of their own. titleLineText joins the
// age and class words into one line. pipLayout only computes picture numbers and positions and
// leaves the drawing to its caller.
constexpr const char* skillNameTable[] = {
    "Any",       "Two Handed", "Shortsword",     "Staff",    "Thrown",    "Mace",
    "Bow",       "Axe",        "Martial Artist", "Thievery", "Defensive", "Dagger",
    "Mentalist", "Streetwise", "Longsword",      "Pole Arm", "Climbing",  "Healer",
};

// Each entry begins with a space because titleLineText appends it straight after the name.
constexpr const char* ageWordTable[] = {
    " an extremely young", " a very young", " a young", " a middle aged", " an old",
    " a very old",         " an ancient",
};

// The index is the bit number in classMask, and the trailing space separates one class from the
// next.
constexpr const char* classWords[] = {
    "Warrior ", "Mentalist ", "Martial Artist ", "Healer ", "Thief ", "Paladin ", "Berserker ", "Ninja ",
};

// The index is the level, so inserting a title shifts the meaning of every later one. The 46
// entries cover levels 0 to 45.
constexpr const char* martialArts[] = {
    "Unskilled",
    "Initiate",
    "White Belt",
    "Yellow Belt",
    "Green Belt",
    "Blue Belt",
    "Red Belt",
    "Brown Belt",
    "2nd Degree Brown",
    "3rd Degree Brown",
    "Black Belt",
    "2nd Degree Black",
    "3rd Degree Black",
    "4th Degree Black",
    "5th Degree Black",
    "6th Degree Black",
    "7th Degree Black",
    "8th Degree Black",
    "Student Master",
    "Master",
    "Grand Master",
    "Beholder of the Art",
    "Seeker of the Sash",
    "Bronze Sash",
    "2nd Degree Bronze",
    "3rd Degree Bronze",
    "4th Degree Bronze",
    "5th Degree Bronze",
    "6th Degree Bronze",
    "7th Degree Bronze",
    "8th Degree Bronze",
    "Silver Sash",
    "2nd Degree Silver",
    "3rd Degree Silver",
    "4th Degree Silver",
    "5th Degree Silver",
    "6th Degree Silver",
    "7th Degree Silver",
    "8th Degree Silver",
    "Gold Sash Initiate",
    "2nd Degree Gold Initiate",
    "3rd Degree Gold Initiate",
    "4th Degree Gold Initiate",
    "Gold Sash Student",
    "Gold Sash Master",
    "Definer of the Art",
};

constexpr const char* thievery[] = {
    "Unskilled",
    "Humorous",
    "Amusing",
    "Drunkard",
    "Clumsy",
    "Pickpocket",
    "Thief",
    "Dextrous",
    "Adept",
    "Agile",
    "Swift",
    "Expert",
    "Shadow Seeker",
    "Dark Striker",
    "Shadow Thief",
    "Master Thief",
    "Shadow Knight",
    "Shadow Mage",
    "Shadow Lord",
    "Shadow Finder",
    "Grand Master Thief",
    "Beholder of the Art",
    "Seeker of Knowledge",
    "Acquirer of Wealth",
    "Dark Initiate",
    "2nd Level Dark Initiate",
    "3rd Level Dark Initiate",
    "4th Level Dark Initiate",
    "Dark Student",
    "2nd Level Dark Student",
    "3rd Level Dark Student",
    "4th level Dark Student",
    "Master of the Dark",
    "Initiate of the Seal",
    "2nd Level Seal Initiate",
    "3rd Level Seal Initiate",
    "4th level Seal Initiate",
    "Student of the Seal",
    "2nd Level Seal Student",
    "3rd Level Seal Student",
    "4th Level Seal Student",
    "Master of the Seal",
    "Initiate of Deception",
    "Student of Deception",
    "Master of Deception",
    "Definer of the Art",
};

// This is the shortest of the rank tables, with 22 entries, so from level 21 upwards the last
// title stays.
constexpr const char* streetwise[] = {
    "Unskilled",
    "Simpleton",
    "Totally Lost",
    "Easily Confused",
    "Easily Worried",
    "Easily Robbed",
    "Easily Lost",
    "Bar Hopper",
    "Bar Talker",
    "Smooth Talker",
    "Fast Talker",
    "Hustler",
    "Con Artist",
    "Street Talker",
    "Street Hustler",
    "Street Wise",
    "Revealer of Thieves",
    "Hustler of Thieves",
    "Master Hustler",
    "Master Talker",
    "Student of Glibbness",
    "Professor of Glibbness",
};

constexpr const char* mentalist[] = {
    "Unskilled",
    "Beginner",
    "Trainee",
    "Jester",
    "Student",
    "Mentalist",
    "Forger of Fire",
    "Defender from Ice",
    "Forger of Ice",
    "Controller of Fire",
    "Concealer of Paths",
    "Maker of Paths",
    "Enchanter",
    "Controller of Ice",
    "Worker of Force",
    "Defier of Gravity",
    "Master of Earth",
    "Defier of Vision",
    "Wizard",
    "Master of Dimensions",
    "Master of Time",
    "Master Mentalist",
    "Beholder of the Art",
    "Initiate of the Elements",
    "Student of the Elements",
    "Initiate of Elemental Fire",
    "Inititate of Elemental Water",
    "Initiate of Elemental Earth",
    "Initiate of Elemental Air",
    "Student of Elemental Fire",
    "Student of Elemental Water",
    "Student of Elemental Earth",
    "Student of Elemental Air",
    "Master of Elemental Fire",
    "Master of Elemental Water",
    "Master of Elemental Earth",
    "Master of Elemental Air",
    "Initiate of Ether",
    "2nd Level Ether Initiate",
    "3rd Level Ether Initiate",
    "4th Level Ether Initiate",
    "Student of Ether",
    "2nd Level Ether Student",
    "3rd Level Ether Student",
    "4th Level Ether Student",
    "Master of Ether",
    "Definer of the Art",
};

// The longest of the rank tables: 50 entries, for levels 0 to 49.
constexpr const char* healer[] = {
    "Unskilled",
    "Mender of Wounds",
    "Paramedic",
    "Inflictor of Wounds",
    "Student",
    "Curer of Poison",
    "Restorer of Vision",
    "Healer",
    "Healer of Wounds",
    "Taker of the Conscious",
    "Revealer of Paths",
    "Inflictor of Poison",
    "Former of Lightning",
    "Protector of the Mind",
    "Protector of the Conscious",
    "Healer of Ways",
    "Shaker of Worlds",
    "Stealer of the Mind",
    "Controller of the Conscious",
    "Controller of Life",
    "Controller of Health",
    "Master Healer",
    "Beholder of the Art",
    "Initiate of the Mind",
    "2nd Level Mind Initiate",
    "3rd Level Mind Initiate",
    "4th Level Mind Initiate",
    "Student of the Mind",
    "2nd Level Mind Student",
    "3rd Level Mind Student",
    "4th Level Mind Student",
    "Master of the Mind",
    "Initiate of Life",
    "2nd Level Life Initiate",
    "3rd Level Life Initiate",
    "4th Level Life Initiate",
    "Student of Life",
    "2nd Level Life Student",
    "3rd Level Life Student",
    "4th Level Life Student",
    "Initiate of Health",
    "2nd Level Health Initiate",
    "3rd Level Health Initiate",
    "4th Level Health Initiate",
    "Student of Health",
    "2nd Level Health Student",
    "3rd Level Health Student",
    "4th Level Health Student",
    "Master of Health",
    "Definer of the Art",
};

constexpr const char* weapon[] = {
    "Unskilled",
    "Clumsy",
    "Familiar",
    "Student",
    "Practiced",
    "Dedicated",
    "Skilled",
    "Experienced",
    "Proficient",
    "Astute",
    "Expert",
    "Prodigy",
    "Brilliant",
    "Incredible",
    "Astounding",
    "Master",
    "High Master",
    "Grand Master",
    "Warrior",
    "High Warrior",
    "Specialist",
    "Beholder of the Art",
    "Initiate of Stance",
    "Student of Stance",
    "Master of Stance",
    "Initiate of Form",
    "Student of Form",
    "Master of Form",
    "Initiate of Style",
    "Student of Style",
    "Master of Style",
    "Definer of Stance",
    "Definer of Form",
    "Definer of Style",
    "Initiate of the Art",
    "Student of the Art",
    "2nd Degree Student",
    "3rd Degree Student",
    "4th Degree Student",
    "Master of the Art",
    "Definer of the Art",
};

// The count comes from the array's own type, so it follows when titles are added. The result
// points at the array without copying it, which holds here because the arrays live as long as the
// program.
template <size_t N> constexpr TitleTable tableOf(const char* const (&titles)[N]) {
    return {titles, static_cast<int32_t>(N)};
}

// Skill numbers start at 9, so skill 9 is entry 0, "Any", and skill 26 is entry 17, "Healer".
constexpr int32_t firstSkill = 9;

// A two-column grid of pip cells, filled left to right and top to bottom.
struct PipCursor {
    int32_t column = 0, line = 0;
    // Columns lie at x 5 and 38, and lines at y 6, 22, 38 and so on.
    int32_t x() const { return 5 + 33 * column; }
    int32_t y() const { return 6 + 16 * line; }
    // After the second column the cursor returns to the first, one line down.
    void next() {
        if (++column == 2)
            column = 0, ++line;
    }
};

} // namespace

namespace sheettables {
// These are built from constant expressions, so they are ready before any start-up code runs.
const TitleTable weaponTitles = tableOf(weapon);
const TitleTable streetwiseTitles = tableOf(streetwise);
const TitleTable thieveryTitles = tableOf(thievery);
const TitleTable martialArtsTitles = tableOf(martialArts);
const TitleTable mentalistTitles = tableOf(mentalist);
const TitleTable healerTitles = tableOf(healer);
} // namespace sheettables

// Levels outside the table take the nearest end: with the 41 weapon titles, level 60 gives entry
// 40, "Definer of the Art", and a negative level gives "Unskilled". The table must hold at least
// one title.
const char* rankTitle(const TitleTable& table, int32_t level) {
    return table.titles[std::clamp(level, 0, table.count - 1)];
}

// A number outside 9 to 26 gives an empty text, never a null pointer, so the result can be used as
// a string directly.
const char* skillName(int32_t skill) {
    const int32_t index = skill - firstSkill;
    return index >= 0 && index < static_cast<int32_t>(std::size(skillNameTable)) ? skillNameTable[index] : "";
}

// The index is unsigned, so only the upper end needs a limit: 6 and anything above it give " an
// ancient".
const char* ageWord(uint32_t ageIndex) {
    return ageWordTable[std::min<uint32_t>(ageIndex, std::size(ageWordTable) - 1)];
}

const char* alignmentText(uint8_t value) {
    constexpr const char* fixed[] = {"(Good) Virtuous", "(Good) Admirable",    "(Good) Reliable",
                                     "(Neutral) Fair",  "(Neutral) Impartial", "(Neutral) Fickle",
                                     "(Neutral) Sly"};
    // Values 1 to 7 each have a text of their own, found at value - 1, so 4 gives "(Neutral)
    // Fair". The higher values are grouped in adjoining ranges.
    if (value >= 1 && value <= 7)
        return fixed[value - 1];
    if (value >= 8 && value <= 10)
        return "(Evil) Tainted";
    if (value >= 11 && value <= 15)
        return "(Evil) Corrupt";
    if (value >= 16 && value <= 25)
        return "(Evil) Subversive";
    if (value >= 26 && value <= 51)
        return "(Evil) Depraved";
    if (value >= 52 && value <= 199)
        return "(Evil) Devious";
    // Both 0 and 200 to 255 end up here, since no range above takes them.
    return "(Evil) Diabolical";
}

// With age index 2, level 5 and mask 0x11 the name is followed by " a young level 5 Warrior Thief
// ". Several classes appear in bit order, and the line ends with a space, even when no class bit
// is set.
std::string titleLineText(const CharacterRecord& record) {
    std::string text = record.name;
    text += ageWord(record.ageIndex);
    text += " level " + std::to_string(record.level) + " ";
    for (int32_t bit = 0; bit < 8; ++bit)
        if (record.classMask & (1u << bit))
            text += classWords[bit];
    return text;
}

// Placements are listed level pips first, then progress pips if wanted; both numbers are expected
// to be zero or more.
std::vector<PipPlacement> pipLayout(int32_t level, int32_t progress, bool withProgress) {
    std::vector<PipPlacement> pips;
    PipCursor cell;
    // The level splits into twenties, fives and ones: 47 is 2 big, 1 small and a partial of 2, as
    // 40 + 5 + 2.
    const int32_t big = level / 20, rest = level % 20, small = rest / 5, partial = rest % 5;
    for (int32_t i = 0; i < big; ++i, cell.next())
        pips.push_back({1005, cell.x(), cell.y()});
    if (partial != 0) {
        // Pictures 1001 to 1004 show the one to four left over. For level 47, the big pips fill
        // the first line and 1002 goes at (5, 22).
        pips.push_back({static_cast<uint16_t>(1000 + partial), cell.x(), cell.y()});
        // Only a partial of 4 moves the cursor on; after a smaller one the small pips are placed
        // from the same cell.
        if (partial == 4)
            cell.next();
    }
    // The small pips step 11 to the right without moving the cursor. partial / 4 is 1 only for a
    // partial of 4, which adds 8: level 59 puts three at x 46, 57 and 68, y 25.
    for (int32_t i = 0; i < small; ++i)
        pips.push_back({2002, cell.x() + 8 * (partial / 4) + 11 * i, cell.y() + 3});
    if (!withProgress)
        return pips;
    // Progress starts on a new line, as the small pips may still occupy the cursor's line.
    cell.column = 0, ++cell.line;
    // Each full five is one 1010 picture and the remainder one of 1006 to 1009. Progress 13 after
    // level 47 gives 1010 at (5, 38) and (38, 38), then 1008 at (5, 54).
    for (int32_t i = 0; i < progress / 5; ++i, cell.next())
        pips.push_back({1010, cell.x(), cell.y()});
    if (progress % 5 != 0)
        pips.push_back({static_cast<uint16_t>(1005 + progress % 5), cell.x(), cell.y()});
    return pips;
}
