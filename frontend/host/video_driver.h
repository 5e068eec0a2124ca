// The choice of SDL's video driver and what the window's renderer may take
// from it.
#pragma once

#include <string>

// What the start of SDL's video came to.
struct VideoStart {
    bool started = false;
    // When it did not start: one line that names what was tried and why it
    // failed, or says that there is no display to try.
    std::string failure;
};

// Starts SDL's video. The drivers SDL_VIDEODRIVER names are the ones tried;
// without a name SDL tries its drivers in its own order, less those that show
// nothing (offscreen, dummy), which serve only when named. The Wayland
// compositor's socket is tried first, so that a failure can say why; the X
// display is tried by SDL's connections alone, none of ours beside them, with
// standard error held: a refusing X server's reason, which the X library
// writes there, becomes part of the line.
VideoStart startVideo();

// Whether windows of the driver have a framebuffer of their own, which SDL's
// software renderer draws into without any other renderer beneath it.
bool hasOwnWindowFramebuffer(const char* driver);
