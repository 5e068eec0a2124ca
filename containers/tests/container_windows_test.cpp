// The container windows: their places, close buttons, the sack's columns and
// coin cell, and what closing them leaves behind.
#include "containers/container_windows.h"
#include "containers/tests/item_cells_fixture.h"
#include "core/preferences.h"
#include "toolkit/frame_shell.h"

using containers_test::ItemCellsTest;
using containers_test::redItem;

namespace {

// Drives the container windows through the simulated screen and checks what the user and the saved
// preferences would see. A test first sets preferences or contents, then opens windows through the
// fixture's holdings and runs the screen until idle, so that geometry and pointers are read after
// pending work is done. The slots belong to the holdings and can be read with their window closed,
// while the window pointers go back to null on closing. Places and the column count live in the
// preferences, which link one opening to the next.
class WindowsTest : public ItemCellsTest {
  protected:
    // The offsets count from the widget's top left corner. The conversion to screen coordinates
    // names no widget, so it relies on state set beforehand: refresh() has to stay ahead of
    // localToGlobal().
    Point screenPointOf(VXWidget& widget, int32_t dx, int32_t dy) {
        Point p(static_cast<int16_t>(widget.bounds().left + dx),
                static_cast<int16_t>(widget.bounds().top + dy));
        widget.refresh();
        p.localToGlobal();
        return p;
    }
    void clickAt(Point p) {
        screen.click(p.x, p.y);
        screen.runUntilIdle();
    }
};

TEST_F(WindowsTest, TheSackOpensWithSixColumnsWhenTheWordIsZero) {
    prefs.sackColumns = 0;
    holdings->openSackWindow();
    screen.runUntilIdle();
    ASSERT_NE(holdings->openSack(), nullptr);
    EXPECT_EQ(prefs.sackColumns, 6);
    // Slot 7 tells the layouts apart: with six columns it is row 1, column 1, so both coordinates
    // are one 64-pixel step past the 35-pixel margin, at 99.
    EXPECT_EQ(holdings->sackSlots[7].bounds().left, 35 + 64);
    EXPECT_EQ(holdings->sackSlots[7].bounds().top, 35 + 64);
}

TEST_F(WindowsTest, SwitchingTheColumnsTwiceComesBackToTheSamePlace) {
    prefs.sackWindow.x = 30;
    prefs.sackWindow.y = 40;
    holdings->openSackWindow();
    screen.runUntilIdle();
    const Point before = screenPointOf(holdings->sackSlots[0], 0, 0);
    // The sack is asked for afresh after each switch instead of being held in a pointer, so
    // nothing here depends on the same window object surviving the switch.
    holdings->openSack()->requestSwitch();
    screen.runUntilIdle();
    EXPECT_EQ(holdings->openSack()->columns(), 10);
    EXPECT_EQ(prefs.sackColumns, 10);
    // With ten columns slot 7 still fits in the first row, at column 7: 35 + 448 = 483.
    EXPECT_EQ(holdings->sackSlots[7].bounds().left, 35 + 64 * 7);
    holdings->openSack()->requestSwitch();
    screen.runUntilIdle();
    EXPECT_EQ(prefs.sackColumns, 6);
    const Point after = screenPointOf(holdings->sackSlots[0], 0, 0);
    EXPECT_EQ(after, before);
}

TEST_F(WindowsTest, ACloseButtonClosesAfterItsCallbackAndTheNextOpenUsesThePlace) {
    prefs.beltWindow.x = 50;
    prefs.beltWindow.y = 60;
    holdings->setBeltSlot(2, redItem);
    holdings->openBeltWindow();
    screen.runUntilIdle();
    ASSERT_NE(holdings->beltWindow, nullptr);
    // The close button at the top right corner.
    clickAt(Point(static_cast<int16_t>(50 + 376 + 8), static_cast<int16_t>(60 + 6 + 8)));
    // The click lands at (434, 74), and clickAt() has already run the screen until idle, so the
    // window must be gone by now.
    EXPECT_EQ(holdings->beltWindow, nullptr);
    EXPECT_EQ(prefs.beltWindow.x, 50);
    EXPECT_EQ(prefs.beltWindow.y, 60);
    // Closing destroys the view of the belt but not its contents.
    EXPECT_EQ(holdings->beltSlots[2].itemCode(), redItem);
    holdings->toggleBeltWindow();
    screen.runUntilIdle();
    ASSERT_NE(holdings->beltWindow, nullptr);
    EXPECT_EQ(holdings->beltWindow->windowX(), 50);
}

TEST_F(WindowsTest, TheLockerClosesWhenItIsNoLongerReachable) {
    holdings->setLockerAvailable(true);
    holdings->openLockerWindow();
    screen.runUntilIdle();
    ASSERT_NE(holdings->lockerWindow, nullptr);
    holdings->setLockerAvailable(false);
    // No idle run comes between: losing the locker must close its window within the call itself.
    EXPECT_EQ(holdings->lockerWindow, nullptr);
    EXPECT_FALSE(application.lockerButton);
}

TEST_F(WindowsTest, ClosingTheSackAfterAClickOnItsCoinsLeavesNoClickedCell) {
    holdings->setSackCoins(12);
    holdings->openSackWindow();
    screen.runUntilIdle();
    SackCoinSlotView* coins = holdings->openSack()->coinCell();
    clickAt(screenPointOf(*coins, 20, 5));
    EXPECT_EQ(lastClickedView, coins);
    holdings->toggleSackWindow();
    EXPECT_EQ(holdings->sackWindow, nullptr);
    // The clicked cell goes with its window, so a pointer left here would dangle.
    EXPECT_EQ(lastClickedView, nullptr);
    EXPECT_EQ(dragSource, nullptr);
}

TEST_F(WindowsTest, TheInventoryShowsElevenSlotsAndItsPictureByFigure) {
    EXPECT_EQ(InventoryWindow::pictureFor(7001), 30002);
    EXPECT_EQ(InventoryWindow::pictureFor(7122), 30005);
    EXPECT_EQ(InventoryWindow::pictureFor(0), 0);
    holdings->openInventoryWindow();
    screen.runUntilIdle();
    ASSERT_NE(holdings->inventoryWindow, nullptr);
    EXPECT_EQ(holdings->inventorySlots[7].bounds().left, 214);
    EXPECT_EQ(holdings->inventorySlots[0].bounds().top, 392);
    // Slots 3 and 13 exist in the array but stay without a parent even while the window is open.
    EXPECT_EQ(holdings->inventorySlots[3].parent(), nullptr);
    EXPECT_EQ(holdings->inventorySlots[13].parent(), nullptr);
}

// Opening a window that is open already brings it to the front.
TEST_F(WindowsTest, OpeningAnOpenWindowRaisesIt) {
    // All three windows share the corner (100, 100), so the point (110, 110) lies in each and the
    // shell found there is the frontmost.
    prefs.pouchWindow = {0, 100, 100};
    prefs.beltWindow = {0, 100, 100};
    prefs.groundWindow = {0, 100, 100};
    holdings->openPouchWindow();
    holdings->openBeltWindow();
    holdings->openGroundWindow();
    screen.runUntilIdle();
    const Point overlap(110, 110);
    ASSERT_EQ(windowManager->shellAt(overlap), holdings->groundDropWidget());
    holdings->openPouchWindow();
    screen.runUntilIdle();
    EXPECT_EQ(windowManager->shellAt(overlap), holdings->pouchDropWidget());
    holdings->openGroundWindow();
    screen.runUntilIdle();
    EXPECT_EQ(windowManager->shellAt(overlap), holdings->groundDropWidget());
    holdings->saveAndCloseWindows();
}

TEST_F(WindowsTest, ShutdownRecordsTheOpenWindowsAndTheirPlaces) {
    prefs.pouchWindow.x = 70;
    holdings->openPouchWindow();
    holdings->openBeltWindow();
    screen.runUntilIdle();
    prefs.sackWindow.open = 1; // from an earlier run: the sack is closed now
    holdings->saveAndCloseWindows();
    EXPECT_EQ(prefs.pouchWindow.open, 1);
    EXPECT_EQ(prefs.beltWindow.open, 1);
    // The flag is rewritten for closed windows too; otherwise the stale 1 would survive.
    EXPECT_EQ(prefs.sackWindow.open, 0);
    EXPECT_EQ(prefs.pouchWindow.x, 70);
    EXPECT_EQ(holdings->pouchWindow, nullptr);
}

} // namespace
