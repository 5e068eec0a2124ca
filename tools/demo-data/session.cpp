// The demo town as host messages: a 9 by 9 view of grass, earth, paving and
// water; a shop of stone walls with a door, a west wall with a double door;
// items, a shopkeeper, a trainer, a wolf and a goblin; the player's status,
// hands, inventory, sack and coins; lights, texts, music and answers.
#include "tools/demo-data/session.h"

#include "tools/demo-data/catalog.h"
#include "tools/demo-data/world.h"

#include <cstdio>
#include <map>
#include <vector>

namespace demo {

namespace {

constexpr int32_t side = 9;
constexpr int32_t playerCell = 40;
// The host's hands and the code of an empty one.
constexpr int32_t rightHand = 1, leftHand = 2;
constexpr uint16_t emptyCode = itemCode(' ', ' ');

int32_t cellAt(int32_t row, int32_t column) {
    return row * side + column;
}

// A host message under construction, in the host's field encodings.
class Message {
  public:
    explicit Message(char letter) { bytes += letter; }
    Message& raw(int32_t v) {
        bytes += static_cast<char>(v);
        return *this;
    }
    Message& small(int32_t v) { return raw(0x20 + v); }
    Message& index(int32_t v) { return raw(0x21 + v); }
    Message& word(int32_t v) { return raw((v >> 8) & 0xff).raw(v & 0xff); }
    Message& text(const std::string& t) {
        bytes += t;
        return raw(0);
    }
    Message& chars(const std::string& t) {
        bytes += t;
        return *this;
    }
    std::string bytes;
};

// A session line: printable bytes as they are, the rest escaped.
std::string line(const Message& message) {
    std::string out;
    char hex[8];
    for (size_t i = 0; i < message.bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(message.bytes[i]);
        if (c == '\\')
            out += "\\\\";
        else if (c < 0x20 || c >= 0x7f || (i == 0 && (c == '#' || c == '@'))) {
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else
            out += static_cast<char>(c);
    }
    return out + "\n";
}

int32_t gridOf(int32_t cell) {
    return cell + 12 + 2 * (cell / side);
}

// The town's plan, one character per cell: g grass, f flowers, e earth,
// r ruts, p paving, m moss, w water; the wall plan over it: # wall,
// = window wall, D the shop's door, N and S the double door's halves.
constexpr const char* terrainPlan[side] = {
    "ggppppfgg", //
    "ggpppppgf", //
    "fgpppppgg", //
    "gmpppppge", //
    "gpppppmer", //
    "gpppppper", //
    "geeegwwwg", //
    "ggeefwwwg", //
    "fgeggwwgg", //
};
constexpr const char* wallPlan[side] = {
    "..##=##..", //
    "..#...#..", //
    "..##D##..", //
    ".........", //
    "#........", //
    "N........", //
    "S........", //
    "#........", //
    "#........", //
};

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

// A terrain letter: each picture with its cells, the pictures apart by 0xff.
Message terrainLetter(char letter, const std::map<uint16_t, std::vector<int32_t>>& cells) {
    Message m(letter);
    bool first = true;
    for (const auto& [code, list] : cells) {
        if (!first)
            m.raw(0xff);
        first = false;
        m.word(code);
        for (int32_t n : list)
            m.index(n);
    }
    return m.raw(0);
}

Message terrain() {
    std::map<uint16_t, std::vector<int32_t>> cells;
    for (int32_t n = 0; n < side * side; ++n)
        cells[terrainFor(terrainPlan[n / side][n % side])].push_back(n);
    return terrainLetter('T', cells);
}

// The shore pieces over the ground beside the water, as second terrain.
Message shores() {
    std::map<uint16_t, std::vector<int32_t>> cells;
    const auto water = [](int32_t row, int32_t column) {
        return row >= 0 && row < side && column >= 0 && column < side && terrainPlan[row][column] == 'w';
    };
    for (int32_t row = 0; row < side; ++row)
        for (int32_t column = 0; column < side; ++column) {
            const int32_t sides = (water(row - 1, column) ? 1 : 0) | (water(row, column + 1) ? 2 : 0) |
                                  (water(row + 1, column) ? 4 : 0) | (water(row, column - 1) ? 8 : 0);
            if (sides && !water(row, column))
                cells[static_cast<uint16_t>(shoreTerrain + sides)].push_back(cellAt(row, column));
        }
    return terrainLetter('U', cells);
}

std::string walls() {
    std::map<uint16_t, std::vector<int32_t>> cells;
    for (int32_t n = 0; n < side * side; ++n) {
        switch (wallPlan[n / side][n % side]) {
        case '#':
            cells[wallBase].push_back(n);
            break;
        case '=':
            cells[windowWallBase].push_back(n);
            break;
        case 'D':
            cells[singleDoor].push_back(n);
            break;
        case 'N':
            cells[doubleDoorNorth].push_back(n);
            break;
        case 'S':
            cells[doubleDoorSouth].push_back(n);
            break;
        default:
            break;
        }
    }
    std::string out;
    for (const auto& [code, list] : cells) {
        Message m('W');
        m.word(code);
        for (int32_t n : list)
            m.index(gridOf(n));
        out += line(m.raw(0));
    }
    // The wall runs on beyond the view's west edge.
    Message ring('W');
    ring.word(wallBase);
    for (int32_t row = 5; row <= 9; ++row)
        ring.index(row * 11);
    return out + line(ring.raw(0));
}

struct Creature {
    int32_t record;
    int32_t cell;
    uint16_t picture;
    int32_t health;
    int32_t flags; // 4: hostile
    uint16_t equipment[3];
    int32_t kind; // 10 keeps a shop, 15 a bank, 18 discusses, 50 trains
    char sex;
    const char* name;
    uint16_t classes = 0; // a trainer's: the classes it teaches
};

const Creature shopkeeper{
    0,  cellAt(1, 4), shopkeeperFigure, 100, 0, {itemCode(' ', ' '), itemCode(' ', ' '), itemCode(' ', ' ')},
    10, 'M',          "Brannoc"};
const Creature trainer{
    1,  cellAt(5, 3), trainerFigure,   100, 0, {itemCode('s', 'w'), itemCode('s', 'h'), itemCode('h', 'm')},
    50, 'F',          "Master Ysolde", 0x21}; // Warrior and Paladin
const Creature wolf{
    2, cellAt(4, 8), wolfFigure, 70, 4, {itemCode(' ', ' '), itemCode(' ', ' '), itemCode(' ', ' ')},
    0, 'M',          "Grey wolf"};
const Creature goblin{3,  cellAt(6, 8), goblinFigure,
                      35, 4 | 1,        {itemCode('a', 'x'), itemCode(' ', ' '), itemCode(' ', ' ')},
                      0,  'M',          "Goblin raider"};
const Creature banker{
    4,  cellAt(3, 1), shopkeeperFigure, 100, 0, {itemCode(' ', ' '), itemCode(' ', ' '), itemCode(' ', ' ')},
    15, 'F',          "Odila"};
const Creature innkeeper{
    5,  cellAt(3, 6), trainerFigure, 100, 0, {itemCode(' ', ' '), itemCode(' ', ' '), itemCode(' ', ' ')},
    18, 'F',          "Marta"};

Message creature(const Creature& c, int32_t cell) {
    Message m('C');
    m.index(c.record).index(cell).word(c.picture).raw(' ').small(c.health).small(c.flags);
    for (uint16_t code : c.equipment)
        m.word(code);
    return m.raw(c.kind).raw(c.sex).raw((c.classes >> 8) & 0x7f).raw(c.classes & 0xff).text(c.name);
}

// Item codes go out high byte first: the second character, then the first.
Message& item(Message& m, uint16_t code) {
    return m.word(code);
}

const uint16_t carried[] = {itemCode('a', 'p'), itemCode('p', 'o'), itemCode('c', 'x'), itemCode('s', 'c'),
                            itemCode('k', 'e')};

// The sack's listing, the slots before first emptied.
std::string sackListing(int32_t first) {
    Message sack('O');
    sack.raw(1);
    for (int32_t slot = 0; slot < static_cast<int32_t>(std::size(carried)); ++slot)
        item(sack.raw(slot + 1), slot < first ? emptyCode : carried[slot]);
    return line(sack.raw(0));
}

// The belt: the bow, and the torch once it is put there.
std::string beltListing(bool withTorch) {
    Message belt('O');
    item(belt.raw(2).raw(1), itemCode('b', 'w'));
    if (withTorch)
        item(belt.raw(2), itemCode('t', 'o'));
    return line(belt.raw(0));
}

Message heldItem(int32_t hand, uint16_t code) {
    Message held('f');
    return item(held.small(hand), code);
}

std::string items() {
    const std::pair<int32_t, uint16_t> lying[] = {
        {cellAt(1, 3), itemCode('p', 'o')}, {cellAt(1, 5), itemCode('s', 'c')},
        {cellAt(3, 4), itemCode('2', 'x')}, {cellAt(4, 6), itemCode('a', 'p')},
        {cellAt(6, 2), itemCode('=', 'x')}, {cellAt(7, 3), itemCode('t', 'o')},
        {cellAt(5, 6), itemCode('k', 'e')}, {cellAt(5, 6), itemCode('r', 'i')},
    };
    std::string out;
    for (const auto& [cell, code] : lying) {
        Message m('I');
        m.index(cell);
        item(m, code);
        out += line(m.raw(0));
    }
    return out;
}

std::string adornments() {
    const std::pair<int32_t, uint16_t> placed[] = {
        {cellAt(0, 0), treeAdornment},   {cellAt(1, 8), treeAdornment}, {cellAt(8, 1), treeAdornment},
        {cellAt(3, 2), lampAdornment},   {cellAt(5, 6), lampAdornment}, {cellAt(3, 6), wellAdornment},
        {cellAt(6, 1), barrelAdornment}, {cellAt(4, 7), signAdornment}, {cellAt(1, 4), counterAdornment},
    };
    std::string out;
    for (const auto& [cell, code] : placed)
        out += line(Message('A').index(cell).word(code));
    return out;
}

Message cellFlags() {
    Message m('h');
    for (int32_t n = 0; n < side * side; ++n) {
        const char wall = wallPlan[n / side][n % side];
        // Every cell can be picked and is a spell target; doors highlight.
        m.raw(wall == 'D' || wall == 'N' || wall == 'S' ? 0x25 : 0x05);
    }
    return m;
}

// Lights: an evening's base level, the two lamps, and the shop's walls as
// occluders; flicker is the lamps' strength range.
Message lights(int32_t lampStrength) {
    Message m('9');
    for (int32_t n = 0; n < side * side; ++n)
        m.raw(wallPlan[n / side][n % side] == '.' && terrainPlan[n / side][n % side] != 'w' ? 190 : 170);
    const auto sample = [](int32_t cellCoordinate) { return 8 * cellCoordinate + 4 + 16; };
    const int32_t occluders[][4] = {{2, 3, 7, 3}, {2, 0, 2, 3}, {7, 0, 7, 3}};
    m.raw(static_cast<int32_t>(std::size(occluders)));
    for (const auto& o : occluders)
        for (int32_t v : o)
            m.raw(8 * v + 16);
    const std::pair<int32_t, int32_t> lamps[] = {{2, 3}, {6, 5}};
    m.raw(static_cast<int32_t>(std::size(lamps)));
    for (const auto& [column, row] : lamps)
        m.raw(sample(column))
            .raw(sample(row))
            .raw(lampStrength & 0xff)
            .raw(lampStrength >> 8)
            .raw(0x00)
            .raw(0x10);
    return m;
}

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
    out += line(field(8).small(35));
    out += line(field(1).raw(0));
    out += line(field(38).raw(0));
    // Inventory: helmet, shield, ring.
    Message helmet = field(15);
    out += line(item(helmet, itemCode('h', 'm')));
    Message shield = field(16);
    out += line(item(shield, itemCode('s', 'h')));
    Message ring = field(20);
    out += line(item(ring, itemCode('r', 'i')));
    // Hands: a sword in the right, a torch in the left.
    out += line(heldItem(rightHand, itemCode('s', 'w')));
    out += line(heldItem(leftHand, itemCode('t', 'o')));
    return out;
}

std::string holdings() {
    std::string out = sackListing(0);
    out += line(Message('O').raw(6).text("125"));
    return out + beltListing(false);
}

// The ground listing: two piles under the player, the second with coins.
std::string groundListing() {
    Message piles('L');
    piles.raw(1);
    item(piles.raw(1), itemCode('=', 'x')).raw(1);
    item(piles.raw(2), itemCode('2', 'x')).raw(40);
    std::string out = line(piles.raw(0));
    return out + line(Message('O').raw(5).text("40")) + line(Message('O').raw(10).text("1"));
}

std::string counterListing() {
    Message piles('L');
    piles.raw(2);
    item(piles.raw(1), itemCode('p', 'o')).raw(3);
    item(piles.raw(2), itemCode('s', 'c')).raw(1);
    return line(piles.raw(0)) + line(Message('O').raw(9).text("0"));
}

std::string shopListing() {
    Message stock('p');
    const std::pair<uint16_t, int32_t> rows[] = {
        {itemCode('s', 'w'), 120}, {itemCode('s', 'h'), 80}, {itemCode('h', 'm'), 65},
        {itemCode('b', 'w'), 95},  {itemCode('p', 'o'), 15}, {itemCode('t', 'o'), 3},
        {itemCode('a', 'p'), 1},
    };
    for (const auto& [code, price] : rows)
        item(stock, code)
            .raw(price >> 24)
            .raw((price >> 16) & 0xff)
            .raw((price >> 8) & 0xff)
            .raw(price & 0xff);
    return line(stock.raw(0));
}

// The skills the trainer teaches (a bit per skill, 1 to 16) and the price
// of the first few, in whole and hundredths.
std::string trainerListing() {
    // Four bytes the client passes over, then the skill bits, big-endian:
    // skill k is bit 31 - k, so all sixteen are 0x7fff8000.
    std::string out = line(Message('2').raw(0).raw(0).raw(0).raw(0).raw(0x7f).raw(0xff).raw(0x80).raw(0));
    const int32_t prices[][3] = {{1, 2, 25}, {2, 3, 50}, {3, 1, 75}, {4, 4, 0}, {5, 2, 10}};
    for (const auto& [skill, whole, hundredths] : prices)
        out += line(Message('3').raw(skill).raw(whole).raw(hundredths));
    return out;
}

// The banker's list: one row, whose price is the player's deposit.
std::string bankListing() {
    constexpr int32_t deposit = 250;
    Message list('p');
    item(list, itemCode('2', 'x')).raw(0).raw(0).raw(deposit >> 8).raw(deposit & 0xff);
    return line(list.raw(0));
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
         "# and point the client at it. Made by demo-data; each line is one host message.\n";
    s += "# A new area, the player's figure and status.\n";
    s += line(Message('N'));
    s += line(Message('P').word(playerFigureValue));
    s += status();
    s += "# Terrain, walls, adornments, items and cell flags.\n";
    s += line(terrain());
    s += line(shores());
    s += walls();
    s += adornments();
    s += items();
    s += line(cellFlags());
    s += "# The townsfolk and two hostile creatures.\n";
    for (const Creature* c : {&shopkeeper, &trainer, &wolf, &goblin, &banker, &innkeeper})
        s += line(creature(*c, c->cell));
    s += "# Holdings, lights, music, and the first redraw.\n";
    s += holdings();
    s += groundListing();
    s += line(lights(9000));
    s += line(Message('S').raw(1).word(1).raw(0).raw(0).raw(0));
    s += line(Message('r'));
    s += "# Welcome texts and an advisor notice.\n";
    s += line(Message('D').text("Welcome to Greywater!"));
    s += catalogueMessage(welcomeMessage, {});
    s += catalogueMessage(marketMessage, {});
    s += catalogueMessage(waveMessage, {4});
    s += catalogueMessage(warningMessage, {});
    s += line(Message('1').text("Click a creature to greet it; type \"look g\" to see what lies here."));
    s += line(Message('B'));
    s += "# The wolf prowls and the lamps flicker.\n";
    const int32_t prowl[] = {cellAt(4, 8), cellAt(3, 8), cellAt(3, 7),
                             cellAt(2, 7), cellAt(3, 7), cellAt(4, 8)};
    for (size_t step = 1; step < std::size(prowl); ++step) {
        s += "@wait 1500\n";
        s += line(creature(wolf, prowl[step]));
        s += line(lights(step % 2 ? 7000 : 10000));
        if (step == 2)
            s += catalogueMessage(growlMessage, {wolf.record + 1});
        s += line(Message('r'));
    }
    s += "# Answers to the client's commands.\n";
    s += "@on look g\n" + groundListing() + catalogueMessage(seeItemMessage, {2}) + "@end\n";
    s += "@on look c\n" + counterListing() + "@end\n";
    s += "@on M \n" + line(Message('D').text("You step along the square.")) +
         line(creature(trainer, trainer.cell)) + line(Message('F').raw(0x20 + 38).raw(1)) +
         line(Message('r')) + line(Message('F').raw(0x20 + 38).raw(0)) + line(Message('r')) + "@end\n";
    // A click on the shopkeeper asks his prices: the list opens the shop.
    s += "@on prices 0\n" + catalogueMessage(shopMessage, {1}) + shopListing() + "@end\n";
    // The banker's list holds the player's deposit as its first price: it opens the bank.
    s += "@on prices 4\n" + bankListing() + "@end\n";
    // The innkeeper discusses: her question opens the choice dialog, whose
    // answers come back as 01, the option and a carriage return.
    s += "@on DISCUSS 5\n" + innkeeperQuestion() + "@end\n";
    // The host answers, then closes the dialog with a terrain message that
    // changes no cell.
    const std::string closeDialog = line(Message('T').word(pavingTerrain).raw(0));
    const char* answers[] = {"Marta shows you to a small room under the eaves.",
                             "\"Wolves on the west road, they say.\"", "The ale is dark and sweet."};
    for (int32_t option = 0; option < 3; ++option)
        s += "@on \\x01\\x0" + std::to_string(option) + "\n" + line(Message('D').text(answers[option])) +
             closeDialog + "@end\n";
    // The trainer opens the skills window with what each skill costs.
    s += "@on TRAIN\n" + trainerListing() + "@end\n";
    // The torch from the left hand onto the belt, the sack's first item, the
    // apple, into the emptied hand.
    s += "@on LTB\n" + line(heldItem(leftHand, emptyCode)) + beltListing(true) + "@end\n";
    s += "@on STL 0\n" + line(heldItem(leftHand, carried[0])) + sackListing(1) + "@end\n";
    s += "@on quit\n" + line(Message('D').text("Farewell, traveller.")) + line(Message('e')) + "@end\n";
    return s;
}

} // namespace demo
