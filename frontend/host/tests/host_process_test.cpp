// The window host as a process, with the probe's test game: on SDL's
// offscreen driver (no X server needed) and under an Xvfb server that the
// tests start themselves, where a screenshot, xdotool's input and a window
// close reach the host from outside.
#include "frontend/host/cursor_pictures.h"
#include "frontend/host/probe/probe_pattern.h"
#include "frontend/host/window_host.h"
#include "no_opengl.h"
#include "support/x_window_close.h"
#include "testing/built_tool.h"
#include "testing/wait_until.h"
#include "xvfb_display.h"

#include <gtest/gtest.h>
#include <xcb/xcbext.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

using test_support::waitUntil;
using xvfb::spawn;
using xvfb::waitForExit;

bool waitForFile(const fs::path& path) {
    return waitUntil([&] { return fs::exists(path); });
}

class HostProcess : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::absolute(std::string("host-") + test->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        probe = test_support::builtTool("morvane-host-probe");
    }
    // The probe's environment: the software renderer without OpenGL, or the
    // path a user gets (no renderer named, unless extra names one).
    std::vector<std::string> environment(const std::vector<std::string>& display,
                                         bool defaultPath = false) const {
        std::vector<std::string> entries = {"MORVANE_HOME=" + (folder / "game").string(),
                                            "XDG_CONFIG_HOME=" + (folder / "config").string()};
        // The first of two entries of a name is the one that counts.
        entries.insert(entries.end(), display.begin(), display.end());
        if (defaultPath)
            entries.push_back("SDL_RENDER_DRIVER="); // whatever the caller's environment names
        else
            entries.insert(entries.end(), std::begin(noOpenGl), std::end(noOpenGl));
        return entries;
    }
    pid_t start(const std::string& mode, const std::vector<std::string>& display, bool defaultPath = false) {
        return startWithErrors(mode, environment(display, defaultPath), {});
    }
    // The probe in an environment of its own; its standard error goes to
    // errors when given.
    pid_t startWithErrors(const std::string& mode, const std::vector<std::string>& entries,
                          const fs::path& errors) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!errors.empty())
            posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const pid_t pid = spawn({probe, mode}, entries, &actions);
        posix_spawn_file_actions_destroy(&actions);
        started.push_back(pid);
        return pid;
    }
    // Whether the probe's game gets ready; a probe that ends before says why.
    ::testing::AssertionResult becomesReady(pid_t pid, const fs::path& errors) const {
        int status = 0;
        bool ended = false;
        waitUntil(
            [&] { return fs::exists(game() / "ready") || (ended = ::waitpid(pid, &status, WNOHANG) != 0); });
        if (ended && !fs::exists(game() / "ready"))
            return ::testing::AssertionFailure()
                   << "the probe ended with " << WEXITSTATUS(status) << ": " << xvfb::fileText(errors);
        if (fs::exists(game() / "ready"))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the game is not ready: " << xvfb::fileText(errors);
    }
    // A probe that a failed test left running goes with the test.
    void TearDown() override {
        for (pid_t pid : started) {
            int status = 0;
            if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
            }
        }
    }
    std::vector<pid_t> started;
    fs::path game() const { return folder / "game"; }
    fs::path folder;
    std::string probe;
};

const std::vector<std::string> offscreen = {"SDL_VIDEODRIVER=offscreen"};

// Whether a signal sent to a process still waits to be taken, by the
// process's pending masks in /proc.
bool signalPending(pid_t pid, int signalNumber) {
    std::istringstream lines(xvfb::fileText("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("ShdPnd:", 0) == 0 || line.rfind("SigPnd:", 0) == 0)
            if (std::stoull(line.substr(line.find(':') + 1), nullptr, 16) >> (signalNumber - 1) & 1)
                return true;
    return false;
}

using xvfb::fileText;

// The renderer that the probe's trace names ("" when none is traced).
std::string tracedRenderer(const fs::path& trace) {
    std::istringstream lines(fileText(trace));
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("Renderer = ", 0) == 0)
            return line.substr(std::strlen("Renderer = "));
    return "";
}

// Whether a running process has an OpenGL or EGL driver loaded.
bool loadsOpenGl(pid_t pid) {
    const std::string maps = fileText("/proc/" + std::to_string(pid) + "/maps");
    return maps.find("libGL") != std::string::npos || maps.find("libEGL") != std::string::npos ||
           maps.find("_dri.so") != std::string::npos;
}

TEST_F(HostProcess, GameEndingByItselfEndsTheProcessWithZeroInItsFolder) {
    const pid_t pid = start("ends", offscreen);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(waitForExit(pid, 20s), std::optional<int>(hostExitNormal));
    // The game ran in its folder, made on the way, which the registry now names.
    EXPECT_TRUE(fs::exists(game() / "ready"));
    std::ifstream settings(folder / "config/morvane/registry.ini");
    std::stringstream text;
    text << settings.rdbuf();
    EXPECT_NE(text.str().find("[FRONTEND]\nhome=" + game().string() + "\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("IDENTITY_PALETTE=0\n"), std::string::npos);
}

// SIGHUP (the terminal closed) is taken as SIGTERM and SIGINT are.
TEST_F(HostProcess, FirstTerminationSignalAsksTheGameToQuit) {
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        fs::remove_all(game());
        const pid_t pid = start("draw", offscreen);
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(waitForFile(game() / "ready"));
        ::kill(pid, signalNumber);
        EXPECT_EQ(waitForExit(pid, 10s), std::optional<int>(hostExitNormal));
    }
}

TEST_F(HostProcess, SecondSignalEndsAGameThatWillNotQuitASecondLater) {
    const pid_t pid = start("stuck", offscreen);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(waitForFile(game() / "ready"));
    ::kill(pid, SIGTERM);
    // The first signal taken before the second is sent.
    ASSERT_TRUE(waitUntil([&] { return !signalPending(pid, SIGTERM); }));
    ::kill(pid, SIGINT);
    const auto signalled = Clock::now();
    EXPECT_EQ(waitForExit(pid, 10s), std::optional<int>(128 + SIGINT));
    EXPECT_GE(Clock::now() - signalled, 900ms);
}

// Runs the probe with its standard error in a file; answers the status.
std::optional<int> runWithErrors(const std::vector<std::string>& words,
                                 const std::vector<std::string>& environment, const fs::path& errors) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const pid_t pid = spawn(words, environment, &actions);
    posix_spawn_file_actions_destroy(&actions);
    if (pid <= 0)
        return std::nullopt;
    return waitForExit(pid, 20s);
}

TEST_F(HostProcess, GameFolderThatCannotBeMadeFailsTheStartWithOneLineOnStandardError) {
    const fs::path errors = folder / "errors.txt";
    EXPECT_EQ(runWithErrors({probe, "ends"},
                            {"MORVANE_HOME=/proc/no/game", "SDL_VIDEODRIVER=offscreen",
                             "XDG_CONFIG_HOME=" + (folder / "config").string()},
                            errors),
              std::optional<int>(hostExitStartFailed));
    const std::string shown = fileText(errors);
    EXPECT_EQ(shown.rfind("morvane-host-probe: cannot make the game folder /proc/no/game", 0), 0u) << shown;
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1) << shown;
}

TEST_F(HostProcess, UnknownModeNamesTheModesAndExitsWithTwo) {
    const fs::path errors = folder / "errors.txt";
    EXPECT_EQ(runWithErrors({probe, "dance"}, environment(offscreen), errors), std::optional<int>(2));
    EXPECT_EQ(fileText(errors),
              "morvane-host-probe: unknown mode dance (modes: draw, lines, ends, stuck, animates, help)\n");
    EXPECT_FALSE(fs::exists(game() / "ready")) << "no game ran";
}

// A runtime folder (mode 0700) for Wayland's sockets, made in the program's
// temporary folder: a socket's path must stay within 108 bytes, which the
// test's own folder may not leave room for.
fs::path makeRuntimeFolder() {
    std::string pattern = (fs::current_path().parent_path() / "rt-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

// Without any display SDL would fall back on its offscreen driver, where the
// game runs unseen and never ends: the start fails instead, saying what is
// missing. libwayland, whose runtime folder must be an absolute path, says
// nothing of its own.
TEST_F(HostProcess, StartWithoutAnyDisplayFailsWithOneLineSayingSo) {
    if (fs::exists("/dev/dri"))
        GTEST_SKIP() << "a graphics device is at hand: SDL's KMSDRM driver may show the game on it";
    const fs::path runtime = makeRuntimeFolder();
    ASSERT_FALSE(runtime.empty());
    for (const std::string& runtimeEntry :
         {std::string("XDG_RUNTIME_DIR"), "XDG_RUNTIME_DIR=" + runtime.string(),
          std::string("XDG_RUNTIME_DIR=relative/runtime")}) {
        SCOPED_TRACE(runtimeEntry);
        const fs::path errors = folder / "errors.txt";
        const std::vector<std::string> noDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                                                    "SDL_VIDEODRIVER", runtimeEntry};
        EXPECT_EQ(runWithErrors({probe, "draw"}, environment(noDisplay), errors),
                  std::optional<int>(hostExitStartFailed));
        EXPECT_EQ(fileText(errors),
                  "morvane-host-probe: no display: set DISPLAY, or WAYLAND_DISPLAY, or SDL_VIDEODRIVER\n");
        EXPECT_FALSE(fs::exists(game() / "ready"));
    }
    fs::remove_all(runtime);
}

TEST_F(HostProcess, OneSignalEndsAStuckGameWithinTheCloseBound) {
    const pid_t pid = start("stuck", offscreen);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(waitForFile(game() / "ready"));
    const auto signalled = Clock::now();
    ::kill(pid, SIGTERM);
    EXPECT_EQ(waitForExit(pid, 30s), std::optional<int>(hostExitGameStuck));
    const auto waited = Clock::now() - signalled;
    EXPECT_GE(waited, std::chrono::milliseconds(closeWaitMilliseconds));
    EXPECT_LT(waited, std::chrono::milliseconds(closeWaitMilliseconds) + 5s);
}

// SDL's offscreen driver offers OpenGL through EGL: by default the window is
// drawn by the software renderer all the same, with no OpenGL library loaded.
TEST_F(HostProcess, SoftwareRendererDrawsByDefaultAndANamedOneIsHonoured) {
    struct Case {
        const char* named; // SDL_RENDER_DRIVER; "" for none
        const char* chosen;
        bool openGl;
    } const cases[] = {
        {"", "software", false},
        {"software", "software", false},
        {"no-such-renderer", "software", false},
        {"opengl", "opengl", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        fs::remove_all(game());
        std::vector<std::string> display = offscreen;
        display.push_back(std::string("SDL_RENDER_DRIVER=") + c.named);
        // Mesa's drivers keep their allocations for the process.
        if (c.openGl)
            display.push_back("ASAN_OPTIONS=detect_leaks=0");
        const pid_t pid = start("draw", display, true);
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(waitForFile(game() / "ready"));
        const std::string trace = fileText(game() / "trace.txt");
        const bool unavailable = c.openGl && trace.find("cannot be made") != std::string::npos;
        if (!unavailable) {
            EXPECT_EQ(tracedRenderer(game() / "trace.txt"), c.chosen) << trace;
            EXPECT_EQ(loadsOpenGl(pid), c.openGl);
        }
        EXPECT_EQ(trace.find("cannot be made") != std::string::npos,
                  std::string(c.named) == "no-such-renderer" || unavailable)
            << trace;
        ::kill(pid, SIGTERM);
        EXPECT_EQ(waitForExit(pid, 10s), std::optional<int>(hostExitNormal));
        if (unavailable)
            GTEST_SKIP() << "SDL cannot make an OpenGL renderer here: " << trace;
    }
}

// A signal at any moment of the start ends the process soon: the start's
// failure before the game runs, the game's own quit once it does.
TEST_F(HostProcess, SignalEarlyInTheStartIsNeverLost) {
    for (const auto delay : {0ms, 5ms, 20ms, 60ms, 150ms, 400ms}) {
        fs::remove_all(game());
        const pid_t pid = start("draw", offscreen);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(delay);
        ::kill(pid, SIGTERM);
        const std::optional<int> status = waitForExit(pid, 10s);
        ASSERT_TRUE(status.has_value()) << delay.count() << " ms: still running";
        // 128 + SIGTERM: the signal came before the program took signals at all.
        EXPECT_TRUE(*status == hostExitNormal || *status == hostExitStartFailed || *status == 128 + SIGTERM)
            << delay.count() << " ms: status " << *status;
    }
}

// A display server that takes the connection and never answers.
class SilentDisplay {
  public:
    SilentDisplay() {
        for (int number = 7000 + ::getpid() % 1000; number < 9000 && listener < 0; ++number) {
            const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // The abstract name the X library tries first: nothing on disc.
            const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
            std::memcpy(address.sun_path + 1, name.data(), name.size());
            const socklen_t size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
            if (::bind(descriptor, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
                ::listen(descriptor, 4) == 0 && !fs::exists(name)) {
                listener = descriptor;
                display = ":" + std::to_string(number);
            } else {
                ::close(descriptor);
            }
        }
    }
    ~SilentDisplay() {
        if (listener >= 0)
            ::close(listener);
    }
    int listener = -1;
    std::string display;
};

TEST_F(HostProcess, SignalWhileTheDisplayNeverAnswersEndsTheStart) {
    SilentDisplay silent;
    ASSERT_GE(silent.listener, 0);
    const pid_t pid = start("draw", {"DISPLAY=" + silent.display, "SDL_VIDEODRIVER=x11"});
    ASSERT_GT(pid, 0);
    // The start has connected to the display and waits for its answer.
    pollfd connection{silent.listener, POLLIN, 0};
    ASSERT_TRUE(waitUntil([&] { return ::poll(&connection, 1, 0) == 1; }));
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the start waits for the display";
    ::kill(pid, SIGTERM);
    EXPECT_EQ(waitForExit(pid, 10s), std::optional<int>(hostExitStartFailed));
    EXPECT_FALSE(fs::exists(game() / "ready"));
}

// A display named in DISPLAY or WAYLAND_DISPLAY that cannot be opened: one
// line names it with the reason, and the start fails. Once the advice for a
// start without any display stood there, the X library's reason lost.
TEST_F(HostProcess, DisplayThatCannotBeOpenedIsNamedWithTheReasonInOneLine) {
    const std::string noServer = SilentDisplay().display; // its name is free again
    ASSERT_FALSE(noServer.empty());
    const fs::path runtime = makeRuntimeFolder();
    ASSERT_FALSE(runtime.empty());
    const struct {
        std::vector<std::string> display;
        std::string line;   // how the line begins, after the program's name
        std::string reason; // how it ends (the X library's reason varies with the system)
    } cases[] = {
        {{"DISPLAY=" + noServer, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
         "cannot open the display " + noServer + " (x11: ",
         ")"},
        {{"DISPLAY=" + noServer, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11"},
         "cannot open the display " + noServer + " (x11: ",
         ")"},
        // Wayland with no compositor in the runtime folder, and a relative runtime folder.
        {{"DISPLAY", "WAYLAND_DISPLAY=wl-none", "WAYLAND_SOCKET", "SDL_VIDEODRIVER",
          "XDG_RUNTIME_DIR=" + runtime.string()},
         "cannot open the display wl-none (wayland: ",
         (runtime / "wl-none").string() + ": No such file or directory)"},
        {{"DISPLAY", "WAYLAND_DISPLAY=wl-0", "WAYLAND_SOCKET", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR=relative"},
         "cannot open the display wl-0 (wayland: ",
         "XDG_RUNTIME_DIR is not an absolute path: relative)"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.line);
        const fs::path errors = folder / "errors.txt";
        EXPECT_EQ(runWithErrors({probe, "draw"}, environment(row.display), errors),
                  std::optional<int>(hostExitStartFailed));
        const std::string shown = fileText(errors);
        const std::string begins = "morvane-host-probe: " + row.line, ends = row.reason + "\n";
        EXPECT_EQ(shown.rfind(begins, 0), 0u) << shown;
        EXPECT_NE(shown.substr(begins.size(), 1), ")") << "a reason is given: " << shown;
        EXPECT_EQ(shown.substr(shown.size() - std::min(shown.size(), ends.size())), ends) << shown;
        EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1) << shown;
        EXPECT_FALSE(fs::exists(game() / "ready"));
    }
    fs::remove_all(runtime);
}

// The probe under an Xvfb server of the test's own.
class XvfbHost : public HostProcess, protected xvfb::XvfbServer {
  protected:
    void SetUp() override {
        HostProcess::SetUp();
        REQUIRE_PROGRAM("Xvfb");
        REQUIRE_PROGRAM("xdotool");
        REQUIRE_PROGRAM("import");
        startServer();
    }
    void TearDown() override {
        HostProcess::TearDown();
        endServer();
    }
    // The probe's window, once it is mapped.
    std::string windowId() { return windowNamed("morvane host probe"); }
    // Starts the probe on the display; id becomes its window once the game is
    // ready (empty when it never gets there).
    // Standard error goes to errors when given.
    pid_t startOnDisplay(const std::string& mode, std::string& id, const fs::path& errors = {},
                         bool defaultPath = false, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> display = onDisplay();
        display.insert(display.end(), extra.begin(), extra.end());
        const pid_t pid = startWithErrors(mode, environment(display, defaultPath), errors);
        if (pid > 0 && waitForFile(game() / "ready"))
            id = windowId();
        return pid;
    }
    void closeWindow(const std::string& id) { ASSERT_TRUE(askWindowToClose(display, std::stoul(id))); }
};

// On the path a user gets: no renderer named, and Mesa's OpenGL at hand.
TEST_F(XvfbHost, ScreenshotOfTheWindowIsThePatternPixelForPixel) {
    std::string id;
    const pid_t pid = startOnDisplay("draw", id, {}, true);
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(tracedRenderer(game() / "trace.txt"), "software");
    EXPECT_FALSE(loadsOpenGl(pid));
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    int mismatches = -1;
    // The window thread presents shortly after the game's "ready".
    waitUntil(
        [&] {
            pixels = screenshot(id, width, height);
            if (width != 800 || height != 600 || pixels.size() != 800u * 600u)
                return false;
            mismatches = 0;
            for (int y = 0; y < 600; ++y)
                for (int x = 0; x < 800; ++x)
                    mismatches += pixels[y * 800 + x] != probePatternColour(x, y);
            return mismatches == 0;
        },
        test_support::loadedMachineBound, 100ms);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(mismatches, 0);
    closeWindow(id);
    EXPECT_EQ(waitForExit(pid, 20s), std::optional<int>(hostExitNormal));
}

// An X server that refuses clients without its cookie: the reason it gives,
// which the X library writes on standard error, is the end of the one line.
TEST_F(XvfbHost, RefusingXServersReasonEndsTheOneLine) {
    // An authority file of one entry for any address: family, address,
    // display number, the cookie's kind and the cookie, each with its length.
    std::string authority;
    const auto field = [&](const std::string& bytes) {
        authority += static_cast<char>(bytes.size() >> 8);
        authority += static_cast<char>(bytes.size() & 0xFF);
        authority += bytes;
    };
    authority += std::string("\xFF\xFF", 2);
    field("");
    field("");
    field("MIT-MAGIC-COOKIE-1");
    field("0123456789abcdef");
    const fs::path cookies = folder / "cookies";
    std::ofstream(cookies, std::ios::binary) << authority;
    endServer();
    startServer({"-auth", cookies.string()});
    const fs::path errors = folder / "errors.txt";
    std::vector<std::string> display = onDisplay();
    display.push_back("XAUTHORITY=" + (folder / "no-cookies").string());
    for (const char* driver : {"SDL_VIDEODRIVER", "SDL_VIDEODRIVER=x11"}) {
        SCOPED_TRACE(driver);
        display[1] = driver;
        EXPECT_EQ(runWithErrors({probe, "draw"}, environment(display), errors),
                  std::optional<int>(hostExitStartFailed));
        const std::string shown = fileText(errors);
        const std::string begins = "morvane-host-probe: cannot open the display " + this->display + " (x11: ";
        EXPECT_EQ(shown.rfind(begins, 0), 0u) << shown;
        EXPECT_NE(shown.find("Authorization required"), std::string::npos) << shown;
        EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1) << shown;
        EXPECT_FALSE(fs::exists(game() / "ready"));
    }
}

// A server with few client slots left: SDL's two connections are all that
// the start takes; with one slot the server's refusal is the line's reason.
TEST_F(XvfbHost, NearlyFullXServerTakesTheWindowInTwoSlotsAndRefusesItInOne) {
    endServer();
    startServer({"-maxclients", "64"});
    auto idle = std::make_unique<xvfb::IdleClients>(display);
    ASSERT_TRUE(idle->leaveFree(1));
    const fs::path errors = folder / "errors.txt";
    std::vector<std::string> refused = onDisplay();
    for (const char* driver : {"SDL_VIDEODRIVER", "SDL_VIDEODRIVER=x11"}) {
        SCOPED_TRACE(driver);
        refused[1] = driver;
        EXPECT_EQ(runWithErrors({probe, "draw"}, environment(refused), errors),
                  std::optional<int>(hostExitStartFailed));
        EXPECT_EQ(fileText(errors), "morvane-host-probe: cannot open the display " + display +
                                        " (x11: Maximum number of clients reached)\n");
        EXPECT_FALSE(fs::exists(game() / "ready"));
    }

    ASSERT_TRUE(idle->leaveFree(2));
    const pid_t pid = startWithErrors("draw", environment(onDisplay()), errors);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(becomesReady(pid, errors));
    // xdotool needs a slot of its own.
    idle.reset();
    const std::string id = windowId();
    ASSERT_FALSE(id.empty());
    closeWindow(id);
    EXPECT_EQ(waitForExit(pid, 20s), std::optional<int>(hostExitNormal));
    EXPECT_EQ(fileText(errors), "");
}

struct Line {
    int kind, key, scanCode, modifiers, buttons, x, y;
    bool operator==(const Line&) const = default;
};

std::vector<Line> eventLines(const fs::path& path) {
    std::vector<Line> lines;
    std::ifstream in(path);
    std::string text;
    // The moment each record was taken closes its line.
    while (std::getline(in, text)) {
        std::istringstream fields(text);
        Line line{};
        if (fields >> line.kind >> line.key >> line.scanCode >> line.modifiers >> line.buttons >> line.x >>
            line.y)
            lines.push_back(line);
    }
    return lines;
}

TEST_F(XvfbHost, PointerClicksAndKeysFromXdotoolReachTheKernelsQueue) {
    std::string id;
    const pid_t pid = startOnDisplay("draw", id);
    ASSERT_FALSE(id.empty());
    run({"xdotool", "mousemove", "--sync", "--window", id, "123", "45"});
    run({"xdotool", "click", "1"});
    run({"xdotool", "key", "--delay", "20", "F5", "Return", "alt+x", "e"});
    // Everything is in the game's record once the last key-up is.
    const Line lastUp{16, 'E', 0x12, 0, 0, 123, 45};
    std::vector<Line> lines;
    waitUntil([&] {
        lines = eventLines(game() / "events.txt");
        return !lines.empty() && lines.back().kind == lastUp.kind && lines.back().key == lastUp.key;
    });
    closeWindow(id);
    EXPECT_EQ(waitForExit(pid, 20s), std::optional<int>(hostExitNormal));

    // Key records carry no position; the pointer's records do.
    const std::vector<Line> expected = {
        {1, 0, 0, 0, 0, 123, 45},     {2, 0, 0, 0, 1, 123, 45},     {4, 0, 0, 0, 0, 123, 45},
        {8, 0, 0x3F, 0, 0, 0, 0},     {16, 0x74, 0x3F, 0, 0, 0, 0}, {8, '\r', 0x1C, 0, 0, 0, 0},
        {16, 0x0D, 0x1C, 0, 0, 0, 0}, {8, 'x', 0x2D, 8, 0, 0, 0},   {16, 'X', 0x2D, 8, 0, 0, 0},
        {16, 0x12, 0x38, 0, 0, 0, 0}, {8, 'e', 0x12, 0, 0, 0, 0},   {16, 'E', 0x12, 0, 0, 0, 0},
    };
    // Motions that only repeat the position (activation) may come first.
    std::vector<Line> seen;
    for (const Line& line : lines)
        if (!(line.kind == 1 && !seen.empty() && seen.back() == line))
            seen.push_back(line);
    while (!seen.empty() && !(seen.front() == expected.front()))
        seen.erase(seen.begin());
    ASSERT_EQ(seen.size(), expected.size());
    // xdotool lets go of alt+x in either order: compare those two key-ups by key.
    if (seen[8].key == 0x12)
        std::swap(seen[8], seen[9]);
    for (size_t index = 0; index < expected.size(); ++index) {
        const Line& got = seen[index];
        const Line& want = expected[index];
        EXPECT_EQ(got.kind, want.kind) << index;
        EXPECT_EQ(got.key, want.key) << index;
        EXPECT_EQ(got.scanCode, want.scanCode) << index;
        if (index != 8 && index != 9) { // a key-up's modifiers depend on that order
            EXPECT_EQ(got.modifiers, want.modifiers) << index;
        }
        EXPECT_EQ(got.buttons, want.buttons) << index;
        if (got.kind <= 4) {
            EXPECT_EQ(got.x, want.x) << index;
            EXPECT_EQ(got.y, want.y) << index;
        }
    }
}

TEST_F(XvfbHost, ClosingTheWindowEndsTheGameWithZero) {
    std::string id;
    const pid_t pid = startOnDisplay("draw", id);
    ASSERT_FALSE(id.empty());
    const auto closed = Clock::now();
    closeWindow(id);
    EXPECT_EQ(waitForExit(pid, 10s), std::optional<int>(hostExitNormal));
    EXPECT_LT(Clock::now() - closed, 5s);
}

// A close asked of a window that has gone (its game ended on its own) is
// refused by the server: the test is told so and goes on, its server ended
// by its own teardown, instead of ending in Xlib's default error handler.
TEST_F(XvfbHost, AskingAWindowThatHasGoneToCloseSaysSoAndTheTestGoesOn) {
    std::string id;
    const pid_t pid = startOnDisplay("draw", id);
    ASSERT_FALSE(id.empty());
    closeWindow(id);
    ASSERT_EQ(waitForExit(pid, 10s), std::optional<int>(hostExitNormal));
    EXPECT_FALSE(askWindowToClose(display, std::stoul(id)));
    EXPECT_FALSE(askWindowToClose(":" + std::to_string(0x7fff), std::stoul(id))) << "no such display";
}

// Whether its window is closed or its display lost.
TEST_F(XvfbHost, GameThatNeverEndsIsLeftAfterFifteenSecondsWithAFailure) {
    for (const bool displayLost : {false, true}) {
        SCOPED_TRACE(displayLost ? "display lost" : "window closed");
        fs::remove_all(game());
        std::string id;
        const pid_t pid = startOnDisplay("stuck", id);
        ASSERT_FALSE(id.empty());
        const auto closed = Clock::now();
        if (displayLost)
            endServer(SIGKILL);
        else
            closeWindow(id);
        EXPECT_EQ(waitForExit(pid, 30s), std::optional<int>(hostExitGameStuck));
        const auto waited = Clock::now() - closed;
        EXPECT_GE(waited, std::chrono::milliseconds(closeWaitMilliseconds));
        EXPECT_LT(waited, std::chrono::milliseconds(closeWaitMilliseconds) + 5s);
    }
}

// The display lost under a running game (its server killed or ended, perhaps
// with the session's SIGTERM to the game at the same moment) asks the game
// to quit; the process then ends soon with a status of its own, never by a
// signal or the X library's exit.
TEST_F(XvfbHost, LostDisplayEndsTheGameWithItsOwnStatus) {
    const struct {
        const char* name;
        int serverSignal;
        bool gameTerminated;
        std::vector<int> statuses;
    } cases[] = {
        {"server killed", SIGKILL, false, {hostExitDisplayLost}},
        {"server ended", SIGTERM, false, {hostExitDisplayLost}},
        // Whichever the game notices first ends it.
        {"server killed, game terminated", SIGKILL, true, {hostExitNormal, hostExitDisplayLost}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        if (server < 0)
            startServer();
        fs::remove_all(game());
        const fs::path errors = folder / "errors.txt";
        std::string id;
        const pid_t pid = startOnDisplay("draw", id, errors);
        ASSERT_FALSE(id.empty());
        const auto lost = Clock::now();
        endServer(row.serverSignal);
        if (row.gameTerminated)
            ::kill(pid, SIGTERM);
        const std::optional<int> status = waitForExit(pid, 10s);
        ASSERT_TRUE(status.has_value()) << "still running";
        EXPECT_LT(Clock::now() - lost, 5s);
        EXPECT_TRUE(std::find(row.statuses.begin(), row.statuses.end(), *status) != row.statuses.end())
            << "status " << *status;
        const std::string shown = fileText(errors);
        EXPECT_EQ(shown.find("X connection"), std::string::npos) << shown;
        if (*status == hostExitDisplayLost) {
            EXPECT_NE(shown.find("morvane-host-probe: the connection to the display was lost\n"),
                      std::string::npos)
                << shown;
        }
        // Either way the game's shutdown ran to its end.
        EXPECT_EQ(fileText(game() / "saved"), "draw");
    }
}

// The display lost at a random moment while the game draws a frame every
// tick: the loss is met on the window thread alone, so the game's shutdown
// always runs to its end (it draws and saves), and the process ends soon
// with the lost display's status, never after the close's bound.
TEST_F(XvfbHost, DisplayLostWhileTheGameDrawsEveryTickLetsTheGameSaveEveryTime) {
    std::minstd_rand pick(static_cast<uint32_t>(::getpid()));
    constexpr int rounds = 50;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (server < 0)
            startServer();
        fs::remove_all(game());
        const fs::path errors = folder / "errors.txt";
        const pid_t pid = startWithErrors("animates", environment(onDisplay()), errors);
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(becomesReady(pid, errors));
        // A moment of the animation, anywhere within a few dozen frames.
        std::this_thread::sleep_for(std::chrono::microseconds(pick() % 300000));
        const auto lost = Clock::now();
        endServer(SIGKILL);
        ASSERT_EQ(waitForExit(pid, std::chrono::milliseconds(closeWaitMilliseconds) + 15s),
                  std::optional<int>(hostExitDisplayLost))
            << fileText(errors);
        EXPECT_LT(Clock::now() - lost, std::chrono::milliseconds(closeWaitMilliseconds) / 3);
        ASSERT_EQ(fileText(game() / "saved"), "animates") << "the game's shutdown ran to its end";
        EXPECT_EQ(fileText(errors), "morvane-host-probe: the connection to the display was lost\n");
    }
}

// The calls into the X connection that the preloaded record saw.
struct XConnectionCalls {
    bool windowThread = false;       // the window thread's were seen
    std::vector<std::string> others; // each one of another thread
};

XConnectionCalls xConnectionCalls(const fs::path& record) {
    XConnectionCalls calls;
    std::istringstream lines(fileText(record));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("window thread: ", 0) == 0)
            calls.windowThread = true;
        else
            calls.others.push_back(line);
    }
    return calls;
}

// While the game plays (a frame every tick, keys typed, the end asked for by
// a signal), no thread but the window thread calls into the X connection:
// the game thread's presents and requests and the signal thread's close reach
// the window thread through the host's own wake-up, never through SDL's, which
// writes to the display from the pushing thread.
TEST_F(XvfbHost, NoThreadButTheWindowThreadCallsIntoTheXConnection) {
    const fs::path record = folder / "xcb-calls.txt";
    const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
    const std::vector<std::string> extra = {"LD_PRELOAD=" + test_support::builtTool("morvane-xcb-record.so"),
                                            "MORVANE_XCB_RECORD=" + record.string(),
                                            // A preloaded library comes before the sanitizer's runtime.
                                            std::string("ASAN_OPTIONS=") +
                                                (sanitizerOptions ? sanitizerOptions : "") +
                                                ":verify_asan_link_order=0"};
    const fs::path errors = folder / "errors.txt";
    std::string id;
    const pid_t pid = startOnDisplay("animates", id, errors, false, extra);
    ASSERT_FALSE(id.empty()) << fileText(errors);
    run({"xdotool", "mousemove", "--sync", "--window", id, "200", "100"});
    run({"xdotool", "key", "--delay", "30", "a", "b", "c", "Return"});
    ASSERT_TRUE(waitUntil([&] {
        const std::vector<Line> lines = eventLines(game() / "events.txt");
        return !lines.empty() && lines.back().kind == 16 && lines.back().key == 0x0D;
    })) << "the game took the keys";
    ::kill(pid, SIGTERM);
    EXPECT_EQ(waitForExit(pid, 20s), std::optional<int>(hostExitNormal));
    EXPECT_EQ(fileText(game() / "saved"), "animates");
    const XConnectionCalls calls = xConnectionCalls(record);
    EXPECT_TRUE(calls.windowThread) << "the record saw the window thread's calls";
    std::string others;
    for (const std::string& line : calls.others)
        others += line + "\n";
    EXPECT_TRUE(calls.others.empty()) << others;
}

// The pointer's picture that an X server shows now, by the XFixes
// extension's GetCursorImage: 0xAARRGGBB pixels (premultiplied, which leaves
// pixels wholly opaque or wholly clear as they are); nothing when it cannot
// be had.
struct ServerCursor {
    int width = 0, height = 0, hotX = 0, hotY = 0;
    std::vector<uint32_t> pixels;
};

std::optional<ServerCursor> serverCursor(const std::string& display) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    std::optional<ServerCursor> shown;
    static xcb_extension_t fixes = {"XFIXES", 0};
    // One request of the extension, with its reply; null when refused.
    const auto ask = [&](uint8_t minor, std::vector<uint8_t> request) -> uint8_t* {
        request.insert(request.begin(), {0, minor, 0, 0});
        iovec parts[4] = {};
        parts[2] = {request.data(), request.size()};
        const xcb_protocol_request_t kind = {1, &fixes, minor, 0};
        const unsigned int sequence = xcb_send_request(connection, 0, parts + 2, &kind);
        xcb_generic_error_t* error = nullptr;
        void* reply = xcb_wait_for_reply(connection, sequence, &error);
        std::free(error);
        return static_cast<uint8_t*>(reply);
    };
    const auto field16 = [](const uint8_t* bytes, size_t at) {
        uint16_t value;
        std::memcpy(&value, bytes + at, sizeof value);
        return static_cast<int>(value);
    };
    if (!xcb_connection_has_error(connection)) {
        // The version is asked first, as the extension wants: 4.0.
        std::free(ask(0, {4, 0, 0, 0, 0, 0, 0, 0}));
        if (uint8_t* reply = ask(4, {})) {
            ServerCursor cursor{
                field16(reply, 12), field16(reply, 14), field16(reply, 16), field16(reply, 18), {}};
            cursor.pixels.resize(static_cast<size_t>(cursor.width) * cursor.height);
            // The reply's length, in words past its first 32 bytes, holds the pixels.
            uint32_t words = 0;
            std::memcpy(&words, reply + 4, sizeof words);
            if (words >= cursor.pixels.size()) {
                std::memcpy(cursor.pixels.data(), reply + 32, cursor.pixels.size() * sizeof(uint32_t));
                shown = cursor;
            }
            std::free(reply);
        }
    }
    xcb_disconnect(connection);
    return shown;
}

// Help mode's pointer over the window is the help pointer (the arrow with a
// question mark beside it) pixel for pixel, not the arrow.
TEST_F(XvfbHost, HelpModeShowsTheHelpPointerOverTheWindow) {
    std::string id;
    const pid_t pid = startOnDisplay("help", id);
    ASSERT_FALSE(id.empty());
    run({"xdotool", "mousemove", "--sync", "--window", id, "300", "200"});
    const CursorPicture help = drawHelpCursor();
    std::optional<ServerCursor> shown;
    waitUntil(
        [&] {
            shown = serverCursor(display);
            return shown && shown->pixels == help.pixels;
        },
        test_support::loadedMachineBound, 50ms);
    ASSERT_TRUE(shown) << "the server shows its pointer";
    EXPECT_EQ(shown->width, help.width);
    EXPECT_EQ(shown->height, help.height);
    EXPECT_EQ(shown->hotX, help.hotX);
    EXPECT_EQ(shown->hotY, help.hotY);
    EXPECT_TRUE(shown->pixels == help.pixels);
    EXPECT_NE(shown->pixels, drawGameCursor("default").pixels);
    closeWindow(id);
    EXPECT_EQ(waitForExit(pid, 20s), std::optional<int>(hostExitNormal));
}

// The button-down records of the probe's events, in order.
std::vector<Line> pressesIn(const fs::path& events) {
    std::vector<Line> presses;
    for (const Line& line : eventLines(events))
        if (line.kind == 2)
            presses.push_back(line);
    return presses;
}

// A window given another size (by a tiling window manager, full screen or
// xdotool) shows the whole picture in its own shape, centred between black
// bars, and a click reaches the game at the point of the picture drawn under
// the pointer; a press on a bar acts at the picture's nearest edge. Back at
// 800 by 600 the window is the picture pixel for pixel again.
TEST_F(XvfbHost, ResizedWindowKeepsThePicturesShapeAndClicksLandWhereTheyAreDrawn) {
    struct Size {
        int width, height;
        int left, top; // the picture's place in the window
        double scale;
    } const sizes[] = {
        {600, 450, 0, 0, 0.75}, {1000, 750, 0, 0, 1.25}, {1000, 600, 100, 0, 1.0},
        {800, 700, 0, 50, 1.0}, {800, 600, 0, 0, 1.0},
    };
    // Points of the picture, each a multiple of 4 (whole at both scales), inside
    // a stripe or a checkerboard cell.
    const std::pair<int, int> targets[] = {{52, 152}, {612, 100}, {412, 432}, {748, 572}};
    for (const char* renderer : {"", "opengl"}) {
        SCOPED_TRACE(*renderer ? renderer : "renderer of the default path");
        fs::remove_all(game());
        std::string id;
        std::vector<std::string> extra = {std::string("SDL_RENDER_DRIVER=") + renderer};
        // Mesa's drivers keep their allocations for the process.
        if (*renderer)
            extra.push_back("ASAN_OPTIONS=detect_leaks=0");
        const pid_t pid = startOnDisplay("draw", id, {}, true, extra);
        ASSERT_FALSE(id.empty());
        const std::string trace = fileText(game() / "trace.txt");
        if (*renderer && trace.find("cannot be made") != std::string::npos) {
            closeWindow(id);
            waitForExit(pid, 20s);
            GTEST_SKIP() << "SDL cannot make an OpenGL renderer here: " << trace;
        }
        EXPECT_EQ(tracedRenderer(game() / "trace.txt"), *renderer ? renderer : "software");
        // The screen's corner, where the largest size fits on the screen.
        run({"xdotool", "windowmove", "--sync", id, "0", "0"});
        for (const Size& size : sizes) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
            run({"xdotool", "windowsize", "--sync", id, std::to_string(size.width),
                 std::to_string(size.height)});
            const int pictureWidth = static_cast<int>(800 * size.scale);
            const int pictureHeight = static_cast<int>(600 * size.scale);
            // The window's pixel over the middle of the picture's pixel (x, y).
            const auto drawnAt = [&](int x, int y) {
                return std::pair<int, int>{size.left + static_cast<int>((x + 0.5) * size.scale),
                                           size.top + static_cast<int>((y + 0.5) * size.scale)};
            };
            int width = 0, height = 0, barPixelsLit = -1, pictureMismatches = -1;
            waitUntil(
                [&] {
                    const std::vector<uint32_t> pixels = screenshot(id, width, height);
                    if (width != size.width || height != size.height ||
                        pixels.size() != static_cast<size_t>(width) * height)
                        return false;
                    barPixelsLit = 0;
                    for (int y = 0; y < height; ++y)
                        for (int x = 0; x < width; ++x) {
                            const bool inPicture = x >= size.left && x < size.left + pictureWidth &&
                                                   y >= size.top && y < size.top + pictureHeight;
                            barPixelsLit += !inPicture && pixels[y * width + x] != 0;
                        }
                    // The middle of every stripe and checkerboard cell.
                    pictureMismatches = 0;
                    for (int y = 10; y < 600; y += probeCellSize)
                        for (int x = 10; x < 800; x += probeCellSize) {
                            const auto [windowX, windowY] = drawnAt(x, y);
                            pictureMismatches +=
                                pixels[windowY * width + windowX] != probePatternColour(x, y);
                        }
                    return barPixelsLit == 0 && pictureMismatches == 0;
                },
                test_support::loadedMachineBound, 100ms);
            EXPECT_EQ(width, size.width);
            EXPECT_EQ(height, size.height);
            EXPECT_EQ(barPixelsLit, 0);
            EXPECT_EQ(pictureMismatches, 0);

            // Clicks on the picture, then on each bar beside it.
            struct Click {
                int windowX, windowY;
                int x, y; // where the game must see it
            };
            std::vector<Click> clicks;
            for (const auto& [x, y] : targets)
                clicks.push_back({size.left + static_cast<int>(x * size.scale),
                                  size.top + static_cast<int>(y * size.scale), x, y});
            if (size.left > 0)
                clicks.push_back({size.left / 2, 300, 0, 300});
            if (size.top > 0)
                clicks.push_back({400, size.top / 2, 400, 0});
            for (const Click& click : clicks) {
                SCOPED_TRACE(std::to_string(click.windowX) + "," + std::to_string(click.windowY));
                const size_t before = pressesIn(game() / "events.txt").size();
                run({"xdotool", "mousemove", "--sync", "--window", id, std::to_string(click.windowX),
                     std::to_string(click.windowY)});
                run({"xdotool", "click", "1"});
                std::vector<Line> presses;
                waitUntil([&] {
                    presses = pressesIn(game() / "events.txt");
                    return presses.size() > before;
                });
                ASSERT_GT(presses.size(), before);
                EXPECT_EQ(presses[before].x, click.x);
                EXPECT_EQ(presses[before].y, click.y);
            }
        }
        closeWindow(id);
        EXPECT_EQ(waitForExit(pid, 20s), std::optional<int>(hostExitNormal));
    }
}

// What a screenshot of the probe's lines in a window of the picture's shape
// shows of them.
struct LinesShown {
    int untraced = 0;   // lines of which no trace is left
    int litBetween = 0; // pixels lit midway between two lines
    int blended = 0;    // pixels neither black nor the lines' white
};

LinesShown linesShown(const std::vector<uint32_t>& pixels, int width, int height) {
    LinesShown shown;
    const double scale = width / 800.0;
    const auto grey = [&](int x, int y) {
        return static_cast<int>(pixels[static_cast<size_t>(y) * width + x] & 0xFF);
    };
    // The picture's pixel that the window's pixel at position lies over.
    const auto under = [&](int position) { return static_cast<int>((position + 0.5) / scale); };
    // Across the vertical lines along the picture's row 150, across the
    // horizontal ones along its column 402; a line is traced where a window
    // pixel over it or beside it is lit.
    const int row = static_cast<int>(150 * scale), column = static_cast<int>(402 * scale);
    const auto across = [&](int first, int end, int count, const std::function<int(int)>& at) {
        for (int line = first; line < end; line += probeLineStep) {
            int brightest = 0;
            for (int position = 0; position < count; ++position)
                if (std::abs(under(position) - line) <= 1)
                    brightest = std::max(brightest, at(position));
            shown.untraced += brightest < 64;
        }
        for (int position = 0; position < count; ++position) {
            const int offset = (under(position) - first) % probeLineStep;
            shown.litBetween +=
                under(position) >= first && (offset == 2 || offset == 3) && at(position) >= 32;
        }
    };
    across(0, 800, width, [&](int x) { return grey(x, row); });
    across(probeStripeHeight, 600, height, [&](int y) { return grey(column, y); });
    for (const uint32_t pixel : pixels)
        shown.blended += pixel != 0 && pixel != probeLineColour;
    return shown;
}

// Shown smaller than itself the picture is scaled with linear filtering, so
// each one-pixel line leaves a trace where the nearest pixel drops one in four
// whole; at its own size and larger every pixel stays whole, whichever size the
// window had before. A filter that SDL_RENDER_SCALE_QUALITY names is kept.
TEST_F(XvfbHost, PictureShownSmallerKeepsATraceOfEveryOnePixelLine) {
    struct Step {
        int width, height;
        bool everyLineTraced, whole;
    };
    const struct {
        const char* quality;
        std::vector<Step> steps;
    } cases[] = {
        {"",
         {{600, 450, true, false}, {1000, 750, true, true}, {600, 450, true, false}, {800, 600, true, true}}},
        {"nearest", {{600, 450, false, true}}},
        {"linear", {{1000, 750, true, false}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string("SDL_RENDER_SCALE_QUALITY=") + row.quality);
        fs::remove_all(game());
        std::string id;
        const pid_t pid =
            startOnDisplay("lines", id, {}, false, {std::string("SDL_RENDER_SCALE_QUALITY=") + row.quality});
        ASSERT_FALSE(id.empty());
        run({"xdotool", "windowmove", "--sync", id, "0", "0"});
        for (const Step& step : row.steps) {
            SCOPED_TRACE(std::to_string(step.width) + "x" + std::to_string(step.height));
            run({"xdotool", "windowsize", "--sync", id, std::to_string(step.width),
                 std::to_string(step.height)});
            const auto expected = [&](const LinesShown& shown) {
                return (shown.untraced == 0) == step.everyLineTraced && (shown.blended == 0) == step.whole &&
                       shown.litBetween == 0;
            };
            int width = 0, height = 0;
            LinesShown shown{-1, -1, -1};
            std::vector<uint32_t> pixels;
            waitUntil(
                [&] {
                    pixels = screenshot(id, width, height);
                    if (width == step.width && height == step.height &&
                        pixels.size() == static_cast<size_t>(width) * height)
                        shown = linesShown(pixels, width, height);
                    return expected(shown);
                },
                test_support::loadedMachineBound, 100ms);
            ASSERT_EQ(width, step.width);
            ASSERT_EQ(height, step.height);
            EXPECT_EQ(shown.untraced == 0, step.everyLineTraced)
                << shown.untraced << " lines without a trace";
            EXPECT_EQ(shown.blended == 0, step.whole) << shown.blended << " pixels blended";
            EXPECT_EQ(shown.litBetween, 0);
            if (step.width == 800) {
                int mismatches = 0;
                for (int y = 0; y < 600; ++y)
                    for (int x = 0; x < 800; ++x)
                        mismatches += pixels[y * 800 + x] != (onProbeLine(x, y) ? probeLineColour : 0);
                EXPECT_EQ(mismatches, 0);
            }
        }
        closeWindow(id);
        EXPECT_EQ(waitForExit(pid, 20s), std::optional<int>(hostExitNormal));
    }
}

// A Wayland compositor (weston) in a window of the test's Xvfb server, with a
// runtime folder of its own; its X11 backend gives it a seat, which SDL needs.
class WestonHost : public XvfbHost {
  protected:
    void SetUp() override {
        XvfbHost::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        REQUIRE_PROGRAM("weston");
        runtime = makeRuntimeFolder();
        ASSERT_FALSE(runtime.empty());
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, (folder / "weston.log").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        compositor = spawn({"weston", "--backend=x11-backend.so", "--socket=" + socket, "--use-pixman",
                            "--width=1000", "--height=720", "--idle-time=0"},
                           {"DISPLAY=" + display, "XDG_RUNTIME_DIR=" + runtime.string(), "WAYLAND_DISPLAY",
                            "WAYLAND_SOCKET"},
                           &actions);
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_GT(compositor, 0);
        ASSERT_TRUE(waitForFile(runtime / socket)) << fileText(folder / "weston.log");
    }
    void TearDown() override {
        HostProcess::TearDown();
        if (compositor > 0) {
            ::kill(compositor, SIGTERM);
            waitForExit(compositor, 10s);
        }
        if (!runtime.empty())
            fs::remove_all(runtime);
        XvfbHost::TearDown();
    }
    std::vector<std::string> onWayland() const {
        return {"SDL_VIDEODRIVER=wayland", "WAYLAND_DISPLAY=" + socket, "XDG_RUNTIME_DIR=" + runtime.string(),
                "DISPLAY",
                // Mesa's drivers keep their allocations for the process.
                "ASAN_OPTIONS=detect_leaks=0"};
    }
    const std::string socket = "wl-0";
    fs::path runtime;
    pid_t compositor = -1;
};

// The place of the probe's pattern on the screen: its red stripe's top left
// corner, found by the stripe's edges; nothing when it is not shown.
std::optional<std::pair<int, int>> patternOrigin(const std::vector<uint32_t>& pixels, int width, int height) {
    const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; };
    for (int y = 1; y + 600 <= height; ++y)
        for (int x = 1; x + 800 <= width; ++x)
            if (at(x, y) == 0xFF0000 && at(x - 1, y) != 0xFF0000 && at(x, y - 1) != 0xFF0000 &&
                at(x + 100, y) == 0x00FF00 && at(x, y + 300) == probePatternColour(0, 300))
                return std::pair<int, int>{x, y};
    return std::nullopt;
}

// On Wayland no driver's framebuffer serves SDL's software renderer: with no
// renderer named the window is drawn by SDL's own choice, and shows the
// first frame.
TEST_F(WestonHost, WindowOpensOnWaylandAndShowsTheFirstFrame) {
    const fs::path errors = folder / "errors.txt";
    const pid_t pid = startWithErrors("draw", environment(onWayland(), true), errors);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(becomesReady(pid, errors));
    const std::string trace = fileText(game() / "trace.txt");
    EXPECT_NE(trace.find("Video driver = wayland\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("The renderer is SDL's own choice for the video driver wayland\n"),
              std::string::npos)
        << trace;
    EXPECT_NE(tracedRenderer(game() / "trace.txt"), "");

    // The compositor's output, a window on the X server, shows the pattern;
    // the pointer may lie over a few of its pixels.
    int width = 0, height = 0, mismatches = -1;
    waitUntil(
        [&] {
            const std::vector<uint32_t> pixels = screenshot("root", width, height);
            if (pixels.size() != static_cast<size_t>(width) * height)
                return false;
            const auto origin = patternOrigin(pixels, width, height);
            if (!origin)
                return false;
            mismatches = 0;
            for (int y = 0; y < 600; ++y)
                for (int x = 0; x < 800; ++x)
                    mismatches +=
                        pixels[static_cast<size_t>(origin->second + y) * width + origin->first + x] !=
                        probePatternColour(x, y);
            return mismatches <= 1000;
        },
        test_support::loadedMachineBound, 100ms);
    EXPECT_GE(mismatches, 0) << "the pattern is not on the screen";
    EXPECT_LE(mismatches, 1000);
    ::kill(pid, SIGTERM);
    EXPECT_EQ(waitForExit(pid, 10s), std::optional<int>(hostExitNormal));
}

} // namespace
