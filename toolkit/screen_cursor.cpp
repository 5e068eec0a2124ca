// The screen cursor over the kernel's pointer.
#include "toolkit/screen_cursor.h"

#include "frontend/services/surface.h"
#include "frontend/startup/input_startup.h"
#include "graphics/cursor.h"
#include "graphics/pointer.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"

// Starts the kernel's pointer when a ScreenCursor is built, stops it when that is destroyed, and
// reads the pointer's position.
ScreenCursor* screenCursor = nullptr;

ScreenCursor::ScreenCursor() {
    if (QueryMouse() != 0)
        return;
    count = 0;
    BXIInitMouse(1);
    // The limits are the last column and row: a screen 640 wide gives 639.
    LimitPointer(0, 0, static_cast<int16_t>(screenWidth - 1), static_cast<int16_t>(screenHeight - 1));
    SetCursorShape(arrowCursor);
    TrackCursor(1);
}

ScreenCursor::~ScreenCursor() {
    TrackCursor(0);
    StopPointer();
}

void ScreenCursor::protect(const Rect&) {}

void ScreenCursor::release() {}

Point pointerPosition() {
    // The position is read with the screen port current, and the caller's port is selected again
    // afterwards.
    grafport* previous = currentPort();
    selectPort(toolkitScreenPort);
    int16_t x = 0, y = 0;
    GetPointerState(&x, &y, nullptr, nullptr);
    selectPort(previous);
    return {x, y};
}
