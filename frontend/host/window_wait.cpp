// The window thread's wait on the display's descriptor and the host's own.
#include "frontend/host/window_wait.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <dlfcn.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <type_traits>

namespace {

std::atomic<int> wakeDescriptor{-1};

// SDL's own wait polls as often on drivers it cannot wait on.
constexpr int pollingMilliseconds = 1;
// Where SDL repeats a held key itself (Wayland), the wait ends as often while
// a key is held, so that each repeat comes when it is due.
constexpr int keyRepeatMilliseconds = 5;

bool named(const char* driver, const char* name) {
    return driver && SDL_strcasecmp(driver, name) == 0;
}

// Whether a key is held now.
bool keyHeld() {
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int index = 0; keys && index < count; ++index)
        if (keys[index])
            return true;
    return false;
}

// Takes the wake-ups counted so far.
void takeWakes() {
    uint64_t count = 0;
    while (::read(wakeDescriptor.load(), &count, sizeof count) < 0 && errno == EINTR) {
    }
}

} // namespace

bool openWindowWake() {
    if (wakeDescriptor.load() >= 0)
        return true;
    const int descriptor = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (descriptor < 0)
        return false;
    wakeDescriptor.store(descriptor);
    return true;
}

void wakeWindowThread() {
    const int descriptor = wakeDescriptor.load();
    if (descriptor < 0)
        return;
    // A full counter (never reached) wakes the wait all the same.
    const uint64_t one = 1;
    while (::write(descriptor, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

WindowWait::WindowWait(SDL_Window* window) {
    const char* driver = SDL_GetCurrentVideoDriver();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    const bool known = window && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE;
    if (named(driver, "offscreen") || named(driver, "dummy")) {
        kind = Kind::withoutInput;
    } else if (known && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) {
        kind = Kind::x11;
        x11Display = info.info.x11.display;
        displayDescriptor = ConnectionNumber(x11Display);
    } else if (known && info.subsystem == SDL_SYSWM_WAYLAND && info.info.wl.display) {
        waylandDisplay = info.info.wl.display;
        if (waylandCallsFound()) {
            kind = Kind::wayland;
            displayDescriptor = wayland.getDescriptor(waylandDisplay);
        }
    }
}

bool WindowWait::waylandCallsFound() {
    // The library SDL loaded for its driver, not loaded again.
    void* library = ::dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return false;
    const auto find = [library](auto& call, const char* name) {
        call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(::dlsym(library, name));
        return call != nullptr;
    };
    const bool found = find(wayland.getDescriptor, "wl_display_get_fd") &&
                       find(wayland.prepareRead, "wl_display_prepare_read") &&
                       find(wayland.readEvents, "wl_display_read_events") &&
                       find(wayland.cancelRead, "wl_display_cancel_read") &&
                       find(wayland.dispatchPending, "wl_display_dispatch_pending") &&
                       find(wayland.flush, "wl_display_flush");
    // SDL keeps the library loaded while its video runs.
    ::dlclose(library);
    return found;
}

bool WindowWait::pollWithDisplay(int timeoutMilliseconds) {
    pollfd descriptors[2] = {{wakeDescriptor.load(), POLLIN, 0}, {displayDescriptor, POLLIN, 0}};
    const nfds_t count = displayDescriptor >= 0 ? 2 : 1;
    if (::poll(descriptors, count, timeoutMilliseconds) <= 0)
        return false;
    if (descriptors[0].revents)
        takeWakes();
    return count == 2 && descriptors[1].revents != 0;
}

void WindowWait::wait() {
    switch (kind) {
    case Kind::x11:
        // Input the X library has read already (during a present's round
        // trip, say) leaves nothing on the descriptor: SDL takes it first.
        // The count flushes what the window thread has written.
        if (XEventsQueued(x11Display, QueuedAfterFlush) > 0)
            return;
        pollWithDisplay(-1);
        return;
    case Kind::wayland:
        // Wayland's reading protocol: a read is prepared only on an empty
        // queue (else what waits there goes to SDL first), and a readable
        // descriptor completes it.
        if (wayland.prepareRead(waylandDisplay) != 0) {
            wayland.dispatchPending(waylandDisplay);
            return;
        }
        wayland.flush(waylandDisplay);
        if (pollWithDisplay(keyHeld() ? keyRepeatMilliseconds : -1))
            wayland.readEvents(waylandDisplay);
        else
            wayland.cancelRead(waylandDisplay);
        return;
    case Kind::withoutInput:
        pollWithDisplay(-1);
        return;
    case Kind::polled:
        pollWithDisplay(pollingMilliseconds);
        return;
    }
}
