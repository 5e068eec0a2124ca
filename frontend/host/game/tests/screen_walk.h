// What the whole-client tests share: a run's folder, world and host, the
// game played on the headless screen, and their way on the game screen: the
// widgets of a kind under a widget, a choice dialog's filled lines, the
// message window's text and the middle of a map cell.
#pragma once

#include "character/choice_dialog.h"
#include "containers/player_holdings.h"
#include "core/host_byte_sink.h"
#include "core/morvane_app.h"
#include "core/preferences.h"
#include "frontend/host/game/game_wiring.h"
#include "graphics/grafmap.h"
#include "map/map_view.h"
#include "panels/command_line.h"
#include "panels/main_panel.h"
#include "panels/message_window.h"
#include "panels/text_store.h"
#include "platform/registry.h"
#include "support/spawned_host.h"
#include "toolkit/event_manager.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/ptr_list.h"
#include "toolkit/tests/harness/toolkit_harness.h"
#include "toolkit/vx_widget.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace game_test {

// The opening letters of a session: the player Aldric on grass.
inline const std::string playerOnGrass = R"(N
PD\xad
FEAldric\x00\x00\x00\x00\x00\x00\x00\x00\x00
F 86\x00
T\x03\xe9!"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\x5c]^_`abcdefghijklmnopqrstuvwxyz{|}~\x7f\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8a\x8b\x8c\x8d\x8e\x8f\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\xff\x00
)";
// What ends a session's opening: the first map, then the ready letter.
inline const std::string firstMapAndReady = "r\nB\n";

// The widgets of kind W under widget, in their order.
template <typename W> void collect(VXWidget* widget, std::vector<W*>& found) {
    if (auto* match = dynamic_cast<W*>(widget))
        found.push_back(match);
    if (PtrList<VXWidget>* children = widget->getChildren()) {
        PtrListIter<VXWidget> walk(*children);
        for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem())
            collect(child, found);
    }
}

// The filled option lines of a choice dialog's shell, in their order.
inline std::vector<ChoiceButton*> choiceLines(VXWidget* shell) {
    std::vector<ChoiceButton*> lines, filled;
    if (shell)
        collect(shell, lines);
    for (ChoiceButton* line : lines)
        if (line->hasText())
            filled.push_back(line);
    return filled;
}

// The message window's lines, oldest first, each without the blanks at its
// ends and joined by one, so that a wrapped message reads whole.
inline std::string messageText(MainPanel& panel) {
    const TextStore& store = panel.messages()->store();
    std::string text;
    for (const TextLine* line = store.oldestLine();; line = line->next) {
        const std::string shown = TextStore::lineText(line);
        const size_t first = shown.find_first_not_of(' ');
        if (first != std::string::npos)
            text += (text.empty() ? "" : " ") + shown.substr(first, shown.find_last_not_of(' ') + 1 - first);
        if (line == store.newestLine())
            return text;
    }
}

// A widget's rectangle on the screen.
inline Rect screenRect(VXWidget& widget) {
    grafport* previous = currentPort();
    widget.refresh();
    Rect r = widget.bounds();
    rectLocalToGlobal(r);
    selectPort(previous);
    return r;
}

// The first map drawn and the host ready for a command.
inline bool gameReady() {
    return morvaneApp && !morvaneApp->awaitingFirstRedraw() && commandLine && commandLine->isHostReady();
}

// Passes until done answers true, at most 20 seconds; whether it did.
inline bool runUntil(toolkit_test::ToolkitScreen& screen, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        screen.pass();
    }
    return true;
}

// The middle of the map cell at row and column, on the screen.
inline Point cellPoint(int32_t row, int32_t column) {
    return {
        static_cast<int16_t>(panelplaces::mapX + MapView::bevel + column * 64 - MapView::visibleOffset + 32),
        static_cast<int16_t>(panelplaces::mapY + MapView::bevel + row * 64 - MapView::visibleOffset + 32)};
}

// The whole of a file ("" when it cannot be read).
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The ready letters that the client has read in the run, and the host's log
// of what the client sent: its version text, then the command lines. The
// host answers every line it gets, the opening's empty command too, with
// one ready letter, which comes last; the session plays ready letters of
// its own.
inline int32_t readyLettersRead = 0;
inline int32_t sessionReadyLetters = 0;
inline std::filesystem::path hostLog;
constexpr size_t versionTextLength = 8;

// The ready letters that a session file plays: its lines "B" before its
// answer blocks.
inline int32_t readyLettersOf(const std::filesystem::path& session) {
    std::istringstream lines(readFile(session));
    int32_t count = 0;
    for (std::string line; std::getline(lines, line) && line.rfind("@on ", 0) != 0;)
        count += line == "B";
    return count;
}

// Whether the client has read the host's answer to every line that the host
// has got, and the session's ready letters. A ready flag of the client's own
// would not tell: it stands for the last command sent, and not every
// command waits for it.
inline bool hostAnswered() {
    const std::string sent = readFile(hostLog);
    if (sent.size() <= versionTextLength)
        return false;
    return readyLettersRead ==
           sessionReadyLetters + std::count(sent.begin() + versionTextLength, sent.end(), '\r');
}

// The parser behind a count of the ready letters it is given, each a packet
// of its own.
class ReadyLetterCount final : public HostByteSink {
  public:
    explicit ReadyLetterCount(HostByteSink& parser) : parser(parser) { readyLettersRead = 0; }
    void feed(uint8_t byte) override { parser.feed(byte); }
    void feedBytes(const uint8_t* bytes, int32_t count) override {
        parser.feedBytes(bytes, count);
        readyLettersRead += count == 1 && bytes[0] == 'B';
    }

  private:
    HostByteSink& parser;
};

// The main panel as the game's screen, its reader feeding the parser
// through a count of the ready letters.
class CountedScreen : public GameScreen {
  public:
    void createCursors() override { panel.createCursors(); }
    void createAdvisors(MorvaneApp& app) override { panel.createAdvisors(app); }
    void buildMainPanel(MorvaneApp& app) override { panel.buildMainPanel(app); }
    void installMapTick() override { panel.installMapTick(); }
    void openMenuWindow() override { panel.openMenuWindow(); }
    void showMainWindow() override { panel.showMainWindow(); }
    void restoreInputMode() override { panel.restoreInputMode(); }
    void clearMarks() override { panel.clearMarks(); }
    void attachReader(HostConnection* connection, HostByteSink& parser) override {
        counted = std::make_unique<ReadyLetterCount>(parser);
        panel.attachReader(connection, *counted);
    }
    void detachReader() override { panel.detachReader(); }
    void destroyMainWindow() override { panel.destroyMainWindow(); }
    void deleteCursors() override { panel.deleteCursors(); }
    void deletePanel() override { panel.deletePanel(); }
    void deleteMapTick() override { panel.deleteMapTick(); }
    MapMessageSink& mapSink() override { return panel.mapSink(); }
    PanelMessageSink& panelSink() override { return panel.panelSink(); }
    MessageTextSink* messageText() override { return panel.messageText(); }
    const CreatureNames* creatureNames() override { return panel.creatureNames(); }

    MainPanel panel;

  private:
    std::unique_ptr<ReadyLetterCount> counted;
};

// One run of the whole game: its own folder under /tmp with the demo world
// in game/ (the current folder while it runs), the front end's registry and
// the preferences in it, and the scripted host playing a session of the
// test's own.
struct GameRun {
    std::filesystem::path root, game, previous;
    scripted_host::SpawnedHost host;
};

// Makes the run's folder and world, writes session, starts the host and
// points the client at it; false when a piece could not be made.
inline bool enterRun(GameRun& run, const char* session, const std::string& demoTool,
                     const std::string& hostTool) {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/whole-game-XXXXXX";
    if (!::mkdtemp(pattern))
        return false;
    run.root = pattern;
    fs::create_directories(run.root / "config");
    ::setenv("XDG_CONFIG_HOME", (run.root / "config").c_str(), 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    run.game = run.root / "game";
    if (std::system((demoTool + " " + run.game.string() + " >/dev/null").c_str()) != 0)
        return false;
    std::ofstream(run.root / "run.session") << session;
    platform::setRegistryFile((run.root / "config" / "registry.ini").string());
    platform::registryWrite("FRONTEND", "home", run.game.string());
    run.previous = fs::current_path();
    fs::current_path(run.game);
    run.host = scripted_host::spawnHost(hostTool, {"--session", (run.root / "run.session").string(), "--log",
                                                   (run.root / "host.log").string(), "--timeout", "60"});
    if (run.host.port == 0)
        return false;
    hostLog = run.root / "host.log";
    sessionReadyLetters = readyLettersOf(run.root / "run.session");
    ::setenv("BXICOM_ADDRESS", ("127.0.0.1:" + std::to_string(run.host.port)).c_str(), 1);
    return true;
}

// The whole game on the headless screen: started (without animation; the
// clock stands still until the test moves it), body run, stopped again. The
// panel and the wiring outlive the application, as in the game's main.
inline void playGame(const std::function<void(MainPanel&, GameWiring&, toolkit_test::ToolkitScreen&)>& body) {
    CountedScreen counted;
    MainPanel& panel = counted.panel;
    GameWiring wiring(panel);
    GameParts parts{counted, wiring, wiring};
    toolkit_test::ToolkitScreen screen([&] {
        hotKeysDisabled = 1;
        return new MorvaneApp(parts);
    });
    prefs.animationLevel = 0;
    startGame(*morvaneApp);
    prefs.animationLevel = 0;
    body(panel, wiring, screen);
    stopGame(*morvaneApp);
}

// The end of a run: back to the folder the test started in, the host
// stopped, the run's folder removed.
inline void leaveRun(scripted_host::SpawnedHost& host, const std::filesystem::path& previous,
                     const std::filesystem::path& root) {
    if (!previous.empty())
        std::filesystem::current_path(previous);
    scripted_host::stopHost(host);
    std::error_code ignored;
    if (!root.empty())
        std::filesystem::remove_all(root, ignored);
}

// A test of the whole game with the player on grass and the first map: its
// run made before the test and gone after it.
class GrassRun : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(
            enterRun(run, (playerOnGrass + firstMapAndReady).c_str(), DEMO_DATA_TOOL, SCRIPTED_HOST_TOOL));
    }
    void TearDown() override { leaveRun(run.host, run.previous, run.root); }
    GameRun run;
};

// Paints a rectangle of the screen (inclusive edges) behind the windows'
// backs, as a stale picture would.
inline void paintOver(const Rect& area, uint32_t colour) {
    for (int32_t y = area.top; y <= area.bottom; ++y)
        for (int32_t x = area.left; x <= area.right; ++x) {
            uint8_t* at = screenGrafmap->rows[y] + x * 3;
            at[0] = static_cast<uint8_t>(colour);
            at[1] = static_cast<uint8_t>(colour >> 8);
            at[2] = static_cast<uint8_t>(colour >> 16);
        }
}

// Every container window of the holdings and both pile windows opened.
inline void openEveryWindow(PlayerHoldings& holdings) {
    holdings.openInventoryWindow();
    holdings.openSackWindow();
    holdings.openPouchWindow();
    holdings.openBeltWindow();
    holdings.openLockerWindow();
    holdings.openGroundWindow();
    holdings.openCounterWindow();
}

} // namespace game_test
