// The headless toolkit of the tests.
#include "toolkit/tests/harness/toolkit_harness.h"

#include "frontend/services/front_services.h"
#include "frontend/services/surface.h"
#include "graphics/event_queue.h"
#include "graphics/grafmap.h"
#include "graphics/pointer.h"
#include "platform/idle_wait.h"
#include "platform/tick_clock.h"
#include "toolkit/drawing.h"
#include "toolkit/event_manager.h"
#include "toolkit/frame_shell.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/vx_app.h"
#include "toolkit/vx_shell.h"

#include <algorithm>
#include <sstream>

namespace toolkit_test {

// Runs the toolkit without a real window: the constructor starts graphics and the application
// against a recording presenter and a fixed clock, and the destructor undoes this in reverse.
// Input helpers only post events to the kernel; nothing reacts until a pass of the event loop
// takes them, which click does by itself and the key helpers leave to the caller. Results are read
// from the screen's pixel memory, and ExpectedScreen holds a picture of the same size to compare
// with it. Much of the state is global, so only one screen can be live at a time.
ToolkitScreen::ToolkitScreen(const std::function<vxapp*()>& makeApp) {
    screenWidth = screenPixelsWide;
    screenHeight = screenPixelsHigh;
    setClientAreaSize(screenPixelsWide, screenPixelsHigh);
    setSurfacePresenter(&recorder);
    setApplicationActive(true);
    // The clock is fixed before the kernel and the application start, so that whatever they time
    // at start-up already sees tick 1000.
    platform::setTickCount(clock);
    // The height goes before the width in this call, unlike the calls above.
    EXPECT_EQ(StartGraphics(screenPixelsHigh, screenPixelsWide, 24, nullptr), 1);
    EXPECT_EQ(InitGraphics(), 0);
    hotKeysDisabled = 0;
    application = makeApp ? makeApp() : new vxapp;
    if (!makeApp)
        application->setHelpFile("test.hlp");
    // Nothing the start-up drew is left to present.
    recorder.presented.clear();
    recorder.invalidated.clear();
}

ToolkitScreen::~ToolkitScreen() {
    // The application goes first, while the presenter is still set, and the stack can only be
    // checked once it has gone, since the desktop is in it too.
    delete application;
    EXPECT_TRUE(windowStack.isEmpty())
        << "a window outlived the application: close every shell before the screen";
    // The recorder is a member of this object, so the global presenter must let go of it before it
    // is destroyed.
    setSurfacePresenter(nullptr);
    platform::resumeTickClock();
    hotKeysDisabled = 0;
}

void ToolkitScreen::movePointer(int32_t x, int32_t y) {
    // Passes on the buttons held now, so a move between press and release counts as a drag.
    MovePointer(static_cast<int16_t>(x), static_cast<int16_t>(y), buttons);
}

// The pointer moves first, with the old button state, and only then does the button go down, so
// the press happens at the new place.
void ToolkitScreen::press(int32_t x, int32_t y, uint16_t pressed) {
    movePointer(x, y);
    buttons = pressed;
    PostButtonEvent(buttonDownEvent, buttons);
}

// The move still carries the held button; it is cleared just before the up event is posted.
void ToolkitScreen::release(int32_t x, int32_t y) {
    movePointer(x, y);
    buttons = 0;
    PostButtonEvent(buttonUpEvent, buttons);
}

// Runs the loop until idle after each half, so everything the press sets off is finished before
// the release arrives.
void ToolkitScreen::click(int32_t x, int32_t y) {
    press(x, y);
    runUntilIdle();
    release(x, y);
    runUntilIdle();
}

void ToolkitScreen::keyDown(uint16_t scanCode, uint16_t character, uint16_t modifiers) {
    PostKeyEvent(keyDownEvent, scanCode, character, modifiers);
}

void ToolkitScreen::keyUp(uint16_t scanCode, uint16_t character, uint16_t modifiers) {
    PostKeyEvent(keyUpEvent, scanCode, character, modifiers);
}

// Both events are left queued; the caller must run passes before anything sees them.
void ToolkitScreen::typeKey(uint16_t scanCode, uint16_t character, uint16_t modifiers) {
    keyDown(scanCode, character, modifiers);
    keyUp(scanCode, character, modifiers);
}

// A single pass driven by the test does not sleep in the idle wait.
bool ToolkitScreen::pass() {
    platform::wakeIdleWait();
    return eventManager->mainPass(application);
}

// The caller supplies the dialog's run and repeats the pass itself; runUntilIdle only drives the
// main loop.
bool ToolkitScreen::modalPass(DialogHolder& run) {
    platform::wakeIdleWait();
    return eventManager->modalPass(&run);
}

// Three queued events normally give three passes that take one, then a fourth that takes none and
// finds nothing waiting, so the answer is 3. The limit counts every pass, so a loop that keeps
// feeding itself ends in a test failure rather than a hang.
int32_t ToolkitScreen::runUntilIdle(int32_t maxPasses) {
    int32_t taken = 0;
    for (int32_t passes = 0; passes < maxPasses; ++passes) {
        if (pass()) {
            ++taken;
            continue;
        }
        // A pass whose event a hook consumed took none, yet more may wait.
        eventRecord waiting{};
        if (PeekEvent(1, &waiting) == 0)
            return taken;
    }
    ADD_FAILURE() << "the event loop did not come to rest in " << maxPasses << " passes";
    return taken;
}

// Keeps the local copy and the platform clock equal, as ticks() and advanceTicks read only the
// copy.
void ToolkitScreen::setTicks(int32_t ticks) {
    clock = ticks;
    platform::setTickCount(ticks);
}

void ToolkitScreen::advanceTicks(int32_t ticks) {
    setTicks(clock + ticks);
}

uint32_t ToolkitScreen::pixel(int32_t x, int32_t y) const {
    // Each pixel takes three bytes in the order blue, green, red, so 88 91 58 in memory reads as
    // 0x589188. The coordinates are used as they are and must lie on the screen.
    const uint8_t* at = screenGrafmap->rows[y] + x * 3;
    return uint32_t{at[2]} << 16 | uint32_t{at[1]} << 8 | at[0];
}

std::vector<uint32_t> ToolkitScreen::pixelsIn(const Rect& area) const {
    std::vector<uint32_t> pixels;
    for (int32_t y = area.top; y <= area.bottom; ++y)
        for (int32_t x = area.left; x <= area.right; ++x)
            pixels.push_back(pixel(x, y));
    return pixels;
}

ColourPatch::ColourPatch(int32_t width, int32_t height, uint32_t colour, bool focusable)
    : VXWidget(width, height), fill(colour) {
    takesFocusFlag = focusable ? 1 : 0;
}

ColourPatch::~ColourPatch() {
    if (alive)
        *alive = false;
}

// An empty rectangle asks for the whole patch; any other is cut to the bounds, and one that misses
// them draws nothing.
void ColourPatch::draw(const Rect& area) {
    if (!isShowing())
        return;
    Rect part = boundsRect;
    if (area != emptyRect && !overlapOf(boundsRect, area, part))
        return;
    eraseRectWhite(part, fill);
}

// Notes the event before deciding, so offered also lists events the patch did not use. Zero means
// used; the rest goes to the base widget, whose answer is passed on.
int32_t ColourPatch::handleEvent(const InputEvent& event) {
    offered.push_back(event);
    if (event.isKeyDown() && usedKeys.find(static_cast<char>(event.key())) != std::string::npos)
        return 0;
    if (event.isButton() && usesButtons)
        return 0;
    return VXWidget::handleEvent(event);
}

void ColourPatch::pointerEnter() {
    ++enters;
    VXWidget::pointerEnter();
}

void ColourPatch::pointerLeave() {
    ++leaves;
    VXWidget::pointerLeave();
}

// Worked out from the shell at each call, so it follows a window that has moved.
Rect PatchWindow::screenRect() const {
    return Rect::fromOriginSize(shell->windowX(), shell->windowY(), shell->bounds().width(),
                                shell->bounds().height());
}

PatchWindow openPatchWindow(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour,
                            uint32_t layer) {
    auto* shell = new VXPlainShell(width, height);
    auto* patch = new ColourPatch(width, height, colour);
    shell->add(patch);
    // The layer is set before createFrame opens the window, so that it enters the stack in the
    // right group.
    shell->setLayer(layer);
    shell->createFrame(x, y);
    return {shell, patch};
}

ExpectedScreen::ExpectedScreen(uint32_t background)
    : pixels(static_cast<std::size_t>(screenPixelsWide) * screenPixelsHigh, background) {}

ExpectedScreen::ExpectedScreen(const ToolkitScreen& screen)
    : pixels(screen.pixelsIn(Rect::fromSize(screenPixelsWide, screenPixelsHigh))) {}

void ExpectedScreen::fill(const Rect& area, uint32_t colour) {
    // A rectangle from 750 to 849 is cut to 750 to 799, 50 pixels a row. One from -20 to -11 gives
    // left 0 and right -11, a count of -10, which the max below turns into 0.
    const int32_t left = std::max<int32_t>(area.left, 0);
    const int32_t top = std::max<int32_t>(area.top, 0);
    const int32_t right = std::min<int32_t>(area.right, screenPixelsWide - 1);
    const int32_t bottom = std::min<int32_t>(area.bottom, screenPixelsHigh - 1);
    for (int32_t y = top; y <= bottom; ++y)
        std::fill_n(pixels.begin() + y * screenPixelsWide + left, std::max(right - left + 1, 0), colour);
}

std::string ExpectedScreen::differences(const ToolkitScreen& screen) const {
    int32_t count = 0;
    std::ostringstream first;
    for (int32_t y = 0; y < screenPixelsHigh; ++y)
        for (int32_t x = 0; x < screenPixelsWide; ++x) {
            const uint32_t drawn = screen.pixel(x, y);
            if (drawn == at(x, y))
                continue;
            // Every difference is counted, but only the first in row order, the topmost and then
            // leftmost, is described.
            if (count++ == 0)
                first << std::hex << " first at (" << std::dec << x << ", " << y << "): drawn 0x" << std::hex
                      << drawn << ", expected 0x" << at(x, y);
        }
    if (count == 0)
        return "";
    // A fresh stream keeps the count decimal, since the other one is left in hexadecimal.
    std::ostringstream report;
    report << count << " pixels differ;" << first.str();
    return report.str();
}

} // namespace toolkit_test
