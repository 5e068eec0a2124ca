// What the tests of a window under an X server of their own share: child
// processes with an environment of the test's, an Xvfb server started and
// ended by the test, xdotool's commands on it and screenshots read back,
// and idle clients that fill its client slots.
#pragma once

#include "platform/diagnostic.h"
#include "testing/wait_until.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace xvfb {

inline bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (::access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

// Skips the test when a program is missing; under CI a missing program fails.
#define REQUIRE_PROGRAM(program)                                                                             \
    do {                                                                                                     \
        if (!xvfb::onPath(program)) {                                                                        \
            const char* ci = std::getenv("CI");                                                              \
            if (ci && std::string(ci) == "true")                                                             \
                FAIL() << program << " is missing (scripts/install-deps installs it)";                       \
            GTEST_SKIP() << program << " is missing";                                                        \
        }                                                                                                    \
    } while (0)

// The environment is the caller's with extraEnvironment's entries in place of
// those of the same name; an entry without "=" (a bare name) removes it.
inline pid_t spawn(const std::vector<std::string>& words, const std::vector<std::string>& extraEnvironment,
                   posix_spawn_file_actions_t* actions = nullptr) {
    std::vector<std::string> environment;
    for (const std::string& extra : extraEnvironment)
        if (extra.find('=') != std::string::npos)
            environment.push_back(extra);
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const std::string& extra : extraEnvironment)
            replaced = replaced || extra.substr(0, extra.find('=')) == name;
        if (!replaced)
            environment.push_back(text);
    }
    std::vector<char*> argv, envp;
    for (const std::string& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    return pid;
}

// The exit status (128 + n for a signal), or nothing when bound passed (the
// child is then killed).
inline std::optional<int> waitForExit(pid_t pid, std::chrono::milliseconds bound) {
    int status = 0;
    if (test_support::waitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, bound))
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return std::nullopt;
}

// The whole of a file ("" when it cannot be read).
inline std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a command writes on its standard output.
inline std::string output(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words)
        line += "'" + word + "' ";
    std::string text;
    if (std::FILE* pipe = ::popen(line.c_str(), "r")) {
        char buffer[4096];
        size_t read;
        while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            text.append(buffer, read);
        ::pclose(pipe);
    }
    return text;
}

// The pixels of a screenshot (a binary PPM), 0xRRGGBB each.
inline std::vector<uint32_t> pixelsOfPpm(const std::string& ppm, int& width, int& height) {
    std::istringstream in(ppm);
    std::string magic;
    int maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    std::vector<uint32_t> pixels;
    if (magic != "P6" || maximum != 255)
        return pixels;
    for (int index = 0; index < width * height && in; ++index) {
        const int red = in.get(), green = in.get(), blue = in.get();
        pixels.push_back(static_cast<uint32_t>(red << 16 | green << 8 | blue));
    }
    return pixels;
}

// An Xvfb server of the test's own, on a display it chooses, with xdotool
// and ImageMagick's import run against it. A fixture holds one; its SetUp
// checks the programs first (REQUIRE_PROGRAM), and its TearDown ends it.
class XvfbServer {
  protected:
    // A new server on a display of its own, in place of one that has ended;
    // extra are more of Xvfb's options. The display is picked at random from
    // a wide range rather than left to Xvfb's own search from :0, where
    // servers starting at once try the same numbers, and one that loses a
    // number can remove the socket file of the one that won it, so that no
    // client reaches it. A number that another server holds makes Xvfb end
    // without a word on the pipe: the next is tried. The server never resets
    // when its last client leaves: the test's own xdotool and import clients
    // come and go while a game opens its connection, and a reset then closes
    // that connection before the server has set it up.
    void startServer(const std::vector<std::string>& extra = {}) {
        static std::minstd_rand pick(
            static_cast<uint32_t>(::getpid()) * 2654435761u ^
            static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        for (int attempt = 0; attempt < 20; ++attempt) {
            const std::string number = std::to_string(1000 + pick() % 30000);
            int pipe[2];
            ASSERT_EQ(::pipe(pipe), 0);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addclose(&actions, pipe[0]);
            std::vector<std::string> words = {"Xvfb",    ":" + number, "-displayfd",  std::to_string(pipe[1]),
                                              "-screen", "0",          "1024x768x24", "-nolisten",
                                              "tcp",     "-noreset"};
            words.insert(words.end(), extra.begin(), extra.end());
            server = spawn(words, {}, &actions);
            posix_spawn_file_actions_destroy(&actions);
            ::close(pipe[1]);
            ASSERT_GT(server, 0);
            std::string written;
            char c;
            while (::read(pipe[0], &c, 1) == 1 && c != '\n')
                written += c;
            ::close(pipe[0]);
            if (written == number) {
                display = ":" + number;
                return;
            }
            waitForExit(server, std::chrono::seconds(10));
            server = -1;
        }
        FAIL() << "Xvfb did not start";
    }
    // Ends the server with signalNumber: the display is lost to its clients.
    void endServer(int signalNumber = SIGTERM) {
        if (server > 0) {
            ::kill(server, signalNumber);
            waitForExit(server, std::chrono::seconds(10));
        }
        server = -1;
    }
    std::vector<std::string> onDisplay() const { return {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11"}; }
    // A command run against the server; what it writes on its standard output.
    // Each gets 20 s: ImageMagick's import, asked for a window that has gone,
    // waits for the user to pick one instead.
    std::string run(std::vector<std::string> words) const {
        words.insert(words.begin(), {"timeout", "20", "env", "DISPLAY=" + display});
        return output(words);
    }
    // The first shown window of the name, once it is mapped; empty when none
    // is within the bound.
    std::string windowNamed(const std::string& name,
                            std::chrono::milliseconds bound = test_support::loadedMachineBound) const {
        std::string found;
        test_support::waitUntil(
            [&] {
                return !(found = run({"xdotool", "search", "--onlyvisible", "--name", name})).empty();
            },
            bound, std::chrono::milliseconds(50));
        return found.substr(0, found.find('\n'));
    }
    // A screenshot of a window ("root": the whole screen), 0xRRGGBB each.
    std::vector<uint32_t> screenshot(const std::string& window, int& width, int& height) const {
        return pixelsOfPpm(run({"import", "-display", display, "-window", window, "-depth", "8", "ppm:-"}),
                           width, height);
    }
    pid_t server = -1;
    std::string display;
};

// Idle clients of the test's own on an X server, each holding a window of
// its own, which fill the server's client slots but a few.
class IdleClients {
  public:
    explicit IdleClients(std::string display) : display(std::move(display)) {}
    IdleClients(const IdleClients&) = delete;
    IdleClients& operator=(const IdleClients&) = delete;
    ~IdleClients() {
        for (xcb_connection_t* client : clients)
            xcb_disconnect(client);
    }
    // Leaves free of the server's slots, once the server has given up every
    // other client: the first call connects until the server refuses, later
    // ones let more clients go. False when that cannot be done.
    bool leaveFree(size_t free) {
        if (slots == 0)
            fill();
        if (free >= slots || slots - free > clients.size())
            return false;
        while (clients.size() > slots - free) {
            xcb_disconnect(clients.back());
            clients.pop_back();
            windows.pop_back();
        }
        return settled();
    }

  private:
    void fill() {
        // The refusal's reason, which libxcb writes on standard error, is expected.
        platform::HeldStandardError held;
        while (clients.size() < 4096) {
            xcb_connection_t* client = xcb_connect(display.c_str(), nullptr);
            if (xcb_connection_has_error(client)) {
                xcb_disconnect(client);
                break;
            }
            const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(client)).data;
            root = screen->root;
            const xcb_window_t window = xcb_generate_id(client);
            xcb_create_window(client, XCB_COPY_FROM_PARENT, window, root, 0, 0, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
            xcb_flush(client);
            clients.push_back(client);
            windows.push_back(window);
        }
        slots = clients.size();
    }
    // Whether, within a bound, the root's windows have come to be exactly the
    // idle clients' own: every other client's windows go with its slot.
    bool settled() const {
        if (clients.empty())
            return false;
        std::vector<xcb_window_t> expected = windows;
        std::sort(expected.begin(), expected.end());
        bool answered = true;
        const bool same = test_support::waitUntil([&] {
            xcb_query_tree_reply_t* tree =
                xcb_query_tree_reply(clients.front(), xcb_query_tree(clients.front(), root), nullptr);
            if (!(answered = tree != nullptr))
                return true;
            std::vector<xcb_window_t> children(xcb_query_tree_children(tree),
                                               xcb_query_tree_children(tree) +
                                                   xcb_query_tree_children_length(tree));
            std::free(tree);
            std::sort(children.begin(), children.end());
            return children == expected;
        });
        return same && answered;
    }

    std::string display;
    std::vector<xcb_connection_t*> clients;
    std::vector<xcb_window_t> windows; // one of each client, in the same order
    xcb_window_t root = 0;
    size_t slots = 0; // clients that the server took before it refused one
};

} // namespace xvfb
