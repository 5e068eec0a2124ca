// The event manager on the headless screen: the grab stack and the event
// mask, button and key routing, the alt hot keys in both loops, idle tasks,
// application messages and the translation of kernel records.
#include "toolkit/event_manager.h"

#include "graphics/event_queue.h"
#include "graphics/pointer.h"
#include "toolkit/callback.h"
#include "toolkit/dialog_holder.h"
#include "toolkit/frame_shell.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/tests/harness/toolkit_harness.h"
#include "toolkit/vx_app.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using toolkit_test::ColourPatch;
using toolkit_test::PatchWindow;
using toolkit_test::ToolkitScreen;
namespace scan = toolkit_test::scan;

// Stands in as the callback of an application shell, so that count tells how many keys the widgets
// left unused and the shell took.
class Counting final : public Callback {
  public:
    void invoke(VXWidget*, const InputEvent*) override { ++count; }
    int32_t count = 0;
};

// Wraps a lambda as an idle task. The tests hand the event manager a plain pointer to it and take
// it off the idle list before the Task is destroyed, so a new test has to keep that order.
class Task final : public Callback {
  public:
    explicit Task(std::function<void()> body) : run(std::move(body)) {}
    void invoke(VXWidget*, const InputEvent*) override { run(); }
    std::function<void()> run;
};

// Keeps the values in the order they arrive, so a test can check both the delivery and its order.
class MessageApp final : public vxapp {
  public:
    void msghandler(uint32_t value) override { messages.push_back(value); }
    std::vector<uint32_t> messages;
};

// A composite that notes and uses the button events that reach it.
class RecordingBoard final : public VXComposite {
  public:
    // Answering 0 marks a button event as used, which ends its way up the parents here. Other
    // events take the normal composite path.
    int32_t handleEvent(const InputEvent& event) override {
        if (!event.isButton())
            return VXComposite::handleEvent(event);
        ++buttons;
        return 0;
    }
    int32_t buttons = 0;
};

// Whether a pointer motion is queued now, that is whether the mask is 63.
bool motionQueued(ToolkitScreen& screen, int32_t x) {
    // Empties the queue first, so that the record peeked at below can only come from the move that
    // follows.
    while (screen.pass()) {
    }
    screen.movePointer(x, 5);
    eventRecord record{};
    const bool queued = PeekEvent(1, &record) == 1 && record.kind == pointerMotionEvent;
    // Dispatches the motion, if there was one, so that the next call starts from an empty queue
    // again. While a grab is held the holder gets this event.
    while (screen.pass()) {
    }
    return queued;
}

using EventManagerTest = toolkit_test::WindowTest;

// The mask is checked through its effect: a moved pointer leaves a record in the queue only while
// some grab is held. Each call uses a new x, from 10 to 50, so that every step is a real movement.
TEST_F(EventManagerTest, NestedGrabs_SwitchPointerMotionOnOnceAndOffAfterTheLast) {
    const PatchWindow w = open(0, 0, 100, 100, 0xff0000);
    // This patch belongs to no window. The grab stack takes it all the same, and the test has to
    // delete it itself.
    ColourPatch* inner = new ColourPatch(10, 10, 0);
    EXPECT_FALSE(motionQueued(screen, 10));
    eventManager->grabPointer(w.patch);
    EXPECT_TRUE(motionQueued(screen, 20));
    eventManager->grabPointer(inner);
    EXPECT_EQ(eventManager->grabbedWidget(), inner);
    EXPECT_TRUE(motionQueued(screen, 30));

    // A release never pops another widget's grab.
    eventManager->releasePointer(w.patch);
    EXPECT_EQ(eventManager->grabbedWidget(), inner);
    EXPECT_TRUE(motionQueued(screen, 40));
    // The grabs are given back in the order they were taken, not in reverse. The stack must still
    // end up empty, with the motion switched off.
    eventManager->releasePointer(inner);
    EXPECT_EQ(eventManager->grabbedWidget(), nullptr);
    EXPECT_FALSE(motionQueued(screen, 50));
    delete inner;
}

TEST_F(EventManagerTest, MotionWhileGrabbed_GoesToTheGrabHolderAlone) {
    const PatchWindow a = open(0, 0, 100, 100, 0xff0000);
    const PatchWindow b = open(200, 0, 100, 100, 0x00ff00);
    eventManager->grabPointer(a.patch);
    // The point 250, 50 lies inside b, so without the grab b would be the widget under the
    // pointer. As a sits at 0, 0, it sees the same x of 250, beyond its own width of 100.
    screen.movePointer(250, 50);
    screen.runUntilIdle();
    ASSERT_FALSE(a.patch->offered.empty());
    EXPECT_TRUE(a.patch->offered.back().isMotion());
    EXPECT_EQ(a.patch->offered.back().x, 250);
    EXPECT_TRUE(b.patch->offered.empty());
    eventManager->releasePointer(a.patch);
}

TEST_F(EventManagerTest, AWidgetDestroyedWhileHoldingTheGrab_LeavesTheStack) {
    const PatchWindow w = open(0, 0, 100, 100, 0xff0000);
    auto* holder = new ColourPatch(10, 10, 0);
    eventManager->grabPointer(w.patch);
    eventManager->grabPointer(holder);
    // There is no releasePointer before the delete: destroying the widget has to drop its entry,
    // or the stack would keep a dangling pointer on top. The grab of w.patch below it then counts
    // again.
    delete holder;
    EXPECT_EQ(eventManager->grabbedWidget(), w.patch);
    // Its window closing takes the grab away too, after telling the holder.
    w.shell->destroyWindow();
    EXPECT_EQ(w.patch->grabsCancelled, 1);
    EXPECT_TRUE(eventManager->noPointerGrab());
    EXPECT_FALSE(motionQueued(screen, 60));
}

// No grab is held here, so no motion record is queued. The enter and leave calls must come all the
// same while the passes run.
TEST_F(EventManagerTest, PointerTracking_SendsLeaveToTheOldWidgetAndEnterToTheNew) {
    const PatchWindow a = open(0, 0, 100, 100, 0xff0000);
    const PatchWindow b = open(200, 0, 100, 100, 0x00ff00);
    screen.movePointer(50, 50);
    screen.runUntilIdle();
    EXPECT_EQ(eventManager->widgetUnderPointer(), a.patch);
    EXPECT_EQ(a.patch->enters, 1);
    screen.movePointer(250, 50);
    screen.runUntilIdle();
    EXPECT_EQ(a.patch->leaves, 1);
    EXPECT_EQ(b.patch->enters, 1);

    // The widget under the pointer is forgotten when it is destroyed.
    bool alive = true;
    // The patch clears this flag when it is destroyed, so the flag has to outlive the patch.
    b.patch->alive = &alive;
    // The child is taken out of the shell before the delete, so that the shell keeps no pointer to
    // freed memory.
    b.shell->removeChild(b.patch);
    delete b.patch;
    EXPECT_FALSE(alive);
    EXPECT_EQ(eventManager->widgetUnderPointer(), nullptr);
    // The pointer still rests at 250, 50 where the patch was. These passes must get by without
    // sending a leave to the deleted widget.
    screen.runUntilIdle();
}

// Each click is two events, a press and a release. The patch counts 2, 4 and 4 after the three
// clicks and the board 2, 2 and 4, so each click shows who was offered it and who used it.
TEST_F(EventManagerTest, ButtonEvents_BubbleUpToTheFirstWidgetThatUsesThem) {
    auto* shell = new VXPlainShell(100, 100);
    shells.emplace_back(shell);
    auto* board = new RecordingBoard;
    auto* patch = new ColourPatch(50, 50, 0xff0000);
    // The patch covers only the top left quarter of the board. The clicks at 10, 10 hit both,
    // which makes the patch the first to be asked.
    board->add(patch);
    board->setSize(100, 100);
    shell->add(board);
    shell->createFrame(0, 0);

    screen.click(10, 10);
    EXPECT_EQ(patch->offered.size(), 2u) << "press and release";
    EXPECT_EQ(board->buttons, 2) << "the unused events went on to the parent";

    // From here the patch uses the events itself, so they no longer reach the board: its count
    // stays at 2 while the patch goes from 2 to 4.
    patch->usesButtons = true;
    screen.click(10, 10);
    EXPECT_EQ(patch->offered.size(), 4u);
    EXPECT_EQ(board->buttons, 2);

    // Insensitive: the hit test passes it over and the board takes the press.
    patch->setSensitive(0);
    screen.click(10, 10);
    EXPECT_EQ(patch->offered.size(), 4u);
    EXPECT_EQ(board->buttons, 4);
}

TEST_F(EventManagerTest, Keys_GoToTheFocusWidgetItsParentsAndThenTheApplicationShell) {
    auto* mainShell = new VXApplicationShell(800, 600);
    shells.emplace_back(mainShell);
    mainShell->add(new ColourPatch(800, 600, 0x101010, false));
    mainShell->setLayer(bottomLayer);
    mainShell->createFrame(0, 0);
    auto* fallback = new Counting;
    mainShell->setCallback(fallback);
    // The hot key makes the shell invoke its callback on 'a'. That gives the test something to
    // count when the key has travelled the whole way.
    mainShell->setHotKey('a', 0);

    auto* shell = new VXPlainShell(100, 100);
    shells.emplace_back(shell);
    auto* board = new VXComposite;
    auto* focus = new ColourPatch(50, 50, 0xff0000);
    board->add(focus);
    shell->add(board);
    shell->createFrame(100, 100);
    // The routing starts at the focus widget of the active shell. If either of these two were
    // wrong, the counts below would say nothing, so the test stops here.
    ASSERT_EQ(shell->focusWidget(), focus);
    ASSERT_EQ(windowManager->activeShell(), shell);

    screen.typeKey(scan::a, 'a');
    screen.runUntilIdle();
    // The focus widget, then its parent board, which offers it to its children again.
    EXPECT_EQ(focus->offered.size(), 2u);
    EXPECT_EQ(fallback->count, 1) << "unused keys reach the application shell";

    // Now the first offer is taken and the board is never asked, so only one more event is noted:
    // 2 + 1 = 3.
    focus->usedKeys = "a";
    screen.typeKey(scan::a, 'a');
    screen.runUntilIdle();
    EXPECT_EQ(focus->offered.size(), 3u);
    EXPECT_EQ(fallback->count, 1);

    // With the main window closed, unused keys go nowhere.
    focus->usedKeys.clear();
    mainShell->destroyWindow();
    EXPECT_EQ(applicationShell, nullptr);
    screen.typeKey(scan::a, 'a');
    screen.runUntilIdle();
    EXPECT_EQ(fallback->count, 1);
}

TEST_F(EventManagerTest, AnEventHookThatConsumesAnEvent_KeepsItFromTheWidgets) {
    const PatchWindow w = open(0, 0, 100, 100, 0xff0000);
    // Static, so that the lambda can reach it without a capture.
    static int32_t hooked = 0;
    // The value would otherwise survive from an earlier run of this test in the same process.
    hooked = 0;
    eventManager->setEventHook([](const InputEvent& event) -> int32_t {
        ++hooked;
        // A result other than 0 consumes the event. Only the key-down of 'a' is held back; its
        // key-up passes the hook, yet the patch is not offered it.
        return event.isKeyDown() && event.key() == 'a';
    });
    screen.typeKey(scan::a, 'a');
    screen.keyDown(toolkit_test::scan::x, 'x');
    screen.runUntilIdle();
    // The hook is taken off before the checks, because a failing ASSERT leaves the test at once
    // and the hook would stay set for the tests after it.
    eventManager->setEventHook(nullptr);
    ASSERT_EQ(w.patch->offered.size(), 1u) << "only the key the hook let pass";
    // The sum is 1 for the key-down of 'a', 2 for its key-up and 2 for the key-down of 'x', which
    // makes 5.
    EXPECT_EQ(w.patch->offered[0].key(), 'x');
    // The consumed key once; the key-up and the x twice each, as they are taken.
    EXPECT_EQ(hooked, 5);
}

TEST_F(EventManagerTest, ModalRuns_DeliverOnlyToTheDialogAndNeverToTheApplicationShell) {
    auto* mainShell = new VXApplicationShell(400, 400);
    shells.emplace_back(mainShell);
    auto* mainPatch = new ColourPatch(400, 400, 0x101010);
    mainShell->add(mainPatch);
    mainShell->createFrame(0, 0);
    auto* fallback = new Counting;
    mainShell->setCallback(fallback);
    // In the main loop an unused 'a' would set off this callback. The count of 0 at the end
    // therefore shows that the modal loop stops short of the application shell.
    mainShell->setHotKey('a', 0);

    DialogHolder dialog;
    dialog.shell.reset(new VXPlainShell(100, 100));
    auto* dialogPatch = new ColourPatch(100, 100, 0x00ff00);
    dialog.add(dialogPatch);
    dialog.shell->setLayer(dialogLayer);
    dialog.shell->createFrame(500, 100);
    FrameShell* dialogFrame = dialog.shell->frame();
    ASSERT_EQ(activeFrame, dialogFrame);

    // The point lies in the main window and outside the dialog, which starts at 500, 100.
    screen.press(10, 10);
    while (screen.modalPass(dialog)) {
    }
    EXPECT_TRUE(mainPatch->offered.empty()) << "a press on another window does nothing";
    EXPECT_EQ(activeFrame, dialogFrame) << "and raises nothing";
    screen.release(10, 10);
    screen.press(510, 110);
    while (screen.modalPass(dialog)) {
    }
    EXPECT_FALSE(dialogPatch->offered.empty());

    // A pop-up opened from a widget of the dialog belongs to the dialog.
    PatchWindow popup = open(600, 300, 40, 40, 0x0000ff, dialogLayer);
    // The owner is what ties the pop-up to the dialog. Without it the pop-up would be just another
    // window, and the press below would be dropped like the one on the main window.
    popup.shell->setOwner(dialogPatch);
    screen.release(510, 110);
    screen.press(610, 310);
    while (screen.modalPass(dialog)) {
    }
    EXPECT_FALSE(popup.patch->offered.empty());
    screen.release(610, 310);
    while (screen.modalPass(dialog)) {
    }

    // The pop-up has been opened and pressed since the dialog was last active. Raising the dialog
    // again makes sure that the key goes to its patch.
    dialog.shell->frame()->raise();
    screen.typeKey(scan::a, 'a');
    while (screen.modalPass(dialog)) {
    }
    EXPECT_EQ(fallback->count, 0);
    EXPECT_EQ(dialogPatch->offered.back().key(), 'a');
}

// alt+x, alt+F4 and alt+c in the main and the modal loop, with the hot keys
// on and off.
TEST(EventManagerKeys, AltHotKeys_InBothLoops) {
    struct Case {
        bool modal;
        int32_t disabled;
        uint16_t scanCode;
        uint16_t character;
        bool quits;
        bool endsRun;
        bool captures;
    };
    // alt+x quits in the main loop and ends the run in the modal one, and does neither when the
    // hot keys are disabled. alt+F4 does nothing in the main loop but ends a modal run even when
    // they are disabled. alt+c takes a capture in both loops. alt+a is the control case that does
    // nothing.
    const Case cases[] = {
        {false, 0, scan::x, 'x', true, false, false},  {false, 1, scan::x, 'x', false, false, false},
        {false, 0, scan::f4, 0, false, false, false},  {true, 0, scan::x, 'x', false, true, false},
        {true, 1, scan::x, 'x', false, false, false},  {true, 0, scan::f4, 0, false, true, false},
        {true, 1, scan::f4, 0, false, true, false},    {true, 0, scan::a, 'a', false, false, false},
        {false, 0, scan::c, 'c', false, false, true},  {true, 0, scan::c, 'c', false, false, true},
        {false, 1, scan::c, 'c', false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.modal ? "modal" : "main") << " disabled " << c.disabled << " scan " << c.scanCode);
        // A new screen and dialog for each case, so that a quit code or a finished run cannot leak
        // into the next one.
        ToolkitScreen screen;
        DialogHolder dialog;
        dialog.shell.reset(new VXPlainShell(50, 50));
        dialog.add(new ColourPatch(50, 50, 0x00ff00));
        dialog.shell->setLayer(dialogLayer);
        dialog.shell->createFrame(10, 10);
        // Set to something other than null beforehand, so that the null expected after an ended
        // run proves that ending it cleared the result.
        dialog.result = dialog.shell.get();
        hotKeysDisabled = c.disabled;
        // The counter is global. It is saved here and put back at the end of the case.
        const int32_t captures = captureCounter;
        // A file left by an earlier run would look like a capture. With the counter at 0, the next
        // capture is named cap0.pcx.
        std::remove("cap0.pcx");
        captureCounter = 0;
        screen.typeKey(c.scanCode, c.character, modifierAlt);
        if (c.modal)
            while (screen.modalPass(dialog)) {
            }
        else
            screen.runUntilIdle();
        // The quit code and the done flag are checked in every case, so a key that ends the run
        // must not also quit the application, and the other way round.
        EXPECT_EQ(screen.app().quitCode() != 0, c.quits);
        EXPECT_EQ(dialog.done != 0, c.endsRun);
        if (c.endsRun) {
            EXPECT_EQ(dialog.result, nullptr);
        }
        std::FILE* capture = std::fopen("cap0.pcx", "rb");
        EXPECT_EQ(capture != nullptr, c.captures);
        EXPECT_EQ(captureCounter, c.captures ? 1 : 0);
        if (capture)
            std::fclose(capture);
        std::remove("cap0.pcx");
        captureCounter = captures;
    }
}

TEST_F(EventManagerTest, AnIdleTaskThatRemovesItself_EndsTheWalk) {
    std::vector<char> ran;
    Task* first = nullptr;
    // The lambda captures the variable first by reference, since the pointer gets its value only
    // after the Task is built. It is read when the task runs.
    first = new Task([&] {
        ran.push_back('a');
        eventManager->removeIdleTask(first);
    });
    Task second([&] { ran.push_back('b'); });
    eventManager->addIdleTask(first);
    eventManager->addIdleTask(&second);
    // A pass that finds no event answers false and walks the idle tasks. The first walk runs only
    // 'a', the second and third run 'b' once each.
    EXPECT_FALSE(screen.pass());
    EXPECT_EQ(ran, std::vector<char>{'a'}) << "the walk ended with the removal";
    EXPECT_FALSE(screen.pass());
    EXPECT_EQ(ran, (std::vector<char>{'a', 'b'}));
    EXPECT_FALSE(screen.pass());
    EXPECT_EQ(ran, (std::vector<char>{'a', 'b', 'b'}));
    eventManager->removeIdleTask(&second);
    // Deleted only now, not inside its own body, where the lambda would be destroyed while still
    // running.
    delete first;

    // A pass that takes an event runs no idle task.
    Task counting([&] { ran.push_back('c'); });
    eventManager->addIdleTask(&counting);
    // This pass uses up whatever is still queued, and its idle calls are cleared from ran. What
    // comes next is then due to the typed key alone.
    screen.pass();
    ran.clear();
    screen.typeKey(scan::a, 'a');
    EXPECT_TRUE(screen.pass());
    EXPECT_TRUE(ran.empty());
    eventManager->removeIdleTask(&counting);
}

TEST(EventManagerApp, APostedApplicationMessage_ReachesMsghandler) {
    MessageApp* app = nullptr;
    ToolkitScreen screen([&] { return app = new MessageApp; });
    postAppMessage(app, 0x12345678);
    // A message addressed to null reaches the same application, after the one posted before it.
    postAppMessage(nullptr, 1);
    screen.runUntilIdle();
    EXPECT_EQ(app->messages, (std::vector<uint32_t>{0x12345678, 1}));
}

TEST(EventManagerApp, AQuitDuringAModalRun_EndsTheRunAndTheMainLoop) {
    ToolkitScreen screen;
    DialogHolder dialog;
    dialog.shell.reset(new VXPlainShell(50, 50));
    dialog.add(new ColourPatch(50, 50, 0x00ff00));
    int32_t passes = 0;
    Task quitter([&] {
        // The window closing sets the quit code from the window thread.
        if (++passes == 3)
            bxiquit();
    });
    eventManager->addIdleTask(&quitter);
    EXPECT_EQ(dialog.run(-1, -1), 0);
    EXPECT_EQ(dialog.done, 0) << "the run ended on the quit, not on a result";
    EXPECT_FALSE(dialog.shell->isMapped()) << "the window was taken down";
    EXPECT_EQ(screen.app().quitCode(), 1);
    // The quit code is already set, so this call has to return by itself. If the modal run had
    // swallowed the quit, the test would hang here.
    screen.app().run();
    eventManager->removeIdleTask(&quitter);
}

TEST(EventManagerApp, ARunWhileAWidgetHoldsTheGrab_DoesNotStart) {
    ToolkitScreen screen;
    DialogHolder dialog;
    dialog.shell.reset(new VXPlainShell(50, 50));
    ColourPatch holder(1, 1, 0);
    eventManager->grabPointer(&holder);
    // The answer -1 sets a refused run apart from the 0 of a run that ended without a result.
    EXPECT_EQ(dialog.run(-1, -1), -1);
    EXPECT_FALSE(dialog.shell->isMapped());
    // The holder lives on the stack of this test, so its grab is given back before it goes out of
    // scope.
    eventManager->releasePointer(&holder);
}

TEST(EventManagerTranslation, KernelRecords_BecomeKeyCodes) {
    struct Case {
        uint16_t character, scanCode;
        uint8_t key;
    };
    // A character from 1 to 26 becomes its letter, as 1 + 0x60 = 0x61, 'a'. Enter, Backspace and
    // Tab fall in that range too but must stay as they are. 0x05 with scan code 224 stays 0x05
    // instead of becoming 'e'.
    const Case cases[] = {
        {0x01, 30, 'a'},  // control-A becomes its letter
        {0x0d, 28, 0x0d}, // Enter, Backspace, Tab and extended keys keep their code
        {0x08, 14, 0x08}, {0x09, 15, 0x09}, {0x05, 224, 0x05}, {0, 59, 0x80}, // F1 has no character
        {0, 62, 0x83},                                                        // F4
        {0, 200, 0},                                                          // a scan code past the table
        {30, 30, 'a'},   // a character equal to its scan code is looked up
        {200, 83, 0xe0}, // characters of 127 and above are looked up
        {'A', 30, 'A'},   {0x1b, 1, 0x1b},  {'x', 45, 'x'},    {0, 133, 0x8a}, {0, 168, 0},
    };
    for (const Case& c : cases) {
        eventRecord record{};
        record.kind = keyDownEvent;
        record.key = c.character;
        record.scanCode = c.scanCode;
        EXPECT_EQ(translateEvent(record).key(), c.key) << c.character << " scan " << c.scanCode;
    }
    eventRecord message{};
    message.kind = applicationEvent;
    // The top bit is set and all four bytes differ, so a lost, swapped or sign-extended byte would
    // show.
    message.data = 0xa1b2c3d4;
    EXPECT_EQ(translateEvent(message).dataWord(), 0xa1b2c3d4u);
}

// A key without a character, looked up by its scan code.
uint8_t keyOfScanCode(uint16_t scanCode) {
    // The character stays 0 from the initialisation, which is what sends translateEvent to the
    // table.
    eventRecord record{};
    record.kind = keyDownEvent;
    record.scanCode = scanCode;
    return translateEvent(record).key();
}

TEST(EventManagerTranslation, EveryScanCodeOfTheTableGivesItsKeyCode) {
    // The scan-code table row by row: each row's codes belong to consecutive
    // scan codes from its first one.
    struct Row {
        uint16_t firstScan;
        std::vector<uint8_t> codes;
    };
    // Shared by the rows that start at 59, 84, 94 and 104, so each of these four scan codes gives
    // 0x80.
    const std::vector<uint8_t> functionKeys = {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89};
    // Used for the rows at 2 and 120: both scan codes give 0x31, the digit 1.
    const std::vector<uint8_t> digitRow = {0x31, 0x32, 0x33, 0x34, 0x35, 0x36,
                                           0x37, 0x38, 0x39, 0x30, 0x2D, 0x3D};
    const Row rows[] = {
        {0, {0}},
        {1, {0x1B}},
        {2, digitRow},
        {14, {0x08}},
        {15, {0x09}},
        {16, {0x71, 0x77, 0x65, 0x72, 0x74, 0x79, 0x75, 0x69, 0x6F, 0x70, 0x5B, 0x5D}},
        {28, {0x0D}},
        {29, {0}},
        {30, {0x61, 0x73, 0x64, 0x66, 0x67, 0x68, 0x6A, 0x6B, 0x6C, 0x3B, 0x27, 0x60}},
        {42, {0}},
        {43, {0x5C}},
        {44, {0x7A, 0x78, 0x63, 0x76, 0x62, 0x6E, 0x6D, 0x2C, 0x2E, 0x2F}},
        {54, {0}},
        {55, {0x2A}},
        {56, {0}},
        {57, {0x20}},
        {58, {0}},
        {59, functionKeys},
        {69, {0x45}},
        {70, {0x46}},
        {71, {0x93}},
        {72, {0x8C}},
        {73, {0x8D}},
        {74, {0x2D}},
        {75, {0x92}},
        {76, {0x4C}},
        {77, {0x8E}},
        {78, {0x2B}},
        {79, {0x91}},
        {80, {0x90}},
        {81, {0x8F}},
        {82, {0x94}},
        {83, {0xE0}},
        {84, functionKeys},
        {94, functionKeys},
        {104, functionKeys},
        {114, {0}},
        {115, {0x92, 0x8E, 0x91, 0x8F, 0x93}},
        {120, digitRow},
        {132, {0x8D}},
        {133, {0x8A, 0x8B, 0x8A, 0x8B, 0x8A, 0x8B, 0x8A, 0x8B}},
        {141, {0x8C}},
        {142, {0x2D}},
        {143, {0}},
        {144, {0x2B}},
        {145, {0x90, 0x94, 0xE0}},
        {148, {0x09}},
        {149, {0x2F, 0x2A}},
        {151, {0}},
        {152, {0x8C}},
        {153, {0, 0}},
        {155, {0x92}},
        {156, {0}},
        {157, {0x8E}},
        {158, {0, 0}},
        {160, {0x90}},
        {161, {0, 0, 0}},
        {164, {0x2F}},
        {165, {0x09}},
        {166, {0, 0, 0}},
    };
    uint16_t next = 0;
    for (const Row& row : rows) {
        // Guards the table of the test itself. The row at 2 holds 12 codes, so next is 14 when the
        // following row is reached; a code too few or too many stops the test there.
        ASSERT_EQ(row.firstScan, next) << "the rows follow each other";
        for (size_t i = 0; i < row.codes.size(); ++i, ++next)
            EXPECT_EQ(keyOfScanCode(next), row.codes[i]) << "scan code " << next;
    }
    // The last row starts at 166 and has three codes, so 168 is the last scan code covered.
    ASSERT_EQ(next, 169);
    // Past the table's last entry there is no key.
    for (const uint16_t past : {169, 170, 255, 256, 0xFFFF})
        EXPECT_EQ(keyOfScanCode(past), 0) << "scan code " << past;
}

TEST(EventManagerTranslation, ControlCharactersEndBelow27AndLookUpsBeginAt127) {
    struct Case {
        uint16_t character, scanCode;
        uint8_t key;
    };
    // Where a character is kept, its scan code would give something else in the table: 26 gives
    // 0x5B, 43 gives 0x5C and 41 gives 0x60. A needless look-up would therefore fail the test.
    const Case cases[] = {
        {0x1A, 44, 'z'},                    // control-Z, the last control letter
        {0x1B, 26, 0x1B},                   // 27 is kept as it is
        {0x1C, 43, 0x1C}, {0x7E, 41, 0x7E}, // 126 is a character of its own
        {0x7F, 14, 0x08},                   // 127 is looked up: the Backspace key
        {0xFF, 57, 0x20},                   // and so is the highest byte
    };
    for (const Case& c : cases) {
        eventRecord record{};
        record.kind = keyDownEvent;
        record.key = c.character;
        record.scanCode = c.scanCode;
        EXPECT_EQ(translateEvent(record).key(), c.key) << c.character << " scan " << c.scanCode;
    }
}

} // namespace
