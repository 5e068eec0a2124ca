// The loop at rest sleeps until the earliest idle task is due, on the tick
// clock the test sets; pointer motion wakes it; the widget under a resting
// pointer is looked up again only when something that can change it did.
#include "toolkit/event_manager.h"

#include "platform/idle_wait.h"
#include "platform/tick_clock.h"
#include "toolkit/callback.h"
#include "toolkit/font_text.h"
#include "toolkit/tests/harness/toolkit_harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using toolkit_test::PatchWindow;

// An idle task due at a tick of the clock, or never.
class DueAt final : public Callback {
  public:
    explicit DueAt(int32_t tick, bool neverDue = false) : due(tick), never(neverDue) {}
    void invoke(VXWidget*, const InputEvent*) override { ++runs; }
    int32_t ticksUntilDue(int32_t now) const override { return never ? idleNotDue : due - now; }
    int32_t due;
    bool never;
    int32_t runs = 0;
};

// A task that says nothing of when it is due.
class Silent final : public Callback {
  public:
    void invoke(VXWidget*, const InputEvent*) override {}
};

using IdleDue = toolkit_test::WindowTest;

TEST_F(IdleDue, TheWaitAfterAWalkEndsAtTheEarliestTaskDue) {
    constexpr int32_t never = -1;
    struct Case {
        const char* what;
        std::vector<int32_t> dueTicks;
        bool withSilent;
        int32_t wait;
    };
    // The clock stands at 1000.
    const Case cases[] = {
        {"the earlier of two", {1007, 1003}, false, 3},
        {"one already late: the next tick", {990, 1050}, false, 1},
        {"one due now: the next tick", {1000}, false, 1},
        {"a task that says nothing runs every tick", {1400}, true, 1},
        {"none due: no end", {never}, false, idleNotDue},
        {"only the tooltip check, with no tip pending: no end", {}, false, idleNotDue},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<DueAt>> tasks;
        for (int32_t tick : c.dueTicks)
            tasks.push_back(std::make_unique<DueAt>(tick, tick == never));
        Silent silent;
        for (const auto& task : tasks)
            eventManager->addIdleTask(task.get());
        if (c.withSilent)
            eventManager->addIdleTask(&silent);
        screen.runUntilIdle();
        EXPECT_EQ(eventManager->lastIdleWaitTicks(), c.wait) << c.what;
        for (const auto& task : tasks) {
            EXPECT_GT(task->runs, 0) << c.what << ": the walk runs every task, due or not";
            eventManager->removeIdleTask(task.get());
        }
        if (c.withSilent)
            eventManager->removeIdleTask(&silent);
    }
}

TEST_F(IdleDue, AWalkThatAListChangeEndsComesBackAtTheNextTick) {
    DueAt later(1500);
    eventManager->addIdleTask(&later);
    screen.runUntilIdle();
    EXPECT_EQ(eventManager->lastIdleWaitTicks(), 500);
    DueAt added(1500);
    eventManager->addIdleTask(&added);
    // The walk that follows ends where the list changed no more: it is whole.
    screen.pass();
    EXPECT_EQ(eventManager->lastIdleWaitTicks(), 500);
    // A task that takes itself out ends its walk, and the tasks after it wait.
    class Leaving final : public Callback {
      public:
        void invoke(VXWidget*, const InputEvent*) override { eventManager->removeIdleTask(this); }
        int32_t ticksUntilDue(int32_t) const override { return idleNotDue; }
    } leaving;
    eventManager->removeIdleTask(&added);
    eventManager->removeIdleTask(&later);
    eventManager->addIdleTask(&leaving);
    eventManager->addIdleTask(&later);
    screen.pass();
    EXPECT_EQ(eventManager->lastIdleWaitTicks(), 1);
    screen.pass();
    EXPECT_EQ(eventManager->lastIdleWaitTicks(), 500);
    eventManager->removeIdleTask(&later);
}

TEST_F(IdleDue, TheTooltipCheckIsDueWhenThePointerHasRestedLongEnough) {
    const PatchWindow window = open(0, 0, 100, 100, 0xff0000);
    const FontText tip("Inventory");
    window.patch->setTipText(&tip);
    window.patch->setHelpId(7);
    screen.movePointer(50, 50);
    screen.runUntilIdle();
    // Entered at 1000: shown once more than 100 ticks have passed.
    EXPECT_EQ(eventManager->lastIdleWaitTicks(), 101);
    screen.advanceTicks(60);
    screen.runUntilIdle();
    EXPECT_EQ(eventManager->lastIdleWaitTicks(), 41);
    screen.advanceTicks(41);
    screen.runUntilIdle();
    EXPECT_EQ(tooltips.shownFor, window.patch);
    EXPECT_EQ(eventManager->lastIdleWaitTicks(), idleNotDue) << "a shown tip waits for the pointer";
}

TEST_F(IdleDue, ARecordLeftInTheRingIsTakenWithoutWaiting) {
    // The hook takes the first key; the second has had its wake-up with it.
    eventManager->setEventHook([](const InputEvent& event) { return event.key() == 'a' ? 1 : 0; });
    DueAt soon(1001);
    eventManager->addIdleTask(&soon);
    screen.keyDown(toolkit_test::scan::a, 'a');
    screen.keyDown(toolkit_test::scan::c, 'c');
    platform::idleWaitUntilNextTick(); // a wait that took both wake-ups
    EXPECT_FALSE(eventManager->mainPass(&screen.app()));
    EXPECT_EQ(eventManager->lastIdleWaitTicks(), 0) << "no sleep with a record waiting";
    EXPECT_TRUE(eventManager->mainPass(&screen.app()));
    eventManager->setEventHook(nullptr);
    eventManager->removeIdleTask(&soon);
}

TEST(IdleWake, PointerMotionWakesTheWaitAndAPointerThatStaysDoesNot) {
    toolkit_test::ToolkitScreen screen;
    screen.movePointer(10, 10);
    platform::idleWaitUntilNextTick(); // takes what is left from before
    screen.movePointer(10, 10);
    EXPECT_FALSE(platform::idleWaitUntilNextTick()) << "no motion, no wake";
    screen.movePointer(11, 10);
    // Woken at once, long before the wait's end.
    EXPECT_TRUE(platform::idleWaitTicks(platform::ticksPerSecond * 60));
}

TEST_F(IdleDue, ARestingPointerIsLookedUpAgainOnlyAfterAChange) {
    const PatchWindow below = open(0, 0, 100, 100, 0xff0000);
    screen.movePointer(50, 50);
    screen.runUntilIdle();
    ASSERT_EQ(eventManager->widgetUnderPointer(), below.patch);
    const uint32_t tests = eventManager->hitTestCount();
    for (int32_t pass = 0; pass < 5; ++pass)
        screen.pass();
    EXPECT_EQ(eventManager->hitTestCount(), tests) << "an unmoved pointer over an unchanged screen";

    // A window opened under the pointer takes it.
    const PatchWindow above = open(20, 20, 60, 60, 0x00ff00);
    screen.runUntilIdle();
    EXPECT_EQ(eventManager->widgetUnderPointer(), above.patch);
    EXPECT_EQ(below.patch->leaves, 1);
    EXPECT_EQ(above.patch->enters, 1);

    // So does the widget below when the one above is made insensitive, moved
    // away or closed; each change is seen at the next pass.
    above.patch->setSensitive(0);
    screen.runUntilIdle();
    EXPECT_NE(eventManager->widgetUnderPointer(), above.patch);
    above.patch->setSensitive(1);
    screen.runUntilIdle();
    EXPECT_EQ(eventManager->widgetUnderPointer(), above.patch);
    above.patch->moveBy(70, 0);
    screen.runUntilIdle();
    EXPECT_NE(eventManager->widgetUnderPointer(), above.patch);
    above.patch->moveBy(-70, 0);
    screen.runUntilIdle();
    EXPECT_EQ(eventManager->widgetUnderPointer(), above.patch);
    above.shell->destroyWindow();
    screen.runUntilIdle();
    EXPECT_EQ(eventManager->widgetUnderPointer(), below.patch);

    // Motion looks again.
    const uint32_t before = eventManager->hitTestCount();
    screen.movePointer(51, 50);
    screen.pass();
    EXPECT_EQ(eventManager->hitTestCount(), before + 1);
}

// Host traffic in the game: a task the clock never makes due opens a window
// under the pointer, which rests; on later walks it only touches that window.
TEST_F(IdleDue, AWindowAnIdleTaskOpensUnderTheRestingPointer_IsEnteredBeforeTheWaitBegins) {
    screen.movePointer(50, 50);
    screen.runUntilIdle();
    class OpensWindow final : public Callback {
      public:
        void invoke(VXWidget*, const InputEvent*) override {
            if (opened) {
                opened->setSensitive(1);
                return;
            }
            const PatchWindow window = toolkit_test::openPatchWindow(0, 0, 100, 100, 0xff0000);
            shell.reset(window.shell);
            opened = window.patch;
            opened->setTipText(&tip);
            opened->setHelpId(7);
        }
        int32_t ticksUntilDue(int32_t) const override { return idleNotDue; }
        const FontText tip{"Shop"};
        std::unique_ptr<VXShell> shell;
        toolkit_test::ColourPatch* opened = nullptr;
    } task;
    eventManager->addIdleTask(&task);
    ASSERT_FALSE(screen.pass()) << "no input";
    ASSERT_NE(task.opened, nullptr);
    EXPECT_EQ(task.opened->enters, 1) << "entered in the pass whose walk opened it";
    EXPECT_EQ(eventManager->widgetUnderPointer(), task.opened);
    // The tip's delay, counted from the enter at 1000, ends the wait.
    EXPECT_EQ(eventManager->lastIdleWaitTicks(), 101);
    // A walk that touches the window again looks again but enters nothing,
    // and still waits for the tip.
    screen.pass();
    EXPECT_EQ(task.opened->enters, 1);
    EXPECT_EQ(task.opened->leaves, 0);
    EXPECT_EQ(eventManager->lastIdleWaitTicks(), 101);
    eventManager->removeIdleTask(&task);
}

} // namespace
