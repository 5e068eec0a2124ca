// A headless toolkit for tests: the kernel on an 800 by 600 screen of 24 bits
// presented to a recorder, the application with all its managers, input fed
// through the kernel's writers as the window thread feeds it, passes of the
// event loop run one at a time or until idle, the tick clock set by the test,
// and the screen's pixels read back.
//
// Use from any subsystem's tests (link toolkit_test_harness):
//     toolkit_test::ToolkitScreen screen;         // or screen([] { return new GameApp; })
//     screen.click(120, 40);                      // MovePointer, then the button
//     screen.runUntilIdle();
//     EXPECT_EQ(screen.pixel(120, 40), 0xff0000u);
#pragma once

#include "platform/presenter.h"
#include "toolkit/input_event.h"
#include "toolkit/rect.h"
#include "toolkit/vx_shell.h"
#include "toolkit/vx_widget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class DialogHolder;
class vxapp;

namespace toolkit_test {

constexpr int32_t screenPixelsWide = 800;
constexpr int32_t screenPixelsHigh = 600;
// The frame colour of the colour scheme's entry 4, which erases every window.
constexpr uint32_t windowBackground = 0x589188;

// Scan codes of the keys the tests press.
namespace scan {
constexpr uint16_t a = 30;
constexpr uint16_t c = 46;
constexpr uint16_t x = 45;
constexpr uint16_t tab = 15;
constexpr uint16_t enter = 28;
constexpr uint16_t f4 = 62;
} // namespace scan

class ToolkitScreen {
  public:
    // Starts the kernel, then the application that makeApp makes (a plain
    // vxapp without one), whose constructor starts the managers and opens the
    // desktop. The tick clock stands at 1000 until the test moves it.
    explicit ToolkitScreen(const std::function<vxapp*()>& makeApp = nullptr);
    // Deletes the application (stopping the managers) and frees the clock;
    // every window must be closed by then.
    ~ToolkitScreen();
    ToolkitScreen(const ToolkitScreen&) = delete;
    ToolkitScreen& operator=(const ToolkitScreen&) = delete;

    vxapp& app() { return *application; }
    platform::RecordingPresenter& presenter() { return recorder; }

    // Input, as the window thread hands it to the kernel.
    void movePointer(int32_t x, int32_t y);
    void press(int32_t x, int32_t y, uint16_t buttons = buttonLeft);
    void release(int32_t x, int32_t y);
    // Press and release at (x, y), each taken by its own pass.
    void click(int32_t x, int32_t y);
    void keyDown(uint16_t scanCode, uint16_t character, uint16_t modifiers = 0);
    void keyUp(uint16_t scanCode, uint16_t character, uint16_t modifiers = 0);
    // Key down, then key up.
    void typeKey(uint16_t scanCode, uint16_t character, uint16_t modifiers = 0);

    // One pass of the main loop (or of the modal loop of run): whether it took an event.
    bool pass();
    bool modalPass(DialogHolder& run);
    // Passes until one takes no event (it has run the idle tasks) and nothing
    // waits in the ring; answers the number of events taken. Fails the test
    // after maxPasses.
    int32_t runUntilIdle(int32_t maxPasses = 10000);

    void setTicks(int32_t ticks);
    void advanceTicks(int32_t ticks);
    int32_t ticks() const { return clock; }

    // 0xRRGGBB of a screen pixel.
    uint32_t pixel(int32_t x, int32_t y) const;
    // The pixels of a rectangle (inclusive edges, on the screen) row by row.
    std::vector<uint32_t> pixelsIn(const Rect& area) const;

  private:
    platform::RecordingPresenter recorder;
    vxapp* application = nullptr;
    int32_t clock = 1000;
    uint16_t buttons = 0;
};

// A picture of the screen that a test paints itself, to compare with the
// screen the toolkit drew.
class ExpectedScreen {
  public:
    explicit ExpectedScreen(uint32_t background = windowBackground);
    // The screen as it is now.
    explicit ExpectedScreen(const ToolkitScreen& screen);
    // Inclusive edges, clipped to the screen.
    void fill(const Rect& area, uint32_t colour);
    uint32_t at(int32_t x, int32_t y) const { return pixels[y * screenPixelsWide + x]; }
    // Empty when the screen matches; else the count of differing pixels and
    // the first of them.
    std::string differences(const ToolkitScreen& screen) const;

  private:
    std::vector<uint32_t> pixels;
};

// A widget that paints its bounds in one colour and notes what reaches it:
// the events it was offered, focus and pointer changes. It uses the key
// events whose key is in usedKeys and every button event while usesButtons.
class ColourPatch : public VXWidget {
  public:
    ColourPatch(int32_t width, int32_t height, uint32_t fill, bool focusable = true);
    ~ColourPatch() override;
    void draw(const Rect& area) override;
    int32_t handleEvent(const InputEvent& event) override;
    void focusIn() override { ++focusIns; }
    void focusOut() override { ++focusOuts; }
    void pointerEnter() override;
    void pointerLeave() override;
    void cancelGrab() override { ++grabsCancelled; }

    uint32_t fill;
    std::string usedKeys;
    bool usesButtons = false;
    std::vector<InputEvent> offered;
    int32_t focusIns = 0;
    int32_t focusOuts = 0;
    int32_t enters = 0;
    int32_t leaves = 0;
    int32_t grabsCancelled = 0;
    // Set to false by the destructor, when the test keeps a flag.
    bool* alive = nullptr;
};

// A plain window on the screen whose one child is a patch covering it.
struct PatchWindow {
    VXShell* shell; // owned by the caller
    ColourPatch* patch;
    Rect screenRect() const;
};
// Opens at (x, y) on the given layer; the patch takes the focus.
PatchWindow openPatchWindow(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour,
                            uint32_t layer = 0);

// A fixture with the screen and the windows a test opens, closed before the
// application stops.
class WindowTest : public ::testing::Test {
  protected:
    PatchWindow open(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour,
                     uint32_t layer = 0) {
        PatchWindow window = openPatchWindow(x, y, width, height, colour, layer);
        shells.emplace_back(window.shell);
        return window;
    }

    ToolkitScreen screen;
    std::vector<std::unique_ptr<VXShell>> shells;
};

// The screen matches the expected picture.
#define EXPECT_SCREEN(screen, expected) EXPECT_EQ((expected).differences(screen), "")

} // namespace toolkit_test
