// The scripted host's pauses and answer blocks over loopback, against a
// client of raw bytes whose sent bytes the host's log records; and the demo
// town's session through the client's own host stream parser.
#include "support/host_framing.h"
#include "tools/demo-data/manifest.h"
#include "tools/demo-data/session.h"
#include "tools/demo-data/tests/scripted_host_process.h"
#include "tools/demo-data/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

using namespace host_test;
using Clock = std::chrono::steady_clock;

TEST(ScriptedHost, AnswerBlocks_PlayForTheirCommandsWithOrWithoutPrefix) {
    HostProcess host("Dhello\\0\n"
                     "@on look g\nLground\\0\nDthere\\0\n@end\n"
                     "@on look\nDany look\\0\n@end\n"
                     "@on quit\ne\n@end\n",
                     "answers");
    host.connect();
    host.send(opening);
    EXPECT_EQ(host.receive(), "B"); // the opening's empty command, before the session
    EXPECT_EQ(host.receive(), std::string("Dhello\0", 7));
    const struct {
        std::string command;
        std::vector<std::string> answer;
    } cases[] = {
        // The first block whose text begins the line answers it.
        {"\x02look g 3\r", {std::string("Lground\0", 8), std::string("Dthere\0", 7), "B"}},
        {"\x02look c\r", {std::string("Dany look\0", 10), "B"}},
        // "quit" comes without the prefix byte.
        {"quit\r", {"e", "B"}},
        // No block: only the ready letter.
        {"\x02say hi\r", {"B"}},
    };
    std::string sent = opening;
    for (const auto& c : cases) {
        host.send(c.command);
        sent += c.command;
        for (const std::string& message : c.answer)
            EXPECT_EQ(host.receive(), message) << c.command;
    }
    EXPECT_EQ(host.finish(), 0);
    EXPECT_EQ(fileText(host.logFile), sent);
}

TEST(ScriptedHost, Wait_PausesTheSessionWhileCommandsAreStillAnswered) {
    // The answer comes within half the pause, which leaves a loaded machine
    // a second and a half; an answer held until the pause ended would come
    // after the whole pause.
    HostProcess host("Dfirst\\0\n@wait 3000\nDsecond\\0\n", "wait");
    host.connect();
    // The pause starts once the host has the opening, so never before this.
    const Clock::time_point first = Clock::now();
    host.send(opening);
    EXPECT_EQ(host.receive(), "B");
    EXPECT_EQ(host.receive(), std::string("Dfirst\0", 7));
    // A command during the pause is answered before the session goes on.
    host.send("\x02look\r");
    EXPECT_EQ(host.receive(), "B");
    EXPECT_LT(Clock::now() - first, std::chrono::milliseconds(1500));
    EXPECT_EQ(host.receive(), std::string("Dsecond\0", 8));
    EXPECT_GE(Clock::now() - first, std::chrono::milliseconds(3000));
    EXPECT_EQ(host.finish(), 0);
    EXPECT_EQ(fileText(host.logFile), opening + "\x02look\r");
}

TEST(ScriptedHost, SessionFile_DirectivesAndTheirFaults) {
    std::string error;
    scripted_host::Session session =
        scripted_host::parseSessionFile("r\n@wait 250\n@on M \nD\\x40\\0\n@wait 5\n@end\n\\x40x\n", error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(session.steps.size(), 3u);
    EXPECT_EQ(session.steps[0].message, "r");
    EXPECT_TRUE(session.steps[1].isWait);
    EXPECT_EQ(session.steps[1].waitMilliseconds, 250u);
    EXPECT_EQ(session.steps[2].message, "@x");
    ASSERT_EQ(session.blocks.size(), 1u);
    EXPECT_EQ(session.blocks[0].trigger, "M ");
    ASSERT_EQ(session.blocks[0].steps.size(), 2u);
    EXPECT_EQ(session.blocks[0].steps[0].message, std::string("D@\0", 3));
    // The block answers its text after the prefix byte, not the text run on.
    const std::vector<scripted_host::SessionStep> answered = session.answer("\x02M n");
    ASSERT_EQ(answered.size(), 2u);
    EXPECT_EQ(answered[0].message, std::string("D@\0", 3));
    EXPECT_TRUE(answered[1].isWait);
    EXPECT_TRUE(session.answer("Mn").empty());

    const struct {
        const char* text;
        const char* error;
    } faults[] = {
        {"@wait\n", "line 1: unknown directive"},
        {"r\n@wait ten\n", "line 2: @wait needs"},
        {"@wait 600001\n", "line 1: @wait needs"},
        {"@on \n@end\n", "line 1: @on needs a command text"},
        {"@end\n", "line 1: @end without @on"},
        {"@on a\n@on b\n@end\n", "line 2: @on inside another"},
        {"r\n@on look\nr\n", "line 2: @on \"look\" has no @end"},
        {"@bogus 3\n", "line 1: unknown directive"},
        {"@on a\\q\n@end\n", "line 1: @on needs a command text"},
    };
    for (const auto& fault : faults) {
        EXPECT_TRUE(scripted_host::parseSessionFile(fault.text, error).steps.empty());
        EXPECT_EQ(error.rfind(fault.error, 0), 0u) << fault.text << " gave " << error;
    }
}

TEST(ScriptedHost, SessionFile_ReadFromItsFileOrMissing) {
    const fs::path file = fs::temp_directory_path() / ("session-read-" + std::to_string(::getpid()));
    std::ofstream(file, std::ios::binary) << "r\n@wait 5\n@on look\nx\n@end\nD\\x40\n";
    std::string error;
    EXPECT_EQ(scripted_host::readSessionMessages(file.string(), error),
              (std::vector<std::string>{"r", "D@"}));
    EXPECT_EQ(error, "");
    EXPECT_EQ(scripted_host::readSessionFile(file.string(), error).blocks.size(), 1u);
    fs::remove(file);

    EXPECT_TRUE(scripted_host::readSessionMessages(file.string(), error).empty());
    EXPECT_EQ(error, "cannot read it");
}

// The first letters of each answer, as a text.
std::string firstLetters(const std::vector<std::string>& letters) {
    std::string first;
    for (const std::string& letter : letters)
        first += letter[0];
    return first;
}

TEST(ScriptedHost, Town_WalksItsWorldAndKeepsWhatThePlayerMoves) {
    std::string error;
    scripted_host::Session session = scripted_host::parseSessionFile(smallTown + "@view\n", error);
    ASSERT_EQ(error, "");
    const auto flagsOf = [](const std::vector<std::string>& letters) {
        for (const std::string& letter : letters)
            if (letter[0] == 'h')
                return letter.substr(1);
        return std::string();
    };
    std::vector<std::string> view;
    for (const scripted_host::SessionStep& step : session.steps)
        view.push_back(step.message);
    // Terrain, second terrain, the wall grid cleared and set, bare cells,
    // the apple, the flags, the creature, lights, the ground, the figure, the redraw.
    EXPECT_EQ(firstLetters(view), "TUwWagIhC9LOOPr");
    std::string flags = flagsOf(view);
    ASSERT_EQ(flags.size(), 81u);
    EXPECT_EQ(flags[31] & 0x02, 0x02); // north: the apple's cell is free
    EXPECT_EQ(flags[41] & 0x02, 0);    // east: the wall
    EXPECT_EQ(flags[40] & 0x02, 0);    // the player's own cell
    EXPECT_EQ(flags[30] & 0x02, 0x02); // north-west

    std::vector<std::string> letters;
    ASSERT_TRUE(session.town.answer("M 5 4", letters));
    EXPECT_EQ(letters, std::vector<std::string>{std::string("d\x09\0", 3)});
    EXPECT_EQ(session.town.playerColumn(), 5);
    letters.clear();
    ASSERT_TRUE(session.town.answer("M 4 4", letters)); // two cells: no step
    EXPECT_EQ(firstLetters(letters), "d");

    // North onto the apple: the apple the client showed is taken off its old
    // cell before it is shown at the new one.
    letters.clear();
    ASSERT_TRUE(session.town.answer("M 4 3", letters));
    EXPECT_EQ(session.town.playerRow(), 4);
    EXPECT_EQ(firstLetters(letters), "TUwWagiIhC9LOOPr");
    EXPECT_NE(std::find(letters.begin(), letters.end(), std::string("i\x40pa\0", 5)), letters.end());
    EXPECT_NE(std::find(letters.begin(), letters.end(), std::string("I\x49pa\0", 5)), letters.end());
    // North-east, past the wall's end: the creature falls behind the view's
    // west edge and is taken off the map.
    letters.clear();
    ASSERT_TRUE(session.town.answer("M 5 3", letters));
    EXPECT_EQ(session.town.playerColumn(), 6);
    EXPECT_NE(std::find(letters.begin(), letters.end(), std::string("C\x24\0", 3)), letters.end());
    // Back south-west onto the apple, which goes into the free left hand,
    // then into the sack; the right hand, full, takes nothing.
    letters.clear();
    ASSERT_TRUE(session.town.answer("M 3 5", letters));
    const struct {
        const char* command;
        const char* firstLetters;
    } moves[] = {
        // What changes the map's items ends with the redraw letter.
        {"look g", "LOO"},      {"itL g 1 *28769", "ifLOOr"}, // off the map and into the hand
        {"LTS", "fO"},          {"STR 0", ""},                // no hands text is given, so no letter
        {"STL 0", "fO"},        {"LTG", "IfLOOr"},
        {"swap", "ff"},         {"throw left #30", "Ifr"}, // the sword onto the cell north-west
        {"throw left #30", ""},                            // nothing left to throw
    };
    for (const auto& move : moves) {
        letters.clear();
        EXPECT_TRUE(session.town.answer(move.command, letters)) << move.command;
        EXPECT_EQ(firstLetters(letters), move.firstLetters) << move.command;
    }
    // Commands the town does not know are left to the session's blocks.
    letters.clear();
    EXPECT_FALSE(session.town.answer("look c", letters));
    EXPECT_FALSE(session.town.answer("prices 3", letters)); // no keeper
    EXPECT_TRUE(letters.empty());
}

TEST(ScriptedHost, Town_AHostileCreatureGrowlsWhenItComesIntoSightAndOnlyThen) {
    // A wolf (record 5, hostile) and a hare (record 6, not) side by side
    // south of the view, which takes in row 10 once the player is a step
    // south. The sighted message (4) follows the creature's letter, named by
    // its record + 1.
    std::string error;
    scripted_host::Session session = scripted_host::parseSessionFile(
        smallTown + "@creature 5 10 "
                    "C\\x26\\x21\\x13\\x8b\\x20\\x84\\x24\\x20\\x20\\x20\\x20\\x20\\x20\\x00M\\x00\\x00"
                    "Wolf\\x00\n"
                    "@creature 6 10 "
                    "C\\x27\\x21\\x13\\x8c\\x20\\x84\\x20\\x20\\x20\\x20\\x20\\x20\\x20\\x00M\\x00\\x00"
                    "Hare\\x00\n"
                    "@say sighted 4\n@view\n",
        error);
    ASSERT_EQ(error, "");
    const std::string growl("d\x04\x06\0", 4);
    for (const scripted_host::SessionStep& step : session.steps)
        EXPECT_NE(step.message[0], 'd') << "a growl out of sight";
    const struct {
        const char* command;
        bool growls;
    } walk[] = {
        {"M 4 5", true},                    // the wolf comes into sight
        {"M 4 5", false},                   // and stays
        {"M 4 3", false}, {"M 4 3", false}, // back north: out of sight again
        {"M 4 5", true},
    };
    for (const auto& step : walk) {
        std::vector<std::string> letters;
        ASSERT_TRUE(session.town.answer(step.command, letters));
        const auto wolf = std::find_if(letters.begin(), letters.end(), [](const std::string& l) {
            return l.size() > 2 && l[0] == 'C' && l[1] == '\x26';
        });
        const auto said = std::find(letters.begin(), letters.end(), growl);
        EXPECT_EQ(said != letters.end(), step.growls)
            << step.command << " to row " << session.town.playerRow();
        EXPECT_EQ(
            std::count_if(letters.begin(), letters.end(), [](const std::string& l) { return l[0] == 'd'; }),
            step.growls ? 1 : 0);
        if (step.growls) {
            EXPECT_LT(wolf, said) << "the growl names a creature the client does not have yet";
        }
    }
}

TEST(ScriptedHost, Town_DoorsOpenAndCloseOnAClickAndAreWalkedThroughOnlyOpen) {
    // A door west of the player, a double door south of him (its north half
    // beside him), and a door out of his reach.
    std::string error;
    scripted_host::Session session = scripted_host::parseSessionFile(
        smallTown + "@door 0x3d9f 4 5\n@door 0x3dab 5 6\n@door 0x3dac 5 7\n@door 0x3d9f 2 5\n@view\n", error);
    ASSERT_EQ(error, "");
    std::string view;
    for (const scripted_host::SessionStep& step : session.steps)
        view += step.message[0];
    EXPECT_EQ(view, "TUwWWWWagIhC9LOOPr"); // all closed: no part codes
    const std::string openWest("o\x47\x12\0", 4);
    const struct {
        const char* command;
        const char* firstLetters;
        int32_t column;
        std::string exact; // one of the answer's letters, when given
    } steps[] = {
        {"M 3 4", "d", 5, ""},                                    // closed: refused
        {"A 3 4 0", "ohr", 5, openWest},                          // opened: its part code
        {"M 3 4", "TUwWWWWoagiIhC9LOOPr", 4, ""},                 // walked into the doorway
        {"M 5 4", "TUwWWWWoagiIhC9LOOPr", 5, openWest},           // and back: still open
        {"A 3 4 0", "Whr", 5, std::string("W\x3d\x9f\x5c\0", 5)}, // closed: its wall again
        {"M 3 4", "d", 5, ""},
        {"open w", "ohr", 5, openWest}, // as typed, the direction in either case
        {"open W", "", 5, ""},          // already open
        {"close W", "Whr", 5, ""},
        // The double door opens as one: the part code of its north half,
        // from which the south half takes its picture; it closes as one.
        {"A 4 5 0", "ohr", 5, std::string("o\x51\x10\0", 4)},
        {"close S", "WWhr", 5, std::string("W\x3d\xac\x73\0", 5)},
        {"A 1 4 0", "d", 5, ""}, // out of reach
    };
    for (const auto& step : steps) {
        std::vector<std::string> letters;
        EXPECT_TRUE(session.town.answer(step.command, letters)) << step.command;
        EXPECT_EQ(firstLetters(letters), step.firstLetters) << step.command;
        EXPECT_EQ(session.town.playerColumn(), step.column) << step.command;
        if (!step.exact.empty()) {
            EXPECT_NE(std::find(letters.begin(), letters.end(), step.exact), letters.end()) << step.command;
        }
    }
    // A click on a cell without a door is left to the session's blocks.
    std::vector<std::string> letters;
    EXPECT_FALSE(session.town.answer("A 4 3 0", letters));
    EXPECT_TRUE(letters.empty());
}

TEST(ScriptedHost, Town_TheCounterListsItsPilesAndTakesAndGivesItemsOnlyBesideIt) {
    // The counter two cells north of the player, with two potions and a scroll.
    std::string error;
    scripted_host::Session session =
        scripted_host::parseSessionFile(smallTown + "@counter 5 3 po po sc\n@view\n", error);
    ASSERT_EQ(error, "");
    const std::string bare("L\x02\0", 3), coins("O\x09"
                                                "0\0",
                                                4);
    const std::string potion = "op", scroll = "cs", sword = "ws";
    // What leaves the counter leaves its cell on the map (view cell 31 once
    // the player stands south of it), and what is put on it shows there.
    const auto onMap = [](char letter, const std::string& item) {
        return std::string(1, letter) + "\x40" + item + std::string(1, '\0');
    };
    const struct {
        const char* command;
        std::vector<std::string> letters; // only those after the step north are compared
    } steps[] = {
        {"look c", {bare, coins}}, // out of reach: nothing shown on it
        {"itL c 1 *28528", {bare, coins}},
        {"M 4 3", {}},
        {"look c", {"L\x02\x01" + potion + "\x02\x02" + scroll + std::string("\x01\0", 2), coins}},
        {"pile c 1", {"l\x02\x01" + potion + std::string("\x02\0", 2)}},
        {"itL c 1 *28528",
         {onMap('i', potion), "f\x22" + potion,
          "L\x02\x01" + potion + "\x01\x02" + scroll + std::string("\x01\0", 2), coins, "r"}},
        {"RTC",
         {onMap('I', sword), std::string("f\x21  "),
          "L\x02\x01" + potion + "\x01\x02" + scroll + "\x01\x03" + sword + std::string("\x01\0", 2), coins,
          "r"}},
        {"LTC",
         {onMap('I', potion), std::string("f\x22  "),
          "L\x02\x01" + potion + "\x02\x02" + scroll + "\x01\x03" + sword + std::string("\x01\0", 2), coins,
          "r"}},
    };
    for (const auto& step : steps) {
        std::vector<std::string> letters;
        EXPECT_TRUE(session.town.answer(step.command, letters)) << step.command;
        if (!step.letters.empty()) {
            EXPECT_EQ(letters, step.letters) << step.command;
        }
    }
    // Back out of reach, the counter keeps what lies on it and gives nothing.
    std::vector<std::string> letters;
    ASSERT_TRUE(session.town.answer("M 4 5", letters));
    letters.clear();
    ASSERT_TRUE(session.town.answer("itR c 3 *30579", letters));
    EXPECT_EQ(letters, (std::vector<std::string>{bare, coins}));
    letters.clear();
    ASSERT_TRUE(session.town.answer("M 4 3", letters));
    letters.clear();
    ASSERT_TRUE(session.town.answer("itR c 3 *30579", letters));
    EXPECT_EQ(letters.front(), onMap('i', sword));
    EXPECT_EQ(letters[1], "f\x21" + sword);
}

// The locker's listing: its 20 slots, the items given first, the rest empty.
std::string lockerListing(std::vector<std::string> items) {
    std::string listing = "O\x04";
    items.resize(20, "  ");
    for (size_t slot = 0; slot < items.size(); ++slot)
        listing += static_cast<char>(slot + 1) + std::string{items[slot][1], items[slot][0]};
    return listing + std::string(1, '\0');
}

TEST(ScriptedHost, Town_TheLockerListsItselfOnlyBesideItsFrontAndTakesAndGivesItems) {
    // A locker two cells west of the player, its front east, holding an axe.
    std::string error;
    scripted_host::Session session =
        scripted_host::parseSessionFile(smallTown + "@purse 10\n@locker 3 5 0x715f ax\n@view\n", error);
    ASSERT_EQ(error, "");
    std::vector<std::string> view;
    for (const scripted_host::SessionStep& step : session.steps)
        view.push_back(step.message);
    // Out of reach: the locker object on the map (view cell 38), no listing.
    EXPECT_EQ(firstLetters(view), "TUwWaGgIhC9LOOPr");
    EXPECT_NE(std::find(view.begin(), view.end(), std::string("G\x47\x71\x5f")), view.end());
    const std::string refused("6\0\x22", 3), emptyRight("f\x21  ");
    const struct {
        const char* command;
        std::vector<std::string> letters; // empty: only the first letters are compared
        const char* firstLetters;
    } steps[] = {
        // Away from the locker: nothing taken, nothing put in.
        {"LTOL 0", {}, ""},
        {"RTL", {refused}, ""},
        // West, in front of it: the new view and the locker's listing.
        {"M 3 4", {}, "TUwWaGgiIhC9LOOOPr"},
        {"LTOL 0", {"f\x22xa", lockerListing({})}, ""},
        {"LTOL 0", {}, ""}, // an empty slot: nothing
        {"RTL", {emptyRight, lockerListing({"sw"})}, ""},
        {"LTL", {std::string("f\x22  "), lockerListing({"sw", "ax"})}, ""},
        // Coins are kept in no locker.
        {"take 5 coins from sack", {}, "fO"},
        {"RTL", {refused}, ""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.command);
        std::vector<std::string> letters;
        ASSERT_TRUE(session.town.answer(step.command, letters));
        if (step.letters.empty())
            EXPECT_EQ(firstLetters(letters), step.firstLetters);
        else
            EXPECT_EQ(letters, step.letters);
        if (std::string(step.command) == "M 3 4") {
            EXPECT_NE(std::find(letters.begin(), letters.end(), lockerListing({"ax"})), letters.end());
        }
    }
    // Back east: a new view without the listing, and the locker keeps its items.
    std::vector<std::string> letters;
    ASSERT_TRUE(session.town.answer("M 5 4", letters));
    EXPECT_EQ(firstLetters(letters), "TUwWaGgiIhC9LOOPr");
    letters.clear();
    ASSERT_TRUE(session.town.answer("M 3 4", letters));
    EXPECT_NE(std::find(letters.begin(), letters.end(), lockerListing({"sw", "ax"})), letters.end());

    // A full locker refuses with the host's notice 35; the sword stays in the hand.
    std::string full = "@locker 4 4 0x708b";
    for (int32_t slot = 0; slot < 20; ++slot)
        full += " ap";
    scripted_host::Session fullSession = scripted_host::parseSessionFile(smallTown + full + "\n", error);
    ASSERT_EQ(error, "");
    letters.clear();
    ASSERT_TRUE(fullSession.town.answer("M 3 4", letters)); // to (4, 5), south of it
    letters.clear();
    ASSERT_TRUE(fullSession.town.answer("RTL", letters));
    EXPECT_EQ(letters, std::vector<std::string>{std::string("6\0\x23", 3)});
    letters.clear();
    ASSERT_TRUE(fullSession.town.answer("RTG", letters));
    EXPECT_EQ(letters.front(), "I\x49ws" + std::string(1, '\0')); // the sword was still held
}

TEST(ScriptedHost, Town_AThrowIntoAWallOrACellInTheWayIsRefusedAndTheItemStaysInTheHand) {
    // The wall east of the player, the creature at the view's west edge, a
    // closed door south-west of him.
    std::string error;
    scripted_host::Session session =
        scripted_host::parseSessionFile(smallTown + "@door 0x3d9f 4 6\n@view\n", error);
    ASSERT_EQ(error, "");
    const std::string blocked("d\x09\0", 3);
    const struct {
        const char* command;
        std::vector<std::string> letters;
    } throws[] = {
        {"throw right #41", {std::string("6\0\x28", 3)}},                   // "There is a wall there"
        {"throw right #36", {blocked}},                                     // the creature's cell
        {"throw right #48", {blocked}},                                     // the closed door
        {"throw right #39", {std::string("I\x48ws\0", 5), "f\x21  ", "r"}}, // a free cell: it lands
    };
    for (const auto& t : throws) {
        std::vector<std::string> letters;
        ASSERT_TRUE(session.town.answer(t.command, letters)) << t.command;
        EXPECT_EQ(letters, t.letters) << t.command;
    }
}

TEST(ScriptedHost, Town_CoinsOnTheGroundComeAndGoWithTheirPileOnTheMap) {
    std::string error;
    scripted_host::Session session =
        scripted_host::parseSessionFile(smallTown + "@item 2x 5 5\n@coins 30 5 5\n@view\n", error);
    ASSERT_EQ(error, "");
    // The ground's coins (container 5) in the answer, or "" when none is given.
    const auto groundCoins = [](const std::vector<std::string>& letters) {
        for (const std::string& letter : letters)
            if (letter.size() > 2 && letter[0] == 'O' && letter[1] == 5)
                return letter.substr(2, letter.size() - 3);
        return std::string();
    };
    const std::string pile("\x49x2\0", 4); // cell 40 and the code "2x"
    const struct {
        const char* command;
        const char* firstLetters;
        const char* coins;
        char pileLetter; // 'i' the pile taken off the map, 'I' shown, 0 neither
    } moves[] = {
        {"itL g 1 *30770", "ifLOOr", "0", 'i'}, // all 30 into the free left hand
        {"itL g 1 *30770", "LOO", "0", 0},      // none left, and the hand is full
        {"LTG", "IfLOOr", "30", 'I'},           // back on the ground, a pile again
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.command);
        std::vector<std::string> letters;
        ASSERT_TRUE(session.town.answer(move.command, letters));
        EXPECT_EQ(firstLetters(letters), move.firstLetters);
        EXPECT_EQ(groundCoins(letters), move.coins);
        for (char letter : {'i', 'I'})
            EXPECT_EQ(std::find(letters.begin(), letters.end(), letter + pile) != letters.end(),
                      letter == move.pileLetter)
                << letter;
    }
}

// The coins of container kind in an answer ('O' letters: 5 the ground, 6
// the sack, 9 the counter), or "-" when none is given.
std::string coinsOf(const std::vector<std::string>& letters, char kind) {
    for (const std::string& letter : letters)
        if (letter.size() > 2 && letter[0] == 'O' && letter[1] == kind)
            return letter.substr(2, letter.size() - 3);
    return "-";
}

TEST(ScriptedHost, Town_CoinsTakenFromTheGroundOrTheCounterIntoTheSackLeaveTheirPileAsTheLastGoes) {
    // 30 coins under the player, 10 in his sack, the counter two cells north.
    std::string error;
    scripted_host::Session session = scripted_host::parseSessionFile(
        smallTown + "@item 2x 5 5\n@coins 30 5 5\n@purse 10\n@counter 5 3\n@view\n", error);
    ASSERT_EQ(error, "");
    const std::string pile("i\x49x2\0", 5); // the ground's coins taken off the map
    const struct {
        const char* command;
        const char* firstLetters; // null: not compared
        const char* ground;
        const char* sack;
        const char* counter;
        bool pileGone;
    } moves[] = {
        // Into the free left hand, and from it into the sack.
        {"take 12 coins from ground;put coins in sack", "fLOOfO", "18", "22", "-", false},
        {"take 50 coins from ground;put coins in sack", "ifLOOrfO", "0", "40", "-", true},
        {"take 5 coins from ground;put coins in sack", "LOO", "0", "-", "-", false},
        {"take 5 coins from counter", "LO", "-", "-", "0", false}, // out of reach
        {"M 4 3", nullptr, "0", "-", "-", false},
        // Onto the counter, where they show on the map with their pile.
        {"take 15 coins from sack;LTC", "fOIfLOr", "-", "25", "15", false},
        {"take 10 coins from counter;put coins in sack", "fLOfO", "-", "35", "5", false},
        {"take 10 coins from counter;put coins in sack", "ifLOrfO", "-", "40", "0", false},
        {"put coins in sack", "", "-", "-", "-", false}, // no coins in a hand
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.command);
        std::vector<std::string> letters;
        ASSERT_TRUE(session.town.answer(move.command, letters));
        if (move.firstLetters) {
            EXPECT_EQ(firstLetters(letters), move.firstLetters);
        }
        EXPECT_EQ(coinsOf(letters, 5), move.ground);
        EXPECT_EQ(coinsOf(letters, 6), move.sack);
        EXPECT_EQ(coinsOf(letters, 9), move.counter);
        EXPECT_EQ(std::find(letters.begin(), letters.end(), pile) != letters.end(), move.pileGone);
    }
    // The coins' pile is gone from the ground's listing too.
    std::vector<std::string> letters;
    ASSERT_TRUE(session.town.answer("M 4 5;look g", letters));
    EXPECT_EQ(letters[letters.size() - 3], std::string("L\x01\0", 3));
}

TEST(ScriptedHost, Town_DescribesTheItemOfEachPlaceTheClientNamesAndNothingWhereNoneIs) {
    // A sword in the right hand and on the ground, apples in the sack, the
    // inventory and the shop's second row; a potion without a description.
    std::string error;
    scripted_host::Session session = scripted_host::parseSessionFile(
        smallTown + "@describe sw a sword, notched.\n@describe ap an apple.\n@sack 2 ap\n@sack 3 po\n"
                    "@inventory 1 ap\n@belt 4 sw\n@item sw 5 5\n@stock sw 9\n@stock ap 3\n@view\n",
        error);
    ASSERT_EQ(error, "");
    const std::string sword = std::string("7\x01ws") + "a sword, notched." + '\0';
    const std::string apple = std::string("7\x01pa") + "an apple." + '\0';
    const struct {
        const char* command;
        std::string look; // empty: nothing told
    } looks[] = {
        {"DESCRIBE R", sword},           {"DESCRIBE L", ""}, // an empty hand
        {"DESCRIBE SACK 2", apple},      {"DESCRIBE SACK 0", ""},
        {"DESCRIBE SACK 30", ""}, // no such slot
        {"DESCRIBE SACK 3", ""},  // the potion has no description
        {"DESCRIBE INVENTORY 1", apple}, {"DESCRIBE BELT 4", sword},
        {"DESCRIBE POUCH 0", ""},        {"DESCRIBE GROUND 30579", sword},
        {"DESCRIBE GROUND 28769", ""}, // no apple lies there
        {"DESCRIBE SALE 1 1", apple},    {"DESCRIBE SALE 1 2", ""},
        {"DESCRIBE LOCKER 0", ""},      // no locker beside the player
        {"DESCRIBE COUNTER 30579", ""}, // no counter
    };
    for (const auto& look : looks) {
        SCOPED_TRACE(look.command);
        std::vector<std::string> letters;
        ASSERT_TRUE(session.town.answer(look.command, letters));
        EXPECT_EQ(letters,
                  look.look.empty() ? std::vector<std::string>{} : std::vector<std::string>{look.look});
    }
    std::vector<std::string> letters;
    EXPECT_FALSE(session.town.answer("DESCRIBE ATTIC 1", letters));
    EXPECT_TRUE(letters.empty());
}

TEST(ScriptedHost, Town_RepliesToTheirCommandWordWithTheWordsSaidAndLeaveTheTownsOwnCommandsAlone) {
    // Say has a line for the word alone and one with what is said; wave,
    // which takes a target, only one, with the words; nod only one, without;
    // bow one for each, the second given to "bow..."; a chat line ('"') and
    // a yell ('@') each a line with what is said; look, the town's own,
    // keeps its answer, and so do a trade and a lesson that name someone;
    // "nod twice" is its answer block's.
    std::string error;
    scripted_host::Session session = scripted_host::parseSessionFile(
        smallTown + "@reply say You say, \"%s\"\n@reply say Say what?\n@reply wave You wave %s.\n"
                    "@reply nod You nod.\n@reply look g You look.\n@reply bow Bow to whom?\n"
                    "@reply bow... You bow.\n@reply \" You say, \"%s\"\n@reply @ You yell, \"%s\"\n"
                    "@reply prices Trade with whom?\n@reply TRAIN Train with whom?\n"
                    "@target wave\n@on nod twice\nDTwice\\0\n@end\n@view\n",
        error);
    ASSERT_EQ(error, "");
    const auto line = [](const std::string& text) { return "D" + text + '\0'; };
    const struct {
        const char* command;
        std::string reply; // empty: no line
    } replies[] = {
        {"say hello there", line("You say, \"hello there\"")},
        {"say   hello  ", line("You say, \"hello\"")}, // the blanks around the words left out
        {"say", line("Say what?")},
        {"say ", line("Say what?")},
        {"wave at Bob", line("You wave at Bob.")},
        {"wave", line("You wave.")},
        {"wave at #4104", line("You wave.")}, // a creature's number is no word of what is said
        {"wave at Bob #12", line("You wave at Bob.")},
        {"wave  #39", line("You wave.")},          // a cell's number, after the click's own blank
        {"wave at #4a", line("You wave at #4a.")}, // no number
        {"nod", line("You nod.")},
        {"nod to Bob", line("You nod.")},
        {"sayonara", ""},                          // no command word of a reply
        {"Say hello", line("You say, \"hello\"")}, // in any case
        {"bow", line("Bow to whom?")},
        {"bow to Bob", line("You bow.")},
        {"\"hello there", line("You say, \"hello there\"")},
        {"\"hello; who is there", line("You say, \"hello; who is there\"")}, // said whole, ';' and all
        {"@ help ", line("You yell, \"help\"")},
        {"@say hello", line("You yell, \"say hello\"")},
        {"\"meet me at #5", line("You say, \"meet me at #5\"")}, // a chat line is said whole
        {"prices", line("Trade with whom?")},
        {"prices #9", line("Trade with whom?")}, // no keeper's number
        {"prices 3", ""},                        // Bob, who keeps no shop: the town's
        {"TRAIN", line("Train with whom?")},
        {"TRAIN 3 0 0", ""}, // Bob, who trains no one
        {"nod twice", ""},   // its block's
    };
    for (const auto& reply : replies) {
        std::vector<std::string> letters;
        EXPECT_EQ(session.town.answer(reply.command, letters), !reply.reply.empty()) << reply.command;
        EXPECT_EQ(letters,
                  reply.reply.empty() ? std::vector<std::string>{} : std::vector<std::string>{reply.reply})
            << reply.command;
    }
    std::vector<std::string> letters;
    ASSERT_TRUE(session.town.answer("look g", letters));
    EXPECT_EQ(letters.front()[0], 'L');
}

TEST(ScriptedHost, Town_AHeldItemIsWornWhereItIsWornAndWhatCannotBeWornStaysInTheHand) {
    // A helmet in the left hand, the sword in the right; a ring worn on the
    // first of the two ring slots, two more in the sack.
    std::string error;
    scripted_host::Session session = scripted_host::parseSessionFile(
        smallTown + "@hand L hm\n@inventory 0 ri\n@sack 0 ri\n@sack 1 ri\n@purse 9\n"
                    "@wear hm 7\n@wear ri 0 1\n@view\n",
        error);
    ASSERT_EQ(error, "");
    const std::string emptyLeft("f\x22  ", 4), cannotWear("6\x00\x04", 3), placeTaken("6\x00\x05", 3);
    const auto worn = [](int slot, const char* code) { return std::string("F") + char(0x2f + slot) + code; };
    // The sack's listing with its first two slots.
    const auto sack = [](const char* first, const char* second) {
        std::string listing = "O\x01";
        for (char slot = 0; slot < 30; ++slot)
            listing += std::string(1, char(slot + 1)) + (slot == 0 ? first : slot == 1 ? second : "  ");
        return listing + '\0';
    };
    const struct {
        const char* command;
        std::vector<std::string> letters;
    } steps[] = {
        {"UTL", {emptyLeft, worn(7, "mh")}}, // the helmet on the head
        {"UTL", {}},                         // nothing left to wear
        {"UTR", {cannotWear}},               // a sword is worn nowhere: it stays in the hand
        {"take 5 coins from sack", {"f\x22x2", std::string("O\x06") + "4" + std::string(1, '\0')}},
        {"UTL", {cannotWear}}, // nor are coins
        {"put coins in sack", {emptyLeft, std::string("O\x06") + "9" + std::string(1, '\0')}},
        {"STL 0", {"f\x22ir", sack("  ", "ir")}},
        {"UTL", {emptyLeft, worn(1, "ir")}}, // the second ring on the other ring slot
        {"STL 1", {"f\x22ir", sack("  ", "  ")}},
        {"UTL", {placeTaken}}, // a third ring has no place left
    };
    for (const auto& step : steps) {
        std::vector<std::string> letters;
        ASSERT_TRUE(session.town.answer(step.command, letters)) << step.command;
        EXPECT_EQ(letters, step.letters) << step.command;
    }
    // The inventory's letters at the next start show what is worn.
    const std::vector<std::string> holdings = session.town.holdings();
    for (const auto& [slot, code] : {std::pair{0, "ir"}, std::pair{1, "ir"}, std::pair{7, "mh"}})
        EXPECT_NE(std::find(holdings.begin(), holdings.end(), worn(slot, code)), holdings.end()) << slot;
}

TEST(ScriptedHost, Town_FaultsOfItsDirectivesNameTheLine) {
    const std::string town = "@town 12 12 5 5 0\n";
    const struct {
        std::string text;
        const char* error;
    } faults[] = {
        {"@ground 1001 0 0 1 1\n", "line 1: @ground before @town"},
        {"@town 5 5 2 2 0\n", "line 1: @town: the town is from 11 to 200 cells a side"},
        {"@town 12 12 20 2 0\n", "line 1: @town: the player stands outside"},
        {town + "@wall 0x3d21 0 0 12 0\n", "line 2: @wall: the cells lie outside the town"},
        {town + "@ground ten 0 0 1 1\n", "line 2: @ground: \"ten\" is no number"},
        {town + "@ground 1001 0 0\n", "line 2: @ground needs 5 values"},
        {town + "@item swx 1 1\n", "line 2: @item needs a two-character item code"},
        {town + "@creature 1 1 Xabc\n", "line 2: @creature needs"},
        {town + "@attributes 1 2\n", "line 2: @attributes needs 50 values"},
        {town + "@sack 30 ap\n", "line 2: @sack needs a slot"},
        {town + "@wear hm\n", "line 2: @wear needs"},                 // no slot
        {town + "@wear hm 15\n", "line 2: @wear needs"},              // no inventory slot
        {town + "@describe ap\n", "line 2: @describe needs"},         // no description
        {town + "@describe apx juicy\n", "line 2: @describe needs"},  // no item code
        {town + "@locker 3 3 0x1234\n", "line 2: @locker needs"},     // no locker object
        {town + "@locker 11 3 0x715f\n", "line 2: @locker needs"},    // reached from outside the town
        {town + "@locker 3 3 0x715f swx\n", "line 2: @locker needs"}, // no item code
        {town + "@skill 17 Longsword\n", "line 2: @skill needs"},     // no trainer's skill
        {town + "@skill 14\n", "line 2: @skill needs"},               // no name
        {town + "@reply who\n", "line 2: @reply needs"},              // no answer
        {"@reply who Bob is here.\n", "line 1: @reply before @town"},
        {town + "@reply wave %s waves at %s.\n", "line 2: @reply: its answer holds \"%s\""},
        {town + "@reply who? Bob is here.\n", "line 2: @reply needs a command word"}, // never a word
        {town + "@target\n", "line 2: @target needs"},
        {town + "@target form \"\n", "line 2: @target needs"},
        {"@target form\n", "line 1: @target before @town"},
        // The town is the whole session's, never an answer block's.
        {town + "@on look\nDx\\0\n@reply who Bob is here.\n@end\n",
         "line 4: @reply describes the town and stands outside @on blocks"},
        {town + "@on look\n@ground 1001 0 0 1 1\n@end\n",
         "line 3: @ground describes the town and stands outside @on blocks"},
        {"@view\n", "line 1: @view needs a @town"},
        {town + "@on look\n@view\n@end\n", "line 3: @view needs a @town before it and stands outside"},
    };
    for (const auto& fault : faults) {
        std::string error;
        EXPECT_TRUE(scripted_host::parseSessionFile(fault.text, error).steps.empty());
        EXPECT_EQ(error.rfind(fault.error, 0), 0u) << fault.text << " gave " << error;
    }
}

TEST(ScriptedHost, Town_AnswersOverTheWireThenTheReadyLetterAndUnknownCommandsGetItAlone) {
    HostProcess host(smallTown + "@on quit\ne\n@end\n", "town");
    host.connect();
    host.send(opening);
    EXPECT_EQ(host.receive(), "B");
    host.send("\x02M 5 4\r"); // into the wall
    EXPECT_EQ(host.receive(), std::string("d\x09\0", 3));
    EXPECT_EQ(host.receive(), "B");
    host.send("\x02whatever\r");
    EXPECT_EQ(host.receive(), "B");
    host.send("quit\r");
    EXPECT_EQ(host.receive(), "e");
    EXPECT_EQ(host.receive(), "B");
    EXPECT_EQ(host.finish(), 0);
    EXPECT_EQ(fileText(host.logFile), opening + "\x02M 5 4\r\x02whatever\rquit\r");
}

TEST(DemoSession, AnswersTheCommandsTheDemoNeeds) {
    std::string error;
    scripted_host::Session session = scripted_host::parseSessionFile(demo::townSession(), error);
    ASSERT_EQ(error, "");
    // A look at any of the demo's items tells something.
    for (const demo::DemoItem& item : demo::demoItems)
        EXPECT_NE(demo::townSession().find(std::string("\n@describe ") + static_cast<char>(item.code & 0xff) +
                                           static_cast<char>(item.code >> 8) + " "),
                  std::string::npos)
            << item.name;
    // What the session's blocks answer.
    const struct {
        const char* command;
        char firstLetter;
    } blocks[] = {
        {"\x02"
         "DISCUSS 5",
         'Q'},
        {"\x01\x01", 'd'}, // an answer to the innkeeper's question
        {"quit", 'd'},
    };
    for (const auto& c : blocks) {
        const std::vector<scripted_host::SessionStep> steps = session.answer(c.command);
        ASSERT_FALSE(steps.empty()) << c.command;
        EXPECT_EQ(steps.front().message[0], c.firstLetter) << c.command;
    }
    EXPECT_EQ(session.answer("quit").back().message, "e");
    // What the town answers, in the order of a short visit.
    const struct {
        const char* command;
        std::vector<char> letters;
    } visit[] = {
        {"look g", {'L', 'O', 'O'}},
        {"DESCRIBE GROUND 30770", {'7'}}, // the coins under the player
        {"DESCRIBE R", {'7'}},            // the sword
        // Some of the ground's coins into the sack.
        {"take 10 coins from ground;put coins in sack", {'f', 'L', 'O', 'O', 'f', 'O'}},
        {"Ysolde,dedicate", {'F', '6'}},
        {"look c", {'L', 'O'}},       // away from the counter: nothing on it
        {"M 7 7", {'d'}},             // no neighbour: refused
        {"M 3 5", {'d'}},             // the trainer stands there
        {"prices 0", {'d', 'p'}},     // the shopkeeper's greeting, then his list
        {"buy 0 6", {'f', 'O', 'd'}}, // the apple into the free hand, the coins less
        {"SELLL 0", {'f', 'O', 'd'}}, // sold back
        {"prices 4", {'p'}},          // the banker's list
        {"take 20 coins from sack", {'f', 'O'}},
        {"SELLL 4", {'f', 'd'}}, // the coins deposited
        {"buy 4 50", {'O', 'd'}},
        {"TRAIN 1 0 0", {'2'}},                      // the window, its values unknown
        {"ASSESS 1 2", {'3', '7'}},                  // a value made known, and its lesson's price
        {"TRAIN 1 2 35", {'F', 'O', '3', '6', '7'}}, // a lesson, thanked for, and what it cost
        {"TRAIN 1 2 1", {'6', '7'}},                 // too little for a lesson: its price
        {"TRAIN 1 0 50", {'F', 'O', '3', '6', '7'}}, // the train button: a lesson in the skill known least
        {"STL 5", {'f', 'O'}},                       // the helmet out of the sack
        {"UTL", {'f', 'F'}},                         // and worn
        {"SELLR 5", {'d'}},                          // the innkeeper wants no sword
        {"search 1 corpse", {'d'}},                  // nothing found
        {"STL 0", {'f', 'O'}},                       // the sack's apple into the left hand
        {"LTG", {'I', 'f', 'L', 'O', 'O', 'r'}},     // the apple on the map and the ground
        {"unknown", {}},
    };
    for (const auto& c : visit) {
        std::vector<std::string> letters;
        EXPECT_EQ(session.town.answer(c.command, letters), !c.letters.empty()) << c.command;
        std::vector<char> first;
        for (const std::string& letter : letters)
            first.push_back(letter[0]);
        EXPECT_EQ(first, c.letters) << c.command;
    }
    // A step east: the whole view again, ending with the player's figure and
    // the redraw; the creatures left behind go from the view.
    std::vector<std::string> letters;
    ASSERT_TRUE(session.town.answer("M 5 4", letters));
    EXPECT_EQ(session.town.playerColumn(), 15);
    EXPECT_EQ(letters.front()[0], 'T');
    EXPECT_EQ(letters.back(), "r");
    EXPECT_EQ(letters[letters.size() - 2][0], 'P');
    // The move-target bits of the eight neighbours: north of the player, the
    // paving is free; north-east, the well stands in the way.
    const auto flags =
        std::find_if(letters.begin(), letters.end(), [](const std::string& l) { return l[0] == 'h'; });
    ASSERT_NE(flags, letters.end());
    ASSERT_EQ(flags->size(), 82u);
    EXPECT_TRUE((*flags)[1 + 31] & 0x02);
    EXPECT_FALSE((*flags)[1 + 32] & 0x02);
    EXPECT_FALSE((*flags)[1 + 40] & 0x02);
}

// The items an answer lays on view cell n ('I' letters), as their codes'
// bytes.
std::string laidOn(const std::vector<std::string>& letters, int32_t n) {
    std::string items;
    for (const std::string& letter : letters)
        if (letter.size() > 2 && letter[0] == 'I' && letter[1] == static_cast<char>(0x21 + n))
            items += letter.substr(2, letter.size() - 3);
    return items;
}

TEST(DemoSession, TheMapShowsOnAndByTheCounterWhatLiesOnItAsItIsTakenAndPut) {
    std::string error;
    scripted_host::Session session = scripted_host::parseSessionFile(demo::townSession(), error);
    ASSERT_EQ(error, "");
    // At the start the shop's three rows are the view's top three: of
    // their cells only the counter's (view cell 13) holds items, the three
    // potions and the scroll of its window.
    std::vector<std::string> view;
    for (const scripted_host::SessionStep& step : session.steps)
        view.push_back(step.message);
    const std::string potions = "opopop", scroll = "cs";
    for (int32_t n = 0; n < 27; ++n)
        EXPECT_EQ(laidOn(view, n), n == 13 ? potions + scroll : "") << "view cell " << n;
    const auto answer = [&](const char* command) {
        std::vector<std::string> letters;
        EXPECT_TRUE(session.town.answer(command, letters)) << command;
        return letters;
    };
    // North, the door opened, into the doorway: the counter north of the
    // player, on view cell 31.
    for (const char* command : {"M 4 3", "A 4 3 0", "M 4 3"})
        answer(command);
    std::vector<std::string> letters = answer("itL c 2 *25459"); // into the free left hand
    EXPECT_EQ(letters.front(), std::string("i\x40"
                                           "cs\0",
                                           5)); // the scroll off the counter's cell
    EXPECT_EQ(letters.back(), "r");
    // Out and back: the counter's cell shows only the potions, and the
    // scroll put back shows again, also after a walk.
    EXPECT_EQ(laidOn(answer("M 4 5"), 22), potions);
    EXPECT_EQ(laidOn(answer("M 4 3"), 31), potions);
    EXPECT_EQ(laidOn(answer("LTC"), 31), scroll);
    EXPECT_EQ(laidOn(answer("M 4 5"), 22), potions + scroll);
}

// The calls the client's parser makes for the demo session's opening part,
// one line each ("setTerrain(0, 0x03E9)"), as the host dump tool prints them.
std::vector<std::string> parsedCalls() {
    std::string error;
    std::string payload;
    for (const scripted_host::SessionStep& step :
         scripted_host::parseSessionFile(demo::townSession(), error).steps)
        payload += step.message;
    const fs::path file = fs::absolute("town-" + std::to_string(::getpid()) + ".bin");
    std::ofstream(file, std::ios::binary) << payload;
    std::vector<std::string> calls;
    std::FILE* dump = ::popen((std::string(HOSTDUMP_FILE) + " " + file.string()).c_str(), "r");
    char line[4096];
    while (dump && std::fgets(line, sizeof line, dump)) {
        std::string text(line);
        const size_t start = text.find_first_not_of(" 0123456789");
        calls.push_back(text.substr(start, text.find_last_not_of("\n") + 1 - start));
    }
    if (dump)
        ::pclose(dump);
    fs::remove(file);
    return calls;
}

// The call's arguments, split at the commas.
std::vector<std::string> argumentsOf(const std::string& call) {
    std::vector<std::string> arguments;
    std::stringstream list(call.substr(call.find('(') + 1, call.rfind(')') - call.find('(') - 1));
    for (std::string argument; std::getline(list, argument, ',');)
        arguments.push_back(argument.substr(argument.find_first_not_of(' ')));
    return arguments;
}

TEST(DemoSession, DescribesTheWholeTownToTheClientsParser) {
    std::map<std::string, int> calls;
    for (const std::string& call : parsedCalls())
        calls[call.substr(0, call.find('('))]++;
    const struct {
        const char* call;
        int atLeast;
    } expected[] = {
        {"clearArea", 1},          {"setTerrain", 81},    {"setCellFlags", 81},
        {"setLayerEntry", 16},     {"setAdornment", 9},   {"addCellItem", 8},
        {"setCritter", 4},         {"applyLightData", 1}, {"setHeldItem", 2},
        {"setInventorySlot", 3},   {"setSackSlot", 5},    {"setSackCoins", 1},
        {"appendPileEntry", 2},    {"setName", 1},        {"setHealth", 1},
        {"setFigurePicture", 1},   {"playMusic", 1},      {"startCatalogMessage", 4},
        {"showAdvisorMessage", 1}, {"redrawDirty", 2},    {"sendQueuedCommands", 1},
    };
    for (const auto& e : expected)
        EXPECT_GE(calls[e.call], e.atLeast) << e.call;
}

TEST(DemoSession, ThePlayersLightLoadShowsAsLightlyEncumbered) {
    // A sword, a shield, a ring and a small sack: the status panel's button
    // at level 1, "You are lightly encumbered", not heavily.
    std::vector<std::string> encumbrance;
    for (const std::string& call : parsedCalls())
        if (call.rfind("setEncumbrance(", 0) == 0)
            encumbrance.push_back(call);
    EXPECT_EQ(encumbrance, std::vector<std::string>{"setEncumbrance(1)"});
}

TEST(DemoSession, PlacesOnlyPicturesTheDemoArchiveHolds) {
    std::set<std::pair<std::string, uint16_t>> listed;
    for (const demo::ManifestEntry& entry : demo::gameManifest())
        listed.insert({entry.tag, entry.id});
    const auto code = [](const std::string& text) {
        return static_cast<uint16_t>(std::stoul(text, nullptr, 16));
    };
    // The argument that names a picture, by call.
    const std::map<std::string, size_t> pictureArgument = {
        {"setTerrain", 1},  {"setAdornment", 1}, {"addCellItem", 1},      {"setCritter", 2},
        {"setHeldItem", 1}, {"setSackSlot", 1},  {"setInventorySlot", 1}, {"setSecondAdornment", 1},
    };
    int checked = 0;
    for (const std::string& call : parsedCalls()) {
        const std::string name = call.substr(0, call.find('('));
        const std::vector<std::string> arguments = argumentsOf(call);
        const auto found = pictureArgument.find(name);
        // An adornment of 0 clears the cell, an item code of two blanks a slot.
        if (found != pictureArgument.end() && code(arguments[found->second]) != 0x2020 &&
            !((name == "setAdornment" || name == "setSecondAdornment") && code(arguments[1]) == 0)) {
            EXPECT_TRUE(listed.count({"MV64", code(arguments[found->second])})) << call;
            ++checked;
        }
        if (name == "setCritter")
            for (size_t i = 6; i <= 8; ++i)
                if (code(arguments[i]) != 0x2020) {
                    EXPECT_TRUE(listed.count({"MV24", code(arguments[i])})) << call;
                }
        // A joining wall's sixteen pieces, or a fixed wall code, a door with
        // its outline. (A wall entry of 0 clears the position.)
        if (name == "setLayerEntry" && arguments[0] == "wall" && code(arguments[2]) != 0) {
            const uint16_t wall = code(arguments[2]);
            for (uint16_t piece = 0; piece < (arguments[3] == "true" ? 16 : 1); ++piece)
                EXPECT_TRUE(listed.count({"MV64", static_cast<uint16_t>(wall + piece)})) << call;
            if (arguments[3] == "false" && (wall & 0xff) >= 0x99 && (wall & 0xff) <= 0xbb) {
                EXPECT_TRUE(listed.count({"DOOR", wall})) << call;
            }
        }
    }
    EXPECT_GT(checked, 100);
}

} // namespace
