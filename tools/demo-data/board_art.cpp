// The boards with labels, names and icons, laid out on the places where the
// client puts its widgets over them.
#include "tools/demo-data/board_art.h"

#include <cstring>
#include <string>

namespace demo {

namespace {

constexpr uint32_t paper = 0xe8dcb8, ink = 0x302010, brown = 0x6a4a2a, lightInk = 0xf8f0d8;
constexpr uint32_t iconFace = 0x3a4250, valuePlate = 0x3a3024;

struct Place {
    int32_t x, y;
    const char* text;
};

const char* const skillNames[skillCount] = {
    "Longsword",  "Thrown", "Mace",     "Staff",      "Two Handed",     "Pole Arm", "Dagger",    "Axe",
    "Shortsword", "Bow",    "Climbing", "Streetwise", "Martial Artist", "Thievery", "Mentalist", "Healer",
};

// A square of size pixels at (left, top) in which symbols are drawn on a
// 64-unit grid.
struct Square {
    int32_t left, top, size;
    int32_t x(int32_t v) const { return left + v * size / 64; }
    int32_t y(int32_t v) const { return top + v * size / 64; }
    int32_t d(int32_t v) const { return std::max(1, v * size / 64); }
};

constexpr uint32_t steel = 0xd8dce0, darkSteel = 0x8a9098, hilt = 0xb07a3a, woodColour = 0x8a5a2a,
                   goldColour = 0xe0c060;

void sword(Canvas& c, const Square& s, int32_t length, int32_t width) {
    // A blade from the lower left to the upper right, its guard and grip.
    const int32_t tip = 8, base = 8 + length;
    c.line(s.x(64 - tip), s.y(tip), s.x(64 - base), s.y(base), steel, s.d(width));
    c.line(s.x(64 - base - 7), s.y(base - 7), s.x(64 - base + 7), s.y(base + 7), goldColour, s.d(5));
    c.line(s.x(64 - base), s.y(base), s.x(64 - base - 9), s.y(base + 9), hilt, s.d(5));
}

void drawSymbol(Canvas& c, int32_t skill, const Square& s) {
    switch (skill) {
    case 1: // longsword
        sword(c, s, 42, 5);
        break;
    case 2: // thrown: a throwing star
        c.polygon({{s.x(32), s.y(6)},
                   {s.x(38), s.y(26)},
                   {s.x(58), s.y(32)},
                   {s.x(38), s.y(38)},
                   {s.x(32), s.y(58)},
                   {s.x(26), s.y(38)},
                   {s.x(6), s.y(32)},
                   {s.x(26), s.y(26)}},
                  steel);
        c.oval(s.x(28), s.y(28), s.d(8), s.d(8), iconFace);
        break;
    case 3: // mace
        c.line(s.x(14), s.y(54), s.x(36), s.y(28), woodColour, s.d(6));
        c.oval(s.x(30), s.y(8), s.d(24), s.d(24), darkSteel);
        for (const auto& [dx, dy] :
             {std::pair{42, 4}, std::pair{56, 18}, std::pair{28, 16}, std::pair{44, 30}})
            c.oval(s.x(dx - 3), s.y(dy - 3), s.d(7), s.d(7), steel);
        break;
    case 4: // staff
        c.line(s.x(18), s.y(58), s.x(46), s.y(8), woodColour, s.d(6));
        c.oval(s.x(40), s.y(2), s.d(12), s.d(12), 0x70c0f8);
        break;
    case 5: // two handed: a broad blade and a long grip
        c.line(s.x(58), s.y(6), s.x(22), s.y(42), steel, s.d(9));
        c.line(s.x(12), s.y(32), s.x(32), s.y(52), goldColour, s.d(6));
        c.line(s.x(22), s.y(42), s.x(6), s.y(58), hilt, s.d(6));
        break;
    case 6: // pole arm: a halberd
        c.line(s.x(14), s.y(60), s.x(46), s.y(6), woodColour, s.d(4));
        c.polygon({{s.x(40), s.y(10)}, {s.x(60), s.y(14)}, {s.x(56), s.y(30)}, {s.x(36), s.y(20)}}, steel);
        c.line(s.x(44), s.y(4), s.x(50), s.y(0), steel, s.d(3));
        break;
    case 7: // dagger
        sword(c, s, 24, 5);
        break;
    case 8: // axe
        c.line(s.x(16), s.y(58), s.x(40), s.y(10), woodColour, s.d(6));
        c.polygon({{s.x(36), s.y(8)}, {s.x(58), s.y(4)}, {s.x(62), s.y(26)}, {s.x(32), s.y(22)}}, steel);
        break;
    case 9: // shortsword
        sword(c, s, 32, 6);
        break;
    case 10: // bow and arrow
        for (int32_t step = 0; step < 12; ++step) {
            // The bow's arc, as short strokes along a half ellipse.
            const int32_t y0 = 6 + step * 4, y1 = y0 + 4;
            const auto bend = [](int32_t y) { return 30 - (y - 30) * (y - 30) / 40; };
            c.line(s.x(18 + bend(y0)), s.y(y0), s.x(18 + bend(y1)), s.y(y1), woodColour, s.d(4));
        }
        c.line(s.x(20), s.y(6), s.x(20), s.y(54), 0xe8e0c8, 1);
        c.line(s.x(10), s.y(30), s.x(58), s.y(30), steel, s.d(3));
        c.polygon({{s.x(58), s.y(24)}, {s.x(64), s.y(30)}, {s.x(58), s.y(36)}}, steel);
        break;
    case 11: // climbing: a peak with a rope up its side
        c.polygon({{s.x(4), s.y(58)}, {s.x(32), s.y(6)}, {s.x(60), s.y(58)}}, 0x8a8a80);
        c.polygon({{s.x(24), s.y(20)}, {s.x(32), s.y(6)}, {s.x(40), s.y(20)}}, 0xf0f0f0);
        c.line(s.x(14), s.y(58), s.x(30), s.y(14), goldColour, s.d(3));
        break;
    case 12: // streetwise: a speech bubble
        c.oval(s.x(6), s.y(8), s.d(52), s.d(36), 0xf0ece0);
        c.polygon({{s.x(16), s.y(36)}, {s.x(10), s.y(58)}, {s.x(30), s.y(40)}}, 0xf0ece0);
        for (int32_t dot = 0; dot < 3; ++dot)
            c.oval(s.x(18 + dot * 12), s.y(22), s.d(7), s.d(7), iconFace);
        break;
    case 13: // martial artist: a knotted belt
        c.box(s.x(4), s.y(22), s.d(56), s.d(12), 0x181818);
        c.line(s.x(30), s.y(34), s.x(20), s.y(58), 0x181818, s.d(8));
        c.line(s.x(34), s.y(34), s.x(44), s.y(58), 0x181818, s.d(8));
        c.oval(s.x(24), s.y(18), s.d(16), s.d(20), 0x303030);
        c.box(s.x(4), s.y(22), s.d(56), s.d(2), 0x606060);
        break;
    case 14: // thievery: a mask
        c.roundBox(s.x(4), s.y(18), s.d(56), s.d(26), s.d(16), 0x181818);
        c.oval(s.x(14), s.y(24), s.d(14), s.d(10), iconFace);
        c.oval(s.x(36), s.y(24), s.d(14), s.d(10), iconFace);
        break;
    case 15: // mentalist: a crystal ball
        c.oval(s.x(10), s.y(4), s.d(44), s.d(44), 0x8a50d0);
        c.oval(s.x(18), s.y(10), s.d(14), s.d(12), 0xd8c0f8);
        c.box(s.x(16), s.y(48), s.d(32), s.d(10), hilt);
        break;
    default: // healer: a cross
        c.oval(s.x(6), s.y(6), s.d(52), s.d(52), 0xf0f0f0);
        c.box(s.x(26), s.y(14), s.d(12), s.d(36), 0xd03030);
        c.box(s.x(14), s.y(26), s.d(36), s.d(12), 0xd03030);
        break;
    }
}

// A band with a centred heading in light ink.
void headingBand(Canvas& c, const BoardFonts& fonts, int32_t x, int32_t y, int32_t w, int32_t h,
                 const char* text) {
    c.box(x, y, w, h, brown);
    c.frame(x, y, w, h, 0x3a2814);
    c.label(fonts.heading, text, x + w / 2, y + h / 2 + 5, lightInk);
}

// The title line's place: a mid-tone under the white title and the black
// captions the sheets draw on it.
void titlePlace(Canvas& c) {
    c.box(153, 55, 486, 24, 0x8c6c40);
    c.frame(151, 53, 490, 28, 0x5a4020);
}

// The skills sheet's places of the skills' icons, by skill number; their
// ranks show to the right of each.
constexpr int32_t sheetColumns[4] = {76, 242, 387, 544}, sheetRows[4] = {115, 224, 331, 438};
constexpr int32_t sheetSkills[4][4] = {{1, 9, 3, 4}, {2, 10, 7, 8}, {5, 6, 11, 12}, {14, 13, 15, 16}};

// The trainer's skill cells (72 by 85) and their value texts under them.
constexpr int32_t trainerCells[skillCount][2] = {
    {39, 64},  {144, 64},  {590, 64},  {695, 64},  {39, 181}, {144, 181}, {590, 181}, {695, 181},
    {39, 298}, {144, 298}, {590, 298}, {695, 298}, {39, 415}, {144, 415}, {590, 415}, {695, 415},
};

} // namespace

void sheetPaper(Canvas& c, uint32_t seed) {
    c.fill(0xe4d6ae);
    c.speckle(seed, 7);
    c.frame(8, 8, c.width() - 16, c.height() - 16, 0x6a4a2a);
    c.frame(12, 12, c.width() - 24, c.height() - 24, 0x8a6a3a);
}

const char* skillName(int32_t skill) {
    return skill >= 1 && skill <= skillCount ? skillNames[skill - 1] : "";
}

void drawOptionsBoard(Canvas& c, uint16_t id, const BoardFonts& fonts) {
    static constexpr Place clientToggles[] = {
        {68, 71, "Abridged Combat Messages"},
        {68, 101, "Advertisements On"},
        {68, 131, "Switch Left Right Buttons"},
        {68, 161, "Tooltips"},
        {68, 191, "Sound Effects"},
        {248, 191, "Music"},
        {68, 246, "None"},
        {158, 246, "Light"},
        {248, 246, "Medium"},
        {343, 246, "Full"},
        {68, 296, "Small"},
        {158, 296, "Medium"},
        {248, 296, "Large"},
        {68, 346, "Static"},
        {158, 346, "Dynamic"},
        {248, 346, "smooth edges"},
    };
    // Each radio group's heading, above its row of members.
    static constexpr Place clientHeadings[] = {
        {68, 238, "Object Animation"}, {68, 288, "Message Font Size"}, {68, 338, "Lighting"}};
    static constexpr Place gameToggles[] = {
        {68, 71, "Allow Non-Hostile Targeting"},
        {68, 123, "Pause Before Water"},
        {68, 153, "Pause Before Fire"},
        {68, 183, "Pause Before Ice"},
    };
    const bool client = id == 2002;
    c.fill(paper);
    c.speckle(id, 6);
    c.frame(0, 0, c.width(), c.height(), 0x3a2814);
    c.frame(3, 3, c.width() - 6, c.height() - 6, brown);
    headingBand(c, fonts, 14, 14, c.width() - 28, 32, client ? "Client Options" : "Game Options");
    // A toggle's label starts right of its 16 by 16 box, on the box's middle.
    const auto labels = [&](const Place* places, size_t count) {
        for (size_t i = 0; i < count; ++i)
            c.label(fonts.label, places[i].text, places[i].x + 22, places[i].y + 12, ink, false);
    };
    if (client) {
        labels(clientToggles, std::size(clientToggles));
        for (const Place& heading : clientHeadings) {
            c.label(fonts.label, heading.text, heading.x, heading.y, brown, false);
            c.box(heading.x, heading.y + 3, 324, 1, 0xb89a6a);
        }
    } else {
        labels(gameToggles, std::size(gameToggles));
    }
}

void drawAttributesSheet(Canvas& c, const BoardFonts& fonts) {
    // Each statistic's label at its label cell (89 by 73); its value or pips
    // show in the row right of it, 81 pixels on.
    static constexpr Place stats[] = {
        {155, 115, "Intelligence"}, {310, 115, "Constitution"}, {484, 115, "Wisdom"},
        {155, 224, "Strength"},     {310, 224, "Agility"},      {484, 224, "Attacks"},
        {155, 332, "Willpower"},    {310, 332, "Charisma"},     {484, 332, "Luck"},
    };
    sheetPaper(c, 4001);
    headingBand(c, fonts, 300, 16, 200, 30, "Attributes");
    titlePlace(c);
    // The rows reach into the next label cell, but their pips end 60
    // pixels in: each label and its pips share a frame that ends there.
    for (const Place& stat : stats) {
        c.frame(stat.x, stat.y + 4, 152, 66, 0xb8a47a);
        c.box(stat.x + 81, stat.y + 4, 1, 66, 0xb8a47a);
        c.label(fonts.narrow, stat.text, stat.x + 41, stat.y + 41, ink);
    }
    // The alignment's word shows in a text view at (236, 456).
    c.frame(155, 441, 180, 56, 0xb8a47a);
    c.label(fonts.narrow, "Alignment", 196, 474, ink);
}

void drawSkillsSheet(Canvas& c, const BoardFonts& fonts) {
    sheetPaper(c, 5001);
    headingBand(c, fonts, 300, 16, 200, 30, "Skills");
    titlePlace(c);
    for (int32_t row = 0; row < 4; ++row)
        for (int32_t column = 0; column < 4; ++column) {
            const int32_t x = sheetColumns[column], y = sheetRows[row], skill = sheetSkills[row][column];
            // The icon at the name cell's right (the rank row of the column
            // before reaches 30 pixels into the cell), the name under both.
            c.bevel(x + 30, y + 10, 44, 44, iconFace, false);
            drawSymbol(c, skill, {x + 34, y + 14, 36});
            c.label(fonts.label, skillName(skill), x + 52, y + 72, ink);
        }
}

void drawTrainerBoard(Canvas& c, uint16_t id, const BoardFonts& fonts) {
    // The backgrounds by the trainer's first class: 8001 to 8007.
    static constexpr const char* titles[7] = {
        "Berserker Trainer", "Healer Trainer",  "Paladin Trainer",         "Martial Artist Trainer",
        "Mentalist Trainer", "Warrior Trainer", "Thief and Ninja Trainer",
    };
    sheetPaper(c, id);
    const char* title = id >= 8001 && id <= 8007 ? titles[id - 8001] : "Trainer";
    headingBand(c, fonts, 250, 16, 300, 30, title);
    // Dark plates under the cells' light value texts and the sack's gold.
    for (const auto& [x, y] : trainerCells) {
        c.frame(x - 2, y - 2, 76, 89, 0xb8a47a);
        c.box(x + 2, y + 89, 66, 19, valuePlate);
    }
    c.label(fonts.label, "Gold", 326, 586, ink, false);
    c.box(360, 571, 84, 18, valuePlate);
    // What each of the four buttons under the cells does: the first two
    // with the selected skill, the other two without one.
    const struct {
        const char* text;
        int32_t y;
    } uses[] = {
        {"Select a skill, then:", 204},
        {"Assess: its level and the price of a lesson", 224},
        {"Amount: a lesson in it, for the gold you offer", 244},
        {"Dedicate: become a student of this class", 280},
        {"Train: a lesson in the skill you know least,", 300},
        {"for up to 50 gold", 320},
    };
    for (const auto& [text, y] : uses)
        c.label(fonts.label, text, 400, y, brown);
}

void drawSkillIcon(Canvas& c, int32_t skill, const BoardFonts& fonts) {
    c.bevel(0, 0, c.width(), c.height(), iconFace, false);
    // The name at the foot, on two lines when one is too narrow for it.
    const std::string name = skillName(skill);
    const size_t blank = name.find(' ');
    const bool twoLines =
        blank != std::string::npos && c.textWidth(fonts.small, name.c_str()) > c.width() - 4;
    const int32_t symbolSize = twoLines ? 34 : 42;
    drawSymbol(c, skill, {(c.width() - symbolSize) / 2, 3, symbolSize});
    const int32_t middle = c.width() / 2, foot = c.height() - 4;
    if (twoLines) {
        c.label(fonts.small, name.substr(0, blank).c_str(), middle, foot - 10, lightInk);
        c.label(fonts.small, name.substr(blank + 1).c_str(), middle, foot, lightInk);
    } else {
        c.label(fonts.small, name.c_str(), middle, foot, lightInk);
    }
}

void drawChoiceBoard(Canvas& c) {
    c.fill(paper);
    c.speckle(2005, 6);
    c.frame(0, 0, c.width(), c.height(), 0x3a2814);
    c.frame(3, 3, c.width() - 6, c.height() - 6, brown);
    // The creature's face (84 by 84) at (72, 62), the body text's area
    // from (191, 103) to (504, 222) and the eight option lines from (81, 276).
    c.frame(68, 58, 92, 92, brown);
    c.frame(70, 60, 88, 88, 0xb8a47a);
    c.box(187, 99, 322, 128, 0xf2e8cc);
    c.frame(186, 98, 324, 130, 0xb8a47a);
    c.box(75, 268, 432, 120, 0xf2e8cc);
    c.frame(74, 267, 434, 122, 0xb8a47a);
}

void drawInventoryBoard(Canvas& c, uint16_t id) {
    // The eleven slots' places, 64 by 64.
    static constexpr int32_t slots[11][2] = {{214, 37},  {133, 37},  {300, 131}, {46, 131},
                                             {300, 213}, {46, 213},  {300, 295}, {46, 295},
                                             {91, 392},  {173, 392}, {255, 392}};
    sheetPaper(c, id);
    // The character's figure between the slots, its clothes by the variant.
    static constexpr uint32_t clothes[6] = {0x2a5aa8, 0x8a2a2a, 0x2a7a3a, 0x6a3a8a, 0x8a6a2a, 0x3a3a3a};
    const uint32_t cloth = clothes[(id - 30001) / 2 % 6];
    const bool female = id % 2 == 0;
    c.oval(146, 362, 116, 22, 0xc8b890);
    c.box(172, 280, 26, 92, shade(cloth, 70));
    c.box(210, 280, 26, 92, shade(cloth, 70));
    if (female)
        c.polygon({{168, 200}, {240, 200}, {258, 300}, {150, 300}}, cloth);
    else
        c.roundBox(166, 164, 76, 124, 18, cloth);
    c.roundBox(166, 164, 76, 60, 18, cloth);
    c.line(168, 172, 136, 276, cloth, 14);
    c.line(240, 172, 272, 276, cloth, 14);
    c.oval(182, 112, 44, 52, 0xe8c098);
    c.oval(180, 106, 48, female ? 38 : 22, 0xb07a3a);
    for (const auto& [x, y] : slots) {
        c.bevel(x - 2, y - 2, 68, 68, 0x8a7a5a, true);
        c.box(x, y, 64, 64, 0x4a4030);
    }
}

void drawSkillCell(Canvas& c) {
    c.box(0, 0, c.width(), c.height(), goldColour);
    c.box(3, 3, c.width() - 6, c.height() - 6, shade(iconFace, 70));
}

void drawCheckBox(Canvas& c, bool on) {
    const int32_t w = c.width(), h = c.height();
    c.box(0, 0, w, h, 0x5a4020);
    c.box(1, 1, w - 2, h - 2, 0xfaf6ea);
    c.box(1, 1, w - 2, 1, 0xa89878);
    c.box(1, 1, 1, h - 2, 0xa89878);
    if (on) {
        c.line(3, h / 2, w * 2 / 5, h - 4, 0x2a6a2a, 2);
        c.line(w * 2 / 5, h - 4, w - 4, 3, 0x2a6a2a, 2);
    }
}

} // namespace demo
