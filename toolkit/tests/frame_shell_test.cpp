// The window stack on the headless screen: opening, raising, moving and
// closing windows among the desktop and three shells, each checked against a
// picture painted here in stack order; placement, layers, activation and the
// visible regions.
#include "toolkit/frame_shell.h"

#include "toolkit/desktop.h"
#include "toolkit/event_manager.h"
#include "toolkit/frame_kinds.h"
#include "toolkit/screen.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/tests/harness/toolkit_harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using toolkit_test::ExpectedScreen;
using toolkit_test::PatchWindow;

// The tests open patch windows through the fixture, then click, raise, move or close them, and
// check the order held in windowStack, the active frame and the pixels. The expected picture is
// built from that same windowStack, so a matching screen shows only that drawing agrees with the
// stack; the checks on stackClients show that the order itself is right. A closed window's shell
// stays in the fixture's list, so its pointer can still be read after destroyWindow.
constexpr uint32_t red = 0xff0000;
constexpr uint32_t green = 0x00ff00;
constexpr uint32_t blue = 0x0000ff;

// Ties two lists together: the global windowStack knows the order but not the colours, while the
// inherited shells know the patches but not the order. The helpers join them by comparing frame
// pointers, so they must run while the frames are still open.
class WindowStack : public toolkit_test::WindowTest {
  protected:
    // The screen as the stack says it must look: the desktop, then every
    // window from the bottom up.
    ExpectedScreen paintedInStackOrder() {
        // Starts as plain window background, which stands for the desktop. The desktop's frame
        // matches no patch window, so the loops below paint nothing for it.
        ExpectedScreen expected;
        std::vector<FrameShell*> frames;
        PtrListIter<FrameShell> walk(windowStack);
        // The walk runs from the top of the stack down. Inserting each frame at the front reverses
        // it, so that later fills cover earlier ones just as higher windows cover lower ones.
        for (FrameShell* frame = walk.currentItem(); frame; frame = walk.nextItem())
            frames.insert(frames.begin(), frame);
        for (FrameShell* frame : frames)
            for (const PatchWindow& window : windows())
                if (window.shell->frame() == frame)
                    expected.fill(window.screenRect(), window.patch->fill);
        return expected;
    }

    // Answers the windows in opening order, not stack order, and leaves out destroyed ones, which
    // are no longer mapped. The cast relies on openPatchWindow having added the patch as the
    // shell's first child.
    std::vector<PatchWindow> windows() {
        std::vector<PatchWindow> open;
        for (auto& shell : shells)
            if (shell->isMapped())
                open.push_back(
                    {shell.get(), static_cast<toolkit_test::ColourPatch*>(shell->children().first())});
        return open;
    }

    // The topmost window comes first and the desktop, being in the stack too, comes last; front()
    // and back() in the tests rest on this.
    std::vector<VXShell*> stackClients() {
        std::vector<VXShell*> clients;
        PtrListIter<FrameShell> walk(windowStack);
        for (FrameShell* frame = walk.currentItem(); frame; frame = walk.nextItem())
            clients.push_back(frame->client());
        return clients;
    }
};

TEST_F(WindowStack, RaisingMovingAndClosing_RepaintTheScreenAsTheStackOrders) {
    // With inclusive edges, a covers columns 100 to 299 and rows 100 to 249, b 200 to 399 by 150
    // to 299, and c 250 to 369 by 50 to 349. All three share an area, yet (110, 110) belongs to a
    // alone, so the click below can only hit a.
    const PatchWindow a = open(100, 100, 200, 150, red);
    const PatchWindow b = open(200, 150, 200, 150, green);
    const PatchWindow c = open(250, 50, 120, 300, blue);
    EXPECT_SCREEN(screen, paintedInStackOrder());
    EXPECT_EQ(stackClients(), (std::vector<VXShell*>{c.shell, b.shell, a.shell, desktop->shell()}));

    // A press on the uncovered corner of the bottom window raises it.
    screen.click(110, 110);
    EXPECT_EQ(stackClients().front(), a.shell);
    EXPECT_EQ(activeFrame, a.shell->frame());
    EXPECT_SCREEN(screen, paintedInStackOrder());

    // After the click the order is a, c, b, so this moves the lowest window. At 400 to 599 by 300
    // to 449 it is clear of the others, and the place it left must show the desktop again.
    b.shell->frame()->moveTo(400, 300);
    EXPECT_EQ(b.shell->windowX(), 400);
    EXPECT_EQ(b.shell->windowY(), 300);
    EXPECT_SCREEN(screen, paintedInStackOrder());

    // Moving to where it stands repaints it and what lies below in place.
    c.shell->frame()->moveTo(250, 50);
    EXPECT_SCREEN(screen, paintedInStackOrder());

    // Window a is on top here, so closing it must bring back the parts of c it covered as well as
    // the desktop.
    a.shell->destroyWindow();
    EXPECT_SCREEN(screen, paintedInStackOrder());
    c.shell->destroyWindow();
    b.shell->destroyWindow();
    EXPECT_SCREEN(screen, ExpectedScreen());
    EXPECT_EQ(stackClients(), (std::vector<VXShell*>{desktop->shell()}));
}

TEST_F(WindowStack, ClosingTheActiveWindow_ActivatesTheTopmostRemainingOne) {
    const PatchWindow a = open(10, 10, 100, 100, red);
    const PatchWindow b = open(50, 50, 100, 100, green);
    const PatchWindow c = open(90, 90, 100, 100, blue);
    ASSERT_EQ(activeFrame, c.shell->frame());
    // Opening b has already brought it focus, so the count is taken now and only the increase is
    // checked.
    const int32_t bFocusIns = b.patch->focusIns;

    c.shell->destroyWindow();
    EXPECT_EQ(activeFrame, b.shell->frame());
    EXPECT_EQ(b.patch->focusIns, bFocusIns + 1) << "the new active window's focus widget hears of it";

    // Closing an inactive window leaves the active one alone.
    a.shell->destroyWindow();
    EXPECT_EQ(activeFrame, b.shell->frame());

    // The desktop is passive: with the last window gone nothing is active.
    b.shell->destroyWindow();
    // The desktop's frame is still in the stack at this point, so an empty activation does not
    // mean an empty stack.
    EXPECT_EQ(activeFrame, nullptr);
    EXPECT_EQ(windowManager->activeShell(), nullptr);
}

TEST_F(WindowStack, APortIsOpenWhileItsWindowIs) {
    const PatchWindow a = open(10, 10, 100, 100, red);
    EXPECT_TRUE(isOpenWindowPort(toolkitScreenPort));
    EXPECT_TRUE(isOpenWindowPort(a.shell->placement()));
    EXPECT_TRUE(isOpenWindowPort(a.shell->frame()->placement()));
    a.shell->destroyWindow();
    // The shell object outlives its window, which lets its placement be asked about after the
    // close. The frame's placement is only tested while the window is open.
    EXPECT_FALSE(isOpenWindowPort(a.shell->placement()));
}

TEST_F(WindowStack, Layers_KeepTheirGroupsWhateverTheOpeningOrder) {
    const PatchWindow main = open(0, 0, 300, 300, red, normalLayer);
    const PatchWindow dialog = open(50, 50, 100, 100, green, dialogLayer);
    const PatchWindow other = open(100, 100, 100, 100, blue, normalLayer);
    // The third window goes above main, its equal in layer, but stays under the dialog opened
    // before it.
    EXPECT_EQ(stackClients(),
              (std::vector<VXShell*>{dialog.shell, other.shell, main.shell, desktop->shell()}));
    EXPECT_EQ(activeFrame, other.shell->frame()) << "opening makes the window active even below a dialog";

    const PatchWindow background = open(0, 0, 50, 50, 0x123456, bottomLayer);
    EXPECT_EQ(stackClients().back(), desktop->shell());
    EXPECT_EQ(stackClients()[3], background.shell) << "layer 1 windows stay below layer 0";

    // A press on the main window raises it within its group, under the dialog.
    screen.click(5, 250);
    // The point (5, 250) is left of both dialog and other and below background, so main takes the
    // press. It passes other, its equal in layer, and stops under the dialog.
    EXPECT_EQ(stackClients(), (std::vector<VXShell*>{dialog.shell, main.shell, other.shell, background.shell,
                                                     desktop->shell()}));
    EXPECT_SCREEN(screen, paintedInStackOrder());

    const PatchWindow tip = open(20, 20, 30, 10, 0xffff00, topmostLayer);
    EXPECT_EQ(stackClients().front(), tip.shell);
    EXPECT_EQ(activeFrame, main.shell->frame()) << "a layer 3 window never becomes active";
    EXPECT_EQ(tip.shell->focusWidget(), tip.patch) << "the plain shell gives the focus in every layer";
}

TEST_F(WindowStack, EveryPairOfLayers_StacksByItsGroupWhicheverOpensOrIsRaisedFirst) {
    // The groups from the top: layer 3, then 2, then 0, then 1.
    const auto groupOf = [](uint32_t layer) {
        switch (layer) {
        case topmostLayer:
            return 0;
        case dialogLayer:
            return 1;
        case normalLayer:
            return 2;
        default:
            return 3;
        }
    };
    // Covers all sixteen ordered pairs, equal layers included, since the outcome depends on which
    // window opened first only when the groups are the same.
    for (const uint32_t first : {normalLayer, bottomLayer, dialogLayer, topmostLayer}) {
        for (const uint32_t second : {normalLayer, bottomLayer, dialogLayer, topmostLayer}) {
            SCOPED_TRACE(testing::Message() << "layer " << first << " opened before layer " << second);
            const PatchWindow a = open(100, 100, 200, 150, red, first);
            const PatchWindow b = open(200, 150, 200, 150, green, second);
            // In one group the window opened or raised last lies on top.
            const bool aAbove = groupOf(first) < groupOf(second);
            // A smaller group number lies higher. Dialog before normal compares 1 < 2, so a stays
            // on top; normal before dialog compares 2 < 1, so b does. Equal groups also give
            // false, which fits b having opened last.
            EXPECT_EQ(stackClients(), aAbove ? (std::vector<VXShell*>{a.shell, b.shell, desktop->shell()})
                                             : (std::vector<VXShell*>{b.shell, a.shell, desktop->shell()}));
            EXPECT_SCREEN(screen, paintedInStackOrder());
            a.shell->frame()->raise();
            // A layer 3 window is never restacked.
            const bool aAboveAfterRaise =
                aAbove || (groupOf(first) == groupOf(second) && first != topmostLayer);
            // Raising a changes the order only within a shared group: two normal windows swap,
            // while two topmost ones keep b above.
            EXPECT_EQ(stackClients(), aAboveAfterRaise
                                          ? (std::vector<VXShell*>{a.shell, b.shell, desktop->shell()})
                                          : (std::vector<VXShell*>{b.shell, a.shell, desktop->shell()}));
            EXPECT_SCREEN(screen, paintedInStackOrder());
            // Both windows close inside the loop, so the next pair starts with the desktop alone
            // and the expected lists need no leftovers.
            b.shell->destroyWindow();
            a.shell->destroyWindow();
            EXPECT_SCREEN(screen, ExpectedScreen());
        }
    }
}

TEST_F(WindowStack, TheDesktop_IsNeverActiveNorRestacked) {
    const PatchWindow a = open(100, 100, 100, 100, red);
    // This point lies outside a, so the press lands on the desktop and must leave a active.
    screen.click(700, 500);
    EXPECT_EQ(activeFrame, a.shell->frame());
    desktop->shell()->frame()->raise();
    EXPECT_EQ(stackClients().back(), desktop->shell());
    EXPECT_EQ(activeFrame, a.shell->frame());
}

TEST_F(WindowStack, Placement_CentresOnlyAtMinusOneAndKeepsOnScreenWhenAsked) {
    struct Case {
        int32_t width, height, x, y;
        bool keepOnScreen;
        int32_t expectedX, expectedY;
    };
    // On 800 by 600, a width of 200 centres at (800 - 200) / 2 = 300, and 201 gives 299, rounded
    // down. A single -1 is an ordinary coordinate. Kept on screen, x 750 becomes 700 so that the
    // last column is 799, while y 580 becomes 545, where the last row is 594.
    const Case cases[] = {
        {200, 100, -1, -1, false, 300, 250}, {201, 101, -1, -1, false, 299, 249},
        {200, 100, -1, 40, false, -1, 40},   {100, 50, 750, 580, true, 700, 545},
        {100, 50, -20, -30, true, 0, 0},     {100, 50, 10, 20, false, 10, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.x << "," << c.y);
        // Built by hand rather than through open(), because the test needs to pass attachFrame its
        // own keep-on-screen choice.
        std::unique_ptr<VXPlainShell> shell(new VXPlainShell(c.width, c.height));
        shell->add(new toolkit_test::ColourPatch(c.width, c.height, red));
        shell->layout();
        auto* frame = new PlainFrame(shell.get(), c.width, c.height);
        attachFrame(frame, c.x, c.y, c.keepOnScreen);
        EXPECT_EQ(frame->placement()->position.x, c.expectedX);
        EXPECT_EQ(frame->placement()->position.y, c.expectedY);
        EXPECT_EQ(shell->placement()->position.x, c.expectedX) << "the client lies over the body";
        // The frame is deleted before the unique_ptr releases the shell it was made for, at the
        // end of this pass.
        delete frame;
    }
}

TEST_F(WindowStack, AOnePixelOverlap_IsCutOutOfTheLowerWindow) {
    // The lower window ends at column 100 + 100 - 1 = 199, exactly where the upper one starts, so
    // they share one column over rows 150 to 199.
    const PatchWindow lower = open(100, 100, 100, 100, red);
    const PatchWindow upper = open(199, 150, 50, 50, green);
    // Redrawing the lower window leaves the upper one's shared column alone.
    lower.shell->draw(emptyRect);
    // Column 199 must still be the upper window's and 198 the lower's; an edge wrong by one in the
    // visible region would change one of them.
    EXPECT_EQ(screen.pixel(199, 160), green);
    EXPECT_EQ(screen.pixel(198, 160), red);
    EXPECT_SCREEN(screen, paintedInStackOrder());
    (void)upper;
}

TEST_F(WindowStack, HitTests_AnswerTheTopmostFrameAndSkipClickThroughWindows) {
    const PatchWindow a = open(100, 100, 100, 100, red);
    const PatchWindow b = open(150, 150, 100, 100, green);
    // The windows overlap from 150 to 199 both ways, so (160, 160) lies in both and the answer
    // depends on stack order, while (120, 120) lies in a only.
    EXPECT_EQ(windowManager->frameAt(Point(160, 160)), b.shell->frame());
    EXPECT_EQ(windowManager->shellAt(Point(120, 120)), a.shell);
    EXPECT_EQ(windowManager->frameAt(Point(10, 10)), desktop->shell()->frame());
    EXPECT_EQ(windowManager->topShell(), b.shell);

    // Setting the state leaves the window in its place on top; only the hit test now passes it by.
    b.shell->frame()->state = frameClickThrough;
    EXPECT_EQ(windowManager->frameAt(Point(160, 160)), a.shell->frame());
    screen.click(160, 160);
    EXPECT_FALSE(a.patch->offered.empty()) << "a press on a click-through window reaches the one below";
}

} // namespace
