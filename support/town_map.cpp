// The town's map: the view around the player, its walls, doors, lights and
// move targets, the walk and the throws onto a cell.
#include "support/town.h"

#include "support/town_common.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

namespace scripted_host {

using namespace town_detail;

namespace {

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

int32_t viewCell(int32_t viewColumn, int32_t viewRow) {
    return viewRow * side + viewColumn;
}

} // namespace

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
    // A hostile one that comes into sight growls, once the client has it:
    // the "sighted" message, named by its record.
    std::set<uint8_t> shown;
    std::vector<std::string> growls;
    for (const Creature& creature : creatures) {
        const int32_t c = creature.column - left, r = creature.row - top;
        if (c < 0 || r < 0 || c >= side || r >= side)
            continue;
        std::string letter = creature.letter;
        letter[2] = static_cast<char>(0x21 + viewCell(c, r));
        letters.push_back(letter);
        const auto record = static_cast<uint8_t>(letter[1]);
        shown.insert(record);
        const bool hostile =
            letter.size() > flagsByte && ((static_cast<uint8_t>(letter[flagsByte]) - 0x20) & hostileFlag);
        if (hostile && !shownCreatures.count(record))
            growls.push_back(say("sighted", record - 0x21 + 1));
    }
    for (uint8_t record : shownCreatures)
        if (!shown.count(record))
            letters.push_back(std::string("C") + static_cast<char>(record) + '\0');
    shownCreatures = shown;
    for (std::string& growl : growls)
        if (!growl.empty())
            letters.push_back(std::move(growl));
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
    emptyHand(hand);
    for (std::string& letter : itemChanges(c, r))
        letters.push_back(std::move(letter));
    letters.push_back(handLetter(hand));
    return true;
}

std::vector<std::string> Town::itemChanges(int32_t c, int32_t r) {
    const int32_t viewColumn = c - column + reach, viewRow = r - row + reach;
    const Cell* cell = cellAt(c, r);
    if (!cell || viewColumn < 0 || viewRow < 0 || viewColumn >= side || viewRow >= side)
        return {};
    const int32_t n = viewCell(viewColumn, viewRow);
    shownItems.resize(side * side);
    std::vector<uint16_t>& shown = shownItems[static_cast<size_t>(n)];
    std::vector<uint16_t> added = cell->items;
    Letter gone('i');
    for (uint16_t code : shown)
        if (const auto at = std::find(added.begin(), added.end(), code); at != added.end())
            added.erase(at);
        else
            gone.index(n).word(code);
    std::vector<std::string> letters;
    if (gone.bytes.size() > 1)
        letters.push_back(gone.raw(0).bytes);
    if (!added.empty()) {
        Letter laid('I');
        laid.index(n);
        for (uint16_t code : added)
            laid.word(code);
        letters.push_back(laid.raw(0).bytes);
    }
    shown = cell->items;
    return letters;
}

} // namespace scripted_host
