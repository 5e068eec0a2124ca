// When a tooltip is due: after the pointer rests more than 100 ticks on a
// widget with a help number and a tip text, at once when the last tip came
// or went within 50 ticks, and never for a widget that has gone.
#include "toolkit/vx_widget.h"

#include "toolkit/font_text.h"
#include "toolkit/tests/harness/toolkit_harness.h"

#include <gtest/gtest.h>

namespace {

using TooltipTiming = toolkit_test::WindowTest;

TEST_F(TooltipTiming, TheTipIsDueAfterMoreThanAHundredTicksOfRest) {
    const toolkit_test::PatchWindow a = open(0, 0, 100, 100, 0xff0000);
    const toolkit_test::PatchWindow b = open(200, 0, 100, 100, 0x00ff00);
    const FontText tip("Inventory");
    for (VXWidget* widget : {static_cast<VXWidget*>(a.patch), static_cast<VXWidget*>(b.patch)}) {
        widget->setTipText(&tip);
        widget->setHelpId(7);
    }
    screen.movePointer(50, 50);
    screen.runUntilIdle();
    screen.advanceTicks(100);
    screen.runUntilIdle();
    EXPECT_EQ(tooltips.shownFor, nullptr) << "100 ticks show nothing";
    screen.advanceTicks(1);
    screen.runUntilIdle();
    EXPECT_EQ(tooltips.shownFor, a.patch);

    // Leaving hides it; the next widget within 49 ticks shows its tip at once.
    screen.movePointer(250, 50);
    screen.advanceTicks(49);
    screen.runUntilIdle();
    EXPECT_EQ(tooltips.shownFor, b.patch);

    // A widget that is destroyed takes its tip with it.
    b.shell->removeChild(b.patch);
    delete b.patch;
    EXPECT_EQ(tooltips.shownFor, nullptr);
    screen.runUntilIdle();
    EXPECT_EQ(tooltips.shownFor, nullptr);
}

// The fifty ticks count from the last tip shown or hidden, whichever came
// last, and fifty ticks are too many.
TEST_F(TooltipTiming, ATipShownOrHiddenFewerThanFiftyTicksAgoShowsTheNextAtOnce) {
    const toolkit_test::PatchWindow a = open(0, 0, 100, 100, 0xff0000);
    const toolkit_test::PatchWindow b = open(200, 0, 100, 100, 0x00ff00);
    const toolkit_test::PatchWindow c = open(400, 0, 100, 100, 0x0000ff);
    const FontText tip("Pouch");
    for (VXWidget* widget : {static_cast<VXWidget*>(a.patch), static_cast<VXWidget*>(b.patch),
                             static_cast<VXWidget*>(c.patch)}) {
        widget->setTipText(&tip);
        widget->setHelpId(5);
    }
    const auto moveTo = [&](int32_t x, int32_t y) {
        screen.movePointer(x, y);
        screen.runUntilIdle();
    };
    moveTo(50, 50);
    screen.advanceTicks(101);
    screen.runUntilIdle();
    ASSERT_EQ(tooltips.shownFor, a.patch);
    moveTo(50, 300); // a's tip hidden
    ASSERT_EQ(tooltips.shownFor, nullptr);

    screen.advanceTicks(30);
    moveTo(250, 50);
    EXPECT_EQ(tooltips.shownFor, b.patch) << "30 ticks after a tip was hidden";
    b.shell->removeChild(b.patch);
    delete b.patch;
    ASSERT_EQ(tooltips.shownFor, nullptr);

    screen.advanceTicks(40);
    moveTo(450, 50);
    EXPECT_EQ(tooltips.shownFor, c.patch) << "40 ticks after a tip was shown, 70 after one was hidden";
    moveTo(450, 300);

    screen.advanceTicks(50);
    moveTo(50, 50);
    EXPECT_EQ(tooltips.shownFor, nullptr) << "50 ticks after a tip was hidden";
    screen.advanceTicks(101);
    screen.runUntilIdle();
    EXPECT_EQ(tooltips.shownFor, a.patch);
}

TEST_F(TooltipTiming, NoTipWithoutAHelpNumberOrWhileTipsAreOff) {
    const toolkit_test::PatchWindow a = open(0, 0, 100, 100, 0xff0000);
    const FontText tip("Belt");
    a.patch->setTipText(&tip);
    screen.movePointer(50, 50);
    screen.runUntilIdle();
    screen.advanceTicks(500);
    screen.runUntilIdle();
    EXPECT_EQ(tooltips.shownFor, nullptr) << "help number 0";

    a.patch->setHelpId(3);
    setTooltipsEnabled(0);
    screen.movePointer(300, 300);
    screen.runUntilIdle();
    screen.movePointer(50, 50);
    screen.runUntilIdle();
    screen.advanceTicks(500);
    screen.runUntilIdle();
    EXPECT_EQ(tooltips.shownFor, nullptr) << "tips switched off";
    setTooltipsEnabled(1);
    screen.runUntilIdle();
    EXPECT_EQ(tooltips.shownFor, a.patch);
}

} // namespace
