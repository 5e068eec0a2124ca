// The demo folder across starts: the world written anew and what the game
// saved kept, the sack opened where the last start left it, and a fresh
// start's item windows laid out apart.
#include "frontend/host/game/tests/demo_run.h"

#include "character/status_panel.h"
#include "containers/container_windows.h"
#include "containers/pile_windows.h"
#include "containers/player_holdings.h"

#include <algorithm>

namespace {

using namespace demo_run;

int runDemoFolder(const std::string& tool, const fs::path& demo, const std::string& option = "") {
    const std::string command =
        std::string(DEMO_FOLDER_SCRIPT) + " " + tool + " " + demo.string() + " " + option + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

TEST(DemoFolder, EachStartWritesTheWorldAnewAndKeepsWhatTheGameSavedUnlessAFreshStartIsAsked) {
    const fs::path demo = fs::absolute("demo");
    ASSERT_EQ(runDemoFolder(DEMO_DATA_TOOL, demo), 0);
    const fs::path game = demo / "game";
    const std::string font = readFile(game / "data" / "mtext.fon");
    const std::string keys = readFile(game / "crts" / "Aldric.key");
    const std::string firstPreferences = readFile(game / "morvane.prm");
    ASSERT_FALSE(font.empty());
    ASSERT_FALSE(keys.empty());
    ASSERT_TRUE(Preferences::isValidRecord(reinterpret_cast<const uint8_t*>(firstPreferences.data()),
                                           firstPreferences.size()));
    EXPECT_TRUE(fs::exists(demo / ".morvane-demo"));
    // What a game wrote, and data spoilt or left over since.
    const std::map<std::string, std::string> written = {
        {"game/morvane.prm", "saved preferences"},
        {"game/crts/Aldric.key", "renamed macros"},
        {"game/crts/Brenna.ply", "another player"},
        {"game/ads/banner.ad", "an advertisement"},
        {"config/registry.ini", "the demo's settings"},
        {"game/data/mtext.fon", "spoilt"},
        {"game/data/left-over", "stale"},
    };
    for (const auto& [name, text] : written)
        writeText(demo / name, text);
    const struct {
        const char* option;
        std::map<std::string, std::string> files; // "" for a file that is gone
    } starts[] = {
        {"",
         {{"game/morvane.prm", "saved preferences"},
          {"game/crts/Aldric.key", "renamed macros"},
          {"game/crts/Brenna.ply", "another player"},
          {"game/ads/banner.ad", "an advertisement"},
          {"config/registry.ini", "the demo's settings"},
          {"game/data/mtext.fon", font},
          {"game/data/left-over", ""}}},
        {"--fresh",
         {{"game/morvane.prm", firstPreferences},
          {"game/crts/Aldric.key", keys},
          {"game/crts/Brenna.ply", ""},
          {"game/ads/banner.ad", ""},
          {"config/registry.ini", ""},
          {"game/data/mtext.fon", font}}},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.option);
        ASSERT_EQ(runDemoFolder(DEMO_DATA_TOOL, demo, start.option), 0);
        for (const auto& [name, text] : start.files) {
            EXPECT_EQ(fs::exists(demo / name), !text.empty()) << name;
            if (!text.empty()) {
                EXPECT_EQ(readFile(demo / name), text) << name;
            }
        }
        EXPECT_TRUE(fs::is_directory(demo / "config"));
        EXPECT_FALSE(fs::exists(demo / "game.new"));
    }
    // A tool that fails leaves the last game folder as it was.
    writeText(game / "morvane.prm", "saved preferences");
    const auto before = snapshot(demo);
    EXPECT_NE(runDemoFolder("/bin/false", demo), 0);
    EXPECT_EQ(snapshot(demo), before);
    // A folder without the marker is no demo folder and is left alone.
    const fs::path other = fs::absolute("other");
    writeText(other / "game" / "morvane.prm", "someone else's");
    EXPECT_EQ(runDemoFolder(DEMO_DATA_TOOL, other), 1);
    EXPECT_EQ(snapshot(other), (std::map<std::string, std::string>{{"game/morvane.prm", "someone else's"}}));
}

TEST_F(DemoRun, ASecondStartOfTheDemoOpensTheSackWhereTheFirstLeftIt) {
    // The demo folder as scripts/demo makes it.
    const fs::path demo = root / "demo";
    ASSERT_EQ(runDemoFolder(DEMO_DATA_TOOL, demo), 0);
    game = demo / "game";
    fs::current_path(game);
    platform::registryWrite("FRONTEND", "home", game.string());
    const auto sackPlace = [](GameWiring& wiring) {
        const Rect r = screenBounds(wiring.holdings()->sackDropWidget());
        return Point(r.left, r.top);
    };
    Point opened{}, moved{}, reopened{};
    // One start of the game against a host of its own: the sack opened,
    // then the steps of more, then quit.
    const auto playWithSack = [&](const std::function<void(std::vector<Step>&, GameWiring&)>& more) {
        ASSERT_NO_FATAL_FAILURE(startHost());
        ScriptTask task;
        ScriptedScreen screen(task);
        GameWiring wiring(screen.panel);
        std::vector<Step> steps = {gameReady};
        addBoardClose(steps);
        addClick(steps, [&] { return middleOf(screen.panel.button(ContainerButton::sack)); });
        steps.push_back(
            [&] { return wiring.holdings()->openSack() && wiring.holdings()->sackSlots[0].isShowing(); });
        more(steps, wiring);
        steps.push_back(quitStep());
        task.steps = std::move(steps);
        EXPECT_EQ(play(screen, wiring), 0);
        scripted_host::stopHost(host);
    };
    // First start: the sack moved by its background.
    playWithSack([&](std::vector<Step>& steps, GameWiring& wiring) {
        steps.push_back([&] {
            opened = sackPlace(wiring);
            return true;
        });
        addDrag(
            steps, [&] { return Point(opened.x + 250, opened.y + 10); },
            [&] { return Point(opened.x + 250 + 60, opened.y + 10 + 40); });
        steps.push_back([&] { return sackPlace(wiring).x != opened.x; });
        steps.push_back([&] {
            moved = sackPlace(wiring);
            return true;
        });
    });
    EXPECT_EQ(moved.x, opened.x + 60);
    EXPECT_EQ(moved.y, opened.y + 40);
    // The next start writes the world again and keeps the preferences.
    fs::current_path(root);
    ASSERT_EQ(runDemoFolder(DEMO_DATA_TOOL, demo), 0);
    fs::current_path(game);
    log = root / "second-host.log";
    playWithSack([&](std::vector<Step>& steps, GameWiring& wiring) {
        steps.push_back([&] {
            reopened = sackPlace(wiring);
            return true;
        });
    });
    EXPECT_EQ(reopened.x, moved.x);
    EXPECT_EQ(reopened.y, moved.y);
}

// Rects of inclusive edges that share a pixel.
bool meet(const Rect& a, const Rect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// A step that lets the main loop run passes more times, so that what
// changed is drawn on the screen.
Step afterPasses(int passes) {
    auto left = std::make_shared<int>(passes);
    return [left] { return --*left <= 0; };
}

TEST_F(DemoRun, AFreshDemosItemWindowsOpenApartShowingTheirCellsAndLeaveTheButtonsHandsAndGroupBarFree) {
    ASSERT_NO_FATAL_FAILURE(startHost());
    ScriptTask task;
    ScriptedScreen screen(task);
    GameWiring wiring(screen.panel);
    // The player's own windows, opened by their buttons one after the other:
    // a window over a button still to come would take its click.
    const struct {
        ContainerButton button;
        ContainerWindow* PlayerHoldings::*window;
        const char* name;
        uint16_t scan;
        uint8_t key;
    } windows[] = {
        {ContainerButton::sack, &PlayerHoldings::sackWindow, "sack", 60, KeyCode::f1 + 1},
        {ContainerButton::pouch, &PlayerHoldings::pouchWindow, "pouch", 61, KeyCode::f1 + 2},
        {ContainerButton::belt, &PlayerHoldings::beltWindow, "belt", 62, KeyCode::f1 + 3},
        {ContainerButton::inventory, &PlayerHoldings::inventoryWindow, "inventory", 64, KeyCode::f1 + 5},
    };
    // Every window a function key opens in the demo town where the game
    // starts (the ground's and the counter's once the host answers the
    // look), each opened and closed again on its own.
    const struct {
        ContainerWindow* PlayerHoldings::*window;
        const char* name;
        uint16_t scan;
        uint8_t key;
    } keyed[] = {
        {&PlayerHoldings::groundWindow, "ground", 59, KeyCode::f1},
        {&PlayerHoldings::sackWindow, "sack", 60, KeyCode::f1 + 1},
        {&PlayerHoldings::pouchWindow, "pouch", 61, KeyCode::f1 + 2},
        {&PlayerHoldings::beltWindow, "belt", 62, KeyCode::f1 + 3},
        {&PlayerHoldings::lockerWindow, "locker", 63, KeyCode::f1 + 4},
        {&PlayerHoldings::inventoryWindow, "inventory", 64, KeyCode::f1 + 5},
        {&PlayerHoldings::counterWindow, "counter", 65, KeyCode::f1 + 6},
    };
    const auto shown = [&](ContainerWindow* PlayerHoldings::*window) {
        ContainerWindow* open = wiring.holdings()->*window;
        return open && open->frame();
    };
    // The group bar, with its Basics button and macro buttons, as it shows
    // with no window open, and whether it shows so again at each check.
    Rect groupBar;
    std::vector<uint32_t> groupBarAlone;
    std::vector<std::string> groupBarChanged;
    const auto checkGroupBar = [&](std::string when) {
        return [&, when] {
            if (pixelsIn(Rect(groupBar.left, groupBar.top, groupBar.right + 1, groupBar.bottom + 1)) !=
                groupBarAlone)
                groupBarChanged.push_back(when);
            return true;
        };
    };
    std::vector<Step> steps = {gameReady};
    addBoardClose(steps);
    steps.push_back(afterPasses(3));
    steps.push_back([&] {
        // Its buttons reach past the screen's right and bottom edges.
        const Rect bar = screenBounds(screen.panel.groups());
        groupBar =
            Rect(bar.left, bar.top, std::min<int16_t>(bar.right, 799), std::min<int16_t>(bar.bottom, 599));
        groupBarAlone = pixelsIn(Rect(groupBar.left, groupBar.top, groupBar.right + 1, groupBar.bottom + 1));
        return true;
    });
    for (const auto& window : windows) {
        addClick(steps, [&] { return middleOf(screen.panel.button(window.button)); });
        steps.push_back([&] { return shown(window.window); });
    }
    // What every item move goes through: the container buttons and the
    // status panel with the hands; and the group bar, which the player's
    // macros run from.
    std::vector<Rect> placed, keptFree;
    std::vector<std::vector<Rect>> cells;
    const auto measure = [&](ContainerWindow* open) {
        placed.push_back(screenBounds(open));
        std::vector<ContainerSlotView*> shownCells;
        collect(open, shownCells);
        cells.emplace_back();
        for (ContainerSlotView* cell : shownCells)
            cells.back().push_back(screenBounds(cell));
    };
    steps.push_back([&] {
        for (const auto& window : windows)
            measure(wiring.holdings()->*window.window);
        for (int i = 0; i < 6; ++i)
            keptFree.push_back(screenBounds(screen.panel.button(static_cast<ContainerButton>(i))));
        keptFree.push_back(screenBounds(wiring.character()->statusPanel));
        keptFree.push_back(groupBar);
        // Off the buttons, beside the status panel, where no window or tip
        // comes.
        MovePointer(796, 520, 0);
        return true;
    });
    steps.push_back(afterPasses(3));
    steps.push_back(checkGroupBar("with the four open"));
    // A window's key pressed, until the window opens or closes.
    const auto addKeyPress = [&](ContainerWindow* PlayerHoldings::*window, uint16_t scan, uint8_t key,
                                 bool opens) {
        steps.push_back([=] {
            pressKey(scan, key);
            return true;
        });
        steps.push_back([&, window, opens] { return shown(window) == opens; });
    };
    // The four closed by their keys leave the group bar as it was.
    for (const auto& window : windows)
        addKeyPress(window.window, window.scan, window.key, false);
    steps.push_back(afterPasses(3));
    steps.push_back(checkGroupBar("with the four closed"));
    for (const auto& window : keyed) {
        addKeyPress(window.window, window.scan, window.key, true);
        steps.push_back(afterPasses(3));
        steps.push_back([&] {
            measure(wiring.holdings()->*window.window);
            return true;
        });
        steps.push_back(checkGroupBar(std::string("with the ") + window.name + " open"));
        addKeyPress(window.window, window.scan, window.key, false);
        steps.push_back(afterPasses(3));
        steps.push_back(checkGroupBar(std::string("with the ") + window.name + " closed"));
    }
    steps.push_back(quitStep());
    task.steps = std::move(steps);
    EXPECT_EQ(play(screen, wiring), 0);

    ASSERT_EQ(placed.size(), std::size(windows) + std::size(keyed));
    ASSERT_FALSE(groupBarAlone.empty());
    std::string changed;
    for (const std::string& when : groupBarChanged)
        changed += " " + when + ";";
    EXPECT_TRUE(groupBarChanged.empty()) << "the group bar changed" << changed;
    for (size_t i = 0; i < placed.size(); ++i) {
        const bool byButton = i < std::size(windows);
        const char* name = byButton ? windows[i].name : keyed[i - std::size(windows)].name;
        SCOPED_TRACE(std::string(name) + (byButton ? " by its button" : " by its key"));
        // The four take more than the screen: the pouch lies over the
        // inventory's top two cells; the belt's top edge lies over the
        // inventory's bottom edge, below the inventory's cells and above its
        // own. The others stand apart.
        for (size_t j = i + 1; byButton && j < std::size(windows); ++j) {
            const auto pair = [&](ContainerButton a, ContainerButton b) {
                return windows[i].button == a && windows[j].button == b;
            };
            if (pair(ContainerButton::pouch, ContainerButton::inventory)) {
                size_t under = 0;
                for (const Rect& cell : cells[j])
                    under += meet(placed[i], cell);
                EXPECT_EQ(under, 2u) << "the inventory's cells under the pouch";
                continue;
            }
            if (!pair(ContainerButton::belt, ContainerButton::inventory)) {
                EXPECT_FALSE(meet(placed[i], placed[j])) << "over the " << windows[j].name;
            }
            for (const Rect& cell : cells[j])
                EXPECT_FALSE(meet(placed[i], cell))
                    << "over the " << windows[j].name << "'s cell at " << cell.left << "," << cell.top;
            for (const Rect& cell : cells[i])
                EXPECT_FALSE(meet(placed[j], cell))
                    << "its cell at " << cell.left << "," << cell.top << " under the " << windows[j].name;
        }
        for (const Rect& free : keptFree)
            EXPECT_FALSE(meet(placed[i], free)) << "over the panel at " << free.left << "," << free.top;
        EXPECT_FALSE(cells[i].empty());
        for (const Rect& cell : cells[i])
            EXPECT_TRUE(cell.left >= 0 && cell.top >= 0 && cell.right < 800 && cell.bottom < 600)
                << "a cell off the screen at " << cell.left << "," << cell.top;
    }
    // The locker, which the player stores into from the sack, opens beside it.
    const auto byKey = [&](const char* name) {
        for (size_t i = 0; i < std::size(keyed); ++i)
            if (std::string(keyed[i].name) == name)
                return placed[std::size(windows) + i];
        return Rect();
    };
    EXPECT_FALSE(meet(byKey("sack"), byKey("locker"))) << "the locker over the sack";
}

} // namespace
