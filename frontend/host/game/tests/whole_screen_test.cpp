// The whole client on the toolkit's headless screen against the scripted
// host playing a session of the test's own: a player's session step by step,
// and after each step the screen must equal a full repaint of every window in
// its current state, so that nothing drawn is left behind by a closed window,
// a finished drag, a passed hover or a cleared line. The tick clock stands
// still while a step is compared, so no animation, blink, relighting or
// tooltip moves under the comparison.
#include "character/character_record.h"
#include "character/choice_dialog.h"
#include "character/commerce_windows.h"
#include "character/hand_slot_view.h"
#include "character/shop_window.h"
#include "character/status_panel.h"
#include "character/trainer_window.h"
#include "containers/item_code.h"
#include "containers/player_holdings.h"
#include "core/morvane_app.h"
#include "core/preferences.h"
#include "frontend/host/game/game_wiring.h"
#include "frontend/host/game/tests/screen_walk.h"
#include "frontend/services/help.h"
#include "graphics/event_queue.h"
#include "graphics/pointer.h"
#include "map/map_view.h"
#include "panels/advisor_manager.h"
#include "panels/choice_menu.h"
#include "panels/command_line.h"
#include "panels/game_button.h"
#include "panels/game_menu.h"
#include "panels/main_panel.h"
#include "toolkit/callback.h"
#include "toolkit/event_manager.h"
#include "toolkit/frame_shell.h"
#include "toolkit/input_event.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/region.h"
#include "toolkit/screen.h"
#include "toolkit/tests/harness/toolkit_harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using game_test::cellPoint;
using game_test::choiceLines;
using game_test::collect;

// A small town square of the test's own: grass with a shop's stone walls and
// door, the player with a sword in the right hand and the left hand free,
// four keepers (a shopkeeper, a trainer, a banker, an innkeeper with a
// question), items in the sack, belt, pouch, locker and inventory, a ground
// pile, and the host's answers to what the session does.
constexpr const char sessionText[] = R"(N
PD\xad
FEAldric\x00\x00\x00\x00\x00\x00\x00\x00\x00
F 86\x00
F+100\x00
F)42\x00
F,60\x00
F/mh
F0hs
f!ws
f"\x20\x20
T\x03\xe9!"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\x5c]^_`abcdefghijklmnopqrstuvwxyz{|}~\x7f\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8a\x8b\x8c\x8d\x8e\x8f\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\xff\x00
W=!/023:>EFHIYz\x85\x00
W=51\x00
A.=\x85
C!.\x13\x89 \x84       \x0aM\x00\x00Brannoc\x00
C"Q\x13\x8a \x84 wshsmh2F\x00!Ysolde\x00
C%=\x13\x89 \x84       \x0fF\x00\x00Odila\x00
C&B\x13\x8a \x84       \x12F\x00\x00Marta\x00
O\x01\x01pa\x02op\x00
O\x06125\x00
O\x02\x01wb\x00
O\x03\x01ek\x00
O\x04\x01cs\x00
L\x01\x01x=\x01\x02x2(\x00
S\x01\x00\x01\x00\x00\x00
r
DWelcome to the square.\x00
1Drag your things about; nothing may stay behind.\x00
B
@on look g
L\x01\x01x=\x01\x02x2(\x00
@end
@on look c
L\x02\x01op\x03\x02cs\x01\x00
O\x090\x00
@end
@on prices 0
d\x06\x01\x00
pws\x00\x00\x00xhs\x00\x00\x00Pmh\x00\x00\x00Awb\x00\x00\x00_op\x00\x00\x00\x0fot\x00\x00\x00\x03pa\x00\x00\x00\x01\x00
@end
@on prices 4
px2\x00\x00\x00\xfa\x00
@end
@on DISCUSS 5
Q\x03\x00\x00\x00\x00\x00\x00\x00\x00What will it be?\x00Nothing, thank you.\x00A room for the night.\x00News of the road.\x00A mug of ale.\x00
@end
@on \x01\x01
DShe shows you to a room.\x00
T\x03\xeb\x00
@end
@on TRAIN
2\x00\x00\x00\x00\x7f\xff\x80\x00
3\x01\x02\x19
3\x02\x032
@end
@on STL 0
f"pa
O\x01\x01  \x00
@end
@on LTS
f"\x20\x20
O\x01\x01pa\x00
@end
@on BTL 0
f"wb
O\x02\x01  \x00
@end
@on LTB
f"\x20\x20
O\x02\x01wb\x00
@end
@on PTL 0
f"ek
O\x03\x01  \x00
@end
@on LTP
f"\x20\x20
O\x03\x01ek\x00
@end
@on LTOL 0
f"cs
O\x04\x01  \x00
@end
@on LTL
f"\x20\x20
O\x04\x01cs\x00
@end
@on INVL 0
f"mh
F/\x20\x20
@end
@on UTL
f"\x20\x20
F/mh
@end
)";

// The middle of a widget on the screen.
Point middleOf(VXWidget* widget) {
    const Rect r = game_test::screenRect(*widget);
    return {static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2)};
}

template <typename W> W* firstOf(VXWidget* widget) {
    std::vector<W*> found;
    if (widget)
        collect(widget, found);
    return found.empty() ? nullptr : found.front();
}

// The game button of a shell at a place of its own.
GameButton* buttonAt(VXWidget* shell, int32_t left, int32_t top) {
    std::vector<GameButton*> buttons;
    if (shell)
        collect(shell, buttons);
    for (GameButton* button : buttons)
        if (button->bounds().left == left && button->bounds().top == top)
            return button;
    return nullptr;
}

GameCascadeButton* menuTitle(GameMenuWindow& menus, uint16_t id) {
    PtrListIter<VXWidget> walk(*menus.menuBar()->getChildren());
    for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem())
        if (static_cast<GameCascadeButton*>(child)->pictureId() == id)
            return static_cast<GameCascadeButton*>(child);
    return nullptr;
}
GameCascadeButton* menuEntry(GameMenuWindow& menus, uint16_t title, uint16_t id) {
    GameCascadeButton* owner = menuTitle(menus, title);
    if (!owner || !owner->pulldown())
        return nullptr;
    PtrListIter<VXWidget> walk(*owner->pulldown()->getChildren());
    for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem())
        if (static_cast<GameCascadeButton*>(child)->pictureId() == id)
            return static_cast<GameCascadeButton*>(child);
    return nullptr;
}

// One step: act runs on idle passes until it answers true; then, when the
// step has a name, the screen is compared with its full repaint.
struct Step {
    std::string name;
    std::function<bool()> act;
};

// Runs the steps from the event loop's idle walk, so they go on inside the
// modal loops of the option dialogs as well.
class Script final : public Callback {
  public:
    explicit Script(toolkit_test::ToolkitScreen& screen) : screen(screen) {}
    void invoke(VXWidget*, const InputEvent*) override {
        if (running || next >= steps.size())
            return;
        running = true;
        Step& step = steps[next];
        const bool done = step.act();
        if (step.name.empty()) {
            if (done)
                ++next;
        } else if (done && !pendingInput()) {
            // A few quiet passes first, so that what the step caused is drawn.
            if (++quiet >= quietPasses) {
                compare(step.name);
                quiet = 0;
                ++next;
            }
        } else {
            quiet = 0;
        }
        running = false;
    }
    bool finished() const { return next >= steps.size(); }
    std::string currentStep() const {
        for (size_t i = next; i < steps.size(); ++i)
            if (!steps[i].name.empty())
                return steps[i].name;
        return "the end";
    }

    std::vector<Step> steps;
    std::vector<std::string> failures;

  private:
    static bool pendingInput() {
        eventRecord waiting{};
        return PeekEvent(1, &waiting) != 0;
    }
    std::vector<uint32_t> grab() const {
        std::vector<uint32_t> pixels;
        pixels.reserve(toolkit_test::screenPixelsWide * toolkit_test::screenPixelsHigh);
        for (int32_t y = 0; y < toolkit_test::screenPixelsHigh; ++y)
            for (int32_t x = 0; x < toolkit_test::screenPixelsWide; ++x)
                pixels.push_back(screen.pixel(x, y));
        return pixels;
    }
    // The screen as drawn, against every window repainted whole.
    void compare(const std::string& name) {
        const std::vector<uint32_t> drawn = grab();
        grafport* previous = currentPort();
        const Region whole(
            Rect(0, 0, toolkit_test::screenPixelsWide - 1, toolkit_test::screenPixelsHigh - 1));
        PtrListIter<FrameShell> walk(windowStack);
        for (FrameShell* frame = walk.currentItem(); frame; frame = walk.nextItem()) {
            frame->repaintArea(&whole);
            frame->client()->repaintArea(&whole);
        }
        selectPort(isOpenWindowPort(previous) ? previous : toolkitScreenPort);
        const std::vector<uint32_t> repainted = grab();
        int32_t count = 0;
        std::ostringstream first;
        for (size_t i = 0; i < drawn.size(); ++i) {
            if (drawn[i] == repainted[i])
                continue;
            if (count++ == 0)
                first << std::hex << "(" << std::dec << i % toolkit_test::screenPixelsWide << ", "
                      << i / toolkit_test::screenPixelsWide << ") drawn 0x" << std::hex << drawn[i]
                      << ", repainted 0x" << repainted[i];
        }
        if (count)
            failures.push_back(name + ": " + std::to_string(count) +
                               " pixels differ from a full repaint, first at " + first.str());
    }

    toolkit_test::ToolkitScreen& screen;
    size_t next = 0;
    bool running = false;
    static constexpr int32_t quietPasses = 3;
    int32_t quiet = 0;
};

class WholeScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(game_test::enterRun(run, sessionText, DEMO_DATA_TOOL, SCRIPTED_HOST_TOOL));
    }
    void TearDown() override { game_test::leaveRun(run.host, run.previous, run.root); }

    // The game started on the headless screen, the script run from its idle
    // walk to the end (or a deadline that only a stuck step reaches), the
    // game stopped again; every step's comparison is reported.
    void play(const std::function<void(std::vector<Step>&)>& script) {
        game_test::playGame([&](MainPanel& panel, GameWiring& wiring, toolkit_test::ToolkitScreen& screen) {
            this->panel = &panel;
            this->wiring = &wiring;
            this->screen = &screen;
            Script steps(screen);
            steps.steps.push_back({"the square shown", [] { return ready(); }});
            script(steps.steps);
            eventManager->addIdleTask(&steps);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
            while (!steps.finished() && std::chrono::steady_clock::now() < deadline)
                screen.pass();
            eventManager->removeIdleTask(&steps);
            std::ifstream log(run.root / "host.log", std::ios::binary);
            const std::string sent((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
            EXPECT_TRUE(steps.finished()) << "stopped before the step \"" << steps.currentStep()
                                          << "\"; the host got: " << testing::PrintToString(sent);
            for (const std::string& failure : steps.failures)
                ADD_FAILURE() << failure;
        });
        screen = nullptr;
    }

    // The first map drawn and the host ready for a command.
    static bool ready() { return game_test::gameReady(); }
    // The host's answers read and nothing waiting in the queue.
    static bool settled() {
        eventRecord waiting{};
        return ready() && game_test::hostAnswered() && PeekEvent(1, &waiting) == 0;
    }

    // Steps of input. Each event is posted by its own step, as a player's
    // hand makes them one after another.
    void addMove(std::vector<Step>& steps, std::function<Point()> to) {
        steps.push_back({"", [to] {
                             const Point p = to();
                             MovePointer(p.x, p.y, 0);
                             return true;
                         }});
    }
    void addClick(std::vector<Step>& steps, const std::string& name, std::function<Point()> at,
                  std::function<bool()> until = settled) {
        auto point = std::make_shared<Point>();
        steps.push_back({"", [at, point] {
                             *point = at();
                             MovePointer(point->x, point->y, 0);
                             return true;
                         }});
        steps.push_back({"", [point] {
                             PostButtonEvent(buttonDownEvent, buttonLeft);
                             return true;
                         }});
        steps.push_back({"", [point] {
                             PostButtonEvent(buttonUpEvent, 0);
                             return true;
                         }});
        steps.push_back({name, until});
    }
    void addKey(std::vector<Step>& steps, const std::string& name, uint16_t scanCode, uint8_t key,
                std::function<bool()> until = settled) {
        steps.push_back({"", [scanCode, key] {
                             PostKeyEvent(keyDownEvent, scanCode, key, 0);
                             PostKeyEvent(keyUpEvent, scanCode, key, 0);
                             return true;
                         }});
        steps.push_back({name, until});
    }
    // A left-button drag, one motion a pass: the press on from, eight moves
    // along the way (through each of via in turn), the release on to.
    void addDrag(std::vector<Step>& steps, const std::string& name, std::function<Point()> from,
                 std::function<Point()> to, std::function<bool()> until = settled,
                 std::vector<std::function<Point()>> via = {}) {
        auto path = std::make_shared<std::vector<Point>>();
        steps.push_back({"", [=] {
                             path->clear();
                             path->push_back(from());
                             for (const auto& point : via)
                                 path->push_back(point());
                             path->push_back(to());
                             MovePointer((*path)[0].x, (*path)[0].y, 0);
                             PostButtonEvent(buttonDownEvent, buttonLeft);
                             return true;
                         }});
        const size_t legs = via.size() + 1;
        for (size_t leg = 0; leg < legs; ++leg)
            for (int step = 1; step <= 8; ++step)
                steps.push_back({"", [=] {
                                     const Point a = (*path)[leg], b = (*path)[leg + 1];
                                     MovePointer(static_cast<int16_t>(a.x + (b.x - a.x) * step / 8),
                                                 static_cast<int16_t>(a.y + (b.y - a.y) * step / 8),
                                                 buttonLeft);
                                     return true;
                                 }});
        steps.push_back({"", [=] {
                             const Point end = path->back();
                             MovePointer(end.x, end.y, buttonLeft);
                             PostButtonEvent(buttonUpEvent, 0);
                             return true;
                         }});
        steps.push_back({name, until});
    }
    // A game menu entry: the hidden menu comes down when the pointer reaches
    // the screen's top, the title is pressed, the press released on the entry.
    void addMenuChoice(std::vector<Step>& steps, const std::string& name, uint16_t title, uint16_t entry,
                       std::function<bool()> until = settled) {
        GameMenuWindow* menus = panel->menus();
        steps.push_back({"", [] {
                             MovePointer(10, 1, 0);
                             return true;
                         }});
        steps.push_back({"", [menus] { return menus->menuShell()->windowY() >= 0; }});
        steps.push_back({"", [menus, title] {
                             const Point at = middleOf(menuTitle(*menus, title));
                             MovePointer(at.x, at.y, 0);
                             PostButtonEvent(buttonDownEvent, buttonLeft);
                             return true;
                         }});
        steps.push_back({"", [menus, title] { return menuTitle(*menus, title)->isPosted(); }});
        steps.push_back({"", [menus, title, entry] {
                             const Point at = middleOf(menuEntry(*menus, title, entry));
                             MovePointer(at.x, at.y, buttonLeft);
                             return true;
                         }});
        steps.push_back(
            {"", [menus, title, entry] { return menuEntry(*menus, title, entry)->isHighlighted(); }});
        steps.push_back({"", [] {
                             PostButtonEvent(buttonUpEvent, 0);
                             return true;
                         }});
        // The pointer leaves the menu, which slides up a second later.
        steps.push_back({"", [] {
                             MovePointer(400, 450, 0);
                             return true;
                         }});
        steps.push_back({"", [this] {
                             screen->advanceTicks(101);
                             return true;
                         }});
        steps.push_back({"", [menus] { return menus->menuShell()->windowY() < 0; }});
        steps.push_back({name, until});
    }
    // The clock moved on by ticks, then held again.
    void addTicks(std::vector<Step>& steps, const std::string& name, int32_t ticks) {
        steps.push_back({"", [this, ticks] {
                             screen->advanceTicks(ticks);
                             return true;
                         }});
        steps.push_back({name, settled});
    }

    PlayerHoldings& holdings() const { return *wiring->holdings(); }
    CommerceWindows& commerce() const { return *wiring->commerce(); }
    StatusPanel& status() const { return *wiring->character()->statusPanel; }

    game_test::GameRun run;
    toolkit_test::ToolkitScreen* screen = nullptr;
    MainPanel* panel = nullptr;
    GameWiring* wiring = nullptr;
};

// The scan codes of the keys the session presses.
constexpr uint16_t f1Scan = 59, f2Scan = 60, f3Scan = 61, f4Scan = 62, f5Scan = 63, f6Scan = 64, f7Scan = 65;
constexpr uint16_t backspaceScan = 14, enterScan = 28;

TEST_F(WholeScreen, EveryWindowMenuDialogHoverAndLineLeavesTheScreenAsAFullRepaintShowsIt) {
    play([&](std::vector<Step>& steps) {
        // The host's notice closed by its corner button.
        addClick(
            steps, "the notice closed", [] { return middleOf(advisorManager->button(0)); },
            [] { return settled() && advisorManager->queued() == 0; });
        // Each container window opened and closed by its key.
        const struct {
            const char* name;
            uint16_t scan;
            uint8_t key;
            std::function<bool()> open;
        } windows[] = {
            {"sack", f2Scan, static_cast<uint8_t>(KeyCode::f1 + 1),
             [this] { return holdings().sackDropWidget() != nullptr; }},
            {"pouch", f3Scan, static_cast<uint8_t>(KeyCode::f1 + 2),
             [this] { return holdings().pouchDropWidget() != nullptr; }},
            {"belt", f4Scan, static_cast<uint8_t>(KeyCode::f1 + 3),
             [this] { return holdings().beltDropWidget() != nullptr; }},
            {"locker", f5Scan, static_cast<uint8_t>(KeyCode::f1 + 4),
             [this] { return holdings().lockerDropWidget() != nullptr; }},
            {"inventory", f6Scan, static_cast<uint8_t>(KeyCode::f1 + 5),
             [this] { return holdings().inventoryDropWidget() != nullptr; }},
            {"ground", f1Scan, KeyCode::f1, [this] { return holdings().groundDropWidget() != nullptr; }},
            {"counter", f7Scan, static_cast<uint8_t>(KeyCode::f1 + 6),
             [this] { return holdings().counterDropWidget() != nullptr; }},
        };
        for (const auto& window : windows) {
            const auto open = window.open;
            addKey(steps, std::string("the ") + window.name + " window open", window.scan, window.key,
                   [open] { return settled() && open(); });
            addKey(steps, std::string("the ") + window.name + " window closed", window.scan, window.key,
                   [open] { return settled() && !open(); });
        }
        // The two sheets from the game menu, each closed by its corner button.
        for (const auto& sheet : {std::pair<uint16_t, const char*>{1002, "attributes"}, {1004, "skills"}}) {
            const uint16_t entry = sheet.first;
            const auto shown = [this, entry] {
                CharacterRecord& record = *wiring->character();
                return entry == 1002 ? record.attributesSheet : record.skillsSheet;
            };
            addMenuChoice(steps, std::string("the ") + sheet.second + " sheet open", 1022, entry,
                          [shown] { return settled() && shown() && shown()->isMapped(); });
            addClick(
                steps, std::string("the ") + sheet.second + " sheet closed",
                [shown] { return middleOf(firstOf<GameButton>(shown())); },
                [shown] { return settled() && !shown(); });
        }
        // Every pull-down opened by a click on its title and closed by a
        // click beside the entries.
        for (uint16_t title : {1020, 1022, 1024, 1026, 1028}) {
            steps.push_back({"", [] {
                                 MovePointer(10, 1, 0);
                                 return true;
                             }});
            steps.push_back({"", [this] { return panel->menus()->menuShell()->windowY() >= 0; }});
            addClick(
                steps, "the menu " + std::to_string(title) + " open",
                [this, title] { return middleOf(menuTitle(*panel->menus(), title)); },
                [this, title] { return settled() && menuTitle(*panel->menus(), title)->isPosted(); });
            addClick(
                steps, "the menu " + std::to_string(title) + " closed", [] { return Point(660, 300); },
                [this, title] { return settled() && !menuTitle(*panel->menus(), title)->isPosted(); });
        }
        // Both option dialogs, left with their cancel button.
        for (const auto& dialog : {std::pair<uint16_t, const char*>{1006, "client"}, {1008, "game"}}) {
            const auto top = [] { return windowManager->shellAt(Point(400, 300)); };
            auto shell = std::make_shared<VXShell*>(nullptr);
            addMenuChoice(steps, std::string("the ") + dialog.second + " options open", 1024, dialog.first,
                          [this, top, shell] {
                              *shell = top();
                              return *shell && *shell != panel->shell() && buttonAt(*shell, 259, 371);
                          });
            addClick(
                steps, std::string("the ") + dialog.second + " options left",
                [shell] { return middleOf(buttonAt(*shell, 259, 371)); },
                [this, top] { return settled() && top() == panel->shell(); });
        }
        // The keepers: the shop closed by its corner, the bank left by its
        // last line, the innkeeper's question answered, the trainer closed.
        addClick(
            steps, "the shop open", [] { return cellPoint(1, 4); },
            [this] { return settled() && commerce().shopWindowOpen(); });
        // A purchase into the free hand, whose thanks lie over the keeper's
        // portrait and the rows beside it until a click closes them.
        addDrag(
            steps, "a sword bought", [this] { return middleOf(&commerce().shopStock().row(0)); },
            [this] { return middleOf(status().leftHand); },
            [] { return settled() && advisorManager->queued() > 0; });
        addClick(
            steps, "the thanks closed", [] { return middleOf(advisorManager->panelWidget()); },
            [] { return settled() && advisorManager->queued() == 0; });
        addClick(
            steps, "the shop closed",
            [this] { return middleOf(firstOf<GameButton>(commerce().shopStock().window()->shellWidget())); },
            [this] { return settled() && !commerce().shopWindowOpen(); });
        addClick(
            steps, "the bank open", [] { return cellPoint(3, 1); },
            [this] { return settled() && commerce().bankDialogOpen(); });
        addClick(
            steps, "the bank closed", [this] { return middleOf(choiceLines(commerce().bankShell()).back()); },
            [this] { return settled() && !commerce().bankDialogOpen(); });
        addClick(
            steps, "the question asked", [] { return cellPoint(3, 6); },
            [this] { return settled() && commerce().choiceDialogOpen(); });
        addClick(
            steps, "the question answered",
            [this] { return middleOf(choiceLines(commerce().choiceDialogShell())[1]); },
            [this] { return settled() && !commerce().choiceDialogOpen(); });
        addClick(
            steps, "the trainer open", [] { return cellPoint(5, 3); },
            [this] { return settled() && commerce().trainerWindowOpen(); });
        // A skill's tooltip shown, then the window closed under it.
        addMove(steps, [this] { return middleOf(commerce().currentTrainerWindow()->cell(6)); });
        addTicks(steps, "a skill's tip shown", 200);
        addClick(
            steps, "the trainer closed",
            [this] { return middleOf(commerce().currentTrainerWindow()->cornerButton(0)); },
            [this] { return settled() && !commerce().trainerWindowOpen(); });
        // Hovering the shop's door and a keeper, and leaving them.
        addMove(steps, [] { return cellPoint(2, 4); });
        addTicks(steps, "the door hovered", 50);
        addMove(steps, [] { return cellPoint(4, 1); });
        addTicks(steps, "the door left", 50);
        addMove(steps, [] { return cellPoint(3, 6); });
        addTicks(steps, "the innkeeper hovered", 50);
        addMove(steps, [] { return cellPoint(6, 7); });
        addTicks(steps, "the innkeeper left", 50);
        // A line typed, erased, typed again and sent.
        const std::string line = "hello";
        for (char c : line)
            addKey(steps, std::string("typed ") + c, 30, static_cast<uint8_t>(c));
        for (size_t i = 0; i < line.size(); ++i)
            addKey(steps, "erased " + std::to_string(i + 1), backspaceScan, KeyCode::backspace);
        for (char c : std::string("hi"))
            addKey(steps, std::string("typed again ") + c, 30, static_cast<uint8_t>(c));
        addKey(steps, "the line sent", enterScan, KeyCode::enter);
    });
}

// The drags: each container's first item into the free left hand and back
// into its window, the hand's item onto a panel button and back, and a drag
// that passes over the panel's buttons and a creature before it ends on the
// hand again. After each drop the screen shows what lies there, with no trace
// of the dragged picture, of a lit button or of a creature's name tag.
TEST_F(WholeScreen, DragsBetweenTheContainersAndTheHandAndOverTheButtonsAndACreatureLeaveNothingBehind) {
    play([&](std::vector<Step>& steps) {
        addClick(
            steps, "the notice closed", [] { return middleOf(advisorManager->button(0)); },
            [] { return settled() && advisorManager->queued() == 0; });
        const auto leftHand = [this] { return middleOf(status().leftHand); };
        const auto handHolds = [this](uint16_t code) {
            return [this, code] { return settled() && wiring->character()->leftHandCode() == code; };
        };
        const struct {
            const char* name;
            uint16_t scan;
            uint8_t key;
            std::function<VXWidget*()> window;
            std::function<VXWidget*()> firstCell;
            uint16_t item;
        } containers[] = {
            {"sack", f2Scan, static_cast<uint8_t>(KeyCode::f1 + 1),
             [this] { return holdings().sackDropWidget(); }, [this] { return &holdings().sackSlots[0]; },
             makeItemCode('a', 'p')},
            {"belt", f4Scan, static_cast<uint8_t>(KeyCode::f1 + 3),
             [this] { return holdings().beltDropWidget(); }, [this] { return &holdings().beltSlots[0]; },
             makeItemCode('b', 'w')},
            {"pouch", f3Scan, static_cast<uint8_t>(KeyCode::f1 + 2),
             [this] { return holdings().pouchDropWidget(); }, [this] { return &holdings().pouchSlots[0]; },
             makeItemCode('k', 'e')},
            {"locker", f5Scan, static_cast<uint8_t>(KeyCode::f1 + 4),
             [this] { return holdings().lockerDropWidget(); }, [this] { return &holdings().lockerSlots[0]; },
             makeItemCode('s', 'c')},
            {"inventory", f6Scan, static_cast<uint8_t>(KeyCode::f1 + 5),
             [this] { return holdings().inventoryDropWidget(); },
             [this] { return &holdings().inventorySlots[0]; }, makeItemCode('h', 'm')},
        };
        for (const auto& place : containers) {
            const std::string name = place.name;
            const auto window = place.window;
            const auto cell = place.firstCell;
            addKey(steps, "the " + name + " window open", place.scan, place.key,
                   [window] { return settled() && window(); });
            addDrag(
                steps, "the " + name + "'s first item in the hand", [cell] { return middleOf(cell()); },
                leftHand, handHolds(place.item));
            addDrag(
                steps, "the item back in the " + name, leftHand, [cell] { return middleOf(cell()); },
                handHolds(emptyItemCode));
            addKey(steps, "the " + name + " window closed", place.scan, place.key,
                   [window] { return settled() && !window(); });
        }
        // Onto the sack's button from the hand, and back from the sack.
        addKey(steps, "the sack open again", f2Scan, static_cast<uint8_t>(KeyCode::f1 + 1),
               [this] { return settled() && holdings().sackDropWidget(); });
        addDrag(
            steps, "the apple in the hand again", [this] { return middleOf(&holdings().sackSlots[0]); },
            leftHand, handHolds(makeItemCode('a', 'p')));
        addDrag(
            steps, "the apple onto the sack's button", leftHand,
            [this] { return middleOf(panel->button(ContainerButton::sack)); }, handHolds(emptyItemCode));
        addKey(steps, "the sack closed again", f2Scan, static_cast<uint8_t>(KeyCode::f1 + 1),
               [this] { return settled() && !holdings().sackDropWidget(); });
        // The right hand's sword over the pouch, sack and belt buttons and the
        // innkeeper, and back onto its own cell.
        addDrag(
            steps, "a drag over the buttons and a creature", [this] { return middleOf(status().rightHand); },
            [this] { return middleOf(status().rightHand); }, settled,
            {[this] { return middleOf(panel->button(ContainerButton::belt)); },
             [this] { return middleOf(panel->button(ContainerButton::pouch)); },
             [] { return cellPoint(3, 6); }, [] { return cellPoint(4, 4); }});
        addTicks(steps, "a while after the drag", 200);
    });
}

// Context help: the game menu's entry puts the main screen in help mode and
// the next left click asks for the topic of the widget clicked, each hand its
// own; help contents says on standard error that there is no viewer. Each
// tells the player so in the message window, in words without the topic's
// number.
TEST_F(WholeScreen, ContextHelpAsksForTheClickedHandsTopicAndHelpContentsSaysThereIsNoViewer) {
    testing::internal::CaptureStderr();
    int32_t topics[2] = {};
    const auto endsWith = [](const std::string& text, const std::string& tail) {
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    };
    const std::string topicLine = "There is no help viewer here: help on what you clicked cannot be shown.";
    std::string afterTopics;
    play([&](std::vector<Step>& steps) {
        addClick(
            steps, "the notice closed", [] { return middleOf(advisorManager->button(0)); },
            [] { return settled() && advisorManager->queued() == 0; });
        HandSlotView* StatusPanel::*const hands[2] = {&StatusPanel::leftHand, &StatusPanel::rightHand};
        for (int32_t i = 0; i < 2; ++i) {
            HandSlotView* StatusPanel::*hand = hands[i];
            addMenuChoice(steps, "the help mode entered", 1028, 1018,
                          [this] { return settled() && panel->shell()->inHelpMode(); });
            addClick(
                steps, "a hand clicked for its topic", [this, hand] { return middleOf(status().*hand); },
                [this, &topics, i] {
                    topics[i] = lastHelpContext();
                    return settled() && !panel->shell()->inHelpMode();
                });
        }
        steps.push_back({"", [&] {
                             afterTopics = game_test::messageText(*panel);
                             return true;
                         }});
        addMenuChoice(steps, "help contents asked for", 1028, 1016, [&] {
            return settled() && endsWith(game_test::messageText(*panel),
                                         "There is no help viewer here: the help contents cannot be shown.");
        });
    });
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(topics[0], 1026) << "the left hand";
    EXPECT_EQ(topics[1], 1027) << "the right hand";
    EXPECT_STREQ(lastHelpFileName(), "morvane.hlp");
    EXPECT_NE(said.find("morvane: no help viewer here to show the contents of morvane.hlp\n"),
              std::string::npos)
        << said;
    // Each line begins with the line end that starts it.
    EXPECT_TRUE(endsWith(afterTopics, topicLine + "\r " + topicLine))
        << "a line for each hand's topic, the last in the message window: "
        << testing::PrintToString(afterTopics);
    EXPECT_EQ(afterTopics.find("1026"), std::string::npos) << "no topic number in the message window";
    EXPECT_EQ(afterTopics.find("1027"), std::string::npos) << "no topic number in the message window";
}

// The client options' change of animation level: the container windows that
// the preferences record as open (as the last shutdown left them) open again.
TEST_F(WholeScreen, ANewAnimationLevelReopensTheContainerWindowsThePreferencesMarkOpen) {
    play([&](std::vector<Step>& steps) {
        addClick(
            steps, "the notice closed", [] { return middleOf(advisorManager->button(0)); },
            [] { return settled() && advisorManager->queued() == 0; });
        steps.push_back({"", [] {
                             prefs.sackWindow.open = 1;
                             prefs.beltWindow.open = 1;
                             return true;
                         }});
        auto shell = std::make_shared<VXShell*>(nullptr);
        addMenuChoice(steps, "the client options open", 1024, 1006, [this, shell] {
            *shell = windowManager->shellAt(Point(400, 300));
            return *shell && *shell != panel->shell() && buttonAt(*shell, 138, 371);
        });
        // The second animation level's button, a radio member beside the
        // first toggle's column (the members are no children of their group).
        addClick(steps, "the second animation level chosen", [shell] {
            std::vector<ToggleButton*> toggles;
            collect(*shell, toggles);
            for (ToggleButton* toggle : toggles)
                if (toggle->bounds().left == 68 && toggle->bounds().top == 71) {
                    const Point first = middleOf(toggle);
                    return Point(static_cast<int16_t>(first.x + 158 - 68),
                                 static_cast<int16_t>(first.y + 246 - 71));
                }
            return Point(0, 0);
        });
        // The left hand, clear of the dialog and of the windows, painted over
        // as a stale picture: the status panel drawn again shows it afresh.
        auto hand = std::make_shared<std::pair<Rect, std::vector<uint32_t>>>();
        steps.push_back({"", [this, hand] {
                             hand->first = game_test::screenRect(*wiring->character()->statusPanel->leftHand);
                             EXPECT_EQ(windowManager->shellAt(Point(hand->first.left, hand->first.top)),
                                       panel->shell());
                             hand->second = screen->pixelsIn(hand->first);
                             game_test::paintOver(hand->first, 0x123456);
                             return true;
                         }});
        addClick(
            steps, "the saved windows open again", [shell] { return middleOf(buttonAt(*shell, 138, 371)); },
            [this] {
                return settled() && holdings().sackDropWidget() && holdings().beltDropWidget() &&
                       !holdings().pouchDropWidget();
            });
        steps.push_back({"", [this, hand] {
                             EXPECT_EQ(screen->pixelsIn(hand->first), hand->second)
                                 << "the status panel is not drawn again";
                             return true;
                         }});
    });
    EXPECT_EQ(prefs.animationLevel, 1);
}

} // namespace
