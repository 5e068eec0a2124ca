// Arming of the front end's input hand-off to the kernel's pointer and queue.
#include "frontend/startup/input_startup.h"

#include "frontend/services/surface.h"
#include "graphics/pointer.h"

InputRecord inputRecord{};
std::atomic<int32_t> inputReady{0};
grafmap frontScreenBitmap{};

int32_t BXIInitMouse(int32_t) {
    if (inputReady.load(std::memory_order_acquire) != 0)
        return 1;
    // The pointer stands on pixels: 0 .. width - 1 and 0 .. height - 1.
    const auto right = static_cast<int16_t>(screenWidth - 1);
    const auto bottom = static_cast<int16_t>(screenHeight - 1);
    inputRecord = InputRecord{};
    SetRect(&inputRecord.limit, 0, 0, right, bottom);
    SetCursorShape(2);
    InitPointer();
    SetPointerGrafmap(&frontScreenBitmap);
    LimitPointer(0, 0, right, bottom);
    // Publishes inputRecord to the window thread.
    inputReady.store(1, std::memory_order_release);
    return 1;
}
