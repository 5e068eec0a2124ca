// SDL's video driver: the one named, else the first of SDL's own order that
// reaches a display.
#include "frontend/host/video_driver.h"

#include "frontend/services/front_trace.h"
#include "platform/diagnostic.h"

#include <SDL2/SDL.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace {

bool named(const char* driver, const char* name) {
    return driver && SDL_strcasecmp(driver, name) == 0;
}

// Drivers that run invisibly: a game on one would never be seen nor end.
bool showsNothing(const char* driver) {
    return named(driver, "offscreen") || named(driver, "dummy");
}

// The variable's value; null when it is not set or empty.
const char* environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

using platform::asOneLine;

// A connection to the X display, made to learn whether SDL can have one. It
// is kept until SDL has its own: an X server with no client left resets
// itself, and refuses connections meanwhile.
class X11Check {
  public:
    X11Check() = default;
    X11Check(const X11Check&) = delete;
    X11Check& operator=(const X11Check&) = delete;
    ~X11Check() {
        if (connection)
            xcb_disconnect(connection);
    }
    // Why the display cannot be reached; empty when it can.
    std::string problem(const char* display) {
        if (!display)
            return "DISPLAY is not set";
        if (connection)
            xcb_disconnect(connection);
        platform::HeldStandardError held;
        errno = 0;
        int screen = 0;
        connection = xcb_connect(display, &screen);
        const int error = errno;
        const int code = xcb_connection_has_error(connection);
        // A server that refuses the client gives its reason.
        const std::string said = asOneLine(held.take());
        switch (code) {
        case 0:
            if (!said.empty())
                frontDiagnostic("%s", said.c_str());
            return "";
        case XCB_CONN_CLOSED_PARSE_ERR:
            return "not the name of a display";
        case XCB_CONN_CLOSED_INVALID_SCREEN:
            return "the display has no such screen";
        default:
            if (!said.empty())
                return said;
            return error != 0 ? std::strerror(error) : "the connection failed";
        }
    }

  private:
    xcb_connection_t* connection = nullptr;
};

// Why libwayland cannot reach a compositor; empty when a socket answers (or
// WAYLAND_SOCKET hands one over). It connects to an absolute WAYLAND_DISPLAY,
// else to WAYLAND_DISPLAY ("wayland-0" when not set) in XDG_RUNTIME_DIR, which
// must be an absolute path: without one libwayland says so on standard error.
std::string waylandProblem() {
    if (environmentValue("WAYLAND_SOCKET"))
        return "";
    const char* display = environmentValue("WAYLAND_DISPLAY");
    std::string path;
    if (display && display[0] == '/') {
        path = display;
    } else {
        const char* runtime = environmentValue("XDG_RUNTIME_DIR");
        if (!runtime)
            return "XDG_RUNTIME_DIR is not set";
        if (runtime[0] != '/')
            return std::string("XDG_RUNTIME_DIR is not an absolute path: ") + runtime;
        path = std::string(runtime) + "/" + (display ? display : "wayland-0");
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return path + ": the path is too long for a socket";
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return std::strerror(errno);
    const bool answered = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    const int error = errno;
    ::close(socket);
    return answered ? "" : path + ": " + std::strerror(error);
}

std::vector<std::string> driversNamedIn(const char* list) {
    std::vector<std::string> drivers;
    std::istringstream names(list);
    for (std::string name; std::getline(names, name, ',');)
        if (!name.empty())
            drivers.push_back(name);
    return drivers;
}

} // namespace

VideoStart startVideo() {
    const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool driverNamed = chosen && *chosen;
    std::vector<std::string> candidates;
    if (driverNamed) {
        candidates = driversNamedIn(chosen);
    } else {
        for (int index = 0; index < SDL_GetNumVideoDrivers(); ++index)
            if (const char* driver = SDL_GetVideoDriver(index); driver && !showsNothing(driver))
                candidates.push_back(driver);
    }
    const char* x11Display = environmentValue("DISPLAY");
    const char* waylandDisplay = environmentValue("WAYLAND_DISPLAY");

    // The displays that cannot be reached, each as "the display NAME (driver:
    // why)"; the drivers left for SDL to try, and the first display among them.
    std::vector<std::string> failures;
    std::string drivers, triedDisplay;
    X11Check x11;
    for (const std::string& driver : candidates) {
        std::string display, problem;
        if (named(driver.c_str(), "x11")) {
            // Unnamed, SDL's X11 driver serves only where DISPLAY names a display.
            if (!x11Display && !driverNamed)
                continue;
            display = x11Display ? std::string("the display ") + x11Display : "an X display";
            problem = x11.problem(x11Display);
        } else if (named(driver.c_str(), "wayland")) {
            display = std::string("the display ") + (waylandDisplay ? waylandDisplay : "wayland-0");
            problem = waylandProblem();
            // Unnamed, a compositor is looked for where none is named, and
            // its absence is not worth a word.
            if (!problem.empty() && !waylandDisplay && !driverNamed)
                continue;
        }
        if (!problem.empty()) {
            failures.push_back(display + " (" + driver + ": " + problem + ")");
            continue;
        }
        if (triedDisplay.empty() && !display.empty())
            triedDisplay = display + " (" + driver + ": ";
        drivers += (drivers.empty() ? "" : ",") + driver;
    }
    if (!drivers.empty()) {
        // SDL takes a list of names, tried in turn; this one stands for the
        // environment's own.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
        const bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (started)
            return {true, ""};
        if (!triedDisplay.empty())
            failures.push_back(triedDisplay + SDL_GetError() + ")");
        else if (driverNamed)
            failures.push_back("SDL's video driver " + drivers + " (" + SDL_GetError() + ")");
    }
    if (!driverNamed && !x11Display && !waylandDisplay)
        return {false, "no display: set DISPLAY, or WAYLAND_DISPLAY, or SDL_VIDEODRIVER"};
    std::string line = "cannot open ";
    for (size_t index = 0; index < failures.size(); ++index)
        line += (index == 0 ? "" : " nor ") + failures[index];
    if (failures.empty())
        line += std::string("a display (") + SDL_GetError() + ")";
    return {false, line};
}

bool hasOwnWindowFramebuffer(const char* driver) {
    return named(driver, "x11") || showsNothing(driver);
}
