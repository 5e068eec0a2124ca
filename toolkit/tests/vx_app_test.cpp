// The application object: the quit code, a second application, the front
// end's quit request around the application's end, and the managers.
#include "toolkit/vx_app.h"

#include "toolkit/color_scheme.h"
#include "toolkit/desktop.h"
#include "toolkit/event_manager.h"
#include "toolkit/frame_shell.h"
#include "toolkit/tests/harness/toolkit_harness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using toolkit_test::ToolkitScreen;

// Builds and tears down whole toolkit screens to check the application object's life from start to
// end. The application and its managers are reached through globals, so each test makes its own
// screen and the checks after its end read those globals again. The quit code is 0 until someone
// asks to quit, either through setQuitCode or through bxiquit, which stores 1.
TEST(VxApp, SetQuitCode_StoresZeroAsOne) {
    struct Case {
        int32_t given, stored;
    };
    // A running application has code 0, so a stored 0 could not be told from no request at all; it
    // becomes 1.
    for (const Case c : {Case{0, 1}, Case{5, 5}, Case{-2, -2}}) {
        ToolkitScreen screen;
        EXPECT_EQ(screen.app().quitCode(), 0);
        screen.app().setQuitCode(c.given);
        EXPECT_EQ(screen.app().quitCode(), c.stored);
        // Either ends the main loop after the pass under way.
        screen.app().run();
    }
}

TEST(VxApp, StartUp_MakesEveryManagerAndOpensTheDesktop) {
    ToolkitScreen screen;
    EXPECT_EQ(theApp, &screen.app());
    EXPECT_NE(colorScheme, nullptr);
    EXPECT_NE(systemArchive, nullptr);
    EXPECT_NE(eventManager, nullptr);
    EXPECT_NE(windowManager, nullptr);
    ASSERT_NE(desktop, nullptr);
    EXPECT_TRUE(desktop->shell()->isMapped());
    EXPECT_EQ(desktop->shell()->windowX(), 0);
    EXPECT_EQ(desktop->shell()->bounds(), Rect(0, 0, 799, 599));
    EXPECT_EQ(activeFrame, nullptr) << "the desktop never becomes active";
}

TEST(VxApp, ASecondApplication_StartsNothing) {
    ToolkitScreen screen;
    EventManager* managers = eventManager;
    // The second object takes over theApp but keeps the existing managers. Deleting it still stops
    // them, so the screen's own destructor later runs with the toolkit already down.
    auto* second = new vxapp;
    EXPECT_EQ(theApp, second);
    EXPECT_EQ(eventManager, managers);
    delete second;
    EXPECT_EQ(eventManager, nullptr) << "its end stops the toolkit";
    EXPECT_EQ(appGone(), 1);
}

TEST(VxApp, AfterTheDestructor_AppGoneAnswersOneAndBxiquitDoesNothing) {
    {
        ToolkitScreen screen;
        EXPECT_EQ(appGone(), 0);
        bxiquit();
        EXPECT_EQ(screen.app().quitCode(), 1);
    }
    EXPECT_EQ(appGone(), 1);
    EXPECT_EQ(theApp, nullptr);
    // theApp is null by now, so this call must notice the end before it touches the application.
    bxiquit();
}

// The window thread asks to quit while the game thread deletes the
// application: whichever comes second finds the other done.
TEST(VxApp, BxiquitRacingTheDestructor_NeverReachesADeadApplication) {
    for (int32_t round = 0; round < 20; ++round) {
        auto* screen = new ToolkitScreen;
        std::atomic<bool> go{false};
        std::thread window([&] {
            // Spinning until the flag is set lets the quit calls and the delete start close
            // together; the twenty rounds vary how they interleave.
            while (!go.load()) {
            }
            for (int32_t call = 0; call < 2000 && !appGone(); ++call)
                bxiquit();
        });
        go.store(true);
        delete screen;
        // The thread uses the flag by reference, so it must end before the round's locals go.
        window.join();
        EXPECT_EQ(appGone(), 1);
    }
}

TEST(VxApp, HelpFile_KeepsAtMostFifteenCharacters) {
    ToolkitScreen screen;
    screen.app().setHelpFile("morvane.hlp");
    EXPECT_STREQ(screen.app().helpFile(), "morvane.hlp");
    // The name has 23 characters; the first 15 stay and the rest is dropped.
    screen.app().setHelpFile("a-name-far-too-long.hlp");
    EXPECT_STREQ(screen.app().helpFile(), "a-name-far-too-");
}

} // namespace
