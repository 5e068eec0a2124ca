// The main screen's shell: keys no widget used reach the command line, '*'
// arms the last discipline again without reaching it, Control with a key
// while an item cell is held down selects that item's kind as well, and
// pointer events stay with the shell.
#include "character/ad_window.h"

#include "containers/item_slot_view.h"
#include "core/key_set.h"
#include "panels/command_line.h"
#include "panels/group_bar.h"
#include "panels/tests/command_fixture.h"
#include "toolkit/vx_constraint.h"

#include <gtest/gtest.h>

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
