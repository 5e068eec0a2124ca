// SDL's video driver: the one named, else the first of SDL's own order that
// reaches a display.
#include "frontend/host/video_driver.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

namespace {

bool named(const char* driver, const char* name) {
    return driver && SDL_strcasecmp(driver, name) == 0;
}

// Drivers that run invisibly: a game on one would never be seen nor end.
bool showsNothing(const char* driver) {
    return named(driver, "offscreen") || named(driver, "dummy");
}

bool setInEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// libwayland connects to WAYLAND_SOCKET, an absolute WAYLAND_DISPLAY, or a
// socket in XDG_RUNTIME_DIR; without any it cannot connect and says so on
// standard error, a line that would stand beside the host's own.
bool waylandReachable() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    return setInEnvironment("WAYLAND_SOCKET") || (display && display[0] == '/') ||
           setInEnvironment("XDG_RUNTIME_DIR");
}

} // namespace

VideoStart startVideo() {
    const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (chosen && *chosen)
        return SDL_Init(SDL_INIT_VIDEO) == 0 ? VideoStart::started : VideoStart::failed;
    // SDL takes a list of names, tried in turn.
    std::string drivers;
    for (int index = 0; index < SDL_GetNumVideoDrivers(); ++index) {
        const char* driver = SDL_GetVideoDriver(index);
        if (!driver || showsNothing(driver) || (named(driver, "wayland") && !waylandReachable()))
            continue;
        drivers += (drivers.empty() ? "" : ",") + std::string(driver);
    }
    if (drivers.empty())
        return VideoStart::noDisplay;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    const bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return started ? VideoStart::started : VideoStart::noDisplay;
}

bool hasOwnWindowFramebuffer(const char* driver) {
    return named(driver, "x11") || showsNothing(driver);
}
