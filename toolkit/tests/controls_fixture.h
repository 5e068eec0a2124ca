// What the control tests share: a window on the headless screen holding one
// widget, a callback that counts its firings, pixel maps read off the
// screen, and the 6x10 font of xfonts-base as the system font.
#pragma once

#include "toolkit/callback.h"
#include "toolkit/font.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/tests/font_fixture.h"
#include "toolkit/tests/harness/toolkit_harness.h"
#include "toolkit/tests/pixel_map.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace toolkit_test {

class CountCallback final : public Callback {
  public:
    explicit CountCallback(int32_t* counter) : count(counter) {}
    void invoke(VXWidget*, const InputEvent*) override { ++*count; }

  private:
    int32_t* count;
};

// The rectangle r of the screen, one character per pixel.
inline PixelMap screenMap(const ToolkitScreen& screen, const Rect& r,
                          const std::map<uint32_t, char>& legend) {
    return legendRows(
        r.left, r.top, r.right, r.bottom, [&](int32_t x, int32_t y) { return screen.pixel(x, y); }, legend,
        '?');
}

// The widget's bounds on the screen, through its own window's port.
inline Rect boundsOnScreen(VXWidget* widget) {
    widget->refresh();
    Rect r = widget->bounds();
    rectLocalToGlobal(r);
    return r;
}

// A widget's raised edge on the screen: its top row and then, after a '|',
// its left column, each less its last pixel, from the legend.
inline std::string topLeftEdge(const ToolkitScreen& screen, VXWidget* widget,
                               const std::map<uint32_t, char>& legend) {
    const PixelMap map = screenMap(screen, boundsOnScreen(widget), legend);
    std::string left;
    for (const std::string& row : map)
        left += row.front();
    return map.front().substr(0, map.front().size() - 1) + "|" + left.substr(0, left.size() - 1);
}

// A screen whose windows are plain shells of one widget each, at the
// window's top-left, so screen coordinates are the widget's plus the window's.
class ControlTest : public ::testing::Test {
  protected:
    VXPlainShell* openWith(VXWidget* widget, int32_t x, int32_t y) {
        auto* shell = new VXPlainShell(0, 0);
        shell->add(widget);
        shell->createFrame(x, y);
        shells.emplace_back(shell);
        screen.runUntilIdle();
        return shell;
    }
    // A patch window (openPatchWindow) that the fixture keeps, drawn.
    PatchWindow openPatch(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour,
                          uint32_t layer = 0) {
        const PatchWindow window = openPatchWindow(x, y, width, height, colour, layer);
        shells.emplace_back(window.shell);
        screen.runUntilIdle();
        return window;
    }

    ToolkitScreen screen;
    std::vector<std::unique_ptr<VXShell>> shells;
};

// Swaps the system font for xfonts' 6x10 while it lives: 6 pixels a
// character, 10 high.
class SixByTenSystemFont {
  public:
    explicit SixByTenSystemFont(const std::string& path) : saved(systemFont), font(new Font(path.c_str())) {
        systemFont = font.get();
    }
    ~SixByTenSystemFont() { systemFont = saved; }
    SixByTenSystemFont(const SixByTenSystemFont&) = delete;
    SixByTenSystemFont& operator=(const SixByTenSystemFont&) = delete;

  private:
    Font* saved;
    std::unique_ptr<Font> font;
};

} // namespace toolkit_test
