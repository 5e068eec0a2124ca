// The window thread's wait: for the display's input and for the wake-ups of
// the other threads, which write a descriptor of the host's own and never
// call into the display (SDL's push writes its wake-up to the display from
// the pushing thread, where a display that has gone ends the process at once).
#pragma once

#include <SDL2/SDL_video.h>

struct _XDisplay; // Xlib's Display, whose header's macros stay out of here

// Makes the wake-up's descriptor, before any thread may wake the window
// thread: false when it cannot be made. It is never closed, since a thread
// may still wake the window thread while the process ends.
bool openWindowWake();

// Any thread: the window thread's wait (the current or the next) ends at once.
void wakeWindowThread();

// Window thread: the wait for the driver of the open window. Where SDL reads
// the display through a descriptor (X11, Wayland) the wait is on that
// descriptor and the wake-up's together; on a driver without input
// (offscreen, dummy) on the wake-up's alone; on any other driver SDL's own
// wait would poll every millisecond, and so does this one.
class WindowWait {
  public:
    explicit WindowWait(SDL_Window* window);
    // Waits until the display has something for SDL to take (SDL_PollEvent
    // then takes it without waiting) or a wake-up came; at once when the
    // display library already holds input that SDL has not taken. Wakes that
    // came meanwhile are taken with it.
    void wait();

  private:
    // Wayland's functions, from the library SDL has loaded.
    struct WaylandCalls {
        int (*getDescriptor)(void*);
        int (*prepareRead)(void*);
        int (*readEvents)(void*);
        void (*cancelRead)(void*);
        int (*dispatchPending)(void*);
        int (*flush)(void*);
    };
    bool waylandCallsFound();
    // The poll of the wake-up's descriptor, with the display's where there is
    // one: true when the display's became readable.
    bool pollWithDisplay(int timeoutMilliseconds);

    enum class Kind { x11, wayland, withoutInput, polled };
    Kind kind = Kind::polled;
    _XDisplay* x11Display = nullptr;
    void* waylandDisplay = nullptr;
    WaylandCalls wayland{};
    int displayDescriptor = -1;
};
