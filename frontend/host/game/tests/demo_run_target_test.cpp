// The whole client at the goblin beyond the east gate: each group-bar
// button that waits for a target, pressed and then given the goblin or a
// cell, sends one command with the target on its line.
#include "frontend/host/game/tests/demo_run.h"

#include "core/key_set.h"
#include "panels/group_bar.h"

namespace {

using namespace demo_run;

// A Basics button, its macro's Ctrl key, the one line a click on the
// goblin (the host's 4104) sends after the button ("form" commands name
// their target with "at"), and what the key sends at once (Fire's key, a
// macro without Auto return, only types its command on the line, and a click
// on the goblin completes it).
struct WaitingButton {
    int32_t slot;
    uint8_t key;
    const char* sent;
    const char* keySends;
};

constexpr WaitingButton waitingButtons[] = {
    {0, 'c',
     "\x02"
     "attack #4104\r",
     "\x02"
     "attack\r"},
    {7, 't', "\x02prices #4104\r", "\x02prices\r"},
    {8, 'u',
     "\x02"
     "DISCUSS #4104\r",
     "\x02"
     "DISCUSS\r"},
    {9, 'i', "\x02TRAIN #4104\r", "\x02TRAIN\r"},
    {10, 'h',
     "\x02"
     "form heal at #4104\r",
     "\x02"
     "form heal\r"},
    {11, 'b',
     "\x02"
     "form fire bolt at #4104\r",
     nullptr},
};

constexpr int32_t fireSlot = 11;

// What the host logged, less the keep-alives ("\x02\r") that a ready letter
// may draw from the client whenever a while has passed.
std::string commandsIn(std::string logged) {
    for (size_t at; (at = logged.find("\x02\r")) != std::string::npos;)
        logged.erase(at, 2);
    return logged;
}
constexpr const char* fireAtCell = "\x02"
                                   "form fire bolt  #39\r\r";

TEST_F(DemoRun, EachWaitingButtonSendsOneCommandAtTheGoblinAndFireOneAtACell) {
    ASSERT_NO_FATAL_FAILURE(startHost());
    ScriptTask task;
    ScriptedScreen screen(task);
    GameWiring wiring(screen.panel);
    std::string atGate;
    std::vector<std::string> sent;
    std::vector<bool> blankAfter;
    std::vector<Step> steps = {gameReady};
    addBoardClose(steps);
    addWalkToEastGate(steps);
    steps.push_back(logMark(atGate));
    // The button pressed, its wait taken up, then the target clicked and the
    // host's answer read; what the host logged in the meantime kept.
    std::string before;
    const auto addTarget = [&](int32_t slot, Point target, const std::string& expected) {
        steps.push_back(logMark(before));
        addClick(steps, [slot] { return middleOf(groupBar->slot(slot)); });
        steps.push_back([slot] { return keySet.targetingMacro == slot + 1; });
        addClick(steps, [target] { return target; });
        steps.push_back(logGrew(before, expected));
        steps.push_back([&] {
            sent.push_back(commandsIn(readFile(log).substr(before.size())));
            blankAfter.push_back(commandLine->isBlank() && keySet.targetingMacro == 0);
            return true;
        });
    };
    for (const WaitingButton& button : waitingButtons)
        addTarget(button.slot, cellPoint(6, 7), button.sent);
    // Fire on the road cell west of the player: the spell at that cell's
    // number, which the click types after a blank with its own end of line.
    addTarget(fireSlot, cellPoint(4, 3), fireAtCell);
    steps.push_back(quitStep());
    task.steps = std::move(steps);
    EXPECT_EQ(play(screen, wiring), 0);

    std::vector<std::string> expected;
    for (const WaitingButton& button : waitingButtons)
        expected.push_back(button.sent);
    expected.push_back(fireAtCell);
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(blankAfter, std::vector<bool>(expected.size(), true));
    std::string all;
    for (const std::string& line : expected)
        all += line;
    EXPECT_EQ(commandsIn(readFile(log)), commandsIn(atGate) + all + "quit\r");
}

TEST_F(DemoRun, TheWaitingButtonsKeysSendAtOnceButFiresOnlyTypesItsCommandForAClickToComplete) {
    ASSERT_NO_FATAL_FAILURE(startHost());
    ScriptTask task;
    ScriptedScreen screen(task);
    GameWiring wiring(screen.panel);
    std::string atGate, before;
    std::vector<std::string> sent;
    std::vector<Step> steps = {gameReady};
    addBoardClose(steps);
    addWalkToEastGate(steps);
    steps.push_back(logMark(atGate));
    std::vector<std::string> expected;
    for (const WaitingButton& button : waitingButtons) {
        const std::string alone = button.keySends ? button.keySends : button.sent;
        expected.push_back(alone);
        steps.push_back(logMark(before));
        steps.push_back([key = button.key] {
            PostKeyEvent(keyDownEvent, 30, key, modifierControl);
            PostKeyEvent(keyUpEvent, 30, key, modifierControl);
            return true;
        });
        if (!button.keySends) {
            // The key only typed the command: nothing goes out until the
            // goblin is clicked.
            steps.push_back([&] { return commandLine->text() == std::string("*form fire bolt"); });
            steps.push_back([&] {
                sent.push_back(commandsIn(readFile(log).substr(before.size())));
                return true;
            });
            addClick(steps, [] { return cellPoint(6, 7); });
        }
        steps.push_back(logGrew(before, alone));
        steps.push_back([&] {
            sent.push_back(commandsIn(readFile(log).substr(before.size())));
            return true;
        });
    }
    steps.push_back(quitStep());
    task.steps = std::move(steps);
    EXPECT_EQ(play(screen, wiring), 0);

    expected.insert(expected.end() - 1, "");
    EXPECT_EQ(sent, expected);
}

} // namespace
