// Shells and their kinds on the headless screen: reopening where a window
// stood, the dialog shell's bordered window, the application shell, the
// context-help click, closing with a grab held, and dragging a window by its
// decoration.
#include "toolkit/shell_kinds.h"

#include "frontend/services/front_services.h"
#include "toolkit/color_scheme.h"
#include "toolkit/desktop.h"
#include "toolkit/event_manager.h"
#include "toolkit/frame_kinds.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"
#include "toolkit/tests/harness/toolkit_harness.h"
#include "toolkit/title_frame.h"
#include "toolkit/vx_constraint.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using toolkit_test::ColourPatch;
using toolkit_test::ExpectedScreen;
using toolkit_test::PatchWindow;

// Opens shells of several kinds on a simulated screen, sends pointer input and compares the window
// state and the pixels with what is expected. A shell gets its widgets first, then createFrame
// wraps it in a frame and shows it, and destroyWindow takes the frame away but keeps the shell for
// another opening. Expected images are painted back to front, so later fills cover earlier ones.
// The tests share global state such as the active frame, the window stack and the pointer grab,
// and several check that closing a window leaves none of it pointing at what has gone.
constexpr uint32_t borderColour = 0x303030;
constexpr uint8_t decorationWidth = 3;

// A frame with a 3-pixel decoration around the client, built from drag areas alone.
class BorderedFrame final : public FrameShell {
  public:
    // The body area has the client's size and sits 3 pixels in from the left and top. The outer
    // area adds the decoration on each side, so a client of 100 by 60 gives a frame of 106 by 66,
    // with bounds (0, 0, 105, 65).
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
    // The frame kind is settled by this override, so a caller opens the shell with createFrame
    // like any other.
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
    // The window is moved after opening, so the place to remember is (250, 40) and not the (100,
    // 80) it was asked to open at.
    shell->frame()->moveTo(250, 40);
    shell->destroyWindow();
    EXPECT_EQ(shell->windowX(), 0) << "closed windows stand nowhere";
    // Closing a closed shell must do nothing. If it stored the position again, the 0 reported
    // while closed would replace the remembered 250.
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
    // The port that was current went with the shell. Were it left current, the next drawing call
    // would use freed memory.
    EXPECT_EQ(currentPort(), toolkitScreenPort);
}

// A dialog shell of 200 by 100: a board holding a patch that takes no focus
// and, beside it, one that does.
struct DialogWindow {
    // The shell owns the board and, through it, both patches. The two raw pointers are for looking
    // at the patches and dangle once the shell is reset.
    std::unique_ptr<VXDialogShell> shell{new VXDialogShell(200, 100)};
    ColourPatch* inert = new ColourPatch(100, 100, 0xff0000, false);
    ColourPatch* focusable = new ColourPatch(100, 100, 0x00ff00);
    DialogWindow() {
        auto* board = new VXBulletinBoard(200, 100, 0);
        focusable->moveTo(100, 0);
        // The patch that takes no focus goes in first, so the focus has to pass over it to reach
        // the second one.
        board->add(inert);
        board->add(focusable);
        shell->add(board);
    }
};

// One-pixel bevel ring on r: first colour along the top and left (and the
// two mitred corners), second along the right and bottom.
void paintRing(ExpectedScreen& expected, const Rect& r, uint32_t first, uint32_t second) {
    // Right and bottom come first because the later top and left fills repaint the shared corners.
    // For a ring (50, 40, 255, 145) the top row takes back (255, 40) and the left column takes
    // back (50, 145). In the other order both corners would have the second colour.
    expected.fill(Rect(r.right, r.top, r.right, r.bottom), second);
    expected.fill(Rect(r.left, r.bottom, r.right, r.bottom), second);
    expected.fill(Rect(r.left, r.top, r.right, r.top), first);
    expected.fill(Rect(r.left, r.top, r.left, r.bottom), first);
}

// The window at (x, y), 206 by 106: erased, the border's groove, the client
// 3 pixels in.
void paintDialog(ExpectedScreen& expected, int32_t x, int32_t y) {
    const uint32_t light = colorScheme->colour(ColorScheme::lightEdge);
    const uint32_t dark = colorScheme->colour(ColorScheme::darkEdge);
    expected.fill(Rect::fromOriginSize(x, y, 206, 106), toolkit_test::windowBackground);
    // The outer ring is light then dark, and the one 2 pixels further in has the colours swapped,
    // which makes the groove. The ring between them, 1 pixel in, keeps the background. The inner
    // ring measures 206 - 2 * 2 = 202 by 106 - 2 * 2 = 102.
    paintRing(expected, Rect::fromOriginSize(x, y, 206, 106), light, dark);
    paintRing(expected, Rect::fromOriginSize(x + 2, y + 2, 202, 102), dark, light);
    expected.fill(Rect::fromOriginSize(x + 3, y + 3, 100, 100), 0xff0000);
    expected.fill(Rect::fromOriginSize(x + 103, y + 3, 100, 100), 0x00ff00);
}

TEST_F(ShellKinds, ADialogShell_OpensInABorderFrameAndFocusesItsFirstFocusableWidget) {
    struct {
        Point asked;
        Point placed; // the window's top-left
    } const cases[] = {
        {{50, 40}, {50, 40}}, {{-1, -1}, {(800 - 206) / 2, (600 - 106) / 2}}, // centred
    };
    // Asking for (-1, -1) centres the window on the 800 by 600 screen: (800 - 206) / 2 = 297 and
    // (600 - 106) / 2 = 247, with the client at (300, 250). Each turn has its own dialog, which
    // closes at the end of the turn, so the next image starts from an empty screen.
    for (const auto& c : cases) {
        DialogWindow dialog;
        dialog.shell->createFrame(c.asked.x, c.asked.y);
        ASSERT_NE(dynamic_cast<BorderFrame*>(dialog.shell->frame()), nullptr) << c.asked.x;
        EXPECT_EQ(dialog.shell->frame()->screenRect(),
                  Rect::fromOriginSize(c.placed.x, c.placed.y, 206, 106));
        EXPECT_EQ(dialog.shell->placement()->position.x, c.placed.x + 3) << "the client 3 pixels in";
        EXPECT_EQ(dialog.shell->placement()->position.y, c.placed.y + 3);
        EXPECT_EQ(dialog.shell->focusWidget(), dialog.focusable) << c.asked.x;
        // A count of 1 shows that opening gives the focus once and does not repeat it while the
        // frame is activated.
        EXPECT_EQ(dialog.focusable->focusIns, 1);
        EXPECT_EQ(dialog.shell->frame()->state, frameNormal);
        ExpectedScreen expected;
        paintDialog(expected, c.placed.x, c.placed.y);
        EXPECT_SCREEN(screen, expected) << c.asked.x;
    }
}

TEST_F(ShellKinds, ADialogShellClosedOrDeleted_GivesBackTheScreenBelow) {
    PatchWindow below = open(100, 80, 120, 90, 0x0000ff);
    ExpectedScreen before;
    before.fill(below.screenRect(), 0x0000ff);

    DialogWindow dialog;
    bool childAlive = true;
    // The patch clears this flag when it is destroyed, which tells a closed window from a deleted
    // widget without touching the widget.
    dialog.inert->alive = &childAlive;
    // The dialog at (150, 120) overlaps the window below, which spans (100, 80) to (219, 169), so
    // closing it has to redraw part of that window and not just bare desktop.
    dialog.shell->createFrame(150, 120);
    ExpectedScreen covered = before;
    paintDialog(covered, 150, 120);
    EXPECT_SCREEN(screen, covered);

    // The pointer is kept past the closing for its address alone. It is compared with the stack
    // and the active frame, never followed.
    FrameShell* frame = dialog.shell->frame();
    dialog.shell->destroyWindow();
    EXPECT_EQ(dialog.shell->frame(), nullptr);
    EXPECT_FALSE(windowStack.contains(frame));
    EXPECT_EQ(dialog.shell->focusWidget(), nullptr);
    EXPECT_TRUE(childAlive) << "the shell keeps its widgets";
    EXPECT_SCREEN(screen, before);

    // Open again, then deleted while open: its destructor closes the window.
    dialog.shell->createFrame(150, 120);
    EXPECT_SCREEN(screen, covered);
    frame = dialog.shell->frame();
    dialog.shell.reset();
    EXPECT_FALSE(childAlive);
    EXPECT_FALSE(windowStack.contains(frame));
    EXPECT_NE(activeFrame, frame);
    EXPECT_SCREEN(screen, before);
}

TEST_F(ShellKinds, ADialogShell_AnswersItsOwnDescriptorBasedOnVXShell) {
    const VXDialogShell shell(10, 10);
    ASSERT_EQ(shell.getClass(), &VXDialogShell::descriptor);
    EXPECT_STREQ(VXDialogShell::descriptor.name, "VXDialogShell");
    EXPECT_EQ(VXDialogShell::descriptor.base, &VXShell::descriptor);
    // VXComposite is not the direct base, so the test has to follow the chain of descriptors
    // upwards from VXShell.
    EXPECT_TRUE(isKindOf(&shell, &VXComposite::descriptor));
}

TEST_F(ShellKinds, TheApplicationShell_FollowsItsWindow) {
    std::unique_ptr<VXApplicationShell> shell(new VXApplicationShell(200, 100));
    shell->add(new ColourPatch(200, 100, 0));
    // Building the shell does not register it. The global is set by opening the window and cleared
    // by closing it.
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
        // The frame is sized from boundsRect, so layout and realize have to run before the frame
        // is built.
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
    // The bounds still match the client of 120 by 60, so setting a title neither adds a bar nor
    // resizes the plain frame.
    EXPECT_EQ(shell->frame()->bounds(), Rect(0, 0, 119, 59));
    shell->destroyWindow();

    shell->openTitled(0, 0);
    shell->setTitle("Morvane");
    // The cast is unchecked and holds because openTitled built a TitleFrame. After createFrame it
    // would be wrong.
    auto* titled = static_cast<TitleFrame*>(shell->frame());
    EXPECT_STREQ(titled->titleLabel()->text().chars(), "Morvane");
    // A null title is accepted and shows as empty text, so the old title does not stay in the bar.
    shell->setTitle(nullptr);
    EXPECT_STREQ(titled->titleLabel()->text().chars(), "");
    shell->destroyWindow();
}

TEST_F(ShellKinds, ATitleShellOpenedThroughCreateFrame_HasAPlainFrame) {
    static const char title[] = "Alert";
    // The shell is made 0 by 0 and takes its size from the patch when it opens, so a patch of 60
    // by 30 gives bounds (0, 0, 59, 29).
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
    // The frame kind belongs to the opening call, not to the shell: the same shell goes from a
    // titled frame to a plain one.
    shell->createFrame(10, 10);
    EXPECT_EQ(shell->frame()->bounds(), Rect(0, 0, 59, 29)) << "the plain opening again";
    shell->destroyWindow();
}

TEST_F(ShellKinds, ABaseShellOnTheTopLayer_GetsNoFocusFromOpening) {
    std::unique_ptr<VXShell> shell(new VXShell(10, 10));
    // This patch accepts focus by default, so a null focus widget below comes from the shell and
    // its layer, not from a lack of candidates.
    shell->add(new ColourPatch(10, 10, 0));
    shell->setLayer(topmostLayer);
    shell->createFrame(0, 0);
    EXPECT_EQ(shell->focusWidget(), nullptr);
}

TEST_F(ShellKinds, HelpMode_ShowsTheTopicOfTheWidgetClickedAndEndsOnAnyLeftPress) {
    PatchWindow window = open(100, 100, 100, 100, 0xff0000);
    window.patch->setHelpId(42);
    // Entering the mode grabs the pointer for the shell, so the next press reaches the shell even
    // though it lands on the patch.
    window.shell->enterHelpMode();
    EXPECT_EQ(currentFrontCursor(), FrontCursor::helpSelect);
    EXPECT_EQ(eventManager->grabbedWidget(), window.shell);
    screen.click(150, 150);
    EXPECT_FALSE(window.shell->inHelpMode());
    EXPECT_EQ(lastHelpContext(), 42);
    EXPECT_STREQ(lastHelpFileName(), "test.hlp");
    EXPECT_EQ(currentFrontCursor(), FrontCursor::standardArrow);
    ASSERT_EQ(window.patch->offered.size(), 1u) << "the shell took the press itself";
    // The press ended the mode and gave up the grab, so the release that follows goes to the patch
    // in the usual way. That is why the patch sees a button-up without a button-down.
    EXPECT_EQ(window.patch->offered[0].kind, inputButtonUp);
    EXPECT_TRUE(eventManager->noPointerGrab());

    // A widget without a topic, or no window at all, ends the mode without a pop-up.
    window.patch->setHelpId(0);
    window.shell->enterHelpMode();
    screen.click(150, 150);
    EXPECT_FALSE(window.shell->inHelpMode());
    // The value 42 is left from the first click. It would have changed if the second click had
    // asked for help with topic 0.
    EXPECT_EQ(lastHelpContext(), 42);
}

TEST_F(ShellKinds, ClosingAWindowWhileItsWidgetHoldsTheGrab_CancelsTheGrab) {
    PatchWindow window = open(0, 0, 50, 50, 0xff0000);
    eventManager->grabPointer(window.patch);
    // The grab has to end with the window. Otherwise later pointer input would still go to a
    // widget that is no longer on the screen.
    window.shell->destroyWindow();
    // The widget is told once that its grab was cancelled, so it can drop whatever it was
    // tracking.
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
    // Opening the other window came later, so the shell is raised again before the drag, which
    // passes over that window.
    shell->frame()->raise();

    auto painted = [&](int32_t x, int32_t y) {
        ExpectedScreen expected;
        expected.fill(Rect::fromOriginSize(600, 100, 50, 50), 0x00ff00);
        // The border colour fills the whole 106 by 66 frame, and the client then covers the
        // middle, leaving 3 pixels of border on each side.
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
    // The point (201, 201) is 1 pixel inside the frame and so in its decoration, not in the
    // client. The window keeps that offset from the pointer: the release at (231, 191) is a travel
    // of +30 and -10, which takes it from (200, 200) to (230, 190).
    screen.press(201, 201);
    screen.runUntilIdle();
    // This stop lies over the other window's patch, which would count an enter if the drag let
    // crossings through.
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
    // The presses landed on the decoration and the drag held the pointer, so the client was
    // offered no input at all.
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
    // The pointer travelled 30 pixels with the button down, but the press fell on the client,
    // which is no drag area, so the window stays at 100.
    EXPECT_EQ(window.shell->windowX(), 100);
}

TEST_F(ShellKinds, APressOnTheDesktop_LeavesTheActiveWindowActive) {
    PatchWindow window = open(100, 100, 50, 50, 0xff0000);
    // The window covers 100 to 149 both ways, so (700, 500) hits the bare desktop. The desktop has
    // a shell and frame of its own, and these must stay passive.
    screen.click(700, 500);
    EXPECT_EQ(activeFrame, window.shell->frame());
    EXPECT_EQ(desktop->shell()->frame()->state, framePassive);
}

} // namespace
