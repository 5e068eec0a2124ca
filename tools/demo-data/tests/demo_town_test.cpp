// The demo town as a player meets it: what its words, its people and its
// places say of each other agrees, walked and asked through the scripted
// host's town.
#include "character/trainer_window.h"
#include "support/host_framing.h"
#include "support/town_common.h"
#include "tools/demo-data/catalog.h"
#include "tools/demo-data/session.h"
#include "tools/demo-data/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using scripted_host::town_detail::classesByte;
using scripted_host::town_detail::flagsByte;
using scripted_host::town_detail::hostileFlag;
using scripted_host::town_detail::kindByte;
using scripted_host::town_detail::nameByte;

// A creature letter's fields.
struct Creature {
    std::string letter;
    uint8_t record() const { return static_cast<uint8_t>(letter[1] - 0x21); }
    int32_t viewCell() const { return static_cast<uint8_t>(letter[2]) - 0x21; }
    uint16_t figure() const {
        return static_cast<uint16_t>(static_cast<uint8_t>(letter[3]) << 8 | static_cast<uint8_t>(letter[4]));
    }
    bool hostile() const { return (static_cast<uint8_t>(letter[flagsByte]) - 0x20) & hostileFlag; }
    uint8_t kind() const { return static_cast<uint8_t>(letter[kindByte]); }
    std::string name() const { return letter.c_str() + nameByte; }
};

// The creatures a run of letters shows: the 'C' letters that set one (a
// letter of two bytes and its end takes one off the map).
std::vector<Creature> shownCreatures(const std::vector<std::string>& letters) {
    std::vector<Creature> shown;
    for (const std::string& letter : letters)
        if (letter.size() > nameByte && letter[0] == 'C')
            shown.push_back({letter});
    return shown;
}

// The session's opening letters, up to its first pause or its end.
std::vector<std::string> opening(const scripted_host::Session& session) {
    std::vector<std::string> letters;
    for (const scripted_host::SessionStep& step : session.steps) {
        if (step.isWait)
            break;
        letters.push_back(step.message);
    }
    return letters;
}

scripted_host::Session demoSession() {
    std::string error;
    scripted_host::Session session = scripted_host::parseSessionFile(demo::townSession(), error);
    EXPECT_EQ(error, "");
    return session;
}

// The lines of a catalogue file, by their number from 1.
std::vector<std::string> catalogueLines(const std::string& name) {
    for (const demo::CatalogFile& file : demo::catalogFiles())
        if (file.name == name) {
            std::vector<std::string> lines;
            std::istringstream text(file.plain);
            for (std::string line; std::getline(text, line);)
                lines.push_back(line);
            return lines;
        }
    return {};
}

// A catalogue letter's text ('d', its number, a byte for each name slot),
// each 'C' slot filled from the other names' table; empty for another letter.
std::string catalogueText(const std::string& letter) {
    const std::vector<std::string> messages = catalogueLines("moo.enc"), others = catalogueLines("coo.enc");
    if (letter.size() < 3 || letter[0] != 'd' || static_cast<uint8_t>(letter[1]) < 1 ||
        static_cast<uint8_t>(letter[1]) > messages.size())
        return "";
    const std::string& text = messages[static_cast<uint8_t>(letter[1]) - 1];
    std::string out;
    size_t parameter = 2;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\x80' || at + 1 == text.size()) {
            out += text[at];
            continue;
        }
        const size_t p = parameter < letter.size() ? static_cast<uint8_t>(letter[parameter++]) : 0;
        if (text[++at] == 'C' && p >= 1 && p <= others.size())
            out += others[p - 1];
        else
            out += std::string("\x80") + text[at];
    }
    return out;
}

// The directives of the session's town with their words, by name.
std::multimap<std::string, std::vector<std::string>> townDirectives() {
    std::multimap<std::string, std::vector<std::string>> found;
    std::istringstream text(demo::townSession());
    for (std::string line; std::getline(text, line);) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        std::vector<std::string> rest;
        for (std::string word; words >> word;)
            rest.push_back(word);
        if (name.size() > 1 && name[0] == '@')
            found.insert({name, rest});
    }
    return found;
}

TEST(DemoTown, TheEastRoadLeadsThroughTheEastGateToTheWolfAndTheGoblinBeyondIt) {
    // The welcome lines warn of a wolf and a goblin beyond the east gate,
    // the innkeeper of a wolf on the road past it. None is in sight at the
    // start; walked east along the road, the town wall stops the player at
    // a gate that opens, and the wolf and the goblin stand beyond it.
    scripted_host::Session session = demoSession();
    for (const Creature& creature : shownCreatures(opening(session)))
        EXPECT_FALSE(creature.hostile()) << creature.name() << " is in sight at the start";
    std::map<std::string, int32_t> hostileColumns;
    int32_t gateColumn = -1;
    for (int32_t step = 0; step < 40; ++step) {
        std::vector<std::string> letters;
        ASSERT_TRUE(session.town.answer("M 5 4", letters));
        for (const Creature& creature : shownCreatures(letters))
            if (creature.hostile())
                hostileColumns[creature.name()] = session.town.playerColumn() - 4 + creature.viewCell() % 9;
        if (letters.size() != 1 || letters[0][0] != 'd') // "You can't go that way."
            continue;
        if (gateColumn >= 0)
            break; // the wolf on the road
        // The town wall: the gate ahead, at the end of the road, opens.
        gateColumn = session.town.playerColumn() + 1;
        letters.clear();
        ASSERT_TRUE(session.town.answer("open e", letters)) << "no door at the end of the road";
        ASSERT_FALSE(letters.empty());
        EXPECT_EQ(letters[0][0], 'o') << "the gate does not open";
    }
    ASSERT_GE(gateColumn, 0) << "the road goes on and on";
    EXPECT_GT(session.town.playerColumn(), gateColumn) << "the player did not pass the gate";
    EXPECT_EQ(hostileColumns.size(), 2u);
    for (const char* name : {"Grey wolf", "Goblin"}) {
        ASSERT_TRUE(hostileColumns.count(name)) << name << " was not seen";
        EXPECT_GT(hostileColumns[name], gateColumn) << name << " stands inside the town";
    }
}

TEST(DemoTown, TheOpeningsWordsNameOnlyWhoIsInSight) {
    // Each name slot of the catalogue messages the session opens with names
    // someone of the first view: a 'C' slot a name of the other names'
    // table, an 'N' slot a creature's record.
    const scripted_host::Session session = demoSession();
    const std::vector<std::string> letters = opening(session);
    std::set<std::string> names;
    std::set<int32_t> records;
    for (const Creature& creature : shownCreatures(letters)) {
        names.insert(creature.name());
        records.insert(creature.record());
    }
    const std::vector<std::string> messages = catalogueLines("moo.enc"), others = catalogueLines("coo.enc");
    int32_t slots = 0;
    for (const std::string& letter : letters) {
        if (letter.size() < 3 || letter[0] != 'd')
            continue;
        const auto number = static_cast<uint8_t>(letter[1]);
        ASSERT_TRUE(number >= 1 && number <= messages.size()) << int(number);
        const std::string& text = messages[number - 1];
        size_t parameter = 2;
        for (size_t at = text.find('\x80'); at != std::string::npos; at = text.find('\x80', at + 1)) {
            ASSERT_LT(parameter, letter.size() - 1) << text;
            const auto p = static_cast<uint8_t>(letter[parameter++]);
            ++slots;
            if (text[at + 1] == 'C') {
                ASSERT_TRUE(p >= 1 && p <= others.size()) << text;
                EXPECT_TRUE(names.count(others[p - 1]))
                    << text << ": " << others[p - 1] << " is not in sight";
            } else if (text[at + 1] == 'N') {
                EXPECT_TRUE(records.count(p - 1)) << text << ": creature " << p - 1 << " is not in sight";
            }
        }
    }
    EXPECT_GT(slots, 0);
}

using CellAt = std::pair<int32_t, int32_t>;
constexpr std::array<CellAt, 4> sides = {{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};

// The town's plan as its directives lay it out.
struct TownPlan {
    int32_t width = 0, height = 0;
    CellAt start{-1, -1}, counter{-1, -1}, innkeeper{-1, -1};
    std::map<CellAt, uint16_t> ground; // the terrain laid last on each cell
    std::set<CellAt> walls, doors;
    std::set<CellAt> inTheWay; // trees, water, the locker and the townsfolk

    bool inside(CellAt cell) const {
        return cell.first >= 0 && cell.second >= 0 && cell.first < width && cell.second < height;
    }
    bool paved(CellAt cell) const {
        const auto found = ground.find(cell);
        return found != ground.end() &&
               (found->second == demo::pavingTerrain || found->second == demo::mossPavingTerrain);
    }
    // The cells reached from one, passing no wall and no door, at most a
    // limit of them.
    std::set<CellAt> reached(CellAt from, size_t limit = SIZE_MAX) const {
        std::set<CellAt> found;
        std::vector<CellAt> next = {from};
        while (!next.empty() && found.size() <= limit) {
            const CellAt cell = next.back();
            next.pop_back();
            if (!inside(cell) || walls.count(cell) || doors.count(cell) || !found.insert(cell).second)
                continue;
            for (const auto& [dc, dr] : sides)
                next.push_back({cell.first + dc, cell.second + dr});
        }
        return found;
    }
};

TownPlan townPlan() {
    TownPlan plan;
    const auto each = [](const std::vector<std::string>& words, size_t at, auto&& take) {
        for (int32_t r = std::stoi(words[at + 1]); r <= std::stoi(words[at + 3]); ++r)
            for (int32_t c = std::stoi(words[at]); c <= std::stoi(words[at + 2]); ++c)
                take(CellAt{c, r});
    };
    for (const auto& [name, words] : townDirectives()) {
        if (name == "@town") {
            plan.width = std::stoi(words[0]);
            plan.height = std::stoi(words[1]);
            plan.start = {std::stoi(words[2]), std::stoi(words[3])};
        } else if (name == "@ground")
            each(words, 1,
                 [&](CellAt cell) { plan.ground[cell] = static_cast<uint16_t>(std::stoi(words[0])); });
        else if (name == "@wall")
            each(words, 1, [&](CellAt cell) { plan.walls.insert(cell); });
        else if (name == "@block")
            each(words, 0, [&](CellAt cell) { plan.inTheWay.insert(cell); });
        else if (name == "@door")
            plan.doors.insert({std::stoi(words[1]), std::stoi(words[2])});
        else if (name == "@tree")
            plan.inTheWay.insert({std::stoi(words[1]), std::stoi(words[2])});
        else if (name == "@locker")
            plan.inTheWay.insert({std::stoi(words[0]), std::stoi(words[1])});
        else if (name == "@counter")
            plan.counter = {std::stoi(words[0]), std::stoi(words[1])};
        else if (name == "@creature") {
            const CellAt cell{std::stoi(words[0]), std::stoi(words[1])};
            plan.inTheWay.insert(cell);
            std::string letter;
            EXPECT_TRUE(scripted_host::decodeLine(words[2], letter));
            if (Creature{letter}.kind() == 18)
                plan.innkeeper = cell;
        }
    }
    EXPECT_GT(plan.width, 0) << "no town";
    return plan;
}

TEST(DemoTown, TheInnkeeperStandsInHerInnARoomOfItsOwnBesideTheShop) {
    // The innkeeper welcomes the player to her inn: she stands in a room
    // closed in by walls, with a door, which is not the shop with its counter.
    const TownPlan plan = townPlan();
    ASSERT_NE(plan.innkeeper.first, -1) << "no innkeeper";
    ASSERT_NE(plan.counter.first, -1) << "no shop counter";
    const std::set<CellAt> room = plan.reached(plan.innkeeper, 40);
    EXPECT_LE(room.size(), 40u) << "she stands in no room of its own";
    bool door = false;
    for (const CellAt& cell : room)
        for (const auto& [dc, dr] : sides) {
            door = door || plan.doors.count({cell.first + dc, cell.second + dr});
            EXPECT_NE(CellAt(cell.first + dc, cell.second + dr), plan.counter) << "her room is the shop";
        }
    EXPECT_TRUE(door) << "her room has no door";
}

TEST(DemoTown, TheCellsInFrontOfEachDoorAreFree) {
    // A door in a wall running east and west is passed from north to south,
    // and one in a wall running north and south from west to east; on each
    // side that is no wall (the shop's door opens onto the counter), the
    // cell before the door is free, so that the door can be reached.
    const TownPlan plan = townPlan();
    ASSERT_FALSE(plan.doors.empty());
    for (const auto& [column, row] : plan.doors) {
        const auto closed = [&](CellAt cell) { return plan.walls.count(cell) || plan.doors.count(cell); };
        const bool eastWest = closed({column - 1, row}) && closed({column + 1, row});
        for (const int32_t d : {-1, 1}) {
            const CellAt front = eastWest ? CellAt{column, row + d} : CellAt{column + d, row};
            if (!plan.walls.count(front)) {
                EXPECT_FALSE(plan.inTheWay.count(front))
                    << "the door at " << column << "," << row << ": its cell at " << front.first << ","
                    << front.second << " is in the way";
            }
        }
    }
}

TEST(DemoTown, ThePavingLiesInsideTheTownWallAndEveryRoomHasAFloor) {
    // Inside the town wall lies what the start reaches through no door, in
    // the box of its cells; no paved cell lies beyond it but at a gate, and
    // each room within it (its cells the start reaches only through a door)
    // is paved.
    const TownPlan plan = townPlan();
    const std::set<CellAt> open = plan.reached(plan.start);
    int32_t left = plan.width, top = plan.height, right = -1, bottom = -1;
    for (const auto& [column, row] : open) {
        left = std::min(left, column);
        top = std::min(top, row);
        right = std::max(right, column);
        bottom = std::max(bottom, row);
    }
    ASSERT_GT(right - left, 10) << "the start is closed in";
    ASSERT_LT(right - left, plan.width - 2) << "the town has no wall";
    for (int32_t row = 0; row < plan.height; ++row)
        for (int32_t column = 0; column < plan.width; ++column) {
            const CellAt cell{column, row};
            const bool within = column >= left && column <= right && row >= top && row <= bottom;
            if (!within && !plan.doors.count(cell)) {
                EXPECT_FALSE(plan.paved(cell)) << "paving beyond the town wall at " << column << "," << row;
            }
            if (within && !open.count(cell) && !plan.walls.count(cell) && !plan.doors.count(cell)) {
                EXPECT_TRUE(plan.paved(cell)) << "a room without a floor at " << column << "," << row;
            }
        }
}

TEST(DemoTown, TheOpeningWelcomesThePlayerOnce) {
    std::vector<std::string> welcomes;
    for (const std::string& letter : opening(demoSession()))
        if (catalogueText(letter).find("Welcome") != std::string::npos)
            welcomes.push_back(catalogueText(letter));
    EXPECT_EQ(welcomes.size(), 1u) << ::testing::PrintToString(welcomes);
}

TEST(DemoTown, TheShopkeepersGreetingNamesHimAndOpensWithACapital) {
    scripted_host::Session session = demoSession();
    const std::vector<Creature> shown = shownCreatures(opening(session));
    const auto keeper =
        std::find_if(shown.begin(), shown.end(), [](const Creature& c) { return c.kind() == 10; });
    ASSERT_NE(keeper, shown.end()) << "no shopkeeper in sight";
    std::vector<std::string> letters;
    ASSERT_TRUE(session.town.answer("prices " + std::to_string(keeper->record()), letters));
    std::vector<std::string> said;
    for (const std::string& letter : letters)
        if (!catalogueText(letter).empty())
            said.push_back(catalogueText(letter));
    ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
    EXPECT_EQ(said[0].substr(0, keeper->name().size() + 1), keeper->name() + " ") << said[0];
}

TEST(DemoTown, EachTownspersonHasAFigureOfTheirOwn) {
    // Only the figure tells the townsfolk apart on the map while their
    // names are hidden.
    std::map<uint16_t, std::string> owners;
    for (const Creature& creature : shownCreatures(opening(demoSession()))) {
        const auto [at, added] = owners.insert({creature.figure(), creature.name()});
        EXPECT_TRUE(added) << creature.name() << " has the figure of " << at->second;
    }
    EXPECT_GE(owners.size(), 4u);
}

TEST(DemoTown, TheTrainerDedicatesToTheClassHerWindowIsNamedForAndSpeaksWithItsFace) {
    // The trainer's window is named for the first of her classes in the
    // client's order and asks with that class's face; her first dedication
    // makes the character one of that class, and her own words over the
    // window show the same face.
    scripted_host::Session session = demoSession();
    const std::vector<Creature> shown = shownCreatures(opening(session));
    const auto trainer =
        std::find_if(shown.begin(), shown.end(), [](const Creature& c) { return c.kind() == 50; });
    ASSERT_NE(trainer, shown.end());
    const uint32_t classes = static_cast<uint8_t>(trainer->letter[classesByte]) << 8 |
                             static_cast<uint8_t>(trainer->letter[classesByte + 1]);
    const TrainerLook look = trainerLook(classes);
    const std::string trainerNumber = std::to_string(trainer->record());
    std::vector<std::string> letters;
    ASSERT_TRUE(session.town.answer("ASSESS " + trainerNumber + " 2", letters));
    ASSERT_EQ(letters.size(), 2u);
    ASSERT_EQ(letters[1].substr(0, 2), std::string("7\0", 2));
    EXPECT_EQ(static_cast<uint8_t>(letters[1][2]) << 8 | static_cast<uint8_t>(letters[1][3]), look.face);
    letters.clear();
    ASSERT_TRUE(session.town.answer(trainer->name() + ",dedicate", letters));
    ASSERT_FALSE(letters.empty());
    ASSERT_EQ(letters[0].substr(0, 2), "F\x43");
    const uint32_t dedicated = static_cast<uint8_t>(letters[0][2]) << 8 | static_cast<uint8_t>(letters[0][3]);
    EXPECT_EQ(trainerLook(dedicated).background, look.background)
        << "her window is named for another class than the one she gave";
}

} // namespace
