// The game itself (build/bin/morvane) on its own: on SDL's offscreen driver,
// with no game data and no host to reach, every line it writes on standard
// error begins with "morvane: ", those of the communication library too.
#include "frontend/host/tests/xvfb_display.h"
#include "frontend/host/window_host.h"
#include "testing/refusing_port.h"
#include "testing/wait_until.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using xvfb::fileText;

TEST(GameAlone, WithoutDataOrHostEveryLineOnStandardErrorBeginsWithTheGamesName) {
    const fs::path root = fs::absolute("game-alone");
    fs::remove_all(root);
    const fs::path home = root / "home", errors = root / "errors.txt";
    fs::create_directories(home / "system");
    fs::create_directories(root / "config");
    fs::copy_file(BXICOM_LIBRARY_FILE, home / "system" / "libbxicom.so");
    const RefusingPort refusing;
    const int port = refusing.port;
    ASSERT_GT(port, 0);
    const std::string address = "127.0.0.1:" + std::to_string(port);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // No sound driver named: on a machine without a sound device the game
    // says so and runs silent.
    const pid_t client =
        xvfb::spawn({MORVANE_PROGRAM},
                    {"SDL_VIDEODRIVER=offscreen", "MORVANE_HOME=" + home.string(),
                     "XDG_CONFIG_HOME=" + (root / "config").string(), "BXICOM_ADDRESS=" + address,
                     "SDL_AUDIODRIVER", "MORVANE_SOUND", "ASAN_OPTIONS=detect_leaks=0"},
                    &actions);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_GT(client, 0);
    // The lines of the start are written once the game's data were looked
    // for and the main panel is built; the panel's pictures come a moment later.
    const std::string noData = "morvane: no game data found in " + home.string() + "\n";
    EXPECT_TRUE(test_support::waitUntil([&] {
        const std::string said = fileText(errors);
        const size_t built = said.find(noData);
        return built != std::string::npos && said.find(" not found?\n", built) != std::string::npos;
    })) << fileText(errors);
    ::kill(client, SIGTERM);
    EXPECT_EQ(xvfb::waitForExit(client, 20s), std::optional<int>(hostExitNormal));

    const std::string said = fileText(errors);
    for (const std::string& line :
         {"morvane: bxicom: cannot connect to the host at " + address + ": ",
          std::string("morvane: no connection to the host; running offline\n"), noData})
        EXPECT_NE(said.find(line), std::string::npos) << line << " is not in:\n" << said;
    std::istringstream lines(said);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        EXPECT_EQ(line.rfind("morvane: ", 0), 0u) << line;
        EXPECT_EQ(line.find("morvane: ", 1), std::string::npos) << line;
    }
    EXPECT_GE(count, 3) << said;
    EXPECT_EQ(said.back(), '\n') << said;
}

} // namespace
