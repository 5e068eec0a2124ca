// What the demo's whole-client runs share: the client against the scripted
// host on loopback, with the demo folder written by demo-data and the demo
// town's session, the game's main with its real main loop on a headless
// screen, and the script of input posted through the kernel's writers while
// the loop runs: its steps (clicks, drags, keys, the message board and the
// notices closed) and what they read back (the host's log, the screen's
// pixels, the message window's lines).
#pragma once

#include "character/character_record.h"
#include "character/commerce_windows.h"
#include "character/trainer_window.h"
#include "core/morvane_app.h"
#include "core/preferences.h"
#include "frontend/host/game/game_wiring.h"
#include "frontend/host/game/tests/screen_walk.h"
#include "graphics/grafmap.h"
#include "graphics/pointer.h"
#include "panels/advisor_kinds.h"
#include "panels/advisor_manager.h"
#include "panels/command_bar.h"
#include "panels/command_line.h"
#include "panels/game_menu.h"
#include "panels/main_panel.h"
#include "panels/message_window.h"
#include "panels/quantity_prompt.h"
#include "panels/text_store.h"
#include "platform/registry.h"
#include "resources/record_types.h"
#include "resources/resource_file.h"
#include "support/headless_screen.h"
#include "support/spawned_host.h"
#include "toolkit/callback.h"
#include "toolkit/event_manager.h"
#include "toolkit/frame_shell.h"
#include "toolkit/input_event.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace demo_run {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using game_test::cellPoint;
using game_test::choiceLines;
using game_test::collect;
using game_test::CountedScreen;
using game_test::hostAnswered;
using game_test::messageText;
using game_test::readFile;

// Every file under folder with its bytes.
inline std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = readFile(entry.path());
    return files;
}

inline uint32_t screenPixel(int32_t x, int32_t y) {
    const uint8_t* p = screenGrafmap->rows[y] + x * 3;
    return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
}

inline size_t coloursIn(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    std::set<uint32_t> colours;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x)
            colours.insert(screenPixel(x, y));
    return colours.size();
}

// The screen's pixels inside r (in screen coordinates), row by row.
inline std::vector<uint32_t> pixelsIn(const Rect& r) {
    std::vector<uint32_t> pixels;
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x)
            pixels.push_back(screenPixel(x, y));
    return pixels;
}

// Counts what reaches the window.
class CountingPresenter final : public platform::Presenter {
  public:
    void present(const platform::PresentedRect&) override { ++presents; }
    void invalidate(const platform::PresentedRect&) override {}
    int32_t presents = 0;
};

inline void typeLine(const std::string& text) {
    for (char c : text) {
        PostKeyEvent(keyDownEvent, 30, static_cast<uint8_t>(c), 0);
        PostKeyEvent(keyUpEvent, 30, static_cast<uint8_t>(c), 0);
    }
    PostKeyEvent(keyDownEvent, 28, '\r', 0);
    PostKeyEvent(keyUpEvent, 28, '\r', 0);
}

// The game archive's lookups that found nothing, as "TAG id".
inline std::set<std::string> missingRecords;
inline void noteMissingRecord(const ResourceFile& archive, uint16_t id, int32_t handle) {
    if (&archive != gameArchive.get())
        return;
    const uint32_t tag = archive.typeTag(handle);
    char text[16];
    std::snprintf(text, sizeof text, "%c%c%c%c %u", static_cast<char>(tag), static_cast<char>(tag >> 8),
                  static_cast<char>(tag >> 16), static_cast<char>(tag >> 24), id);
    missingRecords.insert(text);
}

// A left click at a screen point.
inline void clickAt(int16_t x, int16_t y) {
    MovePointer(x, y, 0);
    PostButtonEvent(buttonDownEvent, buttonLeft);
    MovePointer(x, y, buttonLeft);
    PostButtonEvent(buttonUpEvent, 0);
}

// A widget's bounds on the screen.
inline Rect screenBounds(VXWidget* widget) {
    widget->refresh();
    Rect r = widget->bounds();
    rectLocalToGlobal(r);
    return r;
}

// The middle of a widget on the screen.
inline Point middleOf(VXWidget* widget) {
    const Rect r = screenBounds(widget);
    return {static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2)};
}

// One step of the script, run by the main loop's idle pass until it answers true.
using Step = std::function<bool()>;

// A left-button drag, one pointer event a pass: the press on from, eight
// motions, the release on to. The points are taken when the drag starts.
inline void addDrag(std::vector<Step>& steps, std::function<Point()> from, std::function<Point()> to) {
    auto path = std::make_shared<std::pair<Point, Point>>();
    steps.push_back([=] {
        *path = {from(), to()};
        MovePointer(path->first.x, path->first.y, 0);
        PostButtonEvent(buttonDownEvent, buttonLeft);
        return true;
    });
    for (int step = 1; step <= 8; ++step)
        steps.push_back([=] {
            const auto [a, b] = *path;
            MovePointer(static_cast<int16_t>(a.x + (b.x - a.x) * step / 8),
                        static_cast<int16_t>(a.y + (b.y - a.y) * step / 8), buttonLeft);
            return true;
        });
    steps.push_back([=] {
        MovePointer(path->second.x, path->second.y, buttonLeft);
        PostButtonEvent(buttonUpEvent, 0);
        return true;
    });
}

// A left click: the pointer moved there, then the press and the release,
// each in a pass of its own.
inline void addClick(std::vector<Step>& steps, std::function<Point()> at) {
    auto point = std::make_shared<Point>();
    steps.push_back([=] {
        *point = at();
        MovePointer(point->x, point->y, 0);
        return true;
    });
    steps.push_back([=] {
        PostButtonEvent(buttonDownEvent, buttonLeft);
        return true;
    });
    steps.push_back([] {
        PostButtonEvent(buttonUpEvent, 0);
        return true;
    });
}

// The run's last step: "quit" typed in Command mode, which the host answers
// with its exit letter.
inline Step quitStep() {
    return [] {
        selectCommandMode();
        typeLine("quit");
        return true;
    };
}

// The host's message board, which opens over the town, closed by its top
// left corner button once it shows.
inline void addBoardClose(std::vector<Step>& steps) {
    const auto boardShown = [] {
        return advisorManager && advisorManager->currentAdvisor() &&
               advisorManager->currentAdvisor()->id == advisor::board && advisorManager->button(0);
    };
    steps.push_back(boardShown);
    addClick(steps, [] { return middleOf(advisorManager->button(0)); });
    steps.push_back([=] { return !boardShown(); });
}

inline void pressKey(uint16_t scanCode, uint8_t key) {
    PostKeyEvent(keyDownEvent, scanCode, key, 0);
    PostKeyEvent(keyUpEvent, scanCode, key, 0);
}

// The amount prompt in front at the screen's middle: its modal run has begun.
inline bool amountPromptShown() {
    return dynamic_cast<PromptShell*>(windowManager->shellAt(Point(400, 300))) != nullptr;
}

// A step that types amount over the prompt's entry, its "1" erased first,
// and Enter.
inline Step amountTyped(const std::string& amount) {
    return [amount] {
        pressKey(79, KeyCode::end);
        pressKey(14, KeyCode::backspace);
        for (const char digit : amount)
            pressKey(digit == '0' ? 11 : digit - '0' + 1, static_cast<uint8_t>(digit));
        pressKey(28, KeyCode::enter);
        return true;
    };
}

// The front advisor notice closed by a click on it.
inline void addNoticeClose(std::vector<Step>& steps) {
    addClick(steps, [] { return middleOf(advisorManager->panelWidget()); });
    steps.push_back([] { return advisorManager->queued() == 0; });
}

// The queued notices' texts, front first, once the host is ready.
inline Step noticesRead(std::vector<std::string>& texts) {
    return [&texts] {
        if (!advisorManager->queued() || !hostAnswered())
            return false;
        for (const AdvisorMessage* m = advisorManager->head(); m; m = m->next)
            texts.push_back(m->text);
        return true;
    };
}

// That many queued notices closed, one click on each.
inline void addNoticesClose(std::vector<Step>& steps, int32_t count) {
    for (int32_t left = count; left-- > 0;) {
        addClick(steps, [] { return middleOf(advisorManager->panelWidget()); });
        steps.push_back([left] { return advisorManager->queued() == left; });
    }
}

// The open trainer's Dedicate pressed: the character becomes her student,
// whom she teaches, and her notice of it is closed.
inline void addDedication(std::vector<Step>& steps, GameWiring& wiring) {
    addClick(steps, [&] { return middleOf(wiring.commerce()->currentTrainerWindow()->dedicateButton()); });
    steps.push_back(
        [&] { return wiring.character()->classMask != 0 && advisorManager->queued() > 0 && hostAnswered(); });
    addNoticesClose(steps, 1);
}

// The game menu's first title and its quit entry ("MENU" picture 1000).
inline GameCascadeButton* menuTitle(GameMenuWindow& menus) {
    PtrListIter<VXWidget> walk(*menus.menuBar()->getChildren());
    return static_cast<GameCascadeButton*>(walk.currentItem());
}
inline GameCascadeButton* quitEntry(GameMenuWindow& menus) {
    PtrListIter<VXWidget> walk(*menuTitle(menus)->pulldown()->getChildren());
    for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem())
        if (static_cast<GameCascadeButton*>(child)->pictureId() == 1000)
            return static_cast<GameCascadeButton*>(child);
    return nullptr;
}

class ScriptTask final : public Callback {
  public:
    ScriptTask() = default;
    void invoke(VXWidget*, const InputEvent*) override {
        if (next < steps.size() && steps[next]())
            ++next;
        if (Clock::now() > deadline && morvaneApp) {
            timedOut = true;
            morvaneApp->setQuitCode(0);
        }
    }
    std::vector<Step> steps;
    size_t next = 0;
    bool timedOut = false;
    Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
};

// The main panel, with the script started once the reader is attached
// (the last step before the main loop).
class ScriptedScreen final : public CountedScreen {
  public:
    explicit ScriptedScreen(ScriptTask& task) : task(task) {}
    void buildMainPanel(MorvaneApp& app) override {
        order.push_back("build");
        CountedScreen::buildMainPanel(app);
    }
    void showMainWindow() override {
        order.push_back("show");
        CountedScreen::showMainWindow();
    }
    void attachReader(HostConnection* connection, HostByteSink& parser) override {
        order.push_back("attach");
        CountedScreen::attachReader(connection, parser);
        eventManager->addIdleTask(&task);
    }
    void detachReader() override {
        order.push_back("detach");
        eventManager->removeIdleTask(&task);
        CountedScreen::detachReader();
    }
    void destroyMainWindow() override {
        order.push_back(std::string("destroy, exit mark ") + std::to_string(prefs.exitMark));
        CountedScreen::destroyMainWindow();
    }
    void deletePanel() override {
        order.push_back("delete panel");
        CountedScreen::deletePanel();
    }

    ScriptTask& task;
    std::vector<std::string> order;
};

// The program's holdings, with the closing of their windows noted.
class RecordingHoldings final : public GameHoldings {
  public:
    RecordingHoldings(GameWiring& wiring, std::vector<std::string>& order) : wiring(wiring), order(order) {}
    void createHoldings() override { wiring.createHoldings(); }
    void saveAndCloseWindows() override {
        order.push_back("save and close windows");
        wiring.saveAndCloseWindows();
    }
    HoldingsMessageSink& holdingsSink() override { return wiring.holdingsSink(); }
    GameWiring& wiring;
    std::vector<std::string>& order;
};

class DemoRun : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::absolute("demo-run-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "config");
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        game = root / "game";
        log = root / "host.log";
        game_test::hostLog = log;
        const std::string command = std::string(DEMO_DATA_TOOL) + " " + game.string() + " >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        platform::setRegistryFile((root / "config" / "registry.ini").string());
        platform::registryWrite("FRONTEND", "home", game.string());
        previous = fs::current_path();
        fs::current_path(game);
    }
    void TearDown() override {
        setSurfacePresenter(nullptr);
        game_test::leaveRun(host, previous, root);
    }
    // The scripted host on the demo session, the client pointed at it, and
    // the headless screen.
    void startHost() {
        host = scripted_host::spawnHost(SCRIPTED_HOST_TOOL,
                                        {"--session", (game / "demo" / "town.session").string(), "--log",
                                         log.string(), "--timeout", "40"});
        ASSERT_GT(host.port, 0);
        game_test::sessionReadyLetters = game_test::readyLettersOf(game / "demo" / "town.session");
        ::setenv("BXICOM_ADDRESS", ("127.0.0.1:" + std::to_string(host.port)).c_str(), 1);
        ASSERT_TRUE(tools_common::startHeadlessScreen(presenter));
    }
    // The game's main with the screen's script; the script ran to its end
    // and the game archive had every record the client looked for.
    int play(ScriptedScreen& screen, GameWiring& wiring) {
        RecordingHoldings holdings(wiring, screen.order);
        setMissingRecordHook(noteMissingRecord);
        const int status = gameMain(GameParts{screen, holdings, wiring});
        setMissingRecordHook(nullptr);
        std::string missing;
        for (const std::string& record : missingRecords)
            missing += record + " ";
        EXPECT_TRUE(missingRecords.empty()) << missing;
        EXPECT_FALSE(screen.task.timedOut) << "the script stopped at step " << screen.task.next;
        return status;
    }
    static bool gameReady() { return game_test::gameReady(); }
    bool logHas(const std::string& text) const { return readFile(log).find(text) != std::string::npos; }
    // A step that waits until the host has logged added after before (read
    // when the step runs) and the client has read its answers.
    Step logGrew(const std::string& before, std::string added) const {
        return [this, &before, added] {
            return readFile(log).size() >= before.size() + added.size() && hostAnswered();
        };
    }
    // A step that holds the host's answers back, so that the client can be
    // seen before they come, and one that lets them come.
    Step holdAnswers() const {
        return [this] {
            EXPECT_TRUE(scripted_host::holdHost(host));
            return true;
        };
    }
    Step releaseAnswers() const {
        return [this] {
            scripted_host::releaseHost(host);
            return true;
        };
    }
    // A step that keeps what the host has logged so far.
    Step logMark(std::string& into) const {
        return [this, &into] {
            into = readFile(log);
            return true;
        };
    }
    // Ten steps east along the road to the east gate, each waited for;
    // there the goblin stands three columns east and two rows south of the
    // player.
    void addWalkToEastGate(std::vector<Step>& steps) {
        for (int32_t step = 0; step < 10; ++step) {
            steps.push_back(logMark(walkLog));
            addClick(steps, [] { return cellPoint(4, 5); });
            steps.push_back(logGrew(walkLog, "\x02M 5 4\r"));
        }
    }

    fs::path root, game, previous, log;
    std::string walkLog; // the host's log before a walk's latest step
    scripted_host::SpawnedHost host;
    CountingPresenter presenter;
};

} // namespace demo_run
