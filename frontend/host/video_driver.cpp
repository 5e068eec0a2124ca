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

#include <algorithm>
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

// Why a connection of our own to the X display fails now; empty when it is
// made (and closed again at once). A server that refuses the client gives its
// reason, which libxcb writes on standard error.
std::string x11ConnectionProblem(const char* display) {
    platform::HeldStandardError held;
    errno = 0;
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(display, &screen);
    const int error = errno;
    const int code = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    const std::string said = asOneLine(held.take());
    switch (code) {
    case 0:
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

    // Each driver's display ("the display NAME"; empty for a driver without
    // one) and why it cannot be opened, in the drivers' order; those without
    // a problem are left for SDL to try.
    struct Attempt {
        std::string driver, display, problem;
    };
    std::vector<Attempt> attempts;
    std::string drivers, sdlFailure;
    for (const std::string& driver : candidates) {
        Attempt attempt{driver, "", ""};
        if (named(driver.c_str(), "x11")) {
            // Unnamed, SDL's X11 driver serves only where DISPLAY names a display.
            if (!x11Display && !driverNamed)
                continue;
            attempt.display = x11Display ? std::string("the display ") + x11Display : "an X display";
            // The X display is tried by SDL's own connections alone: one more
            // of ours would take a client slot of a nearly full server.
            if (!x11Display)
                attempt.problem = "DISPLAY is not set";
        } else if (named(driver.c_str(), "wayland")) {
            attempt.display = std::string("the display ") + (waylandDisplay ? waylandDisplay : "wayland-0");
            attempt.problem = waylandProblem();
            // Unnamed, a compositor is looked for where none is named, and
            // its absence is not worth a word.
            if (!attempt.problem.empty() && !waylandDisplay && !driverNamed)
                continue;
        }
        if (attempt.problem.empty())
            drivers += (drivers.empty() ? "" : ",") + driver;
        attempts.push_back(attempt);
    }
    if (!drivers.empty()) {
        // SDL takes a list of names, tried in turn; this one stands for the
        // environment's own. Standard error is held meanwhile: a refusing X
        // server's reason, which libxcb writes there, belongs in the line.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
        platform::HeldStandardError held;
        const bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
        const std::string said = asOneLine(held.take());
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (started) {
            // An X display that SDL passed over for a later driver said why
            // it refused; the game shows elsewhere, and that is not worth a
            // word.
            const char* current = SDL_GetCurrentVideoDriver();
            bool passedOver = false;
            for (const Attempt& attempt : attempts) {
                if (!attempt.problem.empty())
                    continue;
                if (named(attempt.driver.c_str(), current))
                    break;
                passedOver = passedOver || named(attempt.driver.c_str(), "x11");
            }
            if (!said.empty() && !passedOver)
                frontDiagnostic("%s", said.c_str());
            return {true, ""};
        }
        // The failure is told of one display SDL tried: the X display where
        // it was among them, else the first. What was said meanwhile is its
        // reason.
        const auto tried = [&attempts](bool x11Only) {
            return std::find_if(attempts.begin(), attempts.end(), [x11Only](const Attempt& attempt) {
                return attempt.problem.empty() && !attempt.display.empty() &&
                       (!x11Only || named(attempt.driver.c_str(), "x11"));
            });
        };
        auto failed = tried(true);
        if (failed == attempts.end())
            failed = tried(false);
        if (failed != attempts.end()) {
            failed->problem = said;
            // Without a word from the server, a connection of our own tells
            // why the X display cannot be reached; SDL's have closed by now.
            if (failed->problem.empty() && named(failed->driver.c_str(), "x11"))
                failed->problem = x11ConnectionProblem(x11Display);
            if (failed->problem.empty())
                failed->problem = SDL_GetError();
        } else if (driverNamed) {
            sdlFailure = "SDL's video driver " + drivers + " (" + SDL_GetError() + ")";
        }
    }
    if (!driverNamed && !x11Display && !waylandDisplay)
        return {false, "no display: set DISPLAY, or WAYLAND_DISPLAY, or SDL_VIDEODRIVER"};
    std::vector<std::string> failures;
    for (const Attempt& attempt : attempts)
        if (!attempt.problem.empty())
            failures.push_back(attempt.display + " (" + attempt.driver + ": " + attempt.problem + ")");
    if (!sdlFailure.empty())
        failures.push_back(sdlFailure);
    if (failures.empty())
        failures.push_back(std::string("a display (") + SDL_GetError() + ")");
    std::string line = "cannot open ";
    for (size_t index = 0; index < failures.size(); ++index)
        line += (index == 0 ? "" : " nor ") + failures[index];
    return {false, line};
}

bool hasOwnWindowFramebuffer(const char* driver) {
    return named(driver, "x11") || showsNothing(driver);
}
