// The choice of SDL's video driver and what the window's renderer may take
// from it.
#pragma once

enum class VideoStart {
    started,
    noDisplay, // SDL_VIDEODRIVER names none, and no driver with a display opens
    failed,    // SDL_GetError tells why
};

// Starts SDL's video. The driver SDL_VIDEODRIVER names is the one tried;
// without a name SDL tries its drivers in its own order, less those that show
// nothing (offscreen, dummy), which serve only when named.
VideoStart startVideo();

// Whether windows of the driver have a framebuffer of their own, which SDL's
// software renderer draws into without any other renderer beneath it.
bool hasOwnWindowFramebuffer(const char* driver);
