// The whole client against the scripted host on loopback: the demo folder
// written by demo-data, the demo town's session, the game's main with its
// real main loop on a headless screen, input posted through the kernel's
// writers while the loop runs.
#include "character/bank_dialog.h"
#include "character/character_record.h"
#include "character/choice_dialog.h"
#include "character/commerce_windows.h"
#include "character/hand_slot_view.h"
#include "character/shop_window.h"
#include "character/status_panel.h"
#include "character/trainer_window.h"
#include "containers/container_windows.h"
#include "containers/item_code.h"
#include "containers/pile_object.h"
#include "containers/pile_windows.h"
#include "containers/player_holdings.h"
#include "core/host_stream_parser.h"
#include "core/morvane_app.h"
#include "core/preferences.h"
#include "frontend/host/game/game_wiring.h"
#include "frontend/host/game/tests/screen_walk.h"
#include "graphics/grafmap.h"
#include "graphics/pointer.h"
#include "map/map_cell.h"
#include "map/map_view.h"
#include "panels/advisor_kinds.h"
#include "panels/advisor_manager.h"
#include "panels/command_bar.h"
#include "panels/command_line.h"
#include "panels/game_button.h"
#include "panels/game_menu.h"
#include "panels/main_panel.h"
#include "panels/message_window.h"
#include "panels/scrolling_text.h"
#include "panels/text_store.h"
#include "panels/text_view.h"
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
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using game_test::cellPoint;
using game_test::choiceLines;
using game_test::collect;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file under folder with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = readFile(entry.path());
    return files;
}

uint32_t screenPixel(int32_t x, int32_t y) {
    const uint8_t* p = screenGrafmap->rows[y] + x * 3;
    return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
}

size_t coloursIn(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    std::set<uint32_t> colours;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x)
            colours.insert(screenPixel(x, y));
    return colours.size();
}

// Counts what reaches the window.
class CountingPresenter final : public platform::Presenter {
  public:
    void present(const platform::PresentedRect&) override { ++presents; }
    void invalidate(const platform::PresentedRect&) override {}
    int32_t presents = 0;
};

void typeLine(const std::string& text) {
    for (char c : text) {
        PostKeyEvent(keyDownEvent, 30, static_cast<uint8_t>(c), 0);
        PostKeyEvent(keyUpEvent, 30, static_cast<uint8_t>(c), 0);
    }
    PostKeyEvent(keyDownEvent, 28, '\r', 0);
    PostKeyEvent(keyUpEvent, 28, '\r', 0);
}

// The game archive's lookups that found nothing, as "TAG id".
std::set<std::string> missingRecords;
void noteMissingRecord(const ResourceFile& archive, uint16_t id, int32_t handle) {
    if (&archive != gameArchive.get())
        return;
    const uint32_t tag = archive.typeTag(handle);
    char text[16];
    std::snprintf(text, sizeof text, "%c%c%c%c %u", static_cast<char>(tag), static_cast<char>(tag >> 8),
                  static_cast<char>(tag >> 16), static_cast<char>(tag >> 24), id);
    missingRecords.insert(text);
}

// A left click at a screen point.
void clickAt(int16_t x, int16_t y) {
    MovePointer(x, y, 0);
    PostButtonEvent(buttonDownEvent, buttonLeft);
    MovePointer(x, y, buttonLeft);
    PostButtonEvent(buttonUpEvent, 0);
}

// A widget's bounds on the screen.
Rect screenBounds(VXWidget* widget) {
    widget->refresh();
    Rect r = widget->bounds();
    rectLocalToGlobal(r);
    return r;
}

// The middle of a widget on the screen.
Point middleOf(VXWidget* widget) {
    const Rect r = screenBounds(widget);
    return {static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2)};
}

// One step of the script, run by the main loop's idle pass until it answers true.
using Step = std::function<bool()>;

// A left-button drag, one pointer event a pass: the press on from, eight
// motions, the release on to. The points are taken when the drag starts.
void addDrag(std::vector<Step>& steps, std::function<Point()> from, std::function<Point()> to) {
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
void addClick(std::vector<Step>& steps, std::function<Point()> at) {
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
Step quitStep() {
    return [] {
        selectCommandMode();
        typeLine("quit");
        return true;
    };
}

// The host's message board, which opens over the town, closed by its top
// left corner button once it shows.
void addBoardClose(std::vector<Step>& steps) {
    const auto boardShown = [] {
        return advisorManager && advisorManager->currentAdvisor() &&
               advisorManager->currentAdvisor()->id == advisor::board && advisorManager->button(0);
    };
    steps.push_back(boardShown);
    addClick(steps, [] { return middleOf(advisorManager->button(0)); });
    steps.push_back([=] { return !boardShown(); });
}

void pressKey(uint16_t scanCode, uint8_t key) {
    PostKeyEvent(keyDownEvent, scanCode, key, 0);
    PostKeyEvent(keyUpEvent, scanCode, key, 0);
}

// The game menu's first title and its quit entry ("MENU" picture 1000).
// The front advisor notice closed by a click on it.
void addNoticeClose(std::vector<Step>& steps) {
    addClick(steps, [] { return middleOf(advisorManager->panelWidget()); });
    steps.push_back([] { return advisorManager->queued() == 0; });
}

// The queued notices' texts, front first, once the host is ready.
Step noticesRead(std::vector<std::string>& texts) {
    return [&texts] {
        if (!advisorManager->queued() || !commandLine->isHostReady())
            return false;
        for (const AdvisorMessage* m = advisorManager->head(); m; m = m->next)
            texts.push_back(m->text);
        return true;
    };
}

// That many queued notices closed, one click on each.
void addNoticesClose(std::vector<Step>& steps, int32_t count) {
    for (int32_t left = count; left-- > 0;) {
        addClick(steps, [] { return middleOf(advisorManager->panelWidget()); });
        steps.push_back([left] { return advisorManager->queued() == left; });
    }
}

// The message window's lines, oldest first, each without the blanks at its
// ends and joined by one, so that a wrapped message reads whole.
std::string messageText(MainPanel& panel) {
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

// The open trainer's Dedicate pressed: the character becomes her student,
// whom she teaches, and her notice of it is closed.
void addDedication(std::vector<Step>& steps, GameWiring& wiring) {
    addClick(steps, [&] { return middleOf(wiring.commerce()->currentTrainerWindow()->dedicateButton()); });
    steps.push_back([&] {
        return wiring.character()->classMask != 0 && advisorManager->queued() > 0 &&
               commandLine->isHostReady();
    });
    addNoticesClose(steps, 1);
}

GameCascadeButton* menuTitle(GameMenuWindow& menus) {
    PtrListIter<VXWidget> walk(*menus.menuBar()->getChildren());
    return static_cast<GameCascadeButton*>(walk.currentItem());
}
GameCascadeButton* quitEntry(GameMenuWindow& menus) {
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
class ScriptedScreen final : public GameScreen {
  public:
    explicit ScriptedScreen(ScriptTask& task) : task(task) {}
    void createCursors() override { panel.createCursors(); }
    void createAdvisors(MorvaneApp& app) override { panel.createAdvisors(app); }
    void buildMainPanel(MorvaneApp& app) override {
        order.push_back("build");
        panel.buildMainPanel(app);
    }
    void installMapTick() override { panel.installMapTick(); }
    void openMenuWindow() override { panel.openMenuWindow(); }
    void showMainWindow() override {
        order.push_back("show");
        panel.showMainWindow();
    }
    void restoreInputMode() override { panel.restoreInputMode(); }
    void clearMarks() override { panel.clearMarks(); }
    void attachReader(HostConnection* connection, HostByteSink& parser) override {
        order.push_back("attach");
        panel.attachReader(connection, parser);
        eventManager->addIdleTask(&task);
    }
    void detachReader() override {
        order.push_back("detach");
        eventManager->removeIdleTask(&task);
        panel.detachReader();
    }
    void destroyMainWindow() override {
        order.push_back(std::string("destroy, exit mark ") + std::to_string(prefs.exitMark));
        panel.destroyMainWindow();
    }
    void deleteCursors() override { panel.deleteCursors(); }
    void deletePanel() override {
        order.push_back("delete panel");
        panel.deletePanel();
    }
    void deleteMapTick() override { panel.deleteMapTick(); }
    MapMessageSink& mapSink() override { return panel.mapSink(); }
    PanelMessageSink& panelSink() override { return panel.panelSink(); }
    MessageTextSink* messageText() override { return panel.messageText(); }
    const CreatureNames* creatureNames() override { return panel.creatureNames(); }

    MainPanel panel;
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
    // when the step runs) and is ready for the next command.
    Step logGrew(const std::string& before, std::string added) const {
        return [this, &before, added] {
            return readFile(log).size() >= before.size() + added.size() && commandLine->isHostReady();
        };
    }
    // A step that keeps what the host has logged so far.
    Step logMark(std::string& into) const {
        return [this, &into] {
            into = readFile(log);
            return true;
        };
    }

    fs::path root, game, previous, log;
    scripted_host::SpawnedHost host;
    CountingPresenter presenter;
};

TEST_F(DemoRun, TheTownIsShownChatAndADoorClickGoOutAndTheHostsExitLetterEndsTheRun) {
    const auto dataBefore = snapshot(game / "data");
    ASSERT_NO_FATAL_FAILURE(startHost());

    size_t mapColours = 0, messageColours = 0, statusColours = 0, groupColours = 0;
    uint32_t healthPixel = 0, energyPixel = 0;
    std::string afterChat, afterClick, afterMacro, afterSack, messagesBeforeMacro, messagesAfterMacro;
    size_t leftHandColours = 0;
    std::string buttonsEnabled;
    bool lockerAnswer = true;
    const std::string characterFiles =
        readFile(game / "crts" / "Aldric.ply") + readFile(game / "crts" / "Aldric.key");
    ScriptTask task;
    ScriptedScreen screen(task);
    GameWiring wiring(screen.panel);
    const auto leftHand = [&] { return middleOf(wiring.character()->statusPanel->leftHand); };
    std::vector<Step> steps = {gameReady};
    addBoardClose(steps);
    const std::vector<Step> opening = {
        [&] {
            mapColours = coloursIn(4 + 40, 36 + 40, 4 + 490, 36 + 490);
            messageColours = coloursIn(556 + 13, 215 + 21, 556 + 213, 215 + 21 + 140);
            // The status panel's right part (the advisor's notice may lie over
            // its left), the group bar, and the filled parts of both gauges.
            statusColours = coloursIn(640, 450, 790, 555);
            groupColours = coloursIn(4, 572, 400, 598);
            healthPixel = screenPixel(600, 15);
            energyPixel = screenPixel(710, 15);
            // The item cells draw through the map's picture cache.
            EXPECT_TRUE(mapView && itemPictureCache == &mapView->pictures());
            selectChatMode();
            typeLine("hello town");
            return true;
        },
        [&] { return logHas("hello town"); },
        [&] {
            afterChat = readFile(log);
            // The shop's door (row 2, column 4), a cell the host flags to highlight.
            clickAt(4 + 4 * 64 - 23 + 32, 36 + 2 * 64 - 23 + 40);
            return true;
        },
        // The prefix byte and the action's text are two writes: wait for both.
        logGrew(afterChat, "\x02"
                           "A 4 2 0\r"),
        [&] {
            afterClick = readFile(log);
            messagesBeforeMacro = messageText(screen.panel);
            // The "Who" macro's key, Ctrl+O, in Command mode.
            selectCommandMode();
            PostKeyEvent(keyDownEvent, 24, 'o', modifierControl);
            PostKeyEvent(keyUpEvent, 24, 'o', modifierControl);
            return true;
        },
        [&] { return readFile(log).size() > afterClick.size() && commandLine->isHostReady(); },
        [&] {
            afterMacro = readFile(log);
            messagesAfterMacro = messageText(screen.panel);
            return true;
        },
    };
    steps.insert(steps.end(), opening.begin(), opening.end());
    addClick(steps, [&] { return middleOf(screen.panel.button(ContainerButton::sack)); });
    steps.push_back(
        [&] { return wiring.holdings()->openSack() && wiring.holdings()->sackSlots[0].isShowing(); });
    // The sack's first item, the apple, into the free left hand.
    addDrag(
        steps, [&] { return middleOf(&wiring.holdings()->sackSlots[0]); }, leftHand);
    steps.push_back([&] {
        return wiring.character()->leftHandCode() == makeItemCode('a', 'p') && commandLine->isHostReady();
    });
    const std::vector<Step> quitting = {
        // The game menu's quit: the hidden menu comes down when the pointer
        // reaches the screen's top, then the first title is pressed and the
        // press released on the entry.
        [&] {
            afterSack = readFile(log);
            lockerAnswer = wiring.lockerButtonEnabled();
            for (int32_t b = 0; b < 6; ++b)
                buttonsEnabled +=
                    screen.panel.button(static_cast<ContainerButton>(b))->isEnabled() ? '1' : '0';
            const Point hand = leftHand();
            leftHandColours = coloursIn(hand.x - 30, hand.y - 30, hand.x + 30, hand.y + 30);
            MovePointer(10, 1, 0);
            return true;
        },
        [&] { return screen.panel.menus()->menuShell()->windowY() >= 0; },
        [&] {
            const Point title = middleOf(menuTitle(*screen.panel.menus()));
            MovePointer(title.x, title.y, 0);
            PostButtonEvent(buttonDownEvent, buttonLeft);
            return true;
        },
        [&] { return menuTitle(*screen.panel.menus())->isPosted(); },
        [&] {
            const Point quit = middleOf(quitEntry(*screen.panel.menus()));
            MovePointer(quit.x, quit.y, buttonLeft);
            return true;
        },
        [&] { return quitEntry(*screen.panel.menus())->isHighlighted(); },
        [&] {
            PostButtonEvent(buttonUpEvent, 0);
            return true;
        },
    };
    steps.insert(steps.end(), quitting.begin(), quitting.end());
    task.steps = std::move(steps);
    EXPECT_EQ(play(screen, wiring), 0);
    EXPECT_EQ(morvaneApp, nullptr);
    // The version text, the first command, the chat line in its host form.
    const std::string wire = readFile(log);
    // The version text, the first command, the chat line in its host form,
    // the door's action, and the quit command (each sent once the host was
    // ready again).
    EXPECT_EQ(afterChat, std::string("V3.36R\n\r\x02\r\"hello town\r"));
    EXPECT_EQ(afterClick, std::string("V3.36R\n\r\x02\r\"hello town\r\x02") + "A 4 2 0\r");
    // The macro's command after the prefix, with its own end of line and the
    // one the command line adds.
    EXPECT_EQ(afterMacro, afterClick + "\x02who\r\r");
    // The host's answer to it, a line in the message window that was not
    // there before.
    const std::string whoLine = "Adventurers in Greywater: Aldric, and no one else today.";
    EXPECT_EQ(messagesBeforeMacro.find(whoLine), std::string::npos);
    EXPECT_NE(messagesAfterMacro.find(whoLine), std::string::npos) << messagesAfterMacro;
    // The sack's first slot into the left hand.
    EXPECT_EQ(afterSack, afterMacro + "\x02STL 0\r");
    EXPECT_EQ(wire, afterSack + "quit\r");
    // The hand shows the apple over its dark cell.
    EXPECT_GT(leftHandColours, 4u);
    // The first redraw enabled the panel's buttons; with no locker or
    // counter beside the player the later ones switched those two off
    // (pouch, sack, belt, locker, counter, inventory).
    EXPECT_EQ(buttonsEnabled, "111001");
    EXPECT_FALSE(lockerAnswer) << "the drop rules read the locker button's own state";
    // The map shows the town and the message window the host's texts.
    EXPECT_GT(mapColours, 20u);
    EXPECT_GT(messageColours, 2u);
    EXPECT_GT(statusColours, 3u);
    EXPECT_GT(groupColours, 3u);
    const auto red = [](uint32_t c) { return c >> 16 & 0xff; };
    const auto blue = [](uint32_t c) { return c & 0xff; };
    EXPECT_GT(red(healthPixel), blue(healthPixel)) << std::hex << healthPixel;
    EXPECT_GT(blue(energyPixel), red(energyPixel)) << std::hex << energyPixel;
    EXPECT_GT(presenter.presents, 0);
    const std::vector<std::string> order = {
        "build",       "show", "attach", "detach", "destroy, exit mark 0", "save and close windows",
        "delete panel"};
    EXPECT_EQ(screen.order, order);
    // The preferences are written in the game folder; the data stay as they were.
    const std::string record = readFile(game / "morvane.prm");
    ASSERT_TRUE(Preferences::isValidRecord(reinterpret_cast<const uint8_t*>(record.data()), record.size()));
    EXPECT_EQ(record.substr(shutdownClearedWordOffset, 2), std::string(2, '\0'));
    EXPECT_EQ(snapshot(game / "data"), dataBefore);
    // The character's key set is written back at exit, unchanged by the run.
    EXPECT_EQ(readFile(game / "crts" / "Aldric.ply") + readFile(game / "crts" / "Aldric.key"),
              characterFiles);
}

} // namespace

namespace {

TEST_F(DemoRun, CoinsDroppedOnTheGroundAskTheAmountAndAdvisorOneRefusesWhileBothHandsAreFull) {
    // The left hand, free at the start, takes the sack's apple first.
    ASSERT_NO_FATAL_FAILURE(startHost());
    ScriptTask task;
    ScriptedScreen screen(task);
    GameWiring wiring(screen.panel);
    const AdvisorMessage* refusal = nullptr;
    std::string refusalText, beforeTorch, beforeCoins, afterCoins, afterAll;
    Point allButton;
    int16_t refusalFace = -1;
    int32_t characterFace = 0;
    const auto coins = [&] { return middleOf(wiring.holdings()->openSack()->coinCell()); };
    // A cell of the lake with no creature, on the main screen: the ground,
    // clear of the ground window that the host's answer to the look opens.
    const auto ground = [] { return Point(350, 480); };
    std::vector<Step> steps = {gameReady};
    addBoardClose(steps);
    addClick(steps, [&] { return middleOf(screen.panel.button(ContainerButton::sack)); });
    steps.push_back([&] {
        return wiring.holdings()->openSack() && wiring.holdings()->openSack()->coinCell()->isShowing();
    });
    addDrag(
        steps, [&] { return middleOf(&wiring.holdings()->sackSlots[0]); },
        [&] { return middleOf(wiring.character()->statusPanel->leftHand); });
    steps.push_back([&] {
        return wiring.character()->leftHandCode() == makeItemCode('a', 'p') && commandLine->isHostReady();
    });
    // With the sword and the apple held nothing can be taken: advisor 1
    // shows why, with the player's own face, behind the notices before it.
    addDrag(steps, coins, ground);
    steps.push_back([&] {
        for (const AdvisorMessage* m = advisorManager->head(); m; m = m->next)
            refusal = m;
        refusalText = refusal && refusal->advisor == 1 ? refusal->text : "";
        refusalFace = advisorManager->find(1)->faceShown.number;
        characterFace = wiring.character()->advisorPicture();
        beforeTorch = readFile(log);
        return true;
    });
    addNoticeClose(steps);
    // The apple onto the belt empties the left hand again.
    addDrag(
        steps, [&] { return middleOf(wiring.character()->statusPanel->leftHand); },
        [&] { return middleOf(screen.panel.button(ContainerButton::belt)); });
    steps.push_back(
        [&] { return wiring.character()->leftHandCode() == emptyItemCode && commandLine->isHostReady(); });
    steps.push_back(logMark(beforeCoins));
    addDrag(steps, coins, ground);
    // The prompt's modal run takes the keys: its entry's "1" becomes "25",
    // and Enter confirms it.
    steps.push_back([] {
        pressKey(79, KeyCode::end);
        pressKey(14, KeyCode::backspace);
        pressKey(3, '2');
        pressKey(6, '5');
        pressKey(28, KeyCode::enter);
        return true;
    });
    // The amount without the prefix, then the move from the free left hand
    // to the ground and the look at it.
    const auto drop = [](int32_t amount) {
        return "take " + std::to_string(amount) + " coins from sack\r\x02LTG\r\x02look g\r";
    };
    steps.push_back([&] { return readFile(log).size() >= beforeCoins.size() + drop(25).size(); });
    // The host's answer to the look opened the ground window over the sack's
    // coins; F1 closes it.
    steps.push_back([&] { return wiring.holdings()->openPile(PilePlace::ground) != nullptr; });
    steps.push_back([&] {
        afterCoins = readFile(log);
        pressKey(59, KeyCode::f1);
        return true;
    });
    steps.push_back([&] { return wiring.holdings()->openPile(PilePlace::ground) == nullptr; });
    // Again, closed with the prompt's second button: all the sack's coins.
    addDrag(steps, coins, ground);
    steps.push_back([&] {
        std::vector<GameButton*> buttons;
        collect(windowManager->shellAt(Point(400, 300)), buttons);
        if (buttons.size() != 2)
            return false;
        allButton = middleOf(buttons[1]);
        return true;
    });
    addClick(steps, [&] { return allButton; });
    steps.push_back([&] { return readFile(log).size() >= afterCoins.size() + drop(100).size(); });
    steps.push_back(logMark(afterAll));
    steps.push_back(quitStep());
    task.steps = std::move(steps);
    EXPECT_EQ(play(screen, wiring), 0);

    EXPECT_EQ(refusalText, "You can't do that with your hands full!");
    EXPECT_EQ(characterFace, 10015);
    EXPECT_EQ(refusalFace, characterFace);
    const std::string opening = "V3.36R\n\r\x02\r";
    EXPECT_EQ(beforeTorch, opening + "\x02STL 0\r");
    EXPECT_EQ(beforeCoins, beforeTorch + "\x02LTB\r");
    // The host took the first 25 from the sack: all that is left is 100.
    EXPECT_EQ(afterCoins, beforeCoins + drop(25));
    EXPECT_EQ(afterAll, afterCoins + drop(100));
    EXPECT_EQ(readFile(log), afterAll + "quit\r");
}

TEST_F(DemoRun, TheKeepersOpenTheShopTheBankTheInnkeepersQuestionAndTheTrainersWindow) {
    ASSERT_NO_FATAL_FAILURE(startHost());
    ScriptTask task;
    ScriptedScreen screen(task);
    GameWiring wiring(screen.panel);
    CommerceWindows* commerce = nullptr;
    std::string atShop, afterSale, afterPurchase, purchaseThanks, atBank, afterDeposit, afterAnswer,
        afterAssess;
    std::vector<std::string> assessNotices;
    const auto shopWindow = [&] { return commerce->shopStock().window(); };
    std::vector<Step> steps = {gameReady};
    addBoardClose(steps);
    steps.push_back([&] {
        commerce = wiring.commerce();
        atShop = readFile(log);
        return true;
    });
    // The shopkeeper's prices open his shop.
    addClick(steps, [] { return cellPoint(1, 5); });
    steps.push_back([&] { return commerce->shopWindowOpen() && commandLine->isHostReady(); });
    // The sword sold from the right hand, dropped anywhere on the shop.
    steps.push_back(logMark(afterSale));
    addDrag(
        steps, [&] { return middleOf(wiring.character()->statusPanel->rightHand); },
        [&] { return middleOf(shopWindow()->shellWidget()); });
    steps.push_back(logGrew(afterSale, "\x02SELLR 0\r"));
    // The host takes the sword; the apple (row 6) bought into the left hand
    // comes into the free right one and is swapped over; the keeper thanks.
    steps.push_back([&] { return wiring.character()->rightHandCode() == emptyItemCode; });
    steps.push_back(logMark(afterPurchase));
    addDrag(
        steps, [&] { return middleOf(&commerce->shopStock().row(6)); },
        [&] { return middleOf(wiring.character()->statusPanel->leftHand); });
    steps.push_back(logGrew(afterPurchase, "\x02"
                                           "buy 0 6\r\x02swap\r"));
    steps.push_back([&] {
        for (const AdvisorMessage* m = advisorManager->head(); m; m = m->next)
            if (m->advisor == 1)
                purchaseThanks = m->text;
        return true;
    });
    addNoticeClose(steps);
    // A corner button closes the shop; the banker's list opens the bank.
    addClick(steps, [&] {
        std::vector<GameButton*> corners;
        collect(shopWindow()->shellWidget(), corners);
        return middleOf(corners.front());
    });
    steps.push_back([&] { return !commerce->shopWindowOpen(); });
    steps.push_back(logMark(atBank));
    addClick(steps, [] { return cellPoint(3, 1); });
    steps.push_back([&] { return commerce->bankDialogOpen() && commandLine->isHostReady(); });
    // Its first line deposits: the amount prompt's "1" becomes 20.
    addClick(steps, [&] { return middleOf(choiceLines(commerce->bankShell()).front()); });
    // The amount prompt stands over the bank once its modal run has begun.
    steps.push_back([&] {
        VXWidget* top = windowManager->shellAt(Point(400, 300));
        return top && top != commerce->bankShell() && top != screen.panel.shell();
    });
    steps.push_back([] {
        pressKey(79, KeyCode::end);
        pressKey(14, KeyCode::backspace);
        pressKey(3, '2');
        pressKey(11, '0');
        pressKey(28, KeyCode::enter);
        return true;
    });
    steps.push_back(logGrew(atBank, "\x02prices 4\rtake 20 coins from sack\r\x02SELLR 4\r\x02prices 4\r"));
    steps.push_back(logMark(afterDeposit));
    // Its last line leaves the bank.
    addClick(steps, [&] { return middleOf(choiceLines(commerce->bankShell()).back()); });
    steps.push_back([&] { return !commerce->bankDialogOpen(); });
    // The innkeeper's question, at her inn's door; its second answer, which
    // the host closes.
    addClick(steps, [] { return cellPoint(3, 7); });
    steps.push_back([&] { return commerce->choiceDialogOpen() && commandLine->isHostReady(); });
    addClick(steps, [&] { return middleOf(choiceLines(commerce->choiceDialogShell())[1]); });
    steps.push_back([&] { return !commerce->choiceDialogOpen() && commandLine->isHostReady(); });
    steps.push_back(logMark(afterAnswer));
    // The trainer's window: the second skill selected and assessed.
    addClick(steps, [] { return cellPoint(5, 3); });
    steps.push_back([&] { return commerce->trainerWindowOpen() && commandLine->isHostReady(); });
    addClick(steps, [&] { return middleOf(commerce->currentTrainerWindow()->cell(2)); });
    addClick(steps, [&] { return middleOf(commerce->currentTrainerWindow()->assessButton()); });
    steps.push_back(logGrew(afterAnswer, "\x02TRAIN 1 0 0\r\x02"
                                         "ASSESS 1 2\r"));
    steps.push_back(logMark(afterAssess));
    // The lesson's price, over the trainer's window.
    steps.push_back(noticesRead(assessNotices));
    addNoticesClose(steps, 1);
    addClick(steps, [&] { return middleOf(commerce->currentTrainerWindow()->cornerButton(0)); });
    steps.push_back([&] { return !commerce->trainerWindowOpen(); });
    steps.push_back(quitStep());
    task.steps = std::move(steps);
    EXPECT_EQ(play(screen, wiring), 0);

    const std::string opening = "V3.36R\n\r\x02\r";
    EXPECT_EQ(atShop, opening);
    EXPECT_EQ(afterSale, atShop + "\x02prices 0\r");
    EXPECT_EQ(afterPurchase, afterSale + "\x02SELLR 0\r");
    EXPECT_EQ(purchaseThanks, "Thank you for your purchase");
    // The shop's corner sends nothing; the bank's leave line neither.
    EXPECT_EQ(atBank, afterPurchase + "\x02"
                                      "buy 0 6\r\x02swap\r");
    EXPECT_EQ(afterDeposit, atBank + "\x02prices 4\rtake 20 coins from sack\r\x02SELLR 4\r\x02prices 4\r");
    EXPECT_EQ(afterAnswer, afterDeposit + "\x02prices 5\r\x02"
                                          "DISCUSS 5\r\x01\x01\r");
    EXPECT_EQ(afterAssess, afterAnswer + "\x02TRAIN 1 0 0\r\x02"
                                         "ASSESS 1 2\r");
    EXPECT_EQ(assessNotices, std::vector<std::string>{"A lesson in Shortsword costs 35 gold"});
    EXPECT_EQ(readFile(log), afterAssess + "quit\r");
}

} // namespace

namespace {

// The terrain of the 81 view cells, row by row.
std::vector<uint16_t> viewTerrain(MapView& map) {
    std::vector<uint16_t> terrain;
    for (int32_t n = 0; n < 81; ++n)
        terrain.push_back(map.cellRecord(n)->terrain);
    return terrain;
}

TEST_F(DemoRun, ThePlayerWalksTheTownAndTheKeepersTradeAsAHostWould) {
    ASSERT_NO_FATAL_FAILURE(startHost());
    ScriptTask task;
    ScriptedScreen screen(task);
    GameWiring wiring(screen.panel);
    CommerceWindows* commerce = nullptr;
    MapView* map = nullptr;
    std::vector<uint16_t> startTerrain, walkedTerrain;
    size_t walkedColours = 0;
    bool bankerOnStart = false, bankerAfter = false, bankerLeftBehind = true;
    std::string atStart, walked, bought, sold, banked, trained;
    uint16_t boughtCode = 0, soldCode = 1;
    std::vector<uint32_t> handBefore, handBought, handSold;
    std::string bankAfterDeposit, bankAfterWithdrawal;
    int32_t coinsBought = 0, coinsSold = 0, coinsDeposited = 0, depositShown = 0, coinsWithdrawn = 0,
            depositAfterWithdrawal = 0, coinsTrained = 0, skillTrained = 0;
    std::string lessonShown;
    std::vector<std::string> lessonNotices;
    const auto coins = [&] { return wiring.holdings()->sackCoinCount(); };
    const auto leftHand = [&] { return middleOf(wiring.character()->statusPanel->leftHand); };
    // The left hand's cell on the screen, a few pixels inside its edges.
    const auto handPixels = [&] {
        const Point middle = leftHand();
        std::vector<uint32_t> pixels;
        for (int32_t y = middle.y - 24; y < middle.y + 24; ++y)
            for (int32_t x = middle.x - 24; x < middle.x + 24; ++x)
                pixels.push_back(screenPixel(x, y));
        return pixels;
    };
    std::vector<Step> steps = {gameReady};
    addBoardClose(steps);
    steps.push_back([&] {
        commerce = wiring.commerce();
        map = screen.panel.mapWidget();
        startTerrain = viewTerrain(*map);
        bankerOnStart = !map->cellHasNoCritter(3 * 9 + 1);
        atStart = readFile(log);
        return true;
    });
    // East, east and west again: one cell east of the start.
    // Each step waits for the new view, which the host sends before its ready letter.
    auto shownTerrain = std::make_shared<std::vector<uint16_t>>();
    for (const int32_t column : {5, 5, 3}) {
        steps.push_back([&, shownTerrain] {
            *shownTerrain = viewTerrain(*map);
            walked = readFile(log);
            return true;
        });
        addClick(steps, [=] { return cellPoint(4, column); });
        steps.push_back(logGrew(walked, "\x02M 5 4\r"));
        steps.push_back([&, shownTerrain] { return viewTerrain(*map) != *shownTerrain; });
    }
    // The view's creatures follow its terrain, maybe in a later packet: the
    // banker shows one cell west of where he stood, and not there any more.
    steps.push_back([&] { return !map->cellHasNoCritter(3 * 9 + 0) && map->cellHasNoCritter(3 * 9 + 1); });
    steps.push_back([&] {
        walked = readFile(log);
        walkedTerrain = viewTerrain(*map);
        walkedColours = coloursIn(4 + 40, 36 + 40, 4 + 490, 36 + 490);
        bankerAfter = !map->cellHasNoCritter(3 * 9 + 0);
        bankerLeftBehind = !map->cellHasNoCritter(3 * 9 + 1);
        return true;
    });
    // The shopkeeper's shop; the apple (row 6, one coin) bought into the
    // free left hand, then sold back onto the shop.
    addClick(steps, [] { return cellPoint(1, 4); });
    steps.push_back([&] { return commerce->shopWindowOpen() && commandLine->isHostReady(); });
    steps.push_back(logMark(bought));
    steps.push_back([&] {
        handBefore = handPixels();
        return true;
    });
    addDrag(
        steps, [&] { return middleOf(&commerce->shopStock().row(6)); }, leftHand);
    steps.push_back([&] {
        return wiring.character()->leftHandCode() == makeItemCode('a', 'p') && commandLine->isHostReady();
    });
    steps.push_back([&] {
        boughtCode = wiring.character()->leftHandCode();
        coinsBought = coins();
        handBought = handPixels();
        return true;
    });
    addNoticeClose(steps);
    steps.push_back(logMark(sold));
    addDrag(steps, leftHand, [&] { return middleOf(commerce->shopStock().window()->shellWidget()); });
    steps.push_back(logGrew(sold, "\x02SELLL 0\r"));
    steps.push_back([&] { return wiring.character()->leftHandCode() == emptyItemCode && coins() == 125; });
    steps.push_back([&] {
        soldCode = wiring.character()->leftHandCode();
        handSold = handPixels();
        coinsSold = coins();
        return true;
    });
    addClick(steps, [&] {
        std::vector<GameButton*> corners;
        collect(commerce->shopStock().window()->shellWidget(), corners);
        return middleOf(corners.front());
    });
    steps.push_back([&] { return !commerce->shopWindowOpen(); });
    // The bank, now one column nearer the view's west edge: 20 coins
    // deposited, then 50 withdrawn.
    steps.push_back(logMark(banked));
    addClick(steps, [] { return cellPoint(3, 0); });
    steps.push_back([&] { return commerce->bankDialogOpen() && commandLine->isHostReady(); });
    // The host's answers to the last of the commands show in both balances.
    const auto balances = [&](int32_t sack, int32_t bank) {
        return [&, sack, bank] { return coins() == sack && commerce->shopStock().row(0).price() == bank; };
    };
    const auto amountInBank = [&](int32_t line, std::vector<std::pair<uint16_t, uint8_t>> keys,
                                  const std::string& sent, Step answered) {
        addClick(steps, [&, line] {
            const std::vector<ChoiceButton*> lines = choiceLines(commerce->bankShell());
            return middleOf(lines[static_cast<size_t>(line)]);
        });
        steps.push_back([&] {
            VXWidget* top = windowManager->shellAt(Point(400, 300));
            return top && top != commerce->bankShell() && top != screen.panel.shell();
        });
        // The typed amount in place of the prompt's "1".
        steps.push_back([keys] {
            pressKey(79, KeyCode::end);
            pressKey(14, KeyCode::backspace);
            for (const auto& [scan, key] : keys)
                pressKey(scan, key);
            pressKey(28, KeyCode::enter);
            return true;
        });
        steps.push_back([&, sent] {
            return readFile(log).find(sent) != std::string::npos && commandLine->isHostReady() &&
                   commerce->bankDialogOpen();
        });
        steps.push_back(answered);
    };
    amountInBank(0, {{3, '2'}, {11, '0'}}, "take 20 coins from sack\r\x02SELLL 4\r\x02prices 4\r",
                 balances(105, 270));
    steps.push_back([&] {
        coinsDeposited = coins();
        depositShown = commerce->shopStock().row(0).price();
        bankAfterDeposit = commerce->bankDialog()->bodyText();
        return true;
    });
    amountInBank(1, {{6, '5'}, {11, '0'}},
                 "\x02"
                 "buy 4 50\r\x02prices 4\r",
                 balances(155, 220));
    steps.push_back([&] {
        coinsWithdrawn = coins();
        depositAfterWithdrawal = commerce->shopStock().row(0).price();
        bankAfterWithdrawal = commerce->bankDialog()->bodyText();
        return true;
    });
    addClick(steps, [&] { return middleOf(choiceLines(commerce->bankShell()).back()); });
    steps.push_back([&] { return !commerce->bankDialogOpen(); });
    // The trainer: her student, once dedicated, trains Shortsword (skill 2,
    // level 6) for its price of 35.
    steps.push_back(logMark(trained));
    addClick(steps, [] { return cellPoint(5, 2); });
    steps.push_back([&] { return commerce->trainerWindowOpen() && commandLine->isHostReady(); });
    addDedication(steps, wiring);
    addClick(steps, [&] { return middleOf(commerce->currentTrainerWindow()->cell(2)); });
    addClick(steps, [&] { return middleOf(commerce->currentTrainerWindow()->amountButton()); });
    steps.push_back([&] {
        VXWidget* top = windowManager->shellAt(Point(400, 300));
        return top && top != screen.panel.shell() &&
               top != static_cast<VXWidget*>(commerce->currentTrainerWindow()->windowShell());
    });
    steps.push_back([] {
        pressKey(4, '3');
        pressKey(6, '5');
        pressKey(28, KeyCode::enter);
        return true;
    });
    steps.push_back(
        logGrew(trained, "\x02TRAIN 1 0 0\rYsolde,dedicate\r\x02TRAIN 1 0 0\r\x02TRAIN 1 2 35\r"));
    steps.push_back([&] { return wiring.character()->attributes[11] == 7; });
    steps.push_back([&] {
        coinsTrained = coins();
        skillTrained = wiring.character()->attributes[11];
        lessonShown = commerce->currentTrainerWindow()->valueText(2)->text();
        return true;
    });
    // The trainer's thanks and what the lesson cost, over his window, closed
    // first.
    steps.push_back(noticesRead(lessonNotices));
    addNoticesClose(steps, 2);
    addClick(steps, [&] { return middleOf(commerce->currentTrainerWindow()->cornerButton(0)); });
    steps.push_back([&] { return !commerce->trainerWindowOpen(); });
    steps.push_back(logMark(trained));
    steps.push_back(quitStep());
    task.steps = std::move(steps);
    EXPECT_EQ(play(screen, wiring), 0);

    // The walk: three moves in the log, and the view one cell east of the
    // start, its east column new and the banker shifted with the town.
    EXPECT_EQ(atStart, "V3.36R\n\r\x02\r");
    EXPECT_EQ(walked, atStart + "\x02M 5 4\r\x02M 5 4\r\x02M 3 4\r");
    ASSERT_EQ(walkedTerrain.size(), 81u);
    for (int32_t row = 0; row < 9; ++row)
        for (int32_t column = 0; column < 8; ++column)
            EXPECT_EQ(walkedTerrain[row * 9 + column], startTerrain[row * 9 + column + 1])
                << row << " " << column;
    for (int32_t row = 0; row < 9; ++row)
        EXPECT_NE(walkedTerrain[row * 9 + 8], mapcodes::noTerrain);
    EXPECT_NE(walkedTerrain, startTerrain);
    EXPECT_GT(walkedColours, 20u);
    EXPECT_TRUE(bankerOnStart);
    EXPECT_TRUE(bankerAfter);
    EXPECT_FALSE(bankerLeftBehind);
    // Buying put the apple in the free hand for a coin; selling took it back.
    EXPECT_EQ(bought, walked + "\x02prices 0\r");
    EXPECT_EQ(boughtCode, makeItemCode('a', 'p'));
    EXPECT_EQ(coinsBought, 124);
    EXPECT_EQ(sold, bought + "\x02"
                             "buy 0 6\r");
    EXPECT_EQ(soldCode, emptyItemCode);
    EXPECT_EQ(coinsSold, 125);
    // The hand showed the apple, and after the sale is as it was before.
    EXPECT_EQ(handBefore.size(), 48u * 48u);
    EXPECT_NE(handBought, handBefore);
    EXPECT_EQ(handSold, handBefore);
    // The bank: both balances follow the deposit and the withdrawal.
    EXPECT_EQ(banked, sold + "\x02SELLL 0\r");
    EXPECT_EQ(coinsDeposited, 105);
    EXPECT_EQ(depositShown, 270);
    EXPECT_EQ(coinsWithdrawn, 155);
    EXPECT_EQ(depositAfterWithdrawal, 220);
    // The bank's welcome shows both balances.
    EXPECT_NE(bankAfterDeposit.find("You have 270 gold coins on deposit and 105 gold coins in your sack."),
              std::string::npos)
        << bankAfterDeposit;
    EXPECT_NE(bankAfterWithdrawal.find("You have 220 gold coins on deposit and 155 gold coins in your sack."),
              std::string::npos)
        << bankAfterWithdrawal;
    // Training: the skill a level up, its price paid and no more, the new
    // level shown.
    EXPECT_EQ(skillTrained, 7);
    EXPECT_EQ(coinsTrained, 120);
    EXPECT_EQ(lessonShown, "7.00");
    EXPECT_EQ(lessonNotices,
              (std::vector<std::string>{"Thank you for the business, practice your new training wisely",
                                        "You paid 35 gold for a lesson in Shortsword"}));
    EXPECT_NE(trained.find("\x02TRAIN 1 2 35\r"), std::string::npos);
    EXPECT_EQ(readFile(log), trained + "quit\r");
}

TEST_F(DemoRun, TheShopsDoorOpensOnAClickAndThePlayerWalksInBesideTheCounterWhoseButtonLights) {
    ASSERT_NO_FATAL_FAILURE(startHost());
    ScriptTask task;
    ScriptedScreen screen(task);
    GameWiring wiring(screen.panel);
    MapView* map = nullptr;
    std::string atStart, beside, opened, walkedIn, looked;
    std::vector<uint32_t> doorClosed, doorOpen;
    bool counterLitBeside = true, counterLitInDoorway = false;
    const auto counterButton = [&] { return screen.panel.button(ContainerButton::counter); };
    auto shownTerrain = std::make_shared<std::vector<uint16_t>>();
    // The door's cell on the screen, north of the player.
    const auto doorPixels = [&] {
        const Point middle = cellPoint(3, 4);
        std::vector<uint32_t> pixels;
        for (int32_t y = middle.y - 30; y < middle.y + 30; ++y)
            for (int32_t x = middle.x - 30; x < middle.x + 30; ++x)
                pixels.push_back(screenPixel(x, y));
        return pixels;
    };
    std::vector<Step> steps = {gameReady};
    addBoardClose(steps);
    // One step north, to the shop's door.
    steps.push_back([&] {
        map = screen.panel.mapWidget();
        *shownTerrain = viewTerrain(*map);
        atStart = readFile(log);
        return true;
    });
    addClick(steps, [] { return cellPoint(3, 4); });
    steps.push_back(logGrew(atStart, "\x02M 4 3\r"));
    steps.push_back([&, shownTerrain] { return viewTerrain(*map) != *shownTerrain; });
    // The door opened with a click on its leaf.
    steps.push_back([&] {
        beside = readFile(log);
        doorClosed = doorPixels();
        counterLitBeside = counterButton()->isEnabled();
        return true;
    });
    addClick(steps, [] { return cellPoint(3, 4); });
    steps.push_back(logGrew(beside, "\x02"
                                    "A 4 3 0\r"));
    steps.push_back([&] { return doorPixels() != doorClosed; });
    // Into the doorway.
    steps.push_back([&, shownTerrain] {
        opened = readFile(log);
        doorOpen = doorPixels();
        *shownTerrain = viewTerrain(*map);
        return true;
    });
    addClick(steps, [] { return cellPoint(3, 4); });
    steps.push_back(logGrew(opened, "\x02M 4 3\r"));
    steps.push_back([&, shownTerrain] { return viewTerrain(*map) != *shownTerrain; });
    // The counter north of the doorway, a counter tile of the wall layer,
    // lights its button; the button opens its window with the host's piles.
    steps.push_back([&] { return counterButton()->isEnabled(); });
    steps.push_back([&] {
        walkedIn = readFile(log);
        counterLitInDoorway = counterButton()->isEnabled();
        return true;
    });
    addClick(steps, [&] { return middleOf(counterButton()); });
    steps.push_back(logGrew(walkedIn, "\x02look c\r"));
    steps.push_back([&] {
        const PileWindow* counter = wiring.holdings()->openPile(PilePlace::counter);
        // Three potions and a scroll, as the host lists them.
        return counter && counterPile->pileCount(1) == 3 && counterPile->pileCount(2) == 1;
    });
    steps.push_back(logMark(looked));
    steps.push_back(quitStep());
    task.steps = std::move(steps);
    EXPECT_EQ(play(screen, wiring), 0);
    EXPECT_EQ(opened, atStart + "\x02M 4 3\r\x02"
                                "A 4 3 0\r");
    EXPECT_EQ(walkedIn, opened + "\x02M 4 3\r");
    EXPECT_EQ(looked, walkedIn + "\x02look c\r");
    EXPECT_EQ(readFile(log), looked + "quit\r");
    EXPECT_FALSE(counterLitBeside);
    EXPECT_TRUE(counterLitInDoorway);
    ASSERT_EQ(doorClosed.size(), 60u * 60u);
    EXPECT_NE(doorOpen, doorClosed);
}

// The screen's pixels inside r (in screen coordinates), row by row.
std::vector<uint32_t> pixelsIn(const Rect& r) {
    std::vector<uint32_t> pixels;
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x)
            pixels.push_back(screenPixel(x, y));
    return pixels;
}

TEST_F(DemoRun, TheBanksLockerLightsItsButtonBesideItOpensOnAClickAndTakesTheSword) {
    ASSERT_NO_FATAL_FAILURE(startHost());
    ScriptTask task;
    ScriptedScreen screen(task);
    GameWiring wiring(screen.panel);
    MapView* map = nullptr;
    std::string atStart, beside, moved, left;
    bool litAtStart = true, litBeside = false, reachableBeside = false, litAway = true, reachableAway = true;
    uint16_t firstItem = 0, secondItem = 0, movedItem = 0, heldAfter = 1;
    size_t axePixels = 0, potionPixels = 0, emptyPixels = 1, swordPixels = 0;
    Rect window{};
    std::vector<uint32_t> beforeWindow, afterWindow;
    auto shownTerrain = std::make_shared<std::vector<uint16_t>>();
    const auto lockerButton = [&] { return screen.panel.button(ContainerButton::locker); };
    const auto holdings = [&] { return wiring.holdings(); };
    // The pixels of a slot in colours that the empty last slot does not show:
    // its item's picture over the window's wood.
    const auto itemPixels = [&](ContainerSlotView& slot) {
        const std::vector<uint32_t> empty = pixelsIn(screenBounds(&holdings()->lockerSlots[19]));
        const std::set<uint32_t> wood(empty.begin(), empty.end());
        size_t count = 0;
        for (uint32_t pixel : pixelsIn(screenBounds(&slot)))
            count += !wood.count(pixel);
        return count;
    };
    // The locker's cell, west of the player once he stands in front of it.
    const auto lockerCell = [] { return cellPoint(4, 3); };
    std::vector<Step> steps = {gameReady};
    addBoardClose(steps);
    steps.push_back([&] {
        map = screen.panel.mapWidget();
        // Still cells, so that the screen under the window can be compared.
        prefs.animationLevel = 0;
        atStart = readFile(log);
        litAtStart = lockerButton()->isEnabled();
        return true;
    });
    // Two steps west, to the cell in front of the locker beside the banker.
    for (int32_t walk = 0; walk < 2; ++walk) {
        steps.push_back([&, shownTerrain] {
            *shownTerrain = viewTerrain(*map);
            beside = readFile(log);
            return true;
        });
        addClick(steps, [] { return cellPoint(4, 3); });
        steps.push_back(logGrew(beside, "\x02M 3 4\r"));
        steps.push_back([&, shownTerrain] { return viewTerrain(*map) != *shownTerrain; });
    }
    // The host's listing makes it available; the map's locker lights the button.
    steps.push_back([&] { return holdings()->lockerReachable() && lockerButton()->isEnabled(); });
    steps.push_back([&] {
        beside = readFile(log);
        litBeside = lockerButton()->isEnabled();
        reachableBeside = holdings()->lockerReachable();
        MovePointer(lockerCell().x, lockerCell().y, 0);
        return true;
    });
    steps.push_back([&] {
        beforeWindow = pixelsIn({0, 0, 800, 600});
        return true;
    });
    // A click on the locker opens its window, which shows the axe and the potion.
    addClick(steps, lockerCell);
    steps.push_back([&] { return holdings()->lockerWindow && holdings()->lockerSlots[19].isShowing(); });
    steps.push_back([&] {
        window = screenBounds(holdings()->lockerDropWidget());
        firstItem = holdings()->lockerSlots[0].itemCode();
        secondItem = holdings()->lockerSlots[1].itemCode();
        axePixels = itemPixels(holdings()->lockerSlots[0]);
        potionPixels = itemPixels(holdings()->lockerSlots[1]);
        emptyPixels = itemPixels(holdings()->lockerSlots[2]);
        return true;
    });
    // The sword dragged from the right hand onto the window goes into it.
    addDrag(
        steps, [&] { return middleOf(wiring.character()->statusPanel->rightHand); },
        [&] { return middleOf(&holdings()->lockerSlots[12]); });
    steps.push_back([&] {
        return holdings()->lockerSlots[2].itemCode() == makeItemCode('s', 'w') && commandLine->isHostReady();
    });
    steps.push_back([&] {
        moved = readFile(log);
        movedItem = holdings()->lockerSlots[2].itemCode();
        heldAfter = wiring.character()->rightHandCode();
        swordPixels = itemPixels(holdings()->lockerSlots[2]);
        pressKey(63, KeyCode::f1 + 4); // F5 closes it
        return true;
    });
    steps.push_back([&] { return holdings()->lockerWindow == nullptr; });
    steps.push_back([&] {
        MovePointer(lockerCell().x, lockerCell().y, 0);
        return true;
    });
    steps.push_back([&] {
        afterWindow = pixelsIn({0, 0, 800, 600});
        return true;
    });
    // A step east: no locker beside the player, and the host's terrain
    // letter took it away.
    addClick(steps, [] { return cellPoint(4, 5); });
    steps.push_back(logGrew(moved, "\x02M 5 4\r"));
    steps.push_back([&] { return !lockerButton()->isEnabled() && commandLine->isHostReady(); });
    steps.push_back([&] {
        left = readFile(log);
        litAway = lockerButton()->isEnabled();
        reachableAway = holdings()->lockerReachable();
        return true;
    });
    steps.push_back(quitStep());
    task.steps = std::move(steps);
    EXPECT_EQ(play(screen, wiring), 0);

    EXPECT_FALSE(litAtStart);
    EXPECT_EQ(beside, atStart + "\x02M 3 4\r\x02M 3 4\r");
    EXPECT_TRUE(litBeside);
    EXPECT_TRUE(reachableBeside);
    // The window showed the locker's items over its empty cells.
    EXPECT_EQ(firstItem, makeItemCode('a', 'x'));
    EXPECT_EQ(secondItem, makeItemCode('p', 'o'));
    EXPECT_GT(axePixels, 40u);
    EXPECT_GT(potionPixels, 40u);
    EXPECT_LT(emptyPixels, 10u);
    EXPECT_GT(swordPixels, 40u);

    // Opening it sent nothing; the sword's move is the hand's put into the locker.
    EXPECT_EQ(moved, beside + "\x02RTL\r");
    EXPECT_EQ(movedItem, makeItemCode('s', 'w'));
    EXPECT_EQ(heldAfter, emptyItemCode);
    // Closed, the window leaves the screen under it as it was, but for the
    // right hand, now empty.
    ASSERT_EQ(beforeWindow.size(), 800u * 600u);
    ASSERT_EQ(afterWindow.size(), beforeWindow.size());
    EXPECT_GT(window.right - window.left, 300);
    const Rect hand = screenBounds(wiring.character()->statusPanel->rightHand);
    size_t differing = 0;
    for (int32_t y = window.top; y < window.bottom; ++y)
        for (int32_t x = window.left; x < window.right; ++x) {
            const size_t at = static_cast<size_t>(y * 800 + x);
            const bool inHand = x >= hand.left && x < hand.right && y >= hand.top && y < hand.bottom;
            differing += !inHand && beforeWindow[at] != afterWindow[at];
        }
    EXPECT_EQ(differing, 0u);
    EXPECT_FALSE(litAway);
    EXPECT_FALSE(reachableAway);
    EXPECT_EQ(readFile(log), left + "quit\r");
}

TEST_F(DemoRun, AHelmetTakenFromTheSackIntoAHandAndDroppedOnTheFigureIsWornOnTheHead) {
    ASSERT_NO_FATAL_FAILURE(startHost());
    ScriptTask task;
    ScriptedScreen screen(task);
    GameWiring wiring(screen.panel);
    constexpr uint16_t helmet = makeItemCode('h', 'm');
    constexpr size_t head = 7, sackSlot = 5;
    const auto holdings = [&] { return wiring.holdings(); };
    const auto leftHand = [&] { return middleOf(wiring.character()->statusPanel->leftHand); };
    std::string atStart, inHand, worn;
    uint16_t headAtStart = 0;
    std::vector<Step> steps = {gameReady};
    addBoardClose(steps);
    addClick(steps, [&] { return middleOf(screen.panel.button(ContainerButton::sack)); });
    steps.push_back([&] { return holdings()->openSack() && holdings()->sackSlots[sackSlot].isShowing(); });
    steps.push_back([&] {
        atStart = readFile(log);
        headAtStart = holdings()->inventorySlots[head].itemCode();
        return true;
    });
    // The helmet into the free left hand, then from the hand onto the figure.
    addDrag(
        steps, [&] { return middleOf(&holdings()->sackSlots[sackSlot]); }, leftHand);
    steps.push_back(
        [&] { return wiring.character()->leftHandCode() == helmet && commandLine->isHostReady(); });
    steps.push_back(logMark(inHand));
    addDrag(steps, leftHand, [&] { return middleOf(wiring.character()->figureView()); });
    steps.push_back(
        [&] { return holdings()->inventorySlots[head].itemCode() == helmet && commandLine->isHostReady(); });
    steps.push_back(logMark(worn));
    steps.push_back(quitStep());
    task.steps = std::move(steps);
    EXPECT_EQ(play(screen, wiring), 0);

    EXPECT_EQ(headAtStart, emptyItemCode);
    EXPECT_EQ(inHand, atStart + "\x02STL 5\r");
    EXPECT_EQ(worn, inHand + "\x02UTL\r");
    // Worn on the head and nowhere else: the hand and the sack's slot empty.
    EXPECT_EQ(wiring.character()->leftHandCode(), emptyItemCode);
    EXPECT_EQ(holdings()->sackSlots[sackSlot].itemCode(), emptyItemCode);
    for (size_t slot = 0; slot < holdings()->inventorySlots.size(); ++slot)
        if (slot != head) {
            EXPECT_NE(holdings()->inventorySlots[slot].itemCode(), helmet) << slot;
        }
    EXPECT_EQ(readFile(log), worn + "quit\r");
}

// The trainer's window opened by a click on the trainer, south-east of
// the start.
void addTrainerOpen(std::vector<Step>& steps, GameWiring& wiring) {
    addClick(steps, [] { return cellPoint(5, 3); });
    steps.push_back([&] { return wiring.commerce()->trainerWindowOpen() && commandLine->isHostReady(); });
}

TEST_F(DemoRun, TheTrainersValuesAreUnknownUntilAssessedAndAnAssessmentShowsTheSkillsValue) {
    ASSERT_NO_FATAL_FAILURE(startHost());
    ScriptTask task;
    ScriptedScreen screen(task);
    GameWiring wiring(screen.panel);
    const auto trainer = [&] { return wiring.commerce()->currentTrainerWindow(); };
    // The window's values, and the pixels of skill 2's value and of skill 3's.
    struct Look {
        std::vector<std::string> values;
        std::vector<uint32_t> assessed, other;
    } opened, assessed;
    const auto look = [&](Look& into) {
        return [&] {
            for (int32_t skill = 1; skill <= 16; ++skill)
                into.values.push_back(trainer()->valueText(skill)->text());
            into.assessed = pixelsIn(screenBounds(trainer()->valueText(2)));
            into.other = pixelsIn(screenBounds(trainer()->valueText(3)));
            return true;
        };
    };
    std::vector<Step> steps = {gameReady};
    addBoardClose(steps);
    addTrainerOpen(steps, wiring);
    steps.push_back(look(opened));
    // Shortsword (skill 2) selected and assessed.
    addClick(steps, [&] { return middleOf(trainer()->cell(2)); });
    addClick(steps, [&] { return middleOf(trainer()->assessButton()); });
    steps.push_back(
        [&] { return std::string(trainer()->valueText(2)->text()) != "?" && commandLine->isHostReady(); });
    steps.push_back(look(assessed));
    std::vector<std::string> notices;
    steps.push_back(noticesRead(notices));
    addNoticesClose(steps, 1);
    addClick(steps, [&] { return middleOf(trainer()->cornerButton(0)); });
    steps.push_back([&] { return !wiring.commerce()->trainerWindowOpen(); });
    steps.push_back(quitStep());
    task.steps = std::move(steps);
    EXPECT_EQ(play(screen, wiring), 0);

    EXPECT_EQ(opened.values, std::vector<std::string>(16, "?"));
    // Its level, 6, and the price of its next lesson in a notice: the other
    // skills stay unknown.
    std::vector<std::string> expected(16, "?");
    expected[1] = "6.00";
    EXPECT_EQ(assessed.values, expected);
    EXPECT_NE(assessed.assessed, opened.assessed);
    EXPECT_EQ(assessed.other, opened.other);
    EXPECT_TRUE(logHas("\x02TRAIN 1 0 0\r\x02"
                       "ASSESS 1 2\r"));
    EXPECT_EQ(notices, std::vector<std::string>{"A lesson in Shortsword costs 35 gold"});
}

// A lesson the trainer refuses: asked for before the character is her
// student, or offered too little gold for.
struct TrainerRefusal {
    const char* name;
    bool dedicated;
    const char* amount; // typed into the amount prompt
    std::vector<std::string> notices;
};

void PrintTo(const TrainerRefusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

class DemoRunTrainerRefusal : public DemoRun, public ::testing::WithParamInterface<TrainerRefusal> {};

TEST_P(DemoRunTrainerRefusal, ShowsOverHerWindowAndLeavesItAsItWas) {
    const TrainerRefusal& refusal = GetParam();
    ASSERT_NO_FATAL_FAILURE(startHost());
    ScriptTask task;
    ScriptedScreen screen(task);
    GameWiring wiring(screen.panel);
    const auto trainer = [&] { return wiring.commerce()->currentTrainerWindow(); };
    std::vector<std::string> notices;
    VXWidget* onTop = nullptr;
    Rect noticeArea{};
    std::vector<uint32_t> beforeNotice, underNotice, afterNotice;
    int32_t coinsAfter = -1;
    std::vector<Step> steps = {gameReady};
    addBoardClose(steps);
    addTrainerOpen(steps, wiring);
    if (refusal.dedicated)
        addDedication(steps, wiring);
    // The amount offered for a Shortsword lesson, which costs 35.
    addClick(steps, [&] { return middleOf(trainer()->cell(2)); });
    addClick(steps, [&] { return middleOf(trainer()->amountButton()); });
    steps.push_back([&] {
        VXWidget* top = windowManager->shellAt(Point(400, 300));
        return top && top != screen.panel.shell() && top != static_cast<VXWidget*>(trainer()->windowShell());
    });
    steps.push_back([&] {
        for (const char* digit = refusal.amount; *digit; ++digit)
            pressKey(*digit == '0' ? 11 : *digit - '0' + 1, static_cast<uint8_t>(*digit));
        pressKey(28, KeyCode::enter);
        return true;
    });
    // Once the prompt has gone, the trainer's window as it stands.
    steps.push_back([&] {
        return windowManager->shellAt(Point(400, 300)) == static_cast<VXWidget*>(trainer()->windowShell());
    });
    steps.push_back([&] {
        beforeNotice = pixelsIn(Rect(0, 0, 800, 600));
        return true;
    });
    steps.push_back([&] {
        AdvisorPanel* panel = advisorManager->panelWidget();
        return advisorManager->queued() > 0 && panel && panel->isShowing() && commandLine->isHostReady();
    });
    steps.push_back([&] {
        for (const AdvisorMessage* m = advisorManager->head(); m; m = m->next)
            notices.push_back(m->text);
        noticeArea = screenBounds(advisorManager->panelWidget());
        onTop = windowManager->shellAt(middleOf(advisorManager->panelWidget()));
        underNotice = pixelsIn(noticeArea);
        coinsAfter = wiring.holdings()->sackCoinCount();
        return true;
    });
    addNoticesClose(steps, static_cast<int32_t>(refusal.notices.size()));
    steps.push_back([&] {
        afterNotice = pixelsIn(Rect(0, 0, 800, 600));
        return true;
    });
    addClick(steps, [&] { return middleOf(trainer()->cornerButton(0)); });
    steps.push_back([&] { return !wiring.commerce()->trainerWindowOpen(); });
    steps.push_back(quitStep());
    task.steps = std::move(steps);
    EXPECT_EQ(play(screen, wiring), 0);

    EXPECT_TRUE(logHas("\x02TRAIN 1 2 " + std::string(refusal.amount) + "\r"));
    EXPECT_EQ(notices, refusal.notices);
    // The notice stands in front of the trainer's window, and once closed
    // the window is as it was; the coins were not taken.
    EXPECT_EQ(onTop, static_cast<VXWidget*>(advisorManager ? advisorManager->popup() : onTop));
    EXPECT_NE(onTop, nullptr);
    ASSERT_FALSE(noticeArea.isEmpty());
    std::vector<uint32_t> windowThere;
    for (int32_t y = noticeArea.top; y < noticeArea.bottom; ++y)
        for (int32_t x = noticeArea.left; x < noticeArea.right; ++x)
            windowThere.push_back(beforeNotice[static_cast<size_t>(y * 800 + x)]);
    EXPECT_NE(underNotice, windowThere);
    EXPECT_EQ(afterNotice, beforeNotice);
    EXPECT_EQ(coinsAfter, 125);
}

INSTANTIATE_TEST_SUITE_P(
    DemoRun, DemoRunTrainerRefusal,
    ::testing::Values(
        // The whole price offered, but the character follows none of her
        // classes yet: her train button is dim, and she gives no lesson.
        TrainerRefusal{"BeforeDedication",
                       false,
                       "35",
                       {"You are not a student of my teachings",
                        "Dedicate yourself to my teachings first, with the Dedicate button; then I will "
                        "train you."}},
        TrainerRefusal{"TooLittleGold",
                       true,
                       "1",
                       {"Proper monetary compensation is required", "A lesson in Shortsword costs 35 gold"}}),
    [](const ::testing::TestParamInfo<TrainerRefusal>& info) { return std::string(info.param.name); });

} // namespace

namespace {

TEST_F(DemoRun, AClickOnTheGoblinWithAnEmptyLineSendsTheDefaultTargetMacrosAttackAtItsNumber) {
    // The host numbered the townsfolk; the goblin (record 3) is 4104. The
    // default target macro's command waits for the number, so the click
    // sends one line.
    ASSERT_NO_FATAL_FAILURE(startHost());
    ScriptTask task;
    ScriptedScreen screen(task);
    GameWiring wiring(screen.panel);
    std::string before, walked;
    bool blankBefore = false, blankAfter = false;
    std::vector<Step> steps = {gameReady};
    addBoardClose(steps);
    // Ten steps east along the road, to the east gate.
    for (int32_t step = 0; step < 10; ++step) {
        steps.push_back(logMark(walked));
        addClick(steps, [] { return cellPoint(4, 5); });
        steps.push_back(logGrew(walked, "\x02M 5 4\r"));
    }
    steps.push_back([&] {
        before = readFile(log);
        blankBefore = commandLine->isBlank();
        return true;
    });
    // Beyond the gate the goblin stands three columns east and two rows
    // south of the player.
    addClick(steps, [] { return cellPoint(6, 7); });
    steps.push_back(logGrew(before, "\x02"
                                    "attack #4104\r"));
    steps.push_back([&] {
        blankAfter = commandLine->isBlank();
        return true;
    });
    steps.push_back(quitStep());
    task.steps = std::move(steps);
    EXPECT_EQ(play(screen, wiring), 0);

    EXPECT_TRUE(blankBefore);
    EXPECT_EQ(readFile(log), before + "\x02"
                                      "attack #4104\r"
                                      "quit\r");
    // The command went out whole: nothing of it is left on the line.
    EXPECT_TRUE(blankAfter);
}

} // namespace

namespace {

TEST_F(DemoRun, CoinsOfTheGroundDroppedOnItsSackButtonReachTheSackAndADoubleClickOnAnItemDescribesIt) {
    ASSERT_NO_FATAL_FAILURE(startHost());
    ScriptTask task;
    ScriptedScreen screen(task);
    GameWiring wiring(screen.panel);
    std::string atStart, looked, taken, described;
    int32_t sackBefore = 0, sackAfter = 0, groundBefore = 0, groundAfter = -1, shownOnGround = -1;
    int32_t itemsBefore = 0, itemsAfter = 0;
    std::string look;
    int16_t lookFace = 0;
    std::string lookFaceType;
    const auto holdings = [&] { return wiring.holdings(); };
    const auto groundWindow = [&] { return holdings()->openPile(PilePlace::ground); };
    std::vector<Step> steps = {gameReady};
    addBoardClose(steps);
    // F1 looks at the ground: the corpse and the 40 coins under the player.
    steps.push_back([&] {
        atStart = readFile(log);
        pressKey(59, KeyCode::f1);
        return true;
    });
    steps.push_back([&] {
        return groundWindow() && groundWindow()->coinCell().isShowing() &&
               holdings()->groundCoinCount() == 40 && commandLine->isHostReady();
    });
    steps.push_back([&] {
        looked = readFile(log);
        sackBefore = holdings()->sackCoinCount();
        groundBefore = holdings()->groundCoinCount();
        itemsBefore = screen.panel.mapWidget()->cellRecord(40)->itemCount();
        return true;
    });
    // The coins dragged onto the window's sack button.
    addDrag(
        steps, [&] { return middleOf(&groundWindow()->coinCell()); },
        [&] { return middleOf(groundWindow()->sackButton); });
    steps.push_back([&] { return holdings()->sackCoinCount() != sackBefore && commandLine->isHostReady(); });
    steps.push_back([&] {
        sackAfter = holdings()->sackCoinCount();
        groundAfter = holdings()->groundCoinCount();
        shownOnGround = groundWindow() ? groundWindow()->coinCell().shownCoins() : -1;
        itemsAfter = screen.panel.mapWidget()->cellRecord(40)->itemCount();
        taken = readFile(log);
        pressKey(59, KeyCode::f1);
        return true;
    });
    // The sack's apple (its first slot) double-clicked.
    addClick(steps, [&] { return middleOf(screen.panel.button(ContainerButton::sack)); });
    steps.push_back([&] { return holdings()->openSack() && holdings()->sackSlots[0].isShowing(); });
    addClick(steps, [&] { return middleOf(&holdings()->sackSlots[0]); });
    addClick(steps, [&] { return middleOf(&holdings()->sackSlots[0]); });
    steps.push_back([&] {
        for (const AdvisorMessage* m = advisorManager->head(); m; m = m->next)
            if (m->advisor == advisor::look) {
                look = m->text;
                lookFace = advisorManager->find(advisor::look)->faceShown.number;
                lookFaceType = advisorManager->find(advisor::look)->faceShown.type;
            }
        return !look.empty() && commandLine->isHostReady();
    });
    steps.push_back(logMark(described));
    addNoticeClose(steps);
    steps.push_back(quitStep());
    task.steps = std::move(steps);
    EXPECT_EQ(play(screen, wiring), 0);

    EXPECT_EQ(looked, atStart + "\x02look g\r");
    // One line without the prefix: the take, then the put.
    EXPECT_EQ(taken, looked + "take 40 coins from ground;put coins in sack\r");
    EXPECT_EQ(sackBefore, 125);
    EXPECT_EQ(groundBefore, 40);
    EXPECT_EQ(sackAfter, 165);
    EXPECT_EQ(groundAfter, 0);
    EXPECT_EQ(shownOnGround, 0);
    // The coins' pile left the player's cell; the corpse stays.
    EXPECT_EQ(itemsBefore, 2);
    EXPECT_EQ(itemsAfter, 1);
    // The double click, and no move of the apple, describes it, with its
    // picture as the look's face.
    EXPECT_EQ(described, taken + "\x02"
                                 "DESCRIBE SACK 0\r");
    EXPECT_EQ(readFile(log), described + "quit\r");
    EXPECT_EQ(look, "You are looking at a crisp red apple.");
    EXPECT_EQ(lookFace, makeItemCode('a', 'p'));
    EXPECT_EQ(lookFaceType, "MV64");
}

} // namespace

namespace {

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
        ::kill(host.pid, SIGTERM);
        ::waitpid(host.pid, nullptr, 0);
        host.pid = 0;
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

} // namespace

namespace {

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
