// What the tests of menus held open share: pictures of the whole screen
// (taken, painted over, compared outside an area), a widget's rectangle on
// the screen, a titled window holding a menu beside a focused patch, a
// release on an entry or off the menu, and the key-downs a patch was offered.
#pragma once

#include "toolkit/modal_dialog.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/rect.h"
#include "toolkit/tests/dialogs_fixture.h"
#include "toolkit/tests/harness/toolkit_harness.h"
#include "toolkit/vx_constraint.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace toolkit_test {

inline std::vector<uint32_t> wholeScreen(const ToolkitScreen& screen) {
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(screenPixelsWide) * screenPixelsHigh);
    for (int32_t y = 0; y < screenPixelsHigh; ++y)
        for (int32_t x = 0; x < screenPixelsWide; ++x)
            pixels.push_back(screen.pixel(x, y));
    return pixels;
}

// No pixel of the screen lies in it.
constexpr Rect offScreen{-10, -10, -20, -20};

// The picture with the rectangle (inclusive edges, on the screen) painted over.
inline std::vector<uint32_t> paintedOver(std::vector<uint32_t> pixels, const Rect& area, uint32_t colour) {
    for (int32_t y = std::max<int32_t>(area.top, 0);
         y <= std::min<int32_t>(area.bottom, screenPixelsHigh - 1); ++y)
        for (int32_t x = std::max<int32_t>(area.left, 0);
             x <= std::min<int32_t>(area.right, screenPixelsWide - 1); ++x)
            pixels[static_cast<size_t>(y) * screenPixelsWide + x] = colour;
    return pixels;
}

// The pixels of two pictures of the screen that differ outside the area.
inline int32_t differencesOutside(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                                  const Rect& area) {
    int32_t count = 0;
    for (int32_t y = 0; y < screenPixelsHigh; ++y)
        for (int32_t x = 0; x < screenPixelsWide; ++x) {
            const size_t at = static_cast<size_t>(y) * screenPixelsWide + x;
            if (a[at] != b[at] && !area.contains({static_cast<int16_t>(x), static_cast<int16_t>(y)}))
                ++count;
        }
    return count;
}

inline Rect screenRectOf(VXWidget* widget) {
    Rect r = widget->bounds();
    widget->refresh();
    rectLocalToGlobal(r);
    return r;
}

// A titled window of layer 0 at (100, 100) whose board holds the menu at
// (10, 10) and, at (120, 0), a patch with the focus.
template <class Menu> struct TitledWindowWith {
    explicit TitledWindowWith(Menu* menu) : dialog(0, 0, "Dialog"), held(menu) {
        auto* board = new VXBulletinBoard(200, 150, 0);
        held->moveTo(10, 10);
        board->add(held);
        focused = new ColourPatch(60, 30, 0x00ff00);
        focused->moveTo(120, 0);
        board->add(focused);
        dialog.add(board);
        dialog.open(100, 100);
        dialog.shell()->setFocus(focused);
    }

    TitleWindow dialog;
    Menu* held;
    ColourPatch* focused;
};

// Releases the button held since a press at the point over the entry, or,
// with no entry, off the menu 400 pixels right of the press.
inline void releaseOn(ToolkitScreen& screen, Point pressed, VXWidget* entry) {
    const Point release =
        entry ? centreOnScreen(entry) : Point(static_cast<int16_t>(pressed.x + 400), pressed.y);
    screen.movePointer(release.x, release.y);
    screen.release(release.x, release.y);
    screen.runUntilIdle();
}

// Forgets what the patches were offered, then types k.
inline void typeKAfresh(ToolkitScreen& screen, std::initializer_list<ColourPatch*> patches) {
    for (ColourPatch* patch : patches)
        patch->offered.clear();
    constexpr uint16_t scanK = 37;
    screen.typeKey(scanK, 'k');
    screen.runUntilIdle();
}

inline int32_t keyDownsOffered(const ColourPatch& patch, char key) {
    return static_cast<int32_t>(
        std::count_if(patch.offered.begin(), patch.offered.end(), [key](const InputEvent& event) {
            return event.isKeyDown() && event.key() == static_cast<uint8_t>(key);
        }));
}

} // namespace toolkit_test
