// The demo town's world and the player's state, and the letters that answer
// the client's commands. Kept small on purpose: one player, one view, items
// as two-character codes, and the keepers found by the kind byte of their
// creature letters.
#include "support/town.h"

#include "support/host_framing.h"
#include "support/host_letter.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

namespace scripted_host {
namespace {

constexpr int32_t side = 9;        // the view's cells a side
constexpr int32_t gridSide = 11;   // the wall grid's positions a side
constexpr int32_t reach = 4;       // the view's cells on each side of the player
constexpr int32_t playerCell = 40; // the view cell the player stands on
constexpr uint16_t emptyCode = 0x2020;
constexpr uint16_t noTerrain = 9763;
constexpr uint16_t coinCode = '2' | 'x' << 8;
constexpr uint16_t corpseCode = '=' | 'x' << 8;
constexpr uint8_t moveTarget = 0x02;
constexpr uint8_t highlights = 0x20;
constexpr size_t kindByte = 14, classesByte = 16, nameByte = 18; // of a 'C' letter
constexpr uint8_t shopKind = 10, bankKind = 15, trainerKind = 50;
constexpr int32_t skillCount = 16;
constexpr int32_t firstSkillAttribute = 10; // the attribute byte of trainer skill 1
constexpr char attributesField = 0x20 + 14;
constexpr char firstInventoryField = 0x20 + 15;
constexpr char lockerType = 4; // of an 'O' listing
// The client's own notices ('6' letters) of the locker's refusals and of a wall.
constexpr int32_t lockerRefusal = 34, lockerFullNotice = 35, wallNotice = 40;
// The trainer's: the character is no student of his, or has new disciplines.
constexpr int32_t notAStudentNotice = 22, dedicatedNotice = 24;
constexpr char classMaskField = 0x20 + 35;
constexpr int32_t lookKind = 1; // of a '7' letter: "You are looking at " and the text
// The locker objects, each facing one side, with the cell beside the locker
// from which it is reached.
struct LockerFace {
    uint16_t code;
    int32_t dc, dr;
};
constexpr LockerFace lockerFaces[] = {{0x708b, 0, 1}, {0x7021, -1, 0}, {0x70f5, 0, -1}, {0x715f, 1, 0}};

using Letter = HostLetter;

std::string notice(int32_t number) {
    return Letter('6').word(number).bytes;
}

// One 'W' letter for each wall code with its grid positions.
void wallLetters(const std::map<uint16_t, std::vector<int32_t>>& walls, std::vector<std::string>& letters) {
    for (const auto& [code, list] : walls) {
        Letter m('W');
        m.word(code);
        for (int32_t g : list)
            m.index(g);
        letters.push_back(m.raw(0).bytes);
    }
}

std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        const size_t end = std::min(line.find(' ', at), line.size());
        if (end > at)
            words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

bool number(std::string_view word, int32_t& value) {
    const std::string text(word);
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 0);
    if (text.empty() || *end || parsed < -0x7fffffffL || parsed > 0x7fffffffL)
        return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

// A two-character item code, "-" for none.
bool itemCode(std::string_view word, uint16_t& code) {
    if (word == "-") {
        code = emptyCode;
        return true;
    }
    if (word.size() != 2)
        return false;
    code = static_cast<uint16_t>(static_cast<uint8_t>(word[0]) | static_cast<uint8_t>(word[1]) << 8);
    return true;
}

int32_t viewCell(int32_t viewColumn, int32_t viewRow) {
    return viewRow * side + viewColumn;
}

// The price a keeper pays for an item: half of his own, at least one coin.
int32_t salePrice(const std::vector<std::pair<uint16_t, int32_t>>& stock, uint16_t code) {
    for (const auto& [item, price] : stock)
        if (item == code)
            return std::max(1, price / 2);
    return 1;
}

int32_t lessonPrice(int32_t level) {
    return 5 * (level + 1);
}

} // namespace

Town::Cell* Town::cellAt(int32_t c, int32_t r) {
    return c < 0 || r < 0 || c >= width || r >= height ? nullptr : &cells[static_cast<size_t>(r * width + c)];
}
const Town::Cell* Town::cellAt(int32_t c, int32_t r) const {
    return const_cast<Town*>(this)->cellAt(c, r);
}

const Town::Creature* Town::creatureAt(int32_t c, int32_t r) const {
    for (const Creature& creature : creatures)
        if (creature.column == c && creature.row == r)
            return &creature;
    return nullptr;
}

const Town::Creature* Town::creatureOfRecord(int32_t record) const {
    for (const Creature& creature : creatures)
        if (static_cast<uint8_t>(creature.letter[1]) == 0x21 + record)
            return &creature;
    return nullptr;
}

bool Town::isFree(int32_t c, int32_t r) const {
    const Cell* cell = cellAt(c, r);
    return cell && !cell->blocked && (!cell->door || cell->open) && !creatureAt(c, r);
}

// The host's part code of an open door's cell: a door with its other half
// south of it is the upper half of a pair (that half takes its picture from
// it), the lower half has none of its own, a door alone stands by itself.
int32_t Town::doorPart(int32_t c, int32_t r) const {
    const Cell* south = cellAt(c, r + 1);
    const Cell* north = cellAt(c, r - 1);
    if (south && south->door)
        return 0x10;
    if (north && north->door)
        return -1;
    return 0x12;
}

// The part codes of the open doors in the view; empty when there are none.
std::string Town::partsLetter() const {
    Letter m('o');
    for (int32_t n = 0; n < side * side; ++n) {
        const int32_t c = column - reach + n % side, r = row - reach + n / side;
        const Cell* cell = cellAt(c, r);
        if (cell && cell->door && cell->open && doorPart(c, r) >= 0)
            m.small(n).raw(doorPart(c, r));
    }
    return m.bytes.size() > 1 ? m.raw(0).bytes : std::string();
}

// The cell flags of the view: the free neighbours of the player are move targets.
std::string Town::flagsLetter() const {
    Letter flags('h');
    for (int32_t n = 0; n < side * side; ++n) {
        const Cell* cell = cellAt(column - reach + n % side, row - reach + n / side);
        const int32_t dc = n % side - reach, dr = n / side - reach;
        const bool neighbour = n != playerCell && std::abs(dc) <= 1 && std::abs(dr) <= 1;
        flags.raw((cell ? cell->flags : 0) | (neighbour && isFree(column + dc, row + dr) ? moveTarget : 0));
    }
    return flags.bytes;
}

// Opens or closes (wanted 1 or 0; -1 either) the door at (c, r) beside the
// player with its other half: an opened door gets its part codes, a closed
// one its wall code again, which takes the part codes off; the move targets
// follow. A door out of reach is refused.
bool Town::toggleDoor(int32_t c, int32_t r, int32_t wanted, std::vector<std::string>& letters) {
    Cell* cell = cellAt(c, r);
    if (!cell || !cell->door)
        return false;
    if (std::abs(c - column) > 1 || std::abs(r - row) > 1) {
        letters.push_back(say("blocked"));
        return true;
    }
    const bool open = wanted < 0 ? !cell->open : wanted == 1;
    if (open == cell->open)
        return true;
    std::vector<std::array<int32_t, 2>> halves = {{c, r}};
    for (const auto& [dc, dr] : {std::array<int32_t, 2>{0, -1}, {0, 1}, {-1, 0}, {1, 0}})
        if (const Cell* other = cellAt(c + dc, r + dr); other && other->door)
            halves.push_back({c + dc, r + dr});
    for (const auto& [hc, hr] : halves)
        cellAt(hc, hr)->open = open;
    if (open)
        letters.push_back(partsLetter());
    else {
        std::map<uint16_t, std::vector<int32_t>> walls;
        for (const auto& [hc, hr] : halves)
            walls[cellAt(hc, hr)->wall].push_back(hc - column + reach + 1 +
                                                  (hr - row + reach + 1) * gridSide);
        wallLetters(walls, letters);
    }
    letters.push_back(flagsLetter());
    letters.push_back("r");
    return true;
}

bool Town::directive(std::string_view line, std::string& error) {
    const std::vector<std::string_view> words = wordsOf(line);
    if (words.empty())
        return false;
    const std::string_view name = words[0];
    std::vector<int32_t> values;
    const auto numbers = [&](size_t first, size_t count) {
        values.assign(count, 0);
        if (words.size() != first + count) {
            error = std::string(name) + " needs " + std::to_string(count + first - 1) + " values";
            return false;
        }
        for (size_t i = 0; i < count; ++i)
            if (!number(words[first + i], values[i])) {
                error = std::string(name) + ": \"" + std::string(words[first + i]) + "\" is no number";
                return false;
            }
        return true;
    };
    const auto needTown = [&] {
        if (!active())
            error = std::string(name) + " before @town";
        return active();
    };
    // Each cell of a rectangle, or an error when it leaves the town.
    const auto eachCell = [&](int32_t c1, int32_t r1, int32_t c2, int32_t r2, auto&& apply) {
        if (!cellAt(c1, r1) || !cellAt(c2, r2) || c2 < c1 || r2 < r1) {
            error = std::string(name) + ": the cells lie outside the town";
            return;
        }
        for (int32_t r = r1; r <= r2; ++r)
            for (int32_t c = c1; c <= c2; ++c)
                apply(*cellAt(c, r));
    };
    uint16_t code = 0;
    const auto item = [&](size_t at) {
        if (words.size() <= at || !itemCode(words[at], code)) {
            error = std::string(name) + " needs a two-character item code";
            return false;
        }
        return true;
    };
    // A slot of one of the player's containers.
    const auto slot = [&](std::vector<uint16_t>& list) {
        int32_t at = 0;
        if (words.size() == 3 && item(2) && number(words[1], at) && at >= 0 &&
            at < static_cast<int32_t>(list.size()))
            list[static_cast<size_t>(at)] = code;
        else if (error.empty())
            error = std::string(name) + " needs a slot and an item code";
    };

    if (name == "@town") {
        if (numbers(1, 5)) {
            if (values[0] < side + 2 || values[1] < side + 2 || values[0] > 200 || values[1] > 200)
                error = "@town: the town is from 11 to 200 cells a side";
            else {
                width = values[0];
                height = values[1];
                cells.assign(static_cast<size_t>(width * height), Cell{});
                column = values[2];
                row = values[3];
                figure = static_cast<uint16_t>(values[4]);
                if (!cellAt(column, row))
                    error = "@town: the player stands outside the town";
            }
        }
    } else if (name == "@ground" || name == "@wall" || name == "@light") {
        if (needTown() && numbers(1, 5))
            eachCell(values[1], values[2], values[3], values[4], [&](Cell& cell) {
                if (name == "@ground")
                    cell.terrain = static_cast<uint16_t>(values[0]);
                else if (name == "@light")
                    cell.light = static_cast<uint8_t>(values[0]);
                else {
                    cell.wall = static_cast<uint16_t>(values[0]);
                    cell.blocked = true;
                }
            });
    } else if (name == "@block") {
        if (needTown() && numbers(1, 4))
            eachCell(values[0], values[1], values[2], values[3], [](Cell& cell) { cell.blocked = true; });
    } else if (name == "@second" || name == "@door" || name == "@adorn" || name == "@coins") {
        if (needTown() && numbers(1, 3))
            eachCell(values[1], values[2], values[1], values[2], [&](Cell& cell) {
                if (name == "@second")
                    cell.second = static_cast<uint16_t>(values[0]);
                else if (name == "@door") {
                    cell.wall = static_cast<uint16_t>(values[0]);
                    cell.door = true;
                    cell.flags |= highlights;
                } else if (name == "@coins")
                    cell.coins = values[0];
                else
                    cell.adornment = static_cast<uint16_t>(values[0]);
            });
    } else if (name == "@tree") { // an adornment that stands in the way
        if (needTown() && numbers(1, 3))
            eachCell(values[1], values[2], values[1], values[2], [&](Cell& cell) {
                cell.adornment = static_cast<uint16_t>(values[0]);
                cell.blocked = true;
            });
    } else if (name == "@item") {
        if (needTown() && item(1) && words.size() == 4) {
            const uint16_t lying = code;
            if (numbers(2, 2))
                eachCell(values[0], values[1], values[0], values[1],
                         [&](Cell& cell) { cell.items.push_back(lying); });
        } else if (error.empty())
            error = "@item needs an item code, a column and a row";
    } else if (name == "@counter") { // its cell, then the items lying on it
        int32_t c = 0, r = 0;
        bool good =
            needTown() && words.size() >= 3 && number(words[1], c) && number(words[2], r) && cellAt(c, r);
        for (size_t at = 3; good && at < words.size(); ++at)
            if ((good = item(at)))
                counterItems.push_back(code);
        if (good)
            counterCell = {c, r};
        else if (error.empty())
            error = "@counter needs a column and a row in the town, then item codes";
    } else if (name == "@locker") { // its cell, its object, then what it holds
        int32_t c = 0, r = 0, object = 0;
        const LockerFace* face = nullptr;
        bool good = needTown() && words.size() >= 4 && words.size() <= 4 + locker.size() &&
                    number(words[1], c) && number(words[2], r) && number(words[3], object) && cellAt(c, r);
        for (const LockerFace& f : lockerFaces)
            if (good && f.code == object && cellAt(c + f.dc, r + f.dr))
                face = &f;
        good = good && face;
        for (size_t at = 4; good && at < words.size(); ++at)
            if ((good = item(at)))
                locker[at - 4] = code;
        if (good) {
            Cell& cell = *cellAt(c, r);
            cell.secondAdornment = static_cast<uint16_t>(object);
            cell.blocked = true;
            lockerStand = {c + face->dc, r + face->dr};
        } else if (error.empty())
            error = "@locker needs a column and a row in the town, a locker object that faces a cell "
                    "of the town, then at most 20 item codes";
    } else if (name == "@lamp") {
        if (needTown() && numbers(1, 2))
            lamps.push_back({values[0], values[1]});
    } else if (name == "@occluder") {
        if (needTown() && numbers(1, 4))
            occluders.push_back({values[0], values[1], values[2], values[3]});
    } else if (name == "@creature") {
        std::string letter;
        int32_t c = 0, r = 0;
        if (needTown() && words.size() == 4 && number(words[1], c) && number(words[2], r) && cellAt(c, r) &&
            decodeLine(words[3], letter) && letter.size() > kindByte && letter[0] == 'C')
            creatures.push_back({c, r, letter});
        else if (error.empty())
            error = "@creature needs a column, a row and a 'C' letter (with escapes, no blanks)";
    } else if (name == "@say") {
        // The message's number, then the bytes of its name slots.
        std::vector<int32_t> message(words.size() > 2 ? words.size() - 2 : 0);
        bool good = !message.empty();
        for (size_t i = 0; good && i < message.size(); ++i)
            good = number(words[i + 2], message[i]) && message[i] > 0 && message[i] < 256;
        if (good)
            texts[std::string(words[1])] = message;
        else if (error.empty())
            error = "@say needs an event, a catalogue message number and its name bytes (1 to 255)";
    } else if (name == "@describe") {
        // The item, then the rest of the line as its description.
        const size_t text = words.size() > 2 ? static_cast<size_t>(words[2].data() - line.data()) : 0;
        if (words.size() > 2 && item(1))
            descriptions[code] = std::string(line.substr(text));
        else if (error.empty())
            error = "@describe needs an item code and its description";
    } else if (name == "@hand") {
        if (words.size() == 3 && (words[1] == "R" || words[1] == "L") && item(2))
            hands[words[1] == "R" ? right : left] = code;
        else if (error.empty())
            error = "@hand needs R or L and an item code";
    } else if (name == "@sack") {
        slot(sack);
    } else if (name == "@belt") {
        slot(belt);
    } else if (name == "@pouch") {
        slot(pouch);
    } else if (name == "@inventory") {
        slot(inventory);
    } else if (name == "@purse" || name == "@deposit") {
        if (numbers(1, 1))
            (name == "@purse" ? purse : deposit) = std::max(0, values[0]);
    } else if (name == "@stock") {
        int32_t price = 0;
        if (words.size() == 3 && item(1) && number(words[2], price))
            stock.push_back({code, price});
        else if (error.empty())
            error = "@stock needs an item code and a price";
    } else if (name == "@attributes") {
        if (numbers(1, attributes.size()))
            for (size_t i = 0; i < attributes.size(); ++i)
                attributes[i] = static_cast<uint8_t>(values[i]);
    } else {
        return false;
    }
    return true;
}

std::string Town::lights() const {
    Letter m('9');
    const int32_t left = column - reach, top = row - reach;
    for (int32_t n = 0; n < side * side; ++n) {
        const Cell* cell = cellAt(left + n % side, top + n / side);
        m.raw(cell ? cell->light : 0);
    }
    // Corners and cells a little beyond the view still cast and light.
    const auto near = [](int32_t v, int32_t last) { return v >= -2 && v <= last; };
    std::vector<std::array<int32_t, 4>> shownOccluders;
    for (const auto& o : occluders)
        if (near(o[0] - left, side + 2) && near(o[1] - top, side + 2) && near(o[2] - left, side + 2) &&
            near(o[3] - top, side + 2))
            shownOccluders.push_back({o[0] - left, o[1] - top, o[2] - left, o[3] - top});
    m.raw(static_cast<int32_t>(shownOccluders.size()));
    for (const auto& o : shownOccluders)
        for (int32_t v : o)
            m.raw(8 * v + 16);
    std::vector<std::array<int32_t, 2>> shownLamps;
    for (const auto& [c, r] : lamps)
        if (near(c - left, side + 1) && near(r - top, side + 1))
            shownLamps.push_back({c - left, r - top});
    m.raw(static_cast<int32_t>(shownLamps.size()));
    for (const auto& [c, r] : shownLamps)
        m.raw(8 * c + 20).raw(8 * r + 20).raw(lampStrength & 0xff).raw(lampStrength >> 8).raw(0x00).raw(0x10);
    return m.bytes;
}

// The piles under the player (one a pile), the coins and the corpses there.
std::vector<std::string> Town::ground() const {
    const Cell* here = cellAt(column, row);
    Letter piles('L');
    piles.raw(1);
    int32_t corpses = 0;
    for (size_t i = 0; i < here->items.size(); ++i) {
        piles.raw(static_cast<int32_t>(i) + 1).word(here->items[i]).raw(1);
        corpses += here->items[i] == corpseCode;
    }
    return {piles.raw(0).bytes, Letter('O').raw(5).text(std::to_string(here->coins)).bytes,
            Letter('O').raw(10).text(std::to_string(corpses)).bytes};
}

// The counter's piles: each kind of item with its count, in the order laid down.
std::vector<std::pair<uint16_t, int32_t>> Town::counterPiles() const {
    std::vector<std::pair<uint16_t, int32_t>> list;
    for (uint16_t code : counterItems) {
        const auto at =
            std::find_if(list.begin(), list.end(), [code](const auto& p) { return p.first == code; });
        if (at == list.end())
            list.push_back({code, 1});
        else
            ++at->second;
    }
    return list;
}

bool Town::lockerNear() const {
    return column == lockerStand[0] && row == lockerStand[1];
}

bool Town::counterNear() const {
    return counterCell[0] >= 0 && std::abs(counterCell[0] - column) <= 1 &&
           std::abs(counterCell[1] - row) <= 1;
}

// The piles on the counter (one a pile) and its coins; away from the counter
// it shows nothing.
std::vector<std::string> Town::counterLetters() const {
    Letter piles('L');
    piles.raw(2);
    if (counterNear()) {
        const std::vector<std::pair<uint16_t, int32_t>> list = counterPiles();
        for (size_t i = 0; i < list.size(); ++i)
            piles.raw(static_cast<int32_t>(i) + 1).word(list[i].first).raw(list[i].second);
    }
    return {piles.raw(0).bytes,
            Letter('O').raw(9).text(std::to_string(counterNear() ? counterCoins : 0)).bytes};
}

// The item in the hand laid on a place's piles, the hand emptied. Coins join
// the coins there, and show as a pile of their own only where none lay;
// true when a new pile was laid down.
bool Town::putOnPile(Hand hand, std::vector<uint16_t>& items, int32_t& coins) {
    const uint16_t code = hands[hand];
    if (code == coinCode)
        coins += handCoins[hand];
    const bool newPile = code != coinCode || std::find(items.begin(), items.end(), coinCode) == items.end();
    if (newPile)
        items.push_back(code);
    emptyHand(hand);
    return newPile;
}

// An item of a pile, or amount of its coins (all when there are fewer),
// into an empty hand; the coins' pile goes with the last of them. False when
// the pile holds none of it.
bool Town::takeFromPile(Hand hand, std::vector<uint16_t>& items, int32_t& coins, uint16_t code,
                        std::vector<std::string>& letters, int32_t amount) {
    const auto lying = std::find(items.begin(), items.end(), code);
    if (hands[hand] != emptyCode) {
        letters.push_back(say("hands"));
        return false;
    }
    if (code == coinCode ? coins <= 0 || amount <= 0 : lying == items.end())
        return false;
    const int32_t taken = code == coinCode ? std::min(amount, coins) : 0;
    coins -= taken;
    if (lying != items.end() && (code != coinCode || coins == 0))
        items.erase(lying);
    hands[hand] = code;
    handCoins[hand] = taken;
    letters.push_back(handLetter(hand));
    return true;
}

// An item of the ground under the player, or amount of its coins, into a
// hand; what leaves the ground leaves the map, and the ground's listing follows.
void Town::takeFromGround(Hand hand, uint16_t code, int32_t amount, std::vector<std::string>& letters) {
    Cell& here = *cellAt(column, row);
    const size_t before = here.items.size();
    if (takeFromPile(hand, here.items, here.coins, code, letters, amount) && here.items.size() < before) {
        shownItems.resize(side * side);
        auto& shown = shownItems[playerCell];
        if (const auto at = std::find(shown.begin(), shown.end(), code); at != shown.end())
            shown.erase(at);
        letters.insert(letters.end() - 1, Letter('i').index(playerCell).word(code).raw(0).bytes);
    }
    for (std::string& letter : ground())
        letters.push_back(std::move(letter));
}

std::vector<std::string> Town::view() {
    std::vector<std::string> letters;
    const int32_t left = column - reach, top = row - reach;
    const auto cellOfView = [&](int32_t n) { return cellAt(left + n % side, top + n / side); };
    // Terrain and second terrain: each code with its cells, the codes apart by 0xff.
    const auto terrainLetter = [&](char name, uint16_t Cell::*layer) {
        std::map<uint16_t, std::vector<int32_t>> byCode;
        for (int32_t n = 0; n < side * side; ++n) {
            const Cell* cell = cellOfView(n);
            byCode[cell ? cell->*layer : noTerrain].push_back(n);
        }
        Letter m(name);
        bool first = true;
        for (const auto& [code, list] : byCode) {
            if (!first)
                m.raw(0xff);
            first = false;
            m.word(code);
            for (int32_t n : list)
                m.index(n);
        }
        letters.push_back(m.raw(0).bytes);
    };
    terrainLetter('T', &Cell::terrain);
    terrainLetter('U', &Cell::second);
    // Walls over the 11 by 11 grid: the empty positions cleared, then each code.
    std::map<uint16_t, std::vector<int32_t>> walls;
    Letter clearWalls('w');
    for (int32_t g = 0; g < gridSide * gridSide; ++g) {
        const Cell* cell = cellAt(left - 1 + g % gridSide, top - 1 + g / gridSide);
        if (cell && cell->wall)
            walls[cell->wall].push_back(g);
        else
            clearWalls.index(g);
    }
    letters.push_back(clearWalls.raw(0).bytes);
    wallLetters(walls, letters);
    // The open doors' part codes, after the walls, which take them off.
    if (std::string parts = partsLetter(); !parts.empty())
        letters.push_back(std::move(parts));
    // Adornments and second adornments: a letter for each, then the bare cells.
    const auto adornments = [&](char set, char clear, uint16_t Cell::*layer) {
        Letter bare(clear);
        for (int32_t n = 0; n < side * side; ++n) {
            const Cell* cell = cellOfView(n);
            if (cell && cell->*layer)
                letters.push_back(Letter(set).index(n).word(cell->*layer).bytes);
            else
                bare.index(n);
        }
        letters.push_back(bare.raw(0).bytes);
    };
    adornments('A', 'a', &Cell::adornment);
    adornments('G', 'g', &Cell::secondAdornment);
    // Items: what the client holds taken away, then what lies in the view.
    shownItems.resize(side * side);
    Letter gone('i');
    for (int32_t n = 0; n < side * side; ++n) {
        for (uint16_t code : shownItems[static_cast<size_t>(n)])
            gone.index(n).word(code);
        shownItems[static_cast<size_t>(n)].clear();
    }
    if (gone.bytes.size() > 1)
        letters.push_back(gone.raw(0).bytes);
    for (int32_t n = 0; n < side * side; ++n) {
        const Cell* cell = cellOfView(n);
        if (!cell || cell->items.empty())
            continue;
        Letter m('I');
        m.index(n);
        for (uint16_t code : cell->items)
            m.word(code);
        letters.push_back(m.raw(0).bytes);
        shownItems[static_cast<size_t>(n)] = cell->items;
    }
    letters.push_back(flagsLetter());
    // Creatures in the view, and those the player left behind taken off it.
    std::set<uint8_t> shown;
    for (const Creature& creature : creatures) {
        const int32_t c = creature.column - left, r = creature.row - top;
        if (c < 0 || r < 0 || c >= side || r >= side)
            continue;
        std::string letter = creature.letter;
        letter[2] = static_cast<char>(0x21 + viewCell(c, r));
        letters.push_back(letter);
        shown.insert(static_cast<uint8_t>(letter[1]));
    }
    for (uint8_t record : shownCreatures)
        if (!shown.count(record))
            letters.push_back(std::string("C") + static_cast<char>(record) + '\0');
    shownCreatures = shown;
    letters.push_back(lights());
    for (std::string& letter : ground())
        letters.push_back(std::move(letter));
    // Beside the locker its listing, which makes it available again after
    // the terrain letter took it away.
    if (lockerNear())
        letters.push_back(containerLetter(locker));
    if (figure)
        letters.push_back(Letter('P').word(figure).bytes);
    letters.push_back("r");
    viewShown = true;
    return letters;
}

std::string Town::handLetter(Hand hand) const {
    return Letter('f').small(hand == right ? 1 : 2).word(hands[hand]).bytes;
}

std::string Town::containerLetter(const std::vector<uint16_t>& list) const {
    Letter m('O');
    m.raw(&list == &sack ? 1 : &list == &belt ? 2 : &list == &pouch ? 3 : lockerType);
    for (size_t slot = 0; slot < list.size(); ++slot)
        m.raw(static_cast<int32_t>(slot) + 1).word(list[slot]);
    return m.raw(0).bytes;
}

std::string Town::purseLetter() const {
    return Letter('O').raw(6).text(std::to_string(purse)).bytes;
}

std::string Town::attributesLetter() const {
    Letter m('F');
    m.raw(attributesField);
    for (uint8_t value : attributes)
        m.raw(value);
    return m.bytes;
}

std::string Town::lessonLetter(int32_t skill) const {
    const int32_t price = lessonPrice(attributes[static_cast<size_t>(firstSkillAttribute + skill - 1)]);
    return Letter('3').raw(skill).raw(std::min(price, 255)).raw(0).bytes;
}

std::vector<std::string> Town::holdings() const {
    std::vector<std::string> letters = {handLetter(right),     handLetter(left),       containerLetter(sack),
                                        containerLetter(belt), containerLetter(pouch), purseLetter()};
    for (size_t slot = 0; slot < inventory.size(); ++slot)
        letters.push_back(
            Letter('F').raw(firstInventoryField + static_cast<int32_t>(slot)).word(inventory[slot]).bytes);
    letters.push_back(attributesLetter());
    return letters;
}

std::string Town::say(const std::string& event) const {
    const auto found = texts.find(event);
    if (found == texts.end())
        return {};
    Letter m('d');
    for (int32_t byte : found->second)
        m.raw(byte);
    return m.raw(0).bytes;
}

std::vector<uint16_t>* Town::container(char letter) {
    switch (letter) {
    case 'S':
    case 's':
        return &sack;
    case 'B':
    case 'b':
        return &belt;
    case 'P':
    case 'p':
        return &pouch;
    default:
        return nullptr;
    }
}

void Town::emptyHand(Hand hand) {
    hands[hand] = emptyCode;
    handCoins[hand] = 0;
}

bool Town::walk(int32_t viewColumn, int32_t viewRow, std::vector<std::string>& letters) {
    const int32_t dc = viewColumn - reach, dr = viewRow - reach;
    if (std::abs(dc) > 1 || std::abs(dr) > 1 || (dc == 0 && dr == 0) || !isFree(column + dc, row + dr)) {
        letters.push_back(say("blocked"));
        return true;
    }
    column += dc;
    row += dr;
    for (std::string& letter : view())
        letters.push_back(std::move(letter));
    return true;
}

bool Town::putFromHand(Hand hand, char target, std::vector<std::string>& letters) {
    const uint16_t code = hands[hand];
    if (code == emptyCode)
        return true;
    if (target == 'G') {
        Cell& here = *cellAt(column, row);
        if (putOnPile(hand, here.items, here.coins)) {
            shownItems.resize(side * side);
            shownItems[playerCell].push_back(code);
            letters.push_back(Letter('I').index(playerCell).word(code).raw(0).bytes);
        }
        letters.push_back(handLetter(hand));
        for (std::string& letter : ground())
            letters.push_back(std::move(letter));
        return true;
    }
    if (target == 'C') {
        if (!counterNear()) {
            letters.push_back(say("blocked"));
            return true;
        }
        putOnPile(hand, counterItems, counterCoins);
        letters.push_back(handLetter(hand));
        for (std::string& letter : counterLetters())
            letters.push_back(std::move(letter));
        return true;
    }
    if (target == 'U') {
        const auto free = std::find(inventory.begin(), inventory.end(), emptyCode);
        if (code == coinCode || free == inventory.end()) {
            letters.push_back(say("full"));
            return true;
        }
        *free = code;
        emptyHand(hand);
        letters.push_back(handLetter(hand));
        letters.push_back(Letter('F')
                              .raw(firstInventoryField + static_cast<int32_t>(free - inventory.begin()))
                              .word(code)
                              .bytes);
        return true;
    }
    std::vector<uint16_t>* list = target == 'L' ? &locker : container(target);
    if (!list)
        return false;
    // No locker at hand, or coins and corpses, which no locker keeps.
    if (list == &locker && (!lockerNear() || code == coinCode || code == corpseCode)) {
        letters.push_back(notice(lockerRefusal));
        return true;
    }
    if (code == coinCode && list == &sack) {
        purse += handCoins[hand];
        emptyHand(hand);
        letters.push_back(handLetter(hand));
        letters.push_back(purseLetter());
        return true;
    }
    const auto free = std::find(list->begin(), list->end(), emptyCode);
    if (code == coinCode || free == list->end()) {
        letters.push_back(list == &locker ? notice(lockerFullNotice) : say("full"));
        return true;
    }
    *free = code;
    emptyHand(hand);
    letters.push_back(handLetter(hand));
    letters.push_back(containerLetter(*list));
    return true;
}

// The item in the hand thrown onto a view cell, where it lies on the map;
// coins and a throw out of the town stay in the hand, and so does a throw
// into a wall or another cell in the way, which the host refuses.
bool Town::throwTo(Hand hand, int32_t viewCell, std::vector<std::string>& letters) {
    const uint16_t code = hands[hand];
    const int32_t c = column - reach + viewCell % side, r = row - reach + viewCell / side;
    Cell* target = cellAt(c, r);
    if (code == emptyCode || code == coinCode || !target)
        return true;
    if (viewCell == playerCell)
        return putFromHand(hand, 'G', letters);
    if (!isFree(c, r)) {
        const bool wall = target->wall && !target->door && counterCell != std::array<int32_t, 2>{c, r};
        letters.push_back(wall ? notice(wallNotice) : say("blocked"));
        return true;
    }
    target->items.push_back(code);
    shownItems.resize(side * side);
    shownItems[static_cast<size_t>(viewCell)].push_back(code);
    emptyHand(hand);
    letters.push_back(Letter('I').index(viewCell).word(code).raw(0).bytes);
    letters.push_back(handLetter(hand));
    return true;
}

bool Town::takeIntoHand(Hand hand, char source, int32_t slot, std::vector<std::string>& letters) {
    std::vector<uint16_t>* list = source == 'I' ? &inventory : source == 'K' ? &locker : container(source);
    if (!list)
        return false;
    if (list == &locker && !lockerNear()) // out of reach: nothing to take
        return true;
    if (slot < 0 || slot >= static_cast<int32_t>(list->size()) ||
        (*list)[static_cast<size_t>(slot)] == emptyCode)
        return true;
    if (hands[hand] != emptyCode) {
        letters.push_back(say("hands"));
        return true;
    }
    hands[hand] = (*list)[static_cast<size_t>(slot)];
    (*list)[static_cast<size_t>(slot)] = emptyCode;
    letters.push_back(handLetter(hand));
    if (list == &inventory)
        letters.push_back(Letter('F').raw(firstInventoryField + slot).word(emptyCode).bytes);
    else
        letters.push_back(containerLetter(*list));
    return true;
}

bool Town::trade(std::string_view verb, const std::vector<std::string_view>& words,
                 std::vector<std::string>& letters) {
    int32_t record = 0;
    if (words.size() < 2 || !number(words[1], record))
        return false;
    const Creature* keeper = creatureOfRecord(record);
    if (!keeper)
        return false;
    const auto kind = static_cast<uint8_t>(keeper->letter[kindByte]);
    if (kind != shopKind && kind != bankKind) {
        // An item held out to a townsperson who keeps no shop: refused, and
        // it stays in the hand.
        if (verb == "SELLR" || verb == "SELLL") {
            if (hands[verb.back() == 'R' ? right : left] != emptyCode)
                letters.push_back(say("refused"));
            return true;
        }
        return false;
    }
    const auto longPrice = [](Letter& m, uint16_t code, int32_t price) {
        m.word(code).raw(price >> 24).raw((price >> 16) & 0xff).raw((price >> 8) & 0xff).raw(price & 0xff);
    };
    if (verb == "prices") {
        Letter list('p');
        if (kind == shopKind) {
            letters.push_back(say("greeting"));
            for (const auto& [code, price] : stock)
                longPrice(list, code, price);
        } else
            longPrice(list, coinCode, deposit); // the first row's price is the deposit
        letters.push_back(list.raw(0).bytes);
        return true;
    }
    int32_t amount = 0;
    if (verb == "buy") {
        if (words.size() != 3 || !number(words[2], amount))
            return false;
        if (kind == bankKind) {
            amount = std::clamp(amount, 0, deposit);
            deposit -= amount;
            purse += amount;
            letters.push_back(purseLetter());
            letters.push_back(say("withdrawn"));
            return true;
        }
        if (amount < 0 || amount >= static_cast<int32_t>(stock.size()))
            return true;
        const auto [code, price] = stock[static_cast<size_t>(amount)];
        const Hand hand = hands[right] == emptyCode ? right : left;
        if (hands[hand] != emptyCode)
            letters.push_back(say("hands"));
        else if (purse < price)
            letters.push_back(say("poor"));
        else {
            hands[hand] = code;
            purse -= price;
            letters.push_back(handLetter(hand));
            letters.push_back(purseLetter());
            letters.push_back(say("bought"));
        }
        return true;
    }
    // "SELLR" or "SELLL": the item in that hand to the keeper.
    const Hand hand = verb.back() == 'R' ? right : left;
    const uint16_t code = hands[hand];
    if (code == emptyCode)
        return true;
    if (kind == bankKind ? code != coinCode : code == coinCode)
        return true;
    if (kind == bankKind)
        deposit += handCoins[hand];
    else
        purse += salePrice(stock, code);
    emptyHand(hand);
    letters.push_back(handLetter(hand));
    if (kind != bankKind)
        letters.push_back(purseLetter());
    letters.push_back(say(kind == bankKind ? "deposited" : "sold"));
    return true;
}

bool Town::train(const std::vector<std::string_view>& words, std::vector<std::string>& letters) {
    int32_t record = 0, skill = 0, amount = 0;
    if (words.size() < 3 || !number(words[1], record) || !number(words[2], skill) || skill < 0 ||
        skill > skillCount)
        return false;
    const Creature* trainer = creatureOfRecord(record);
    if (!trainer || static_cast<uint8_t>(trainer->letter[kindByte]) != trainerKind)
        return false;
    if (words[0] == "ASSESS") {
        if (skill > 0)
            letters.push_back(lessonLetter(skill));
        return true;
    }
    if (words.size() != 4 || !number(words[3], amount))
        return false;
    if (skill == 0) {
        if (amount != 0)
            return true;
        // The trainer's window: every skill taught, four bytes first, the
        // skill bits big-endian (skill k is bit 31 - k), then each price.
        letters.push_back(Letter('2').raw(0).raw(0).raw(0).raw(0).raw(0x7f).raw(0xff).raw(0x80).raw(0).bytes);
        for (int32_t k = 1; k <= skillCount; ++k)
            letters.push_back(lessonLetter(k));
        return true;
    }
    uint8_t& level = attributes[static_cast<size_t>(firstSkillAttribute + skill - 1)];
    if (amount > purse)
        letters.push_back(say("poor"));
    else if (amount < lessonPrice(level) || level == 255)
        letters.push_back(say("short"));
    else {
        purse -= amount;
        ++level;
        letters.push_back(attributesLetter());
        letters.push_back(purseLetter());
        letters.push_back(lessonLetter(skill));
        letters.push_back(say("trained"));
    }
    return true;
}

// The character dedicated to a trainer's classes, one at a time: the first
// class he teaches that the character lacks, taken while the character
// follows none or only classes of his; otherwise the trainer refuses.
bool Town::dedicate(std::string_view name, std::vector<std::string>& letters) {
    const auto nameOf = [](const Creature& c) {
        const std::string_view letter(c.letter);
        const std::string_view rest = letter.substr(std::min(nameByte, letter.size()));
        return rest.substr(0, rest.find('\0'));
    };
    const auto trainer = std::find_if(creatures.begin(), creatures.end(), [&](const Creature& c) {
        return static_cast<uint8_t>(c.letter[kindByte]) == trainerKind && nameOf(c) == name;
    });
    if (trainer == creatures.end())
        return false;
    const auto byte = [&](size_t at) {
        return at < trainer->letter.size() ? static_cast<uint8_t>(trainer->letter[at]) : 0;
    };
    const auto taught = static_cast<uint16_t>(byte(classesByte) << 8 | byte(classesByte + 1));
    const auto lacking = static_cast<uint16_t>(taught & ~classMask);
    if (lacking == 0 || (classMask & ~taught) != 0) {
        letters.push_back(notice(notAStudentNotice));
        return true;
    }
    classMask = static_cast<uint16_t>(classMask | (lacking & -lacking));
    letters.push_back(Letter('F').raw(classMaskField).word(classMask).bytes);
    letters.push_back(notice(dedicatedNotice));
    return true;
}

// A look at one item of the player's, of the ground or counter, or of the
// shop's rows: its picture and its description. Nothing is told of an empty
// place or of an item with no description.
bool Town::describe(const std::vector<std::string_view>& words, std::vector<std::string>& letters) {
    if (words.size() < 2)
        return false;
    const std::string_view place = words[1];
    int32_t a = 0;
    uint16_t code = emptyCode;
    const auto slotOf = [&](const std::vector<uint16_t>& list) {
        if (words.size() == 3 && number(words[2], a) && a >= 0 && a < static_cast<int32_t>(list.size()))
            code = list[static_cast<size_t>(a)];
    };
    // The item code of a pile (coins only while some lie there).
    const auto pileOf = [&](const std::vector<uint16_t>& items, int32_t coins) {
        if (words.size() == 3 && number(words[2], a) &&
            std::find(items.begin(), items.end(), static_cast<uint16_t>(a)) != items.end() &&
            (a != coinCode || coins > 0))
            code = static_cast<uint16_t>(a);
    };
    if ((place == "R" || place == "L") && words.size() == 2)
        code = hands[place == "R" ? right : left];
    else if (place == "INVENTORY")
        slotOf(inventory);
    else if (place == "SACK")
        slotOf(sack);
    else if (place == "BELT")
        slotOf(belt);
    else if (place == "POUCH")
        slotOf(pouch);
    else if (place == "LOCKER") {
        if (lockerNear())
            slotOf(locker);
    } else if (place == "GROUND")
        pileOf(cellAt(column, row)->items, cellAt(column, row)->coins);
    else if (place == "COUNTER") {
        if (counterNear())
            pileOf(counterItems, counterCoins);
    } else if (place == "SALE" && words.size() == 4 && number(words[3], a)) {
        if (a >= 0 && a < static_cast<int32_t>(stock.size()))
            code = stock[static_cast<size_t>(a)].first;
    } else
        return false;
    const auto found = descriptions.find(code);
    if (code != emptyCode && found != descriptions.end())
        letters.push_back(Letter('7').raw(lookKind).word(code).text(found->second).bytes);
    return true;
}

bool Town::answer(std::string_view line, std::vector<std::string>& letters) {
    // The commands of a line apart by ';' each as if sent alone.
    bool known = false;
    for (size_t at = 0;;) {
        const size_t end = std::min(line.find(';', at), line.size());
        known = answerOne(line.substr(at, end - at), letters) || known;
        if (end == line.size())
            return known;
        at = end + 1;
    }
}

bool Town::answerOne(std::string_view command, std::vector<std::string>& letters) {
    if (!active())
        return false;
    const std::vector<std::string_view> words = wordsOf(command);
    if (words.empty())
        return false;
    const std::string_view first = words[0];
    constexpr std::string_view dedication = ",dedicate";
    const auto handOf = [](char letter) { return letter == 'R' ? right : left; };
    const auto isHand = [](char letter) { return letter == 'R' || letter == 'L'; };
    int32_t a = 0, b = 0;
    const size_t before = letters.size();
    bool known = false;
    if (command.size() > dedication.size() &&
        command.substr(command.size() - dedication.size()) == dedication)
        // Said to a trainer, by the name the client shows.
        known = dedicate(command.substr(0, command.size() - dedication.size()), letters);
    else if (first == "M" && words.size() == 3 && number(words[1], a) && number(words[2], b))
        known = walk(a, b, letters);
    else if (first == "A" && words.size() == 4 && number(words[1], a) && number(words[2], b))
        known = toggleDoor(column - reach + a, row - reach + b, -1, letters); // a click on a door
    else if ((first == "open" || first == "close") && words.size() == 2 && words[1].size() == 1 &&
             std::string_view("NESWnesw").find(words[1][0]) != std::string_view::npos) {
        // The direction as a player types it, in either case.
        const char d = static_cast<char>(std::toupper(static_cast<unsigned char>(words[1][0])));
        known = toggleDoor(column + (d == 'E') - (d == 'W'), row + (d == 'S') - (d == 'N'),
                           first == "open" ? 1 : 0, letters);
    } else if (command == "look g") {
        for (std::string& letter : ground())
            letters.push_back(std::move(letter));
        known = true;
    } else if (first == "pile" && words.size() == 3 && words[1] == "g" && number(words[2], a)) {
        const Cell& here = *cellAt(column, row);
        if (a >= 1 && a <= static_cast<int32_t>(here.items.size()))
            letters.push_back(
                Letter('l').raw(1).raw(a).word(here.items[static_cast<size_t>(a - 1)]).raw(1).raw(0).bytes);
        known = true;
    } else if (first.size() == 3 && first.substr(0, 2) == "it" && isHand(first[2]) && words.size() == 4 &&
               words[1] == "g" && words[3].size() > 1 && words[3][0] == '*' &&
               number(words[3].substr(1), a)) {
        // An item of the ground under the player into a hand: the item, or
        // all the coins with their pile.
        takeFromGround(handOf(first[2]), static_cast<uint16_t>(a), INT32_MAX, letters);
        known = true;
    } else if (first.size() == 3 && first.substr(0, 2) == "it" && isHand(first[2]) && words.size() == 4 &&
               words[1] == "c" && words[3].size() > 1 && words[3][0] == '*' &&
               number(words[3].substr(1), a) && counterCell[0] >= 0) {
        // An item of the counter into a hand.
        if (counterNear())
            takeFromPile(handOf(first[2]), counterItems, counterCoins, static_cast<uint16_t>(a), letters);
        for (std::string& letter : counterLetters())
            letters.push_back(std::move(letter));
        known = true;
    } else if (command == "look c" && counterCell[0] >= 0) {
        for (std::string& letter : counterLetters())
            letters.push_back(std::move(letter));
        known = true;
    } else if (first == "pile" && words.size() == 3 && words[1] == "c" && number(words[2], a) &&
               counterCell[0] >= 0) {
        const std::vector<std::pair<uint16_t, int32_t>> list = counterPiles();
        if (counterNear() && a >= 1 && a <= static_cast<int32_t>(list.size()))
            letters.push_back(Letter('l')
                                  .raw(2)
                                  .raw(a)
                                  .word(list[static_cast<size_t>(a - 1)].first)
                                  .raw(list[static_cast<size_t>(a - 1)].second)
                                  .raw(0)
                                  .bytes);
        known = true;
    } else if (words.size() == 1 && first.size() == 3 && first[1] == 'T' && isHand(first[0]))
        known = putFromHand(handOf(first[0]), first[2], letters);
    else if (words.size() == 1 && first.size() == 3 && first[0] == 'U' && first[1] == 'T' && isHand(first[2]))
        known = putFromHand(handOf(first[2]), 'U', letters);
    else if (words.size() == 2 && first.size() == 3 && first[1] == 'T' && isHand(first[2]) &&
             number(words[1], a))
        known = takeIntoHand(handOf(first[2]), first[0], a, letters);
    else if (words.size() == 2 && first.size() == 4 &&
             (first.substr(0, 3) == "INV" || first.substr(0, 3) == "LTO") && isHand(first[3]) &&
             number(words[1], a))
        // An inventory slot, or the locker's (written LTO), into a hand.
        known = takeIntoHand(handOf(first[3]), first[0] == 'I' ? 'I' : 'K', a, letters);
    else if (command == "swap") {
        std::swap(hands[right], hands[left]);
        std::swap(handCoins[right], handCoins[left]);
        letters.push_back(handLetter(right));
        letters.push_back(handLetter(left));
        known = true;
    } else if (first == "take" && words.size() == 5 && words[2] == "coins" && words[3] == "from" &&
               (words[4] == "ground" || (words[4] == "counter" && counterCell[0] >= 0)) &&
               number(words[1], a)) {
        // Coins of the ground or the counter into the free hand; the pile
        // shrinks, and goes with its last coin.
        const Hand hand = hands[right] == emptyCode ? right : left;
        if (words[4] == "ground")
            takeFromGround(hand, coinCode, a, letters);
        else {
            if (counterNear())
                takeFromPile(hand, counterItems, counterCoins, coinCode, letters, a);
            for (std::string& letter : counterLetters())
                letters.push_back(std::move(letter));
        }
        known = true;
    } else if (command == "put coins in sack") {
        // The coins in a hand (the right one first) into the sack.
        const Hand hand = hands[right] == coinCode ? right : left;
        if (hands[hand] == coinCode)
            putFromHand(hand, 'S', letters);
        known = true;
    } else if (first == "take" && words.size() == 5 && words[2] == "coins" && words[3] == "from" &&
               words[4] == "sack" && number(words[1], a)) {
        // Coins from the sack into the free hand, for the move that follows.
        const Hand hand = hands[right] == emptyCode ? right : left;
        a = std::min(a, purse);
        if (hands[hand] != emptyCode)
            letters.push_back(say("hands"));
        else if (a > 0) {
            hands[hand] = coinCode;
            handCoins[hand] = a;
            purse -= a;
            letters.push_back(handLetter(hand));
            letters.push_back(purseLetter());
        }
        known = true;
    } else if (first == "throw" && words.size() == 3 && (words[1] == "right" || words[1] == "left") &&
               words[2].size() > 1 && words[2][0] == '#' && number(words[2].substr(1), a) && a >= 0 &&
               a < side * side)
        known = throwTo(words[1] == "right" ? right : left, a, letters);
    else if (first == "prices" || first == "buy" || first == "SELLR" || first == "SELLL")
        known = trade(first, words, letters);
    else if (first == "TRAIN" || first == "ASSESS")
        known = train(words, letters);
    else if (first == "DESCRIBE")
        known = describe(words, letters);
    else if (first == "search" && words.size() == 3 && words[2] == "corpse" && number(words[1], a)) {
        // The town's corpses hold nothing: each search says so.
        letters.push_back(say("searched"));
        known = true;
    }
    if (!known)
        letters.resize(before);
    // Item letters only mark the map's cells; as a game host does, the
    // redraw letter follows them so that the map shows the change at once.
    const auto itemLetter = [](const std::string& letter) {
        return !letter.empty() && (letter[0] == 'I' || letter[0] == 'i');
    };
    if (std::any_of(letters.begin() + static_cast<std::ptrdiff_t>(before), letters.end(), itemLetter) &&
        std::find(letters.begin() + static_cast<std::ptrdiff_t>(before), letters.end(), "r") == letters.end())
        letters.push_back("r");
    // Events without a catalogue message leave no letter.
    letters.erase(std::remove(letters.begin(), letters.end(), std::string()), letters.end());
    return known;
}

} // namespace scripted_host
