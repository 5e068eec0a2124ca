// Repeat buttons against the set tick clock: a press fires at once, then
// 25 ticks later and every 50 ticks; leaving pauses, coming back restarts,
// a release anywhere stops; a shifted press does nothing.
#include "panels/repeat_button.h"

#include "panels/tests/panel_fixture.h"
#include "toolkit/event_manager.h"

#include <gtest/gtest.h>

namespace {

using toolkit_test::CountCallback;

constexpr int32_t wx = 100, wy = 100;

// Opens a 30 by 20 button at a known place and counts its callbacks in fired, so a test moves the
// pointer and the clock and then compares the count.
class RepeatButtonTest : public panels_test::PanelTest {
  protected:
    void SetUp() override {
        button = new RepeatButton(new CountCallback(&fired), 30, 20, nullptr);
        openWith(button, wx, wy);
    }
    // Moves the clock on by ticks, one idle pass per tick.
    void wait(int32_t ticks) {
        // Single ticks let a test tell the tick before a repeat from the tick of the repeat
        // itself, such as 24 from 25.
        for (int32_t i = 0; i < ticks; ++i) {
            screen.advanceTicks(1);
            screen.runUntilIdle();
        }
    }

    int32_t fired = 0;
    RepeatButton* button = nullptr;
};

// Counted from the press, the callback runs at ticks 0, 25, 75 and 125; the 100 ticks after the
// release would hold two more if the timer were still going.
TEST_F(RepeatButtonTest, FiresAtOnceThenAfter25TicksThenEvery50) {
    screen.press(wx + 5, wy + 5);
    screen.runUntilIdle();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(eventManager->lastIdleWaitTicks(), 25) << "the loop sleeps until the first repeat";
    wait(24);
    EXPECT_EQ(fired, 1);
    wait(1);
    EXPECT_EQ(fired, 2);
    wait(49);
    EXPECT_EQ(fired, 2);
    wait(1);
    EXPECT_EQ(fired, 3);
    wait(50);
    EXPECT_EQ(fired, 4);
    screen.release(wx + 5, wy + 5);
    screen.runUntilIdle();
    wait(100);
    EXPECT_EQ(fired, 4);
    EXPECT_FALSE(button->isRepeating());
}

TEST_F(RepeatButtonTest, LeavingPausesAndComingBackStartsAfresh) {
    screen.press(wx + 5, wy + 5);
    screen.runUntilIdle();
    // Ten ticks of the first wait pass before the pointer leaves. After it returns the full 25 are
    // needed again, not the 15 that were left, and the return itself fires nothing.
    wait(10);
    screen.movePointer(wx + 200, wy + 5);
    screen.runUntilIdle();
    EXPECT_FALSE(button->isRepeating());
    wait(100);
    EXPECT_EQ(fired, 1);
    screen.movePointer(wx + 5, wy + 5);
    screen.runUntilIdle();
    wait(24);
    EXPECT_EQ(fired, 1);
    wait(1);
    EXPECT_EQ(fired, 2);
    screen.movePointer(wx + 200, wy + 5);
    screen.runUntilIdle();
    // The release happens outside the button and must still end the hold and the pointer grab, so
    // that coming back later starts no new repeat.
    screen.release(wx + 200, wy + 5);
    screen.runUntilIdle();
    EXPECT_FALSE(button->isHeld());
    EXPECT_TRUE(eventManager->noPointerGrab());
    screen.movePointer(wx + 5, wy + 5);
    screen.runUntilIdle();
    wait(60);
    EXPECT_EQ(fired, 2);
}

TEST_F(RepeatButtonTest, ShiftedPressFiresNothingAndStartsNoTimer) {
    InputEvent press;
    press.kind = inputButtonDown;
    press.buttons = buttonLeft;
    press.modifierBits = modifierShiftLeft;
    // The event goes straight to the button, so the earlier button state is cleared by hand to
    // make the left button count as newly pressed.
    previousEventButtons = 0;
    EXPECT_EQ(button->handleEvent(press), 0);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(button->isRepeating());
    EXPECT_FALSE(button->isHeld());
}

TEST_F(RepeatButtonTest, ASecondPressWhileRepeatingKeepsOneTimer) {
    screen.press(wx + 5, wy + 5);
    screen.runUntilIdle();
    InputEvent press;
    press.kind = inputButtonDown;
    press.buttons = buttonLeft;
    previousEventButtons = 0;
    // The second press fires at once, making 2, while the first timer is still running. A second
    // timer beside it would bring the count to 4 after 25 ticks.
    button->handleEvent(press);
    EXPECT_EQ(fired, 2);
    wait(25);
    // One timer: one repeat, not two.
    EXPECT_EQ(fired, 3);
    eventManager->releasePointer(button);
    screen.release(wx + 5, wy + 5);
    screen.runUntilIdle();
}

TEST_F(RepeatButtonTest, MovingSetsThePictureSpot) {
    button->moveTo(0, 168);
    EXPECT_EQ(button->spotX(), 0);
    EXPECT_EQ(button->spotY(), 168);
    // Moving by a distance leaves the picture spot alone: it stays at 168 and does not become 178.
    button->moveBy(10, 10);
    EXPECT_EQ(button->spotY(), 168);
}

} // namespace
