// Shells and their kinds on the headless screen: reopening where a window
// stood, the application shell, the context-help click, closing with a grab
// held, and dragging a window by its decoration.
#include "toolkit/shell_kinds.h"

#include "frontend/services/front_services.h"
#include "toolkit/desktop.h"
#include "toolkit/event_manager.h"
#include "toolkit/frame_kinds.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"
#include "toolkit/tests/harness/toolkit_harness.h"
#include "toolkit/title_frame.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using toolkit_test::ColourPatch;
using toolkit_test::ExpectedScreen;
using toolkit_test::PatchWindow;

constexpr uint32_t borderColour = 0x303030;
constexpr uint8_t decorationWidth = 3;

// A frame with a 3-pixel decoration around the client, built from drag areas alone.
class BorderedFrame final : public FrameShell {
  public:
    BorderedFrame(VXShell* client, int32_t width, int32_t height) : FrameShell(client) {
        auto* bodyArea = new FrameDragArea(width, height, 0);
        bodyArea->moveTo(decorationWidth, decorationWidth);
        setBody(bodyArea);
        auto* outer = new FrameDragArea(width, height, decorationWidth);
        outer->add(bodyArea);
        add(outer);
        setColor4(borderColour);
    }
};

class BorderedShell final : public VXPlainShell {
  public:
    BorderedShell(int32_t width, int32_t height) : VXPlainShell(width, height) {}
    void createFrame(int32_t x, int32_t y) override { openKind<BorderedFrame>(x, y, frameNormal); }
};

using ShellKinds = toolkit_test::WindowTest;

TEST_F(ShellKinds, CreateFrameAsIs_ReopensWhereTheWindowLastStood) {
    std::unique_ptr<VXPlainShell> shell(new VXPlainShell(50, 40));
    shell->add(new ColourPatch(50, 40, 0xff0000));
    shell->createFrameAsIs();
    EXPECT_EQ(shell->windowX(), 0) << "never opened: at (0, 0)";
    shell->destroyWindow();
    shell->createFrame(100, 80);
    shell->frame()->moveTo(250, 40);
    shell->destroyWindow();
    EXPECT_EQ(shell->windowX(), 0) << "closed windows stand nowhere";
    shell->destroyWindow();
    shell->createFrameAsIs();
    EXPECT_EQ(shell->windowX(), 250);
    EXPECT_EQ(shell->windowY(), 40);
}

TEST_F(ShellKinds, AShellDeletedWhileItsPortIsCurrent_LeavesTheScreenPortCurrent) {
    // Closing a window draws what lay below it through other ports, so the
    // shell here has no window: its port is the last one made current.
    auto* shell = new VXPlainShell(50, 40);
    shell->add(new ColourPatch(50, 40, 0xff0000));
    selectPort(shell->placement());
    delete shell;
    EXPECT_EQ(currentPort(), toolkitScreenPort);
}

TEST_F(ShellKinds, TheApplicationShell_FollowsItsWindow) {
    std::unique_ptr<VXApplicationShell> shell(new VXApplicationShell(200, 100));
    shell->add(new ColourPatch(200, 100, 0));
    EXPECT_EQ(applicationShell, nullptr);
    shell->createFrame(0, 0);
    EXPECT_EQ(applicationShell, shell.get());
    shell->destroyWindow();
    EXPECT_EQ(applicationShell, nullptr);
}

// The main window opened in a title frame, as the titled openings would.
class TitledMainShell final : public VXApplicationShell {
  public:
    using VXApplicationShell::VXApplicationShell;
    void openTitled(int32_t x, int32_t y) {
        layout();
        realize();
        openIn(new TitleFrame(this, boundsRect.width(), boundsRect.height(), nullptr), x, y, frameNormal);
    }
};

TEST_F(ShellKinds, TheApplicationShellsTitle_ShowsInATitleFrameAndIsIgnoredInAPlainOne) {
    std::unique_ptr<TitledMainShell> shell(new TitledMainShell(120, 60));
    shell->add(new ColourPatch(120, 60, 0));
    shell->createFrame(0, 0);
    shell->setTitle("Morvane"); // a plain frame has no title bar
    EXPECT_EQ(shell->frame()->bounds(), Rect(0, 0, 119, 59));
    shell->destroyWindow();

    shell->openTitled(0, 0);
    shell->setTitle("Morvane");
    auto* titled = static_cast<TitleFrame*>(shell->frame());
    EXPECT_STREQ(titled->titleLabel()->text().chars(), "Morvane");
    shell->setTitle(nullptr);
    EXPECT_STREQ(titled->titleLabel()->text().chars(), "");
    shell->destroyWindow();
}

TEST_F(ShellKinds, ATitleShellOpenedThroughCreateFrame_HasAPlainFrame) {
    static const char title[] = "Alert";
    std::unique_ptr<VXTitleShell> shell(new VXTitleShell(0, 0, title));
    shell->add(new ColourPatch(60, 30, 0x00ff00));
    shell->createFrame(10, 10);
    EXPECT_EQ(shell->windowX(), 10);
    EXPECT_EQ(shell->frame()->bounds(), Rect(0, 0, 59, 29)) << "no title bar around the client";
    EXPECT_STREQ(shell->title(), "Alert");
}

TEST_F(ShellKinds, ATitleShellOpenedThroughOpen_HasATitleBarAboveItsClient) {
    static const char title[] = "Alert";
    std::unique_ptr<VXTitleShell> shell(new VXTitleShell(0, 0, title));
    shell->add(new ColourPatch(60, 30, 0x00ff00));
    shell->open(10, 10, nullptr);
    EXPECT_GT(shell->frame()->bounds().height(), 29) << "a title bar above the client";
    EXPECT_GT(shell->frame()->bounds().width(), 59) << "a border around the client";
    shell->setTitle("Other");
    EXPECT_STREQ(shell->title(), "Other");
    shell->destroyWindow();
    shell->createFrame(10, 10);
    EXPECT_EQ(shell->frame()->bounds(), Rect(0, 0, 59, 29)) << "the plain opening again";
    shell->destroyWindow();
}

TEST_F(ShellKinds, ABaseShellOnTheTopLayer_GetsNoFocusFromOpening) {
    std::unique_ptr<VXShell> shell(new VXShell(10, 10));
    shell->add(new ColourPatch(10, 10, 0));
    shell->setLayer(topmostLayer);
    shell->createFrame(0, 0);
    EXPECT_EQ(shell->focusWidget(), nullptr);
}

TEST_F(ShellKinds, HelpMode_ShowsTheTopicOfTheWidgetClickedAndEndsOnAnyLeftPress) {
    PatchWindow window = open(100, 100, 100, 100, 0xff0000);
    window.patch->setHelpId(42);
    window.shell->enterHelpMode();
    EXPECT_EQ(currentFrontCursor(), FrontCursor::helpSelect);
    EXPECT_EQ(eventManager->grabbedWidget(), window.shell);
    screen.click(150, 150);
    EXPECT_FALSE(window.shell->inHelpMode());
    EXPECT_EQ(lastHelpContext(), 42);
    EXPECT_STREQ(lastHelpFileName(), "test.hlp");
    EXPECT_EQ(currentFrontCursor(), FrontCursor::standardArrow);
    ASSERT_EQ(window.patch->offered.size(), 1u) << "the shell took the press itself";
    EXPECT_EQ(window.patch->offered[0].kind, inputButtonUp);
    EXPECT_TRUE(eventManager->noPointerGrab());

    // A widget without a topic, or no window at all, ends the mode without a pop-up.
    window.patch->setHelpId(0);
    window.shell->enterHelpMode();
    screen.click(150, 150);
    EXPECT_FALSE(window.shell->inHelpMode());
    EXPECT_EQ(lastHelpContext(), 42);
}

TEST_F(ShellKinds, ClosingAWindowWhileItsWidgetHoldsTheGrab_CancelsTheGrab) {
    PatchWindow window = open(0, 0, 50, 50, 0xff0000);
    eventManager->grabPointer(window.patch);
    window.shell->destroyWindow();
    EXPECT_EQ(window.patch->grabsCancelled, 1);
    EXPECT_TRUE(eventManager->noPointerGrab());
    EXPECT_EQ(window.shell->focusWidget(), nullptr);
    EXPECT_EQ(window.shell->visibleRegion, nullptr);
}

TEST_F(ShellKinds, DraggingByTheDecoration_MovesTheWindowByThePointersTravel) {
    std::unique_ptr<BorderedShell> shell(new BorderedShell(100, 60));
    auto* patch = new ColourPatch(100, 60, 0xff0000);
    shell->add(patch);
    shell->createFrame(200, 200);
    ASSERT_EQ(shell->windowX(), 200);
    ASSERT_EQ(shell->frame()->bounds(), Rect(0, 0, 105, 65));
    PatchWindow other = open(600, 100, 50, 50, 0x00ff00);
    shell->frame()->raise();

    auto painted = [&](int32_t x, int32_t y) {
        ExpectedScreen expected;
        expected.fill(Rect::fromOriginSize(600, 100, 50, 50), 0x00ff00);
        expected.fill(Rect::fromOriginSize(x, y, 106, 66), borderColour);
        expected.fill(Rect::fromOriginSize(x + 3, y + 3, 100, 60), 0xff0000);
        return expected;
    };
    EXPECT_SCREEN(screen, painted(200, 200));

    // Released where it was pressed: the window stays.
    screen.press(201, 201);
    screen.runUntilIdle();
    screen.release(201, 201);
    screen.runUntilIdle();
    EXPECT_EQ(shell->windowX(), 200);
    EXPECT_SCREEN(screen, painted(200, 200));

    const int32_t enters = other.patch->enters;
    screen.press(201, 201);
    screen.runUntilIdle();
    screen.movePointer(620, 120);
    screen.runUntilIdle();
    EXPECT_EQ(other.patch->enters, enters) << "no enter or leave while a window is dragged";
    screen.movePointer(231, 191);
    screen.runUntilIdle();
    screen.release(231, 191);
    screen.runUntilIdle();
    EXPECT_EQ(shell->windowX(), 230);
    EXPECT_EQ(shell->windowY(), 190);
    EXPECT_EQ(shell->placement()->position.x, 233) << "the client moved with its frame";
    EXPECT_SCREEN(screen, painted(230, 190));
    EXPECT_TRUE(patch->offered.empty());
}

TEST_F(ShellKinds, APressOnTheClient_DoesNotDragAPlainWindow) {
    PatchWindow window = open(100, 100, 50, 50, 0xff0000);
    screen.press(110, 110);
    screen.runUntilIdle();
    screen.movePointer(140, 140);
    screen.runUntilIdle();
    screen.release(140, 140);
    screen.runUntilIdle();
    EXPECT_EQ(window.shell->windowX(), 100);
}

TEST_F(ShellKinds, APressOnTheDesktop_LeavesTheActiveWindowActive) {
    PatchWindow window = open(100, 100, 50, 50, 0xff0000);
    screen.click(700, 500);
    EXPECT_EQ(activeFrame, window.shell->frame());
    EXPECT_EQ(desktop->shell()->frame()->state, framePassive);
}

} // namespace
