// The twelve advisor-button commands as a table of what each types, which
// cursor it makes current and which map cursor mode it leaves; the
// creature wands' end of an armed discipline; the ability offer adding the
// macro its event carries.
#include "core/advisor_commands.h"

#include "core/key_set.h"
#include "toolkit/input_event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Recorder final : CommandLineInput, CursorManagerControls, MapCursorControls {
    void typeText(const char* text) override { typed += text; }
    void setCursor(const char* name) override { cursor = name; }
    void setXVariant(int32_t) override {}
    void setCursorMode(uint32_t value) override { mode = value; }
    void clearMarks() override { ++marksCleared; }
    std::string typed;
    std::string cursor = "unchanged";
    uint32_t mode = 0xdead;
    int marksCleared = 0;
};

struct DisciplineDisplay final : KeySetDisplay {
    void rebuildGroups() override {}
    void showGroup(int32_t group) override { shownGroups.push_back(group); }
    void redrawMacroButtons(int32_t) override {}
    void setActiveDiscipline(const char* name, uint32_t picture) override {
        discipline = name;
        disciplinePicture = picture;
    }
    void addGroupMenuEntry(int32_t, const char*) override {}
    void offerAbility(int32_t, const char*) override {}
    void openNewGroupPrompt() override {}
    void openGroupEditor(int32_t, int32_t) override {}
    std::string discipline = "none";
    uint32_t disciplinePicture = 0;
    std::vector<int32_t> shownGroups;
};

class AdvisorCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // keySet outlives each test, so it starts afresh here; the display is attached afterwards
        // because the assignment replaces the whole object.
        keySet = KeySet();
        keySet.display = &display;
        commands.commandLine = &recorder;
        commands.cursors = &recorder;
        commands.map = &recorder;
    }
    // The display dies with the fixture while keySet lives on, so the pointer must not be left
    // behind.
    void TearDown() override { keySet.display = nullptr; }

    Recorder recorder;
    DisciplineDisplay display;
    AdvisorCommands commands;
};

TEST_F(AdvisorCommandsTest, EachCommandTypesItsTextAndSetsItsCursorAndMode) {
    struct Case {
        AdvisorCommand command;
        const char* typed;
        const char* cursor;
        uint32_t mode;
        int marksCleared;
    };
    // Eleven commands; addToGroup needs an event payload and has its own test. The creature wands
    // (stun, heal, death) end their text with a return, clear the marks and set mode 1. The six
    // from wall to ice type no return and set a mode bit of their own.
    const Case cases[] = {
        {AdvisorCommand::restore, "restore\r", "unchanged", 0xdead, 0},
        {AdvisorCommand::dismiss, "", "unchanged", 0xdead, 0},
        {AdvisorCommand::stun, " stun\r", "default", 1, 1},
        {AdvisorCommand::heal, " heal\r", "default", 1, 1},
        {AdvisorCommand::death, " death\r", "default", 1, 1},
        {AdvisorCommand::wall, " wall", "wwall", 0x8000, 0},
        {AdvisorCommand::clear, " clear", "wgras", 0x80000, 0},
        {AdvisorCommand::fire, " fire", "wfire", 0x10000, 0},
        {AdvisorCommand::path, " path", "wpath", 0x40000, 0},
        {AdvisorCommand::water, " water", "wwtr", 0x100000, 0},
        {AdvisorCommand::ice, " ice", "wice", 0x20000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Assigning in place resets the records while the pointers held by commands stay valid.
        recorder = Recorder();
        // A value other than 0, so that a command ending the targeting leaves a visible change.
        keySet.targetingMacro = 7;
        // The button's callback runs the command, as a press does.
        InputEvent pressed;
        commands.callback(c.command)->invoke(nullptr, &pressed);
        EXPECT_EQ(recorder.typed, c.typed);
        EXPECT_EQ(recorder.cursor, c.cursor);
        EXPECT_EQ(recorder.mode, c.mode);
        EXPECT_EQ(recorder.marksCleared, c.marksCleared);
        EXPECT_EQ(keySet.targetingMacro, c.marksCleared ? 0 : 7)
            << "only the creature wands end the targeting";
    }
}

TEST_F(AdvisorCommandsTest, ACreatureWandShowsTheStandingDisciplineAgainOnlyWhenAnAbilityWasArmed) {
    std::snprintf(keySet.standingDisciplineName, sizeof keySet.standingDisciplineName, "Attack");
    keySet.standingDisciplinePicture = 2501;
    commands.run(AdvisorCommand::heal, nullptr);
    // No ability is armed yet, so the display keeps its start value although a standing discipline
    // is set.
    EXPECT_EQ(display.discipline, "none");

    keySet.abilityArmed = 1;
    commands.run(AdvisorCommand::stun, nullptr);
    EXPECT_EQ(display.discipline, "Attack");
    EXPECT_EQ(display.disciplinePicture, 2501u);
    // Showing the discipline again also uses up the armed flag.
    EXPECT_EQ(keySet.abilityArmed, 0u);
}

TEST_F(AdvisorCommandsTest, TheAbilityOfferAddsTheMacroItsEventCarries) {
    keySet.groupCount = 1;
    keySet.currentGroup = 0;
    // Button 0 is taken by macro 3, so the offered macro must land on button 1.
    keySet.groups[0].buttonMacros[0] = 3;
    keySet.macros[12].icon = 2612;
    InputEvent carried;
    // The first payload value is the macro's index: 12 selects macros[12], whose icon 2612 is
    // expected beside it on the button.
    carried.payload[0] = 12;
    commands.callback(AdvisorCommand::addToGroup)->invoke(nullptr, &carried);
    EXPECT_EQ(keySet.groups[0].buttonMacros[1], 12);
    EXPECT_EQ(keySet.groups[0].buttonIconIds[1], 2612);
    EXPECT_EQ(display.shownGroups, std::vector<int32_t>{0});
    EXPECT_TRUE(recorder.typed.empty());
}

} // namespace
