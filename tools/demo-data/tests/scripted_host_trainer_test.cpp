// The trainer of the demo town: her window, her assessments, lessons and
// dedications, answered as the client's commands come.
#include "support/host_framing.h"
#include "tools/demo-data/tests/scripted_host_process.h"

#include <gtest/gtest.h>

#include <algorithm>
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
// character's attribute byte at one level (the others 0), and more lines.
std::string trainerTown(int attribute, int level, const std::string& more) {
    std::string text = smallTown + trainer(4, "\\x00\\x21", "Ysolde") + "@attributes";
    for (int i = 0; i < 50; ++i)
        text += " " + std::to_string(i == attribute ? level : 0);
    return text + "\n" + more + "@view\n";
}

TEST(ScriptedHost, Town_ATrainerDedicatesTheCharacterToHisClassesOneAtATimeAndRefusesAStranger) {
    // Ysolde teaches Warriors and Paladins (0x21), Fen Mentalists (0x02).
    std::string error;
    scripted_host::Session session = scripted_host::parseSessionFile(
        smallTown + trainer(4, "\\x00\\x21", "Ysolde") + trainer(5, "\\x00\\x02", "Fen") + "@view\n", error);
    ASSERT_EQ(error, "");
    const auto classes = [](uint16_t mask) {
        return std::string("F\x43") + static_cast<char>(mask >> 8) + static_cast<char>(mask & 0xff);
    };
    const std::string dedicated("6\x00\x18", 3), refused("6\x00\x16", 3);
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

TEST(ScriptedHost, Town_ATrainersWindowOpensWithItsValuesUnknownAndEachAssessmentTellsOne) {
    // Skill 3 (attribute 12) at level 4: its next lesson costs 25.
    std::string error;
    scripted_host::Session session = scripted_host::parseSessionFile(trainerTown(12, 4, ""), error);
    ASSERT_EQ(error, "");
    const struct {
        const char* command;
        std::vector<std::string> letters;
    } steps[] = {
        {"TRAIN 4 0 0", {std::string("2\0\0\0\0\x7f\xff\x80\0", 9)}}, // the skills taught, no value
        {"ASSESS 4 3", {std::string("3\x03\x19\0", 4)}},
        {"ASSESS 4 1", {std::string("3\x01\x05\0", 4)}},
    };
    for (const auto& step : steps) {
        std::vector<std::string> letters;
        ASSERT_TRUE(session.town.answer(step.command, letters)) << step.command;
        EXPECT_EQ(letters, step.letters) << step.command;
    }
}

TEST(ScriptedHost, Town_ATrainerThanksForALessonAndRefusesTooLittleGoldWithHisNotices) {
    // 30 coins in the sack; skill 1 at level 0 (a lesson costs 5), skill 2 at
    // the highest level.
    std::string error;
    scripted_host::Session session =
        scripted_host::parseSessionFile(trainerTown(11, 255, "@purse 30\n"), error);
    ASSERT_EQ(error, "");
    const std::string payment("6\x00\x12", 3), mastered("6\x00\x1a", 3), thanks("6\x00\x1b", 3);
    const struct {
        const char* command;
        std::vector<std::string> letters;
    } steps[] = {
        {"TRAIN 4 1 4", {payment}},  // less than the lesson's price
        {"TRAIN 4 1 40", {payment}}, // more than the sack holds
        {"TRAIN 4 2 30", {mastered}},
        {"TRAIN 4 1 5",
         {"F.", std::string("O\x06") + "25" + std::string(1, '\0'), std::string("3\x01\x0a\0", 4), thanks}},
    };
    for (const auto& step : steps) {
        std::vector<std::string> letters;
        ASSERT_TRUE(session.town.answer(step.command, letters)) << step.command;
        ASSERT_EQ(letters.size(), step.letters.size()) << step.command;
        for (size_t i = 0; i < letters.size(); ++i)
            EXPECT_EQ(step.letters[i] == "F." ? letters[i].substr(0, 2) : letters[i], step.letters[i])
                << step.command << " letter " << i;
    }
}

} // namespace
