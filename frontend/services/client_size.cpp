// Client area size kept by the window host, read by the game thread.
#include "frontend/services/client_size.h"

#include "frontend/services/process_exit.h"
#include "platform/idle_wait.h"

#include <atomic>

namespace {

std::atomic<int32_t> clientWidth{800};
std::atomic<int32_t> clientHeight{600};
// The desktop's usual double-click time; Linux desktops have no common setting.
constexpr int32_t doubleClickMilliseconds = 500;

} // namespace

void setClientAreaSize(int32_t width, int32_t height) {
    const bool changed = clientWidth.exchange(width) != width;
    if (clientHeight.exchange(height) != height || changed)
        // The game loop keeps its windows inside the area: it looks again now.
        platform::wakeIdleWait();
}

int32_t BXIGetClientWidth() {
    traceServiceDuringShutdown("BXIGetClientWidth()");
    return clientWidth.load() + 1;
}

int32_t BXIGetClientHeight() {
    traceServiceDuringShutdown("BXIGetClientHeight()");
    return clientHeight.load() + 1;
}

int32_t BXIGetDoubleClickTime() {
    traceServiceDuringShutdown("BXIGetDoubleClickTime()");
    return doubleClickMilliseconds;
}
