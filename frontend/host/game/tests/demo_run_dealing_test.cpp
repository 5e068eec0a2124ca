// The whole client with the trainer's window or the bank open: a click on
// the map does nothing there, and once the window is closed the same click
// acts.
#include "frontend/host/game/tests/demo_run.h"

#include "containers/container_windows.h"
#include "containers/item_slot_view.h"
#include "panels/choice_menu.h"
#include "toolkit/frame_shell.h"

namespace {

using namespace demo_run;

// A dealing window: the keeper's cell that opens it, whether it is open,
// the point that closes it, and the map cell clicked while it is open with
// what that click sends once the window is closed.
struct DealingWindow {
    const char* name;
    int32_t keeperRow, keeperColumn;
    std::function<bool(CommerceWindows&)> open;
    std::function<Point(CommerceWindows&)> closer;
    int32_t clickedRow, clickedColumn;
    std::string sentWhenClosed;
};

void PrintTo(const DealingWindow& window, std::ostream* out) {
    *out << window.name;
}

class DemoRunDealing : public DemoRun, public ::testing::WithParamInterface<DealingWindow> {};

TEST_P(DemoRunDealing, AMapClickSendsNothingWhileTheWindowIsOpenAndActsOnceItIsClosed) {
    const DealingWindow& dealing = GetParam();
    ASSERT_NO_FATAL_FAILURE(startHost());
    ScriptTask task;
    ScriptedScreen screen(task);
    GameWiring wiring(screen.panel);
    std::string opened, closed, acted;
    std::vector<Step> steps = {gameReady};
    addBoardClose(steps);
    addClick(steps, [&] { return cellPoint(dealing.keeperRow, dealing.keeperColumn); });
    steps.push_back([&] { return dealing.open(*wiring.commerce()) && hostAnswered(); });
    steps.push_back(logMark(opened));
    addClick(steps, [&] { return cellPoint(dealing.clickedRow, dealing.clickedColumn); });
    steps.push_back([&] { return hostAnswered(); });
    addClick(steps, [&] { return dealing.closer(*wiring.commerce()); });
    steps.push_back([&] { return !dealing.open(*wiring.commerce()) && hostAnswered(); });
    steps.push_back(logMark(closed));
    addClick(steps, [&] { return cellPoint(dealing.clickedRow, dealing.clickedColumn); });
    steps.push_back(logGrew(closed, dealing.sentWhenClosed));
    steps.push_back(logMark(acted));
    steps.push_back(quitStep());
    task.steps = std::move(steps);
    EXPECT_EQ(play(screen, wiring), 0);

    EXPECT_EQ(closed, opened) << "the click while the window was open sent a command";
    EXPECT_EQ(acted, closed + dealing.sentWhenClosed);
    EXPECT_EQ(readFile(log), acted + "quit\r");
}

INSTANTIATE_TEST_SUITE_P(
    DemoRun, DemoRunDealing,
    ::testing::Values(
        // The trainer south-west of the start; her window covers the map.
        // The click is a step east, which walks once she is gone.
        DealingWindow{"Trainer", 5, 3, [](CommerceWindows& c) { return c.trainerWindowOpen(); },
                      [](CommerceWindows& c) { return middleOf(c.currentTrainerWindow()->cornerButton(0)); },
                      4, 5, "\x02M 5 4\r"},
        // The banker west of the start; the map's two west columns show
        // beside the bank. The click is on the banker, which asks his
        // prices again once the bank is closed.
        DealingWindow{"Bank", 3, 1, [](CommerceWindows& c) { return c.bankDialogOpen(); },
                      [](CommerceWindows& c) { return middleOf(choiceLines(c.bankShell()).back()); }, 3, 1,
                      "\x02prices 4\r"}),
    [](const ::testing::TestParamInfo<DealingWindow>& info) { return std::string(info.param.name); });

} // namespace

// The sack's coins dropped on the open bank: the bank asks how many, and
// the amount typed is deposited as its first line deposits, through the
// free left hand.
TEST_F(DemoRun, TheSacksCoinsDroppedOnTheBankAreDeposited) {
    ASSERT_NO_FATAL_FAILURE(startHost());
    ScriptTask task;
    ScriptedScreen screen(task);
    GameWiring wiring(screen.panel);
    CommerceWindows* commerce = nullptr;
    std::string atDrop, deposited;
    // The bank, west of the sack window that opens in front of it.
    const Point onTheBank(200, 300);
    std::vector<Step> steps = {gameReady};
    addBoardClose(steps);
    addClick(steps, [] { return cellPoint(3, 1); });
    steps.push_back([&] {
        commerce = wiring.commerce();
        return commerce->bankDialogOpen() && hostAnswered();
    });
    // F2 opens the sack.
    steps.push_back([] {
        pressKey(60, KeyCode::f1 + 1);
        return true;
    });
    steps.push_back([&] {
        return wiring.holdings()->openSack() && wiring.holdings()->openSack()->coinCell()->isShowing();
    });
    steps.push_back([&] {
        EXPECT_EQ(windowManager->shellAt(onTheBank), commerce->bankShell());
        return true;
    });
    steps.push_back(logMark(atDrop));
    addDrag(
        steps, [&] { return middleOf(wiring.holdings()->openSack()->coinCell()); },
        [&] { return onTheBank; });
    // The bank asks the amount.
    steps.push_back(amountPromptShown);
    steps.push_back(amountTyped("20"));
    steps.push_back(logGrew(atDrop, "take 20 coins from sack\r\x02SELLL 4\r\x02prices 4\r"));
    steps.push_back(logMark(deposited));
    steps.push_back(quitStep());
    task.steps = std::move(steps);
    EXPECT_EQ(play(screen, wiring), 0);

    EXPECT_EQ(deposited, atDrop + "take 20 coins from sack\r\x02SELLL 4\r\x02prices 4\r");
}
