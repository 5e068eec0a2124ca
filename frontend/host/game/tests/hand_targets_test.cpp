// The hands' drop table as the game wires it, the whole client on the
// headless screen: every row's windows and buttons name their target (the
// ground and counter windows' own sack, pouch and belt buttons, the locker
// button while it is disabled, the main screen), and a release anywhere
// else names none.
#include "character/hand_drop_targets.h"
#include "containers/pile_windows.h"
#include "containers/player_holdings.h"
#include "frontend/host/game/game_wiring.h"
#include "frontend/host/game/tests/screen_walk.h"
#include "panels/choice_menu.h"
#include "panels/main_panel.h"
#include "toolkit/tests/harness/toolkit_harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace {

// Checks, in a running client, the lookup that turns a container widget and a view inside it into
// a drop target. The fixture only forwards a wait helper; the test body is a callback that
// playGame hands the live panel, wiring and screen. It waits for the game, opens the windows,
// gathers their widgets in a table and compares the lookup's answer for each row. The windows come
// first because the rows hold raw pointers read from them.
class HandTargets : public game_test::GrassRun {
  protected:
    // Static, so that the test's lambda can call it without capturing this.
    static bool runUntil(toolkit_test::ToolkitScreen& screen, const std::function<bool()>& done) {
        return game_test::runUntil(screen, done);
    }
};

TEST_F(HandTargets, EveryRowOfTheHandsDropTableNamesItsTarget) {
    // A failed ASSERT inside this lambda returns from the lambda alone, skipping the closing of
    // the windows at its end.
    game_test::playGame([&](MainPanel& panel, GameWiring& wiring, toolkit_test::ToolkitScreen& screen) {
        ASSERT_TRUE(runUntil(screen, [] { return game_test::gameReady(); }));
        ASSERT_NE(handDropTargets, nullptr);
        PlayerHoldings& holdings = *wiring.holdings();
        // No locker listing came: the locker button is disabled.
        ASSERT_FALSE(holdings.lockerReachable());
        game_test::openEveryWindow(holdings);
        screen.runUntilIdle();
        PileWindow* ground = holdings.openPile(PilePlace::ground);
        PileWindow* counter = holdings.openPile(PilePlace::counter);
        // The table reads button members through both pointers, so a null must stop the test
        // before it is built.
        ASSERT_NE(ground, nullptr);
        ASSERT_NE(counter, nullptr);
        const toolkit_test::PatchWindow elsewhere = toolkit_test::openPatchWindow(10, 10, 20, 20, 0x204060);
        // Owns the extra window's shell until the lambda ends, on an early return too, so the rows
        // never outlive it.
        const std::unique_ptr<VXShell> elsewhereShell(elsewhere.shell);
        // A null view stands for the window itself, a non-null one for a part of it: ground with
        // no view expects ground, but ground with its sackButton expects sack. A drop widget that
        // came back null would ask the same as the last row, get the same answer, and so fail one
        // of the two.
        const struct {
            const char* name;
            VXWidget* container;
            VXWidget* view;
            HandDropTarget target;
        } rows[] = {
            {"the inventory window", holdings.inventoryDropWidget(), nullptr, HandDropTarget::inventory},
            {"the inventory button", panel.shell(), panel.button(ContainerButton::inventory),
             HandDropTarget::inventory},
            {"the sack window", holdings.sackDropWidget(), nullptr, HandDropTarget::sack},
            {"the sack button", panel.shell(), panel.button(ContainerButton::sack), HandDropTarget::sack},
            {"the ground window's sack button", ground, ground->sackButton, HandDropTarget::sack},
            {"the counter window's sack button", counter, counter->sackButton, HandDropTarget::sack},
            {"the pouch window", holdings.pouchDropWidget(), nullptr, HandDropTarget::pouch},
            {"the pouch button", panel.shell(), panel.button(ContainerButton::pouch), HandDropTarget::pouch},
            {"the ground window's pouch button", ground, ground->pouchButton, HandDropTarget::pouch},
            {"the counter window's pouch button", counter, counter->pouchButton, HandDropTarget::pouch},
            {"the belt window", holdings.beltDropWidget(), nullptr, HandDropTarget::belt},
            {"the belt button", panel.shell(), panel.button(ContainerButton::belt), HandDropTarget::belt},
            {"the ground window's belt button", ground, ground->beltButton, HandDropTarget::belt},
            {"the counter window's belt button", counter, counter->beltButton, HandDropTarget::belt},
            {"the locker window", holdings.lockerDropWidget(), nullptr, HandDropTarget::locker},
            {"the disabled locker button", panel.shell(), panel.button(ContainerButton::locker),
             HandDropTarget::locker},
            {"the counter window", counter, nullptr, HandDropTarget::counter},
            {"the counter button", panel.shell(), panel.button(ContainerButton::counter),
             HandDropTarget::counter},
            {"the ground window", ground, nullptr, HandDropTarget::ground},
            {"the main screen", panel.shell(), panel.board(), HandDropTarget::mainScreen},
            {"another window", elsewhere.shell, elsewhere.patch, HandDropTarget::none},
            {"no window", nullptr, nullptr, HandDropTarget::none},
        };
        // EXPECT lets the loop go on after a mismatch, so one run reports each wrong row by name.
        for (const auto& row : rows)
            EXPECT_EQ(handDropTargets->targetOf(row.container, row.view), row.target) << row.name;
        // Comes after the loop, as the rows still point into these windows.
        holdings.saveAndCloseWindows();
    });
}

} // namespace
