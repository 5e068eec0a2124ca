// The command bar: its widgets in place, the input-mode buttons, the saved
// mode and position restored at start-up, and the quick commands.
#include "panels/tests/command_fixture.h"

#include "toolkit/picture_composites.h"

#include <gtest/gtest.h>

namespace {

class CommandBarTest : public panels_test::CommandTest {
  protected:
    // Repeats the sum by which the fixture coloured the button pictures, so a pixel can be
    // compared with a picture number.
    uint32_t buttonColour(uint16_t id) const { return 0x404040u + id; }
};

// Typing a character opens the closed bar at the position saved in the preferences. Window
// positions are then added to each offset, since pixels are read from the screen.
TEST_F(CommandBarTest, OpensWithItsButtonsAndLineInPlace) {
    prefs.commandBarPosition[0] = 40;
    prefs.commandBarPosition[1] = 300;
    restoreInputMode();
    typeCharacters("x");
    ASSERT_TRUE(bar->shell->isMapped());
    const int32_t x = bar->shell->windowX(), y = bar->shell->windowY();
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 300);
    EXPECT_EQ(commandLine->bounds().left, 12);
    EXPECT_EQ(commandLine->bounds().top, 13);
    EXPECT_EQ(commandLine->bounds().width(), 470);
    // Command mode: its button pressed, the others up.
    EXPECT_EQ(screen.pixel(x + 496 + 5, y + 3 + 5), buttonColour(2209));
    // The points lie 5 pixels inside each button. The first button shows 2209 when up and 2210
    // when pressed, the third 2213 and 2214.
    EXPECT_EQ(screen.pixel(x + 532 + 5, y + 3 + 5), buttonColour(2211));
    EXPECT_EQ(screen.pixel(x + 568 + 5, y + 3 + 5), buttonColour(2214));
    // Below the 30 pixel high buttons, where the bar's own background shows.
    EXPECT_EQ(screen.pixel(x + 300, y + 45), 0x202060u);

    screen.click(x + 496 + 5, y + 3 + 5);
    screen.runUntilIdle();
    EXPECT_EQ(prefs.inputMode, chatMode);
    EXPECT_EQ(screen.pixel(x + 496 + 5, y + 3 + 5), buttonColour(2210));
    EXPECT_EQ(screen.pixel(x + 568 + 5, y + 3 + 5), buttonColour(2213));
    EXPECT_FALSE(bar->chatButton->isSensitive());
    // The pressed mode button takes no click.
    screen.click(x + 496 + 5, y + 3 + 5);
    screen.runUntilIdle();
    EXPECT_EQ(prefs.inputMode, chatMode);
}

// The saved value must match as a whole: 4 and 8 are kept, but 6, which contains the bit of 4,
// falls back to command mode.
TEST_F(CommandBarTest, ASavedModeOtherThanChatOrYellStartsInCommandMode) {
    struct Case {
        uint16_t saved, started;
    } cases[] = {{0, commandMode}, {4, chatMode}, {8, yellMode}, {2, commandMode}, {6, commandMode}};
    for (const Case& c : cases) {
        prefs.inputMode = c.saved;
        restoreInputMode();
        EXPECT_EQ(prefs.inputMode, c.started) << c.saved;
    }
}

// The calls are compared as one list, so a missing call, an extra one or a changed order fails the
// test.
TEST_F(CommandBarTest, QuickCommandsOpenOrAskTheHost) {
    showPouch();
    showSack();
    showBelt();
    openLockerWindow();
    showInventory();
    holdings.inventoryOpen = true;
    showInventory(); // an open inventory window is left alone
    showCounter();
    EXPECT_EQ(holdings.calls, (std::vector<std::string>{"openPouchWindow", "openSackWindow", "openBeltWindow",
                                                        "openLockerWindow", "openInventoryWindow",
                                                        "setCounterLookPending", "openCounterWindow"}));
    // Showing the counter also asks the host for a look, with a byte of value 2 before the text.
    // The quit command further down goes without it.
    EXPECT_EQ(wire.bytes, "\x02look c\r");
    wire.bytes.clear();
    quitGame();
    EXPECT_EQ(wire.bytes, "quit\r");
}

// A closed bar takes the new place as its saved position, and an open one must move at once.
TEST_F(CommandBarTest, ResetWindowPositionsMovesTheBarOpenOrClosed) {
    resetWindowPositions();
    EXPECT_EQ(holdings.calls, std::vector<std::string>{"moveWindowsToCorner"});
    EXPECT_EQ(bar->shell->savedX, 15);
    EXPECT_EQ(bar->shell->savedY, 544);
    // Moves the saved place away, so that the bar opens somewhere else and the second reset has
    // something to change.
    bar->shell->savedX = 100;
    bar->shell->savedY = 100;
    typeCharacters("x");
    ASSERT_TRUE(bar->shell->isMapped());
    resetWindowPositions();
    screen.runUntilIdle();
    EXPECT_EQ(bar->shell->windowX(), 15);
    EXPECT_EQ(bar->shell->windowY(), 544);
}

} // namespace
