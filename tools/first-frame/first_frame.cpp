// first-frame: starts a program, waits for its window and times, from the
// start, the first frame that shows every probe point drawn; then closes the
// window and waits for the program to end.
//   first-frame [--title TEXT] [--probe X,Y]... [--timeout SECONDS] -- PROGRAM [ARGS...]
// A probe counts as drawn once its pixel is bright (one channel at 160 or
// more): pick points that the first full frame shows bright. Prints
// "first full frame: N ms" (and when the window appeared) on standard output.
#include "support/x_window_close.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A probe counts as drawn once one of its channels reaches this: the
// panel's background and the empty map are darker.
constexpr unsigned long brightLevel = 160;

struct Probe {
    int x = 0, y = 0;
};

const char usage[] =
    "usage: first-frame [--title TEXT] [--probe X,Y]... [--timeout SECONDS] -- PROGRAM [ARGS...]\n";

// The first window under parent whose name begins with title.
Window findWindow(Display* display, Window parent, const std::string& title) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            if (std::strncmp(name, title.c_str(), title.size()) == 0)
                found = children[i];
            XFree(name);
        }
        if (!found)
            found = findWindow(display, children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}

bool drawn(Display* display, Window window, const Probe& probe) {
    XImage* image = XGetImage(display, window, probe.x, probe.y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return false;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return (pixel >> 16 & 0xff) >= brightLevel || (pixel >> 8 & 0xff) >= brightLevel ||
           (pixel & 0xff) >= brightLevel;
}

int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// Waits up to seconds for the child to end; then asks it with the window
// host's termination signal, and at last kills it.
int reap(pid_t child, int seconds) {
    int status = 0;
    for (int i = 0; i < seconds * 100; ++i) {
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(child, &status, WNOHANG) == child)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
}

long msSince(Clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

} // namespace

int main(int argc, char** argv) {
    std::string title = "Morvane";
    std::vector<Probe> probes;
    int timeout = 30;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string option = argv[first];
        if (option == "--")
            break;
        if (first + 1 >= argc) {
            std::fputs(usage, stderr);
            return 2;
        }
        const char* value = argv[++first];
        if (option == "--title") {
            title = value;
        } else if (option == "--probe") {
            Probe probe;
            if (std::sscanf(value, "%d,%d", &probe.x, &probe.y) != 2 || probe.x < 0 || probe.y < 0) {
                std::fprintf(stderr, "first-frame: bad probe %s\n", value);
                return 2;
            }
            probes.push_back(probe);
        } else if (option == "--timeout") {
            timeout = std::atoi(value);
        } else {
            std::fputs(usage, stderr);
            return 2;
        }
    }
    if (first + 1 >= argc || probes.empty() || timeout <= 0) {
        std::fputs(usage, stderr);
        return 2;
    }
    const std::unique_ptr<Display, int (*)(Display*)> connection(XOpenDisplay(nullptr), XCloseDisplay);
    Display* display = connection.get();
    if (!display) {
        std::fputs("first-frame: no X display\n", stderr);
        return 1;
    }
    // The window may go away between a lookup and a read.
    XSetErrorHandler(ignoreErrors);

    // A program that cannot be started sends its reason back through a pipe
    // that a started one closes (close on exec).
    int execReport[2];
    if (pipe2(execReport, O_CLOEXEC) != 0) {
        std::perror("first-frame: pipe");
        return 1;
    }
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("first-frame: fork");
        return 1;
    }
    if (child == 0) {
        close(execReport[0]);
        execvp(argv[first + 1], argv + first + 1);
        const int error = errno;
        (void)!write(execReport[1], &error, sizeof error);
        _exit(127);
    }
    close(execReport[1]);
    int execError = 0;
    const ssize_t reported = read(execReport[0], &execError, sizeof execError);
    close(execReport[0]);
    if (reported == static_cast<ssize_t>(sizeof execError)) {
        std::fprintf(stderr, "first-frame: %s: cannot be started (%s)\n", argv[first + 1],
                     std::strerror(execError));
        waitpid(child, nullptr, 0);
        return 1;
    }
    const Clock::time_point deadline = start + std::chrono::seconds(timeout);
    Window window = 0;
    long appeared = -1, full = -1;
    while (Clock::now() < deadline && full < 0) {
        if (waitpid(child, nullptr, WNOHANG) == child) {
            std::fputs("first-frame: the program ended before its first full frame\n", stderr);
            return 1;
        }
        if (!window) {
            window = findWindow(display, DefaultRootWindow(display), title);
            if (window)
                appeared = msSince(start);
        } else {
            bool all = true;
            for (const Probe& probe : probes)
                all = all && drawn(display, window, probe);
            if (all)
                full = msSince(start);
        }
        if (full < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (full < 0) {
        std::fprintf(stderr, "first-frame: no full frame within %d s\n", timeout);
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        return 1;
    }
    std::printf("window: %ld ms\nfirst full frame: %ld ms\n", appeared, full);
    std::fflush(stdout);
    // The window closes as a window manager closes it.
    askWindowToClose(DisplayString(display), window);
    const int status = reap(child, 10);
    return status == 0 ? 0 : 1;
}
