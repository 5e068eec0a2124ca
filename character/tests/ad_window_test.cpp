// The main screen's shell: keys no widget used reach the command line, once
// also when the line has the focus, '*' arms the last discipline again
// without reaching it, also while typing, Control with a key
// while an item cell is held down selects that item's kind as well, and
// pointer events stay with the shell.
#include "character/ad_window.h"

#include "containers/item_slot_view.h"
#include "core/key_set.h"
#include "panels/command_line.h"
#include "panels/group_bar.h"
#include "panels/tests/command_fixture.h"
#include "toolkit/frame_shell.h"
#include "toolkit/input_event.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/vx_constraint.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

struct KindCell final : ItemSlotView {
    void selectAllOfKind() override { ++selections; }
    int32_t selections = 0;
};

class AdWindowTest : public panels_test::CommandTest {
  protected:
    void SetUp() override {
        CommandTest::SetUp();
        // The game's shell in place of the fixture's own main screen.
        main->destroyWindow();
        main.reset();
        shell = std::make_unique<AdWindow>();
        shell->add(new VXBulletinBoard(800, 600, 0));
        shell->createFrame(0, 0);
        screen.runUntilIdle();
    }
    void TearDown() override {
        pressedView = nullptr;
        delete groupBar;
        groupBar = nullptr;
        shell->destroyWindow();
        shell.reset();
        CommandTest::TearDown();
    }

    std::unique_ptr<AdWindow> shell;
};

TEST_F(AdWindowTest, UnusedKeysReachTheCommandLineButTheStarRepeatsTheLastDiscipline) {
    groupBar = new GroupBar;
    keySet.selectedAbilityMacro = 7;
    keySet.selectedAbilityRecord = 0;
    keySet.abilityArmed = 0;
    typeCharacters("*");
    EXPECT_STREQ(commandLine->text(), "");
    EXPECT_EQ(keySet.abilityArmed, 1);
    EXPECT_EQ(keySet.targetingMacro, 7);
    typeCharacters("look");
    EXPECT_STREQ(commandLine->text(), "look");

    // Typing opened the bar with the line focused: '*' still repeats, which
    // types the ability's macro in place of the line, and is not typed.
    ASSERT_EQ(windowManager->activeShell()->focusWidget(), commandLine);
    keySet.macroCount = 1;
    std::strcpy(keySet.macros[0].command, "cast fire");
    keySet.abilityArmed = 0;
    typeCharacters("*");
    EXPECT_STREQ(commandLine->text(), "cast fire");
    EXPECT_EQ(keySet.abilityArmed, 1);
}

// A command line that counts the key presses it is offered.
class CountingLine final : public CommandLine {
  public:
    explicit CountingLine(VXPlainShell* owner)
        : CommandLine(commandLineLength, commandLineWidth, owner, nullptr) {}
    int32_t handleEvent(const InputEvent& event) override {
        if (event.isKeyDown())
            ++offers;
        return CommandLine::handleEvent(event);
    }
    int32_t offers = 0;
};

TEST_F(AdWindowTest, TheFocusedLineIsOfferedEachKeyOnce) {
    auto window = std::make_unique<VXPlainShell>(0, 0);
    auto* line = new CountingLine(window.get());
    window->add(line);
    window->createFrame(0, 0);
    line->takeFocus();
    screen.runUntilIdle();
    CommandLine* gameLine = commandLine;
    commandLine = line;
    ASSERT_EQ(windowManager->activeShell(), window.get());
    constexpr uint16_t upScan = 72;
    const struct {
        const char* name;
        uint16_t scan, character;
        const char* text;
    } cases[] = {
        {"a key the line types", panels_test::keys::letterScan, 'x', "x"},
        {"a key the line leaves", upScan, 0, "x"},
        {"the star", panels_test::keys::letterScan, '*', "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        line->offers = 0;
        pressKey(c.scan, c.character);
        EXPECT_EQ(line->offers, 1);
        EXPECT_STREQ(line->text(), c.text);
    }
    commandLine = gameLine;
    window->destroyWindow();
}

TEST_F(AdWindowTest, ControlWithAKeyWhileACellIsHeldAlsoSelectsItsKind) {
    KindCell cell;
    pressedView = &cell;
    screen.typeKey(panels_test::keys::letterScan, 'a', modifierControl);
    screen.runUntilIdle();
    EXPECT_EQ(cell.selections, 1);
    pressedView = nullptr;
    typeCharacters("x");
    EXPECT_EQ(cell.selections, 1);
    EXPECT_STREQ(commandLine->text(), "ax"); // the Control key's letter reached the line too
}

TEST_F(AdWindowTest, APointerEventIsTheShellsOwn) {
    InputEvent press;
    press.kind = inputButtonDown;
    press.buttons = buttonLeft;
    EXPECT_EQ(shell->handleEvent(press), shell->VXShell::handleEvent(press));
    EXPECT_STREQ(commandLine->text(), "");
    EXPECT_EQ(shell->adState(), AdWindow::adClosed);
}

} // namespace
