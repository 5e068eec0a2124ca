// The demo town as a session: a walled town of 20 by 20 cells within its
// wall (grass, earth, paving and water; a shop of stone walls with a door
// and a counter, the inn beside it, an inner wall with a double door, a
// house, the bank's locker) and, through the east gate at the end of the
// east road, a field closed in by forest, described to the scripted host,
// which keeps it and the player's state and answers the walk and the
// trades; the keepers in the town, a wolf and a goblin in the field; the
// player's status; lights, texts, music and the answers that stay fixed.
#include "tools/demo-data/session.h"

#include "support/host_letter.h"
#include "tools/demo-data/board_art.h"
#include "tools/demo-data/catalog.h"
#include "tools/demo-data/world.h"

#include <cstdio>
#include <map>
#include <vector>

namespace demo {

namespace {

constexpr int32_t townWidth = 40, townHeight = 30;
constexpr int32_t startColumn = 14, startRow = 11;
// The player's view of the start: the view's top left cell in the town.
constexpr int32_t viewLeft = startColumn - 4, viewTop = startRow - 4;
constexpr uint16_t emptyCode = itemCode(' ', ' ');
// Beyond the east gate, from the first column past the town wall on: the
// field, closed in by the forest's edge on its east column and on its north
// and south rows, which run on from the town wall's.
constexpr int32_t fieldLeft = 26, forestEast = 35, forestNorth = 4, forestSouth = 25;

using Message = scripted_host::HostLetter;

// A message with its bytes escaped for a session line: printable bytes as
// they are (blanks too unless they must not stand), the rest escaped.
std::string escaped(const std::string& bytes, bool blanksEscaped) {
    std::string out;
    char hex[8];
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\\')
            out += "\\\\";
        else if (c < 0x20 || c >= 0x7f || (c == ' ' && blanksEscaped) || (i == 0 && (c == '#' || c == '@'))) {
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else
            out += static_cast<char>(c);
    }
    return out;
}

std::string line(const Message& message) {
    return escaped(message.bytes, false) + "\n";
}

std::string directive(const std::string& name, std::initializer_list<int32_t> values) {
    std::string out = name;
    for (int32_t v : values)
        out += " " + std::to_string(v);
    return out + "\n";
}

std::string code(uint16_t item) {
    return item == emptyCode ? "-"
                             : std::string{static_cast<char>(item & 0xff), static_cast<char>(item >> 8)};
}

// The town's plan, one character per cell: g grass, f flowers, e earth,
// r ruts, p paving, m moss, w water; the wall plan over it: # wall,
// = window wall, D a door, N and S a double door's halves (the inner
// wall's and the east gate's), C the shop's counter. The town wall, and
// beyond the east gate the forest's edge round the field, keep the player
// five cells from the edge, so the view and its wall ring always lie inside
// the town's plan.
constexpr const char* terrainPlan[townHeight] = {
    "gggfggfgfgfggggggggggfgggggggggggggggggg", //
    "gggffgggggggggggggggggggggfggggggggggggg", //
    "ggggggggggfgggggggfgggfggggggggggggggggg", //
    "ggggggggggggggggfggggggggfgggggggggggggg", //
    "ggggffgggffgggeggggggggggggggggggggggggg", //
    "ggfggggfggggggeggggggggggggggfggggggfggg", //
    "fggggggpppggggeggggggggggggfgggggggggggg", //
    "gggggggpppggppppfpppppgggggggggfgggggggg", //
    "gggggggpppggppppppppppggggggfggggggggggg", //
    "gggggpppppfgppppppppppggfgfggggggfgggggg", //
    "gggggpppppgmpppppeeeeeeeeeeeeeeeeegggggg", //
    "ggfggpppppgpppppmerrrrrrrrrrrrrrrrrggggg", //
    "gggggpppppgpppppperrrrrrrrrrrrrrrrrggfgg", //
    "gggggpepppgeeegwwwgeeeeeeeeeeeeeeegggggg", //
    "ggfgggegfgggeefwwwggggggggggfggggggggggg", //
    "ggggggegggfgeggwwggggggggfgggggggfgggggg", //
    "gfggfgeggggggeeggfgggggffggggfgggggggggg", //
    "ggggggegfggggeeggggggggggggggfgfgggggggg", //
    "fgggggegfggggeeeeeeeeeeeeegggggggggggggg", //
    "ggggggeggggfgeeggfggwwwgggggggggfggggggg", //
    "ggggggeggggggeeggggwwwwwfgggggggggggggfg", //
    "ggggggeggffggeefggggwwwggggfgggggggggggg", //
    "ggfgggeggggggeeggggfgggggggggggggggggggg", //
    "gfggggeggfgggeegggggggggggggggfggggggggg", //
    "ggggggeffggggeeggggfgggggfgggggggggggggg", //
    "ggggggfggggggfgggfffgggggggggggggggggggg", //
    "ggfggggfgggggggggggggggggggfgggggggggggg", //
    "gffggggggggggggggggggggggggggggggggggggg", //
    "ggggggggggggggggfggggggggggggggggggggggg", //
    "ggggggggggfgggggggfggggggggggggggggggggg", //
};
constexpr const char* wallPlan[townHeight] = {
    "........................................", //
    "........................................", //
    "........................................", //
    "........................................", //
    "....######################..............", //
    "....#....................#..............", //
    "....#..###...............#..............", //
    "....#..#.#..##=####=##...#..............", //
    "....#..#D#..#.C.#....#...#..............", //
    "....#.......##D##D#=##...#..............", //
    "....#....................#..............", //
    "....#.....#..............N..............", //
    "....#.....N..............S..............", //
    "....#.....S..............#..............", //
    "....#.....#..............#..............", //
    "....#.....#..............#..............", //
    "....#.....#..............#..............", //
    "....#.....#..............#..............", //
    "....#....................#..............", //
    "....#....................#..............", //
    "....#....................#..............", //
    "....#....................#..............", //
    "....#....................#..............", //
    "....#....................#..............", //
    "....#....................#..............", //
    "....######################..............", //
    "........................................", //
    "........................................", //
    "........................................", //
    "........................................", //
};

static_assert(
    [] {
        for (int32_t row = 0; row < townHeight; ++row)
            if (std::char_traits<char>::length(terrainPlan[row]) != townWidth ||
                std::char_traits<char>::length(wallPlan[row]) != townWidth)
                return false;
        return true;
    }(),
    "every row of the plans has a cell for each column");

char terrainAt(int32_t column, int32_t row) {
    const char* plan = terrainPlan[row];
    return plan[column];
}

uint16_t terrainFor(char c) {
    switch (c) {
    case 'f':
        return flowerGrassTerrain;
    case 'e':
        return earthTerrain;
    case 'r':
        return rutEarthTerrain;
    case 'p':
        return pavingTerrain;
    case 'm':
        return mossPavingTerrain;
    case 'w':
        return waterTerrain;
    default:
        return grassTerrain;
    }
}

bool water(int32_t column, int32_t row) {
    return column >= 0 && row >= 0 && column < townWidth && row < townHeight && terrainAt(column, row) == 'w';
}

// Terrain in runs along each row, the shores beside the water, the walls and
// doors, and the water and the walls kept dimmer and out of the way.
std::string ground() {
    std::string out = directive("@ground", {grassTerrain, 0, 0, townWidth - 1, townHeight - 1});
    for (int32_t row = 0; row < townHeight; ++row)
        for (int32_t column = 0; column < townWidth;) {
            const char c = terrainAt(column, row);
            int32_t end = column;
            while (end + 1 < townWidth && terrainAt(end + 1, row) == c)
                ++end;
            if (c != 'g')
                out += directive("@ground", {terrainFor(c), column, row, end, row});
            if (c == 'w') {
                out += directive("@block", {column, row, end, row});
                out += directive("@light", {170, column, row, end, row});
            }
            column = end + 1;
        }
    for (int32_t row = 0; row < townHeight; ++row)
        for (int32_t column = 0; column < townWidth; ++column) {
            const int32_t sides = (water(column, row - 1) ? 1 : 0) | (water(column + 1, row) ? 2 : 0) |
                                  (water(column, row + 1) ? 4 : 0) | (water(column - 1, row) ? 8 : 0);
            if (sides && !water(column, row))
                out += directive("@second", {shoreTerrain + sides, column, row});
        }
    for (int32_t row = 0; row < townHeight; ++row)
        for (int32_t column = 0; column < townWidth; ++column) {
            switch (wallPlan[row][column]) {
            case '#':
                out += directive("@wall", {wallBase, column, row, column, row});
                break;
            case '=':
                out += directive("@wall", {windowWallBase, column, row, column, row});
                break;
            case 'D':
                out += directive("@door", {singleDoor, column, row});
                break;
            case 'N':
                out += directive("@door", {doubleDoorNorth, column, row});
                break;
            case 'S':
                out += directive("@door", {doubleDoorSouth, column, row});
                break;
            case 'C': // the counter, lit as the shop's floor
                out += directive("@wall", {counterWall, column, row, column, row});
                continue;
            default:
                continue;
            }
            out += directive("@light", {170, column, row, column, row});
        }
    return out;
}

struct Creature {
    int32_t record;
    int32_t column, row;
    uint16_t picture;
    int32_t health;
    int32_t flags; // 4: hostile
    uint16_t equipment[3];
    int32_t kind; // 10 keeps a shop, 15 a bank, 18 discusses, 50 trains
    char sex;
    const char* name;
    uint16_t classes = 0; // a trainer's: the classes it teaches
};

constexpr uint16_t none = itemCode(' ', ' '), sword = itemCode('s', 'w'), shield = itemCode('s', 'h'),
                   helmet = itemCode('h', 'm'), axe = itemCode('a', 'x');
// Brannoc keeps the shop, beside his counter, Ysolde trains Warriors (her
// window is named for her class, and a dedication makes the character
// one), Odila keeps the bank and Marta the inn, in it; each has a
// figure of their own. The wolf and the goblin, beyond the east gate, are
// hostile. Each name fits the name box over a creature: at most 10 letters.
const Creature townsfolk[] = {
    {0, 15, 8, shopkeeperFigure, 100, 0, {none, none, none}, 10, 'M', "Brannoc"},
    {1, 13, 12, trainerFigure, 100, 0, {sword, shield, helmet}, 50, 'F', "Ysolde", 0x01},
    {2, 30, 11, wolfFigure, 70, 4, {none, none, none}, 0, 'M', "Grey wolf"},
    {3, 27, 13, goblinFigure, 35, 4 | 1, {axe, none, none}, 0, 'M', "Goblin"},
    {4, 11, 10, bankerFigure, 100, 0, {none, none, none}, 15, 'F', "Odila"},
    {5, 18, 8, innkeeperFigure, 100, 0, {none, none, none}, 18, 'F', "Marta"},
};
// The host's numbers of the townsfolk, which a command aimed at one of them
// names ("attack #4104"): 4101 on in record order.
constexpr int32_t firstCreatureNumber = 4101;

// The creature numbers letter: each record's byte and its number, four
// bytes low first, then 0xff.
std::string creatureNumbers() {
    Message m('m');
    for (const Creature& c : townsfolk) {
        const int32_t number = firstCreatureNumber + c.record;
        m.raw(c.record).raw(number & 0xff).raw(number >> 8 & 0xff).raw(number >> 16 & 0xff).raw(number >> 24);
    }
    return line(m.raw(0xff));
}

// A creature letter; the host sets its cell for each view.
std::string creature(const Creature& c) {
    Message m('C');
    m.index(c.record).index(0).word(c.picture).raw(' ').small(c.health).small(c.flags);
    for (uint16_t code : c.equipment)
        m.word(code);
    m.raw(c.kind).raw(c.sex).raw((c.classes >> 8) & 0x7f).raw(c.classes & 0xff).text(c.name);
    return "@creature " + std::to_string(c.column) + " " + std::to_string(c.row) + " " +
           escaped(m.bytes, true) + "\n";
}

std::string things() {
    std::string out;
    const struct {
        int32_t column, row;
        uint16_t code;
    } lying[] = {
        {14, 10, itemCode('2', 'x')}, {16, 11, itemCode('a', 'p')}, {12, 13, itemCode('=', 'x')},
        {13, 14, itemCode('t', 'o')}, {16, 12, itemCode('k', 'e')}, {16, 12, itemCode('r', 'i')},
        {14, 11, itemCode('=', 'x')}, {14, 11, itemCode('2', 'x')}, {7, 12, itemCode('a', 'x')},
        {20, 16, itemCode('h', 'm')},
    };
    for (const auto& [column, row, item] : lying)
        out += "@item " + code(item) + " " + std::to_string(column) + " " + std::to_string(row) + "\n";
    // Every pile of coins on the map holds some.
    out += directive("@coins", {40, startColumn, startRow});
    out += directive("@coins", {25, 14, 10});
    const struct {
        const char* name;
        int32_t column, row;
        uint16_t code;
    } placed[] = {
        {"@tree", 10, 7, treeAdornment},    {"@tree", 23, 8, treeAdornment},
        {"@tree", 11, 15, treeAdornment},   {"@adorn", 12, 10, lampAdornment},
        {"@adorn", 16, 12, lampAdornment},  {"@tree", 16, 10, wellAdornment},
        {"@tree", 11, 14, barrelAdornment}, {"@adorn", 18, 10, signAdornment},
        {"@tree", 7, 18, treeAdornment},    {"@tree", 21, 6, treeAdornment},
        {"@tree", 8, 22, treeAdornment},    {"@tree", 18, 23, treeAdornment},
        {"@tree", 23, 13, treeAdornment},   {"@adorn", 8, 10, lampAdornment},
        {"@adorn", 21, 11, lampAdornment},  {"@tree", 23, 16, barrelAdornment},
        {"@tree", 20, 8, barrelAdornment}, // in the inn
    };
    for (const auto& [name, column, row, code] : placed)
        out += directive(name, {code, column, row});
    // Trees all round outside the town wall, west of the field.
    for (int32_t i = 1; i < fieldLeft; i += 3) {
        out += directive("@adorn", {treeAdornment, i, 1});
        out += directive("@adorn", {treeAdornment, i, townHeight - 2});
        if (i > 1)
            out += directive("@adorn", {treeAdornment, 1, i});
    }
    // The field beyond the east gate: the forest's edge all round it is in
    // the way, the forest behind it stands thinner.
    for (int32_t row = 0; row < townHeight; ++row)
        for (int32_t column = fieldLeft; column < townWidth; ++column) {
            const bool field = column < forestEast && row > forestNorth && row < forestSouth;
            const bool edge = column <= forestEast && row >= forestNorth && row <= forestSouth;
            if (field)
                continue;
            if (edge)
                out += directive("@tree", {treeAdornment, column, row});
            else if ((column + row) % 2 == 0)
                out += directive("@adorn", {treeAdornment, column, row});
        }
    // The lamps, and as occluders the outer walls of the shop and the inn,
    // which stand wall to wall, and the house's.
    for (const auto& [column, row] :
         {std::pair{12, 10}, std::pair{16, 12}, std::pair{8, 10}, std::pair{21, 11}})
        out += directive("@lamp", {column, row});
    const int32_t occluders[][4] = {{12, 10, 22, 10}, {12, 7, 12, 10}, {22, 7, 22, 10},
                                    {7, 6, 10, 6},    {7, 6, 7, 9},    {10, 6, 10, 9}};
    for (const auto& o : occluders)
        out += directive("@occluder", {o[0], o[1], o[2], o[3]});
    return out;
}

// The player's hands and belongings, coins, deposit, attributes and the
// shop's rows.
std::string belongings() {
    std::string out = "@hand R sw\n@hand L -\n@belt 0 bw\n@belt 1 to\n";
    const uint16_t carried[] = {itemCode('a', 'p'), itemCode('p', 'o'), itemCode('c', 'x'),
                                itemCode('s', 'c'), itemCode('k', 'e'), itemCode('h', 'm')};
    for (size_t slot = 0; slot < std::size(carried); ++slot)
        out += "@sack " + std::to_string(slot) + " " + code(carried[slot]) + "\n";
    // Worn: the shield on the arm and a ring; the head is bare, the helmet
    // is in the sack for the player to put on. Where each wearable is worn
    // (the inventory's slots: 0 and 1 the rings, 2 the back, 7 the head, 12
    // the arms).
    out += "@inventory 12 sh\n@inventory 0 ri\n";
    out += "@wear hm 7\n@wear sh 12\n@wear ri 0 1\n@wear bw 2\n";
    out += directive("@purse", {125});
    out += directive("@deposit", {250});
    // Strength to Luck; then skills above 0 of several kinds: Shortsword,
    // Bow, Thievery, Defensive, Streetwise, Climbing; alignment, age, attacks.
    int32_t attributes[50] = {14, 12, 11, 15, 13, 10, 9, 12};
    attributes[11] = 6;
    attributes[15] = 3;
    attributes[18] = 4;
    attributes[19] = 2;
    attributes[22] = 2;
    attributes[25] = 1;
    attributes[46] = 60;
    attributes[47] = 2;
    attributes[48] = 2;
    out += "@attributes";
    for (int32_t v : attributes)
        out += " " + std::to_string(v);
    out += "\n";
    const std::pair<uint16_t, int32_t> rows[] = {
        {itemCode('s', 'w'), 120}, {itemCode('s', 'h'), 80}, {itemCode('h', 'm'), 65},
        {itemCode('b', 'w'), 95},  {itemCode('p', 'o'), 15}, {itemCode('t', 'o'), 3},
        {itemCode('a', 'p'), 1},
    };
    for (const auto& [item, price] : rows)
        out += "@stock " + code(item) + " " + std::to_string(price) + "\n";
    return out;
}

// The encumbrance levels the status panel's button shows: 0 to 3, none to
// heavy.
constexpr int32_t lightlyEncumbered = 1;

std::string status() {
    std::string out;
    const auto field = [&](int32_t f) { return Message('F').raw(0x20 + f); };
    std::string name = "Aldric";
    name.resize(15, '\0');
    out += line(field(37).chars(name));
    out += line(field(0).text("86"));
    out += line(field(11).text("100"));
    out += line(field(9).text("42"));
    out += line(field(12).text("60"));
    out += line(field(10).text("3"));
    out += line(field(7).text("127.5"));
    // A light load: a sword, a shield, a ring and a small sack.
    out += line(field(8).small(lightlyEncumbered));
    out += line(field(1).raw(0));
    out += line(field(38).raw(0));
    return out;
}

// The shop's counter, beside the shopkeeper, with three potions and a scroll
// on it, which the map shows there; the shop's floor holds nothing else.
std::string counter() {
    std::string out = directive("@counter", {14, 8});
    out.pop_back();
    for (uint16_t item : {itemCode('p', 'o'), itemCode('p', 'o'), itemCode('p', 'o'), itemCode('s', 'c')})
        out += " " + code(item);
    return out + "\n";
}

// The bank's locker, beside the banker against the inner wall: its front
// faces east, where the player stands to reach it; an axe and a potion in it.
std::string locker() {
    return "@locker 11 11 " + std::to_string(lockerFacingEast) + " " + code(itemCode('a', 'x')) + " " +
           code(itemCode('p', 'o')) + "\n";
}

// What a look at each of the demo's items tells, after "You are looking at ".
std::string descriptions() {
    const std::pair<uint16_t, const char*> told[] = {
        {itemCode('2', 'x'), "gold coins, each stamped with the Greywater well."},
        {itemCode('=', 'x'), "the corpse of a creature that fell here."},
        {itemCode('c', 'x'), "a gem that glows with a cold blue light."},
        {itemCode('s', 'w'), "a well balanced steel sword."},
        {itemCode('a', 'x'), "a heavy woodsman's axe."},
        {itemCode('s', 'h'), "a round wooden shield rimmed with iron."},
        {itemCode('h', 'm'), "an iron helmet with a nose guard."},
        {itemCode('b', 'w'), "a yew bow, strung and ready."},
        {itemCode('p', 'o'), "a red potion that smells of cinnamon."},
        {itemCode('k', 'e'), "an iron key, worn smooth by many hands."},
        {itemCode('a', 'p'), "a crisp red apple."},
        {itemCode('s', 'c'), "a scroll sealed with green wax."},
        {itemCode('t', 'o'), "a pitch torch, ready to be lit."},
        {itemCode('r', 'i'), "a plain silver ring."},
    };
    std::string out;
    for (const auto& [item, text] : told)
        out += "@describe " + code(item) + " " + text + "\n";
    return out;
}

// The trainer's skills by the names their cells' icons show: the icon of
// each skill (1 to 16) as the client's trainer window places it.
std::string trainerSkills() {
    constexpr int32_t icons[skillCount] = {6005, 6009, 6004, 6002, 6003, 6010, 6008, 6013,
                                           6014, 6016, 6007, 6015, 6012, 6001, 6006, 6011};
    std::string out;
    for (int32_t skill = 1; skill <= skillCount; ++skill)
        out += "@skill " + std::to_string(skill) + " " + skillName(icons[skill - 1] - 6000) + "\n";
    return out;
}

// The host's lines for the default macros' commands that the town does not
// carry out, each as the macro sends it, a word alone as a question where it
// lacks its object; Say with what is said, and the lines said in Chat mode
// ('"') and yelled in Yell mode ('@').
std::string replies() {
    return "@reply attack What do you want to attack?\n"
           "@reply attack... Your foe slips out of reach before you can strike.\n"
           "@reply get What do you want to get?\n"
           "@reply get... Open the ground window (F1) and drag what you want onto a hand.\n"
           "@reply drop What do you want to drop?\n"
           "@reply drop... Drag what you hold onto the ground window (F1) to drop it.\n"
           "@reply say You say, \"%s\"\n"
           "@reply say Say what?\n"
           "@reply \" You say, \"%s\"\n"
           "@reply \" Say what?\n"
           "@reply @ You yell, \"%s\"\n"
           "@reply @ Yell what?\n"
           "@reply rest You sit down and rest a while.\n"
           "@reply search You search around you and find nothing of use.\n"
           "@reply prices Trade with whom? Click a shopkeeper or the banker.\n"
           "@reply DISCUSS Discuss with whom? Click a townsperson.\n"
           "@reply TRAIN Train with whom? Click a trainer.\n"
           "@reply form Form what spell?\n"
           "@reply form You have not learned to form %s.\n"
           "@reply eat What do you want to eat?\n"
           "@reply eat... You are not hungry.\n"
           "@reply drink What do you want to drink?\n"
           "@reply drink... You are not thirsty.\n"
           "@reply wield What do you want to wield?\n"
           "@reply wield... What you hold in your hands is what you wield.\n"
           "@reply who Adventurers in Greywater: Aldric, and no one else today.\n"
           "@reply time It is the middle of the afternoon; the market is open until dusk.\n"
           "@reply party You travel alone: you are in no party.\n"
           "@reply follow Follow whom?\n"
           "@reply follow... No one here wants to be followed.\n"
           "@reply pray You kneel and pray. A quiet calm comes over you.\n"
           "@reply flee You turn to flee, but nothing gives chase.\n";
}

// The innkeeper's question: three answers and the leave line.
std::string innkeeperQuestion() {
    Message q('Q');
    q.raw(3);
    for (int32_t i = 0; i < 8; ++i)
        q.raw(0);
    q.text("Welcome to the Drowned Lantern, traveller. What will it be?").text("Nothing, thank you.");
    for (const char* option : {"A room for the night.", "News of the road.", "A mug of ale."})
        q.text(option);
    return line(q);
}

std::string catalogueMessage(DemoMessage number, std::initializer_list<int32_t> parameters) {
    Message m('d');
    m.raw(number);
    for (int32_t p : parameters)
        m.raw(p);
    return line(m.raw(0));
}

} // namespace

std::string townSession() {
    std::string s;
    s += "# The demo town of Greywater: play it with\n"
         "#   scripted-host --session town.session\n"
         "# and point the client at it. Made by demo-data; each line is one host message,\n"
         "# or a directive of the town that the host keeps (see host_framing.h).\n";
    s += "# The town: ground, walls, water, things lying about, the townsfolk.\n";
    s += directive("@town", {townWidth, townHeight, startColumn, startRow, playerFigureValue});
    s += ground();
    s += things();
    for (const Creature& c : townsfolk)
        s += creature(c);
    s += "# The player's belongings and the texts of the host's answers.\n";
    s += belongings();
    s += counter();
    s += locker();
    const std::pair<const char*, DemoMessage> texts[] = {
        {"blocked", blockedMessage},   {"bought", boughtMessage},      {"sold", soldMessage},
        {"deposited", depositMessage}, {"withdrawn", withdrawMessage}, {"poor", poorMessage},
        {"full", fullMessage},         {"hands", handsMessage},        {"refused", refusedMessage},
        {"searched", searchedMessage},
    };
    for (const auto& [event, number] : texts)
        s += "@say " + std::string(event) + " " + std::to_string(number) + "\n";
    // The shopkeeper's greeting names him from the other names' table; a
    // hostile creature that comes into sight growls, named by the host.
    s += directive("@say greeting", {shopMessage, shopkeeperName});
    s += directive("@say sighted", {growlMessage});
    s += descriptions();
    s += trainerSkills();
    s += replies();
    // The commands of the macros that wait for a target, which a click on
    // the map completes: their replies leave the target out of what they
    // repeat, while Say repeats all that is said.
    s += "@target attack prices DISCUSS TRAIN form follow\n";
    s += "# A new area, the townsfolk's numbers, the player's status, the view and the belongings.\n";
    s += line(Message('N'));
    s += creatureNumbers();
    s += status();
    s += "@view\n@holdings\n";
    s += "# Music, welcome texts and an advisor notice.\n";
    s += line(Message('S').raw(1).word(1).raw(0).raw(0).raw(0));
    s += line(Message('r'));
    s += catalogueMessage(welcomeMessage, {});
    s += catalogueMessage(marketMessage, {});
    s += catalogueMessage(waveMessage, {innkeeperName}); // Marta, in sight at the start
    s += catalogueMessage(warningMessage, {});
    s += line(Message('1').text(
        "Click a cell beside you to walk; click a townsperson to trade, bank, talk or train."));
    s += line(Message('B'));
    s += "# Answers the town does not keep.\n";
    // The innkeeper discusses: her question opens the choice dialog, whose
    // answers come back as 01, the option and a carriage return.
    s += "@on DISCUSS 5\n" + innkeeperQuestion() + "@end\n";
    // The host answers, then closes the dialog with a terrain message that
    // changes no cell.
    const std::string closeDialog = line(Message('T').word(pavingTerrain).raw(0));
    const DemoMessage answers[] = {roomMessage, newsMessage, aleMessage};
    for (int32_t option = 0; option < 3; ++option)
        s += "@on \\x01\\x0" + std::to_string(option) + "\n" + catalogueMessage(answers[option], {}) +
             closeDialog + "@end\n";
    s += "@on quit\n" + catalogueMessage(farewellMessage, {}) + line(Message('e')) + "@end\n";
    return s;
}

} // namespace demo
