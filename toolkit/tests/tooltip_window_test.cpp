// The tooltip window on the headless screen: it opens after the pointer has
// rested more than 100 ticks on a widget with a tip, yellow inside a thin
// shadow border below and right of the widget (above or left of it at the
// screen's edges), and goes when the pointer leaves.
#include "toolkit/tooltip_window.h"

#include "toolkit/color_scheme.h"
#include "toolkit/font_text.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/tests/controls_fixture.h"
#include "toolkit/vx_label.h"

#include <gtest/gtest.h>

namespace {

using toolkit_test::ColourPatch;
using toolkit_test::ExpectedScreen;

constexpr uint32_t red = 0xff0000;
constexpr uint32_t yellow = 0xffff00;

class TooltipWindow : public toolkit_test::ControlTest {
  protected:
    void SetUp() override { task = installTooltipWindow(); }
    void TearDown() override { uninstallTooltipWindow(task); }
    // A 60 by 20 patch with a tip at (x, y).
    ColourPatch* tipped(int32_t x, int32_t y) {
        auto* patch = new ColourPatch(60, 20, red);
        patch->setHelpId(7);
        const FontText text("Sack");
        patch->setTipText(&text);
        openWith(patch, x, y);
        return patch;
    }
    void restOn(int32_t x, int32_t y, int32_t ticks) {
        screen.movePointer(x, y);
        screen.runUntilIdle();
        screen.advanceTicks(ticks);
        screen.runUntilIdle();
    }

    Callback* task = nullptr;
};

TEST_F(TooltipWindow, ShowsAfterMoreThanAHundredTicksAndGoesWhenThePointerLeaves) {
    tipped(100, 100);
    restOn(120, 110, 100);
    EXPECT_EQ(tooltipShell(), nullptr);
    screen.advanceTicks(1);
    screen.runUntilIdle();
    ASSERT_NE(tooltipShell(), nullptr);
    ASSERT_TRUE(tooltipShell()->isMapped());
    // Below the widget (bottom 119) by 3, right of its left edge by 5.
    EXPECT_EQ(tooltipShell()->windowX(), 105);
    EXPECT_EQ(tooltipShell()->windowY(), 122);
    const Rect label = tooltipLabel()->bounds();
    const int32_t w = label.width() + 2, h = label.height() + 2;
    // The shadow border's light and dark edges around the yellow label.
    EXPECT_EQ(screen.pixel(105, 122), colorScheme->colour(ColorScheme::lightEdge));
    EXPECT_EQ(screen.pixel(105 + w - 1, 122 + h - 1), colorScheme->colour(ColorScheme::darkEdge));
    EXPECT_EQ(screen.pixel(106, 123), yellow);

    screen.movePointer(300, 300);
    screen.runUntilIdle();
    EXPECT_EQ(tooltipShell(), nullptr);
    ExpectedScreen expected;
    expected.fill(Rect::fromOriginSize(100, 100, 60, 20), red);
    EXPECT_SCREEN(screen, expected);
}

TEST_F(TooltipWindow, ANewTextTakesTheTipThatShows_AndAnotherWidgetsTextLeavesItAlone) {
    ColourPatch* patch = tipped(100, 100);
    ColourPatch* other = tipped(300, 100);
    restOn(120, 110, 101);
    ASSERT_NE(tooltipShell(), nullptr);
    const Rect label = tooltipLabel()->bounds();
    const Rect window = Rect::fromOriginSize(105, 122, label.width() + 2, label.height() + 2);
    const std::map<uint32_t, char> legend{{yellow, '.'}};
    const auto tipPixels = [&] { return toolkit_test::screenMap(screen, window, legend); };
    const toolkit_test::PixelMap sack = tipPixels();

    const FontText belt("Belt");
    patch->setTipText(&belt);
    EXPECT_STREQ(tooltipLabel()->text().chars(), "Belt");
    const toolkit_test::PixelMap changed = tipPixels();
    EXPECT_NE(changed, sack) << "the old text is gone";
    const FontText pouch("Pouch");
    other->setTipText(&pouch);
    EXPECT_STREQ(tooltipLabel()->text().chars(), "Belt");
    EXPECT_EQ(tipPixels(), changed);

    // What shows is what a tip opened with the new text shows.
    screen.movePointer(400, 400);
    screen.runUntilIdle();
    ASSERT_EQ(tooltipShell(), nullptr);
    restOn(120, 110, 101);
    ASSERT_NE(tooltipShell(), nullptr);
    EXPECT_EQ(tipPixels(), changed);
}

TEST_F(TooltipWindow, AtTheScreensEdgesItGoesAboveAndLeft) {
    tipped(735, 575); // right 794, bottom 594
    restOn(750, 580, 101);
    ASSERT_NE(tooltipShell(), nullptr);
    const Rect label = tooltipLabel()->bounds();
    EXPECT_EQ(tooltipShell()->windowX(), 794 - 5 - label.width());
    EXPECT_EQ(tooltipShell()->windowY(), 575 - 3 - label.height());
}

TEST_F(TooltipWindow, AWidgetWithoutAHelpNumberShowsNone) {
    ColourPatch* patch = tipped(100, 100);
    patch->setHelpId(0);
    restOn(120, 110, 500);
    EXPECT_EQ(tooltipShell(), nullptr);
}

} // namespace
