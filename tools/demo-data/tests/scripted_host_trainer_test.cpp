// The trainer of the demo town: her window, the assessments, the lessons
// and their prices, the train button and the dedication, answered as the
// client's commands come.
#include "support/host_framing.h"
#include "tools/demo-data/session.h"
#include "tools/demo-data/tests/scripted_host_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using namespace host_test;

// A trainer's creature letter (record below 9) at (record, 2) of the small
// town: the classes it teaches as two escaped bytes, and its name.
std::string trainer(int record, const char* classes, const char* name) {
    return "@creature " + std::to_string(record) + " 2 C\\x" + std::to_string(21 + record) +
           "\\x21\\x13\\x89\\x20\\x84\\x20\\x20\\x20\\x20\\x20\\x20\\x20\\x32F" + classes + name + "\\x00\n";
}

// The small town with Ysolde, a trainer of Warriors and Paladins, the
// character's attribute byte at one level (the others 0), and more lines;
// then the view, unless the session leaves it out.
std::string trainerTown(const std::array<int, 50>& attributes, const std::string& more, bool view = true) {
    std::string text = smallTown + trainer(4, "\\x00\\x21", "Ysolde") + "@attributes";
    for (int level : attributes)
        text += " " + std::to_string(level);
    return text + "\n" + more + (view ? "@view\n" : "");
}
std::string trainerTown(int attribute, int level, const std::string& more, bool view = true) {
    std::array<int, 50> attributes{};
    attributes[static_cast<size_t>(attribute)] = level;
    return trainerTown(attributes, more, view);
}

// The character's class mask as the host sets it, and the trainer's notices
// of a dedication and of a character who is none of his students.
std::string classes(uint16_t mask) {
    return std::string("F\x43") + static_cast<char>(mask >> 8) + static_cast<char>(mask & 0xff);
}
const std::string dedicated("6\x00\x18", 3), refused("6\x00\x16", 3);

TEST(ScriptedHost, Town_ATrainerDedicatesTheCharacterToHisClassesOneAtATimeAndRefusesAStranger) {
    // Ysolde teaches Warriors and Paladins (0x21), Fen Mentalists (0x02).
    std::string error;
    scripted_host::Session session = scripted_host::parseSessionFile(
        smallTown + trainer(4, "\\x00\\x21", "Ysolde") + trainer(5, "\\x00\\x02", "Fen") + "@view\n", error);
    ASSERT_EQ(error, "");
    const struct {
        const char* command;
        std::vector<std::string> letters;
    } steps[] = {
        {"Ysolde,dedicate", {classes(0x01), dedicated}},
        {"Ysolde,dedicate", {classes(0x21), dedicated}},
        {"Ysolde,dedicate", {refused}}, // nothing more to teach
        {"Fen,dedicate", {refused}},    // a Paladin is no student of his
    };
    for (const auto& step : steps) {
        std::vector<std::string> letters;
        ASSERT_TRUE(session.town.answer(step.command, letters)) << step.command;
        EXPECT_EQ(letters, step.letters) << step.command;
    }
    // Bob trains nobody, and nobody is called Alys.
    for (const char* stranger : {"Bob,dedicate", "Alys,dedicate"}) {
        std::vector<std::string> letters;
        EXPECT_FALSE(session.town.answer(stranger, letters)) << stranger;
        EXPECT_TRUE(letters.empty());
    }
}

// The letters of the trainer's answers: his words in a pop-up with his face
// (Ysolde's, a Warrior's first, is 10009), a skill's value (its level),
// his notices, the sack's coins and the attributes with one byte changed.
std::string words(const std::string& text, uint16_t face = 10009) {
    return std::string("7\0", 2) + static_cast<char>(face >> 8) + static_cast<char>(face & 0xff) + text +
           std::string(1, '\0');
}
std::string value(int skill, int level) {
    return std::string("3") + static_cast<char>(skill) + static_cast<char>(level) + std::string(1, '\0');
}
const std::string paymentNotice("6\x00\x12", 3), masteredNotice("6\x00\x1a", 3), thanksNotice("6\x00\x1b", 3);
std::string coins(int count) {
    return std::string("O\x06") + std::to_string(count) + std::string(1, '\0');
}
std::string attributesLetter(const std::array<int, 50>& attributes) {
    std::string letter = "F\x2e";
    for (int level : attributes)
        letter += static_cast<char>(level);
    return letter;
}
std::string attributesWith(int attribute, int level, int other, int otherLevel) {
    std::array<int, 50> attributes{};
    attributes[static_cast<size_t>(other)] = otherLevel;
    attributes[static_cast<size_t>(attribute)] = level;
    return attributesLetter(attributes);
}

struct TrainerStep {
    const char* command; // as the client sends it, without its prefix byte and "\r"
    std::vector<std::string> letters;
};
// Ysolde's dedicate button: the character becomes a Warrior, her student.
const TrainerStep dedication = {"Ysolde,dedicate", {classes(0x01), dedicated}};

void play(scripted_host::Session& session, const std::vector<TrainerStep>& steps) {
    for (const TrainerStep& step : steps) {
        std::vector<std::string> letters;
        ASSERT_TRUE(session.town.answer(step.command, letters)) << step.command;
        EXPECT_EQ(letters, step.letters) << step.command;
    }
}

TEST(ScriptedHost, Town_ATrainersWindowOpensWithItsValuesUnknownAndEachAssessmentTellsTheLevelAndThePrice) {
    // Skill 3 (attribute 12) at level 4: it shows 4.00, its next lesson
    // costs 25; skill 1 at level 0, 5. Fen teaches Paladins only: his face
    // is a Paladin's.
    std::string error;
    scripted_host::Session session = scripted_host::parseSessionFile(
        trainerTown(12, 4, "@skill 1 Two Handed\n@skill 3 Mace\n" + trainer(5, "\\x00\\x20", "Fen")), error);
    ASSERT_EQ(error, "");
    play(session,
         {
             {"TRAIN 4 0 0", {std::string("2\0\0\0\0\x7f\xff\x80\0", 9)}}, // the skills taught, no value
             {"ASSESS 4 3", {value(3, 4), words("A lesson in Mace costs 25 gold")}},
             {"ASSESS 4 1", {value(1, 0), words("A lesson in Two Handed costs 5 gold")}},
             {"ASSESS 5 1", {value(1, 0), words("A lesson in Two Handed costs 5 gold", 10013)}},
             {"ASSESS 4 2", {value(2, 0), words("A lesson in skill 2 costs 5 gold")}}, // no name given
         });
    // Skill 12 shows in the Healer's cell for a Healer, by its name.
    scripted_host::Session healer = scripted_host::parseSessionFile(
        trainerTown(12, 0, "@skill 10 Healer\n@skill 12 Mentalist\n" + trainer(5, "\\x00\\x08", "Fen")),
        error);
    ASSERT_EQ(error, "");
    play(healer, {
                     {"ASSESS 5 12", {value(12, 0), words("A lesson in Mentalist costs 5 gold", 10010)}},
                     {"Fen,dedicate", {std::string("F\x43\x00\x08", 4), std::string("6\x00\x18", 3)}},
                     {"ASSESS 5 12", {value(12, 0), words("A lesson in Healer costs 5 gold", 10010)}},
                 });
    // A skill at its highest has no lesson left to price.
    scripted_host::Session mastered = scripted_host::parseSessionFile(trainerTown(11, 255, ""), error);
    ASSERT_EQ(error, "");
    play(mastered, {{"ASSESS 4 2", {value(2, 255), masteredNotice}}});
}

TEST(ScriptedHost, Town_ALessonTakesItsPriceOnlyAndTooLittleGoldIsRefusedWithThePrice) {
    // 30 coins in the sack; skill 1 (attribute 10) at level 0, its lessons
    // 5, 10, 15 and 20 in turn; skill 2 at the highest level.
    std::string error;
    scripted_host::Session session =
        scripted_host::parseSessionFile(trainerTown(11, 255, "@purse 30\n@skill 1 Longsword\n"), error);
    ASSERT_EQ(error, "");
    const auto lesson = [](int level, int price, int left) {
        return std::vector<std::string>{
            attributesWith(10, level, 11, 255), coins(left), value(1, level), thanksNotice,
            words("You paid " + std::to_string(price) + " gold for a lesson in Longsword")};
    };
    const auto refused = [](int price) {
        return std::vector<std::string>{
            paymentNotice, words("A lesson in Longsword costs " + std::to_string(price) + " gold")};
    };
    play(session, {
                      dedication,
                      {"TRAIN 4 1 4", refused(5)}, // less than the lesson's price
                      {"TRAIN 4 2 30", {masteredNotice}},
                      {"TRAIN 4 1 60", lesson(1, 5, 25)}, // more than the price, and than the sack holds
                      {"TRAIN 4 1 5", refused(10)},
                      {"TRAIN 4 1 10", lesson(2, 10, 15)},
                      {"TRAIN 4 1 15", lesson(3, 15, 0)},
                      {"TRAIN 4 1 50", refused(20)}, // the sack holds too little
                      {"ASSESS 4 1", {value(1, 3), words("A lesson in Longsword costs 20 gold")}},
                  });
}

TEST(ScriptedHost, Town_TheTrainButtonsLessonIsInTheSkillKnownLeastForUpToItsGold) {
    // The train button names no skill (skill 0) and offers 50 gold. Every
    // skill (attributes 10 to 25) at level 3 but skills 4 and 7 at 1, and
    // the Healer's own number, 10, which the client never names, at 0;
    // 30 coins in the sack.
    std::array<int, 50> levels{};
    for (int skill = 1; skill <= 16; ++skill)
        levels[static_cast<size_t>(9 + skill)] = skill == 4 || skill == 7 ? 1 : skill == 10 ? 0 : 3;
    std::string error;
    scripted_host::Session session = scripted_host::parseSessionFile(
        trainerTown(levels, "@purse 30\n@skill 4 Mace\n@skill 7 Bow\n"), error);
    ASSERT_EQ(error, "");
    // A lesson in the skill: its level one up; the price taken of the sack.
    const auto lesson = [&](int skill, const char* name, int price, int left) {
        ++levels[static_cast<size_t>(9 + skill)];
        return TrainerStep{"TRAIN 4 0 50",
                           {attributesLetter(levels), coins(left),
                            value(skill, levels[static_cast<size_t>(9 + skill)]), thanksNotice,
                            words("You paid " + std::to_string(price) + " gold for a lesson in " + name)}};
    };
    play(session, {dedication});
    play(session, {lesson(4, "Mace", 10, 20)}); // the first of the two known least
    play(session, {lesson(7, "Bow", 10, 10)});
    play(session,
         {{"TRAIN 4 0 50", {paymentNotice, words("A lesson in Mace costs 15 gold")}}}); // 10 coins left
    // Every skill she could name at its highest: no lesson is left.
    std::array<int, 50> mastered{};
    for (int skill = 1; skill <= 16; ++skill)
        mastered[static_cast<size_t>(9 + skill)] = skill == 10 ? 0 : 255;
    scripted_host::Session master =
        scripted_host::parseSessionFile(trainerTown(mastered, "@purse 30\n"), error);
    ASSERT_EQ(error, "");
    play(master, {dedication, {"TRAIN 4 0 50", {masteredNotice}}});
    const std::vector<std::string> holdings = master.town.holdings();
    EXPECT_NE(std::find(holdings.begin(), holdings.end(), coins(30)), holdings.end());
}

TEST(ScriptedHost, Town_ATrainerGivesNoLessonBeforeTheCharacterSharesAClassWithHimButAssessesAnyone) {
    // Ysolde teaches Warriors and Paladins; the character follows no class,
    // then becomes her Warrior. Fen teaches Mentalists, whom she does not.
    const auto notAStudent = [](uint16_t face) {
        return std::vector<std::string>{
            refused, words("Dedicate yourself to my teachings first, with the Dedicate button; then I will "
                           "train you.",
                           face)};
    };
    std::string error;
    scripted_host::Session session = scripted_host::parseSessionFile(
        trainerTown(10, 0, "@purse 30\n@skill 1 Longsword\n" + trainer(5, "\\x00\\x02", "Fen")), error);
    ASSERT_EQ(error, "");
    play(session, {
                      {"TRAIN 4 0 0", {std::string("2\0\0\0\0\x7f\xff\x80\0", 9)}}, // her window opens
                      {"ASSESS 4 1", {value(1, 0), words("A lesson in Longsword costs 5 gold")}},
                      {"TRAIN 4 1 5", notAStudent(10009)},  // the amount button's lesson
                      {"TRAIN 4 0 50", notAStudent(10009)}, // the train button, typed while it is dim
                      dedication,
                      {"TRAIN 5 1 5", notAStudent(10012)}, // a Warrior is no student of Fen's
                      {"TRAIN 4 1 5",
                       {attributesWith(10, 1, 10, 1), coins(25), value(1, 1), thanksNotice,
                        words("You paid 5 gold for a lesson in Longsword")}},
                  });
}

TEST(ScriptedHost, Town_TheTrainersAnswersReachTheClientBeforeTheReadyLetter) {
    // The client's bytes of the dedication, of the train button, of Assess
    // on skill 14 and of the amount button with 60 gold, each answered over
    // the wire.
    HostProcess host(trainerTown(23, 0, "@purse 30\n@skill 14 Longsword\n", false), "trainer");
    host.connect();
    host.send(opening);
    EXPECT_EQ(host.receive(), "B");
    const struct {
        const char* sent;
        std::vector<std::string> received;
    } exchanges[] = {
        {"Ysolde,dedicate\r", {classes(0x01), dedicated, "B"}},
        {"\x02TRAIN 4 0 50\r",
         {attributesWith(10, 1, 10, 1), coins(25), value(1, 1), thanksNotice,
          words("You paid 5 gold for a lesson in skill 1"), "B"}},
        {"\x02"
         "ASSESS 4 14\r",
         {value(14, 0), words("A lesson in Longsword costs 5 gold"), "B"}},
        {"\x02TRAIN 4 14 60\r",
         {attributesWith(23, 1, 10, 1), coins(20), value(14, 1), thanksNotice,
          words("You paid 5 gold for a lesson in Longsword"), "B"}},
    };
    for (const auto& exchange : exchanges) {
        host.send(exchange.sent);
        for (const std::string& letter : exchange.received)
            EXPECT_EQ(host.receive(), letter) << exchange.sent;
    }
}

TEST(DemoSession, TheTrainerNamesEachSkillAsItsCellShowsIt) {
    // Ysolde (record 1) and the skills by the names on their cells' icons;
    // the character's Shortsword (skill 2) is at level 6.
    std::string error;
    scripted_host::Session session = scripted_host::parseSessionFile(demo::townSession(), error);
    ASSERT_EQ(error, "");
    play(session, {
                      {"ASSESS 1 14", {value(14, 0), words("A lesson in Longsword costs 5 gold")}},
                      {"ASSESS 1 2", {value(2, 6), words("A lesson in Shortsword costs 35 gold")}},
                      {"ASSESS 1 1", {value(1, 0), words("A lesson in Two Handed costs 5 gold")}},
                      {"ASSESS 1 12", {value(12, 0), words("A lesson in Mentalist costs 5 gold")}},
                  });
}

} // namespace
