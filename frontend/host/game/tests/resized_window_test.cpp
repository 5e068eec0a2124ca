// The game itself (build/bin/morvane) in its window under an Xvfb server of
// the test's own, against the scripted host with the demo town: a window
// given another size shows the picture scaled, and a click on a drawn
// button reaches the game at that button.
#include "frontend/host/tests/no_opengl.h"
#include "frontend/host/tests/xvfb_display.h"
#include "frontend/host/window_host.h"
#include "map/map_view.h"
#include "panels/advisor_kinds.h"
#include "panels/main_panel.h"
#include "support/spawned_host.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int pictureWidth = 800, pictureHeight = 600;

// The Sack button's middle in the picture: the second of the container
// buttons, whose pictures the demo makes 32 pixels square.
constexpr int buttonSize = 32;
constexpr int sackButtonX = panelplaces::firstButtonX + panelplaces::buttonStep + buttonSize / 2;
constexpr int sackButtonY = panelplaces::buttonRowY + buttonSize / 2;
// The sack window's top-left close button (14 pixels square at 6, 7 in the
// window), where the demo's preferences open the window: at 374, 32.
constexpr int sackLeft = 374, sackTop = 32;
constexpr int sackCloseX = sackLeft + 6 + 7, sackCloseY = sackTop + 7 + 7;
// The host's message board, over the map at the start: the top-left
// corners of its close button and of the like buttons at two more of its
// corners (at 6, 7, at 439, 7 and at 6, 440 in the board), all 14 pixels
// square.
constexpr int boardButtonSize = 14;
constexpr int boardButtons[3][2] = {{advisor::boardX + 6, advisor::boardY + 7},
                                    {advisor::boardX + 439, advisor::boardY + 7},
                                    {advisor::boardX + 6, advisor::boardY + 440}};

// The map, whose water and lamps move on their own, and of which the sack
// window, open, covers a fifth.
constexpr int mapLeft = panelplaces::mapX, mapTop = panelplaces::mapY;
constexpr int mapSize = MapView::innerSize + 2 * MapView::bevel;
bool onMap(int x, int y) {
    return x >= mapLeft && x < mapLeft + mapSize && y >= mapTop && y < mapTop + mapSize;
}

// The part of the picture that nothing changes once the town is shown: off
// the map, a pixel away from its edge, below the game menu's bar (shown a
// while after the start, and whenever the pointer comes to the top) and
// above the buttons (below them the status panel's figure and lights
// move). The sack window's part off the map is in it.
bool steady(int x, int y) {
    return y >= mapTop && y < panelplaces::buttonRowY - 1 && !onMap(x, y) && !onMap(x - 1, y) &&
           !onMap(x + 1, y) && !onMap(x, y - 1) && !onMap(x, y + 1);
}

using xvfb::fileText;

struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    bool hasSize(int w, int h) const {
        return width == w && height == h && pixels.size() == static_cast<size_t>(w) * h;
    }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Where the picture lies in a window of a size: its 4:3 shape scaled to the
// largest that fits, centred between bars.
struct Placement {
    int width, height;
    double scale;
    int left, top;
    explicit Placement(int windowWidth, int windowHeight)
        : width(windowWidth), height(windowHeight),
          scale(std::min(windowWidth / double(pictureWidth), windowHeight / double(pictureHeight))),
          left((windowWidth - static_cast<int>(pictureWidth * scale)) / 2),
          top((windowHeight - static_cast<int>(pictureHeight * scale)) / 2) {}
    // The window's pixel drawn over the middle of the picture's pixel (x, y).
    std::pair<int, int> windowPoint(int x, int y) const {
        return {left + static_cast<int>((x + 0.5) * scale), top + static_cast<int>((y + 0.5) * scale)};
    }
};

// The window's pixels that show the picture's pixels for which keep
// answers true and differ from the picture (a screenshot of the window at
// 800 by 600). Shown at its size or larger, each must be one of the nine
// picture pixels around the one under it, as the nearest pixel picks one of
// them; shown smaller, each channel must lie within those nine's, as the
// linear filter blends the four around its place. A screenshot of another
// size matches nowhere.
int scaledMismatches(const Screenshot& window, const Placement& placement, const Screenshot& picture,
                     const std::function<bool(int, int)>& keep) {
    if (!window.hasSize(placement.width, placement.height) || !picture.hasSize(pictureWidth, pictureHeight))
        return std::numeric_limits<int>::max();
    int mismatches = 0;
    const int shownWidth = static_cast<int>(pictureWidth * placement.scale);
    const int shownHeight = static_cast<int>(pictureHeight * placement.scale);
    for (int windowY = placement.top; windowY < placement.top + shownHeight; ++windowY)
        for (int windowX = placement.left; windowX < placement.left + shownWidth; ++windowX) {
            const int x = static_cast<int>((windowX - placement.left + 0.5) / placement.scale);
            const int y = static_cast<int>((windowY - placement.top + 0.5) / placement.scale);
            if (!keep(x, y))
                continue;
            const uint32_t shown = window.at(windowX, windowY);
            bool found = false;
            uint32_t lowest = 0xFFFFFF, highest = 0;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const int nearX = std::clamp(x + dx, 0, pictureWidth - 1);
                    const int nearY = std::clamp(y + dy, 0, pictureHeight - 1);
                    const uint32_t near = picture.at(nearX, nearY);
                    found = near == shown;
                    for (const int shift : {0, 8, 16}) {
                        const uint32_t mask = 0xFFu << shift;
                        lowest = (lowest & ~mask) | std::min(lowest & mask, near & mask);
                        highest = (highest & ~mask) | std::max(highest & mask, near & mask);
                    }
                }
            if (!found && placement.scale < 1)
                for (const int shift : {0, 8, 16}) {
                    const uint32_t mask = 0xFFu << shift;
                    found = (shown & mask) >= (lowest & mask) && (shown & mask) <= (highest & mask);
                    if (!found)
                        break;
                }
            mismatches += !found;
        }
    return mismatches;
}

class GameWindow : public ::testing::Test, protected xvfb::XvfbServer {
  protected:
    void SetUp() override {
        REQUIRE_PROGRAM("Xvfb");
        REQUIRE_PROGRAM("xdotool");
        REQUIRE_PROGRAM("import");
        root = fs::absolute("game-window");
        fs::remove_all(root);
        fs::create_directories(root / "config");
        const fs::path game = root / "game";
        log = root / "host.log";
        errors = root / "errors.txt";
        const std::string command = std::string(DEMO_DATA_TOOL) + " " + game.string() + " >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        // The demo town's session without its pause: the town is steady
        // once the board shows.
        std::ifstream demoSession(game / "demo" / "town.session");
        std::ofstream session(root / "town.session");
        for (std::string line; std::getline(demoSession, line);)
            if (line.rfind("@wait ", 0) != 0)
                session << line << '\n';
        session.close();
        host = scripted_host::spawnHost(SCRIPTED_HOST_TOOL, {"--session", (root / "town.session").string(),
                                                             "--log", log.string(), "--timeout", "90"});
        ASSERT_GT(host.port, 0);
        ASSERT_NO_FATAL_FAILURE(startServer());
        std::vector<std::string> environment = onDisplay();
        environment.insert(environment.end(),
                           {"MORVANE_HOME=" + game.string(), "XDG_CONFIG_HOME=" + (root / "config").string(),
                            "BXICOM_ADDRESS=127.0.0.1:" + std::to_string(host.port), "SDL_AUDIODRIVER=dummy",
                            // SDL's audio keeps allocations of its own for the
                            // process, which a leak check would count as ours.
                            "ASAN_OPTIONS=detect_leaks=0"});
        environment.insert(environment.end(), std::begin(noOpenGl), std::end(noOpenGl));
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        client = xvfb::spawn({MORVANE_PROGRAM}, environment, &actions);
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_GT(client, 0);
        id = windowNamed("Morvane");
        ASSERT_FALSE(id.empty()) << fileText(errors);
    }
    void TearDown() override {
        int status = 0;
        if (client > 0 && ::waitpid(client, &status, WNOHANG) == 0) {
            ::kill(client, SIGKILL);
            ::waitpid(client, &status, 0);
        }
        scripted_host::stopHost(host);
        endServer();
    }
    Screenshot take() const {
        Screenshot shot;
        shot.pixels = screenshot(id, shot.width, shot.height);
        return shot;
    }
    // The first screenshot of the window at its size for which done answers
    // true; the last one taken when none does within the bound.
    Screenshot waitFor(const Placement& placement, const std::function<bool(const Screenshot&)>& done) const {
        Screenshot shot;
        test_support::waitUntil(
            [&] {
                shot = take();
                return shot.hasSize(placement.width, placement.height) && done(shot);
            },
            test_support::loadedMachineBound, 100ms);
        return shot;
    }
    // A left click on the window's pixel over the middle of the picture's
    // pixel (x, y); the pointer then leaves the window, so that no tip or
    // lit look of its own is in the next screenshot.
    void clickAt(const Placement& placement, int x, int y) const {
        const auto [windowX, windowY] = placement.windowPoint(x, y);
        run({"xdotool", "mousemove", "--sync", "--window", id, std::to_string(windowX),
             std::to_string(windowY)});
        run({"xdotool", "click", "1"});
        run({"xdotool", "mousemove", "--sync", "1020", "760"});
    }
    fs::path root, log, errors;
    scripted_host::SpawnedHost host;
    pid_t client = -1;
    std::string id;
};

// At 600 by 450 a click on the drawn Sack button once reached the game at
// the window's own coordinates, on the map (where a creature there was
// attacked), and at 1000 by 750 elsewhere on the panel: the sack stayed shut.
TEST_F(GameWindow, ClickOnTheDrawnSackButtonOfAResizedWindowOpensTheSackAndItsCloseButtonClosesIt) {
    // The screen's corner, where the largest size fits on the screen.
    run({"xdotool", "windowmove", "--sync", id, "0", "0"});
    run({"xdotool", "mousemove", "--sync", "1020", "760"});
    const Placement full(pictureWidth, pictureHeight);
    // Of the steady part, the open sack window covers about 100,000 pixels.
    constexpr int sackShown = 10000;
    const auto boardShown = [](const Screenshot& shot) {
        if (!shot.hasSize(pictureWidth, pictureHeight))
            return false;
        for (int dy = 0; dy < boardButtonSize; ++dy)
            for (int dx = 0; dx < boardButtonSize; ++dx)
                for (const auto& corner : boardButtons)
                    if (shot.at(corner[0] + dx, corner[1] + dy) !=
                        shot.at(boardButtons[0][0] + dx, boardButtons[0][1] + dy))
                        return false;
        return true;
    };
    // Two screenshots a moment apart alike in the picture's steady part.
    const auto settled = [&](const Placement& placement, const std::function<bool(const Screenshot&)>& done) {
        Screenshot last;
        return waitFor(placement, [&](const Screenshot& shot) {
            const bool same = last.pixels.size() == shot.pixels.size() &&
                              scaledMismatches(shot, placement, last, steady) == 0;
            last = shot;
            return same && done(shot);
        });
    };

    // The pictures at 800 by 600, with the board closed: the sack window
    // shut, then open.
    ASSERT_TRUE(boardShown(waitFor(full, boardShown))) << fileText(errors);
    clickAt(full, boardButtons[0][0] + boardButtonSize / 2, boardButtons[0][1] + boardButtonSize / 2);
    const Screenshot shut = settled(full, [&](const Screenshot& shot) { return !boardShown(shot); });
    ASSERT_TRUE(shut.hasSize(pictureWidth, pictureHeight));
    ASSERT_FALSE(boardShown(shut));
    const std::string logBefore = fileText(log);
    clickAt(full, sackButtonX, sackButtonY);
    const Screenshot open = settled(
        full, [&](const Screenshot& shot) { return scaledMismatches(shot, full, shut, steady) > sackShown; });
    ASSERT_TRUE(open.hasSize(pictureWidth, pictureHeight));
    ASSERT_GT(scaledMismatches(open, full, shut, steady), sackShown) << "the sack did not open at 800x600";
    // Where the open window ends below: where its part off the map does.
    int sackBottom = sackTop;
    for (int y = 0; y < pictureHeight; ++y)
        for (int x = 0; x < pictureWidth; ++x)
            if (steady(x, y) && open.at(x, y) != shut.at(x, y))
                sackBottom = std::max(sackBottom, y + 1);
    clickAt(full, sackCloseX, sackCloseY);
    ASSERT_EQ(scaledMismatches(settled(full,
                                       [&](const Screenshot& shot) {
                                           return scaledMismatches(shot, full, shut, steady) == 0;
                                       }),
                               full, shut, steady),
              0)
        << "the sack did not close at 800x600";

    const struct { int width, height; } sizes[] = {{600, 450}, {1000, 750}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        const Placement placement(size.width, size.height);
        run({"xdotool", "windowsize", "--sync", id, std::to_string(size.width), std::to_string(size.height)});
        const auto shows = [&](const Screenshot& picture) {
            return [&](const Screenshot& shot) {
                return scaledMismatches(shot, placement, picture, steady) == 0;
            };
        };
        const Screenshot before = waitFor(placement, shows(shut));
        ASSERT_TRUE(before.hasSize(size.width, size.height)) << before.width << "x" << before.height;
        ASSERT_EQ(scaledMismatches(before, placement, shut, steady), 0) << "the picture is not scaled";

        // The drawn Sack button pressed: the sack window is drawn, scaled, at its place.
        clickAt(placement, sackButtonX, sackButtonY);
        const Screenshot opened = waitFor(placement, shows(open));
        EXPECT_EQ(scaledMismatches(opened, placement, open, steady), 0) << "the sack window is not shown";
        EXPECT_EQ(fileText(log), logBefore) << "the click reached something else";
        EXPECT_EQ(fileText(log).find("attack"), std::string::npos);

        // Its drawn close button closes it: the screen is what it was, where
        // the sack window lay over the map too (but for its water and lamps).
        clickAt(placement, sackCloseX, sackCloseY);
        const Screenshot after = waitFor(placement, shows(shut));
        EXPECT_EQ(scaledMismatches(after, placement, shut, steady), 0) << "the sack window is still shown";
        ASSERT_TRUE(after.hasSize(size.width, size.height));
        // Over the map, where the open sack window lay, none of the map may
        // still show it: a pixel is left over where it is what the open
        // window showed and not what was there before. (The water moves
        // meanwhile, so only the window's own rectangle is looked at.)
        int underSack = 0, leftOver = 0;
        for (int windowY = 0; windowY < after.height; ++windowY)
            for (int windowX = 0; windowX < after.width; ++windowX) {
                const int x = static_cast<int>((windowX - placement.left + 0.5) / placement.scale);
                const int y = static_cast<int>((windowY - placement.top + 0.5) / placement.scale);
                if (!onMap(x, y) || x < sackLeft || y < sackTop || y >= sackBottom)
                    continue;
                ++underSack;
                leftOver += after.at(windowX, windowY) == opened.at(windowX, windowY) &&
                            opened.at(windowX, windowY) != before.at(windowX, windowY);
            }
        EXPECT_LT(leftOver, underSack / 50) << "the map still shows the sack window";
    }

    // The game ends as asked; each line it wrote on standard error is its own.
    ::kill(client, SIGTERM);
    EXPECT_EQ(xvfb::waitForExit(client, 20s), std::optional<int>(hostExitNormal)) << fileText(errors);
    std::istringstream said(fileText(errors));
    for (std::string line; std::getline(said, line);)
        EXPECT_EQ(line.rfind("morvane: ", 0), 0u) << line;
}

} // namespace
