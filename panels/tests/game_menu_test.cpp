// The game's menus on the headless screen: press, drag and release choosing
// "quit" (sent without the prefix byte), click-and-click choosing, clicks
// elsewhere and on the edge pictures closing, another title taking over,
// Esc passing on with nothing open, the window hiding and coming back, a
// window that opened while a pull-down was held keeping the activation, and
// the menu window closed with a pull-down open taking it along.
#include "panels/game_menu.h"

#include "panels/tests/command_fixture.h"
#include "toolkit/event_manager.h"
#include "toolkit/frame_shell.h"
#include "toolkit/input_event.h"
#include "toolkit/tests/dialogs_fixture.h"
#include "toolkit/tests/harness/toolkit_harness.h"
#include "toolkit/tests/held_menu_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using panels_test::TestGameArchive;

struct Commands final : GameMenuCommands {
    void openAttributesSheet() override { calls.push_back("attributes"); }
    void openSkillsSheet() override { calls.push_back("skills"); }
    void showClientOptions() override { calls.push_back("client options"); }
    void showGameOptions() override { calls.push_back("game options"); }
    void resetWindowPositions() override { calls.push_back("reset positions"); }
    void openMacroList() override { calls.push_back("macro list"); }
    void openGroupEditor() override { calls.push_back("group editor"); }
    void showHelpContents() override { calls.push_back("help contents"); }
    void startContextHelp() override { calls.push_back("context help"); }
    std::vector<std::string> calls;
};

class GameMenuTest : public panels_test::PanelTest {
  protected:
    void SetUp() override {
        archive.addType("MENU");
        for (uint16_t id = 1020; id <= 1028; id += 2) {
            archive.putSolid("MENU", id, 60, 20, 0x600000u + id);
            archive.putSolid("MENU", static_cast<uint16_t>(id + 1), 60, 20, 0x006000u + id);
        }
        for (uint16_t id = 1000; id <= 1018; id += 2) {
            archive.putSolid("MENU", id, 100, 20, 0x000060u + id);
            archive.putSolid("MENU", static_cast<uint16_t>(id + 1), 100, 20, 0x606000u + id);
        }
        for (uint16_t id : {1030, 1031, 1032, 1033})
            archive.putSolid("MENU", id, 100, 6, 0x303030);
        archive.open();
        window = std::make_unique<GameMenuWindow>();
        fillGameMenus(*window, TestGameArchive::file(), &wire, &commands);
        window->open();
        screen.runUntilIdle();
    }
    void TearDown() override {
        window.reset();
        PanelTest::TearDown();
    }
    GameCascadeButton* title(int32_t index) {
        PtrListIter<VXWidget> walk(*window->menuBar()->getChildren());
        VXWidget* child = walk.currentItem();
        for (int32_t i = 0; i < index; ++i)
            child = walk.nextItem();
        return static_cast<GameCascadeButton*>(child);
    }
    // The entry of the title's pull-down with the picture id.
    GameCascadeButton* entry(int32_t titleIndex, uint16_t id) {
        PtrListIter<VXWidget> walk(*title(titleIndex)->pulldown()->getChildren());
        for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem())
            if (static_cast<GameCascadeButton*>(child)->pictureId() == id)
                return static_cast<GameCascadeButton*>(child);
        return nullptr;
    }
    Point at(VXWidget* widget) { return toolkit_test::centreOnScreen(widget); }
    void moveTo(Point p) {
        screen.movePointer(p.x, p.y);
        screen.runUntilIdle();
    }
    void click(Point p) {
        screen.click(p.x, p.y);
        screen.runUntilIdle();
    }
    bool anyPosted() { return window->menuBar()->posted() != nullptr; }

    TestGameArchive archive;
    panels_test::WireRecorder wire;
    Commands commands;
    std::unique_ptr<GameMenuWindow> window;
};

TEST_F(GameMenuTest, PressDragAndReleaseOnQuitClosesTheMenusThenSendsQuit) {
    const Point titlePoint = at(title(0));
    screen.press(titlePoint.x, titlePoint.y);
    screen.runUntilIdle();
    ASSERT_TRUE(title(0)->isPosted());
    EXPECT_EQ(cascadeFlag, 1);
    EXPECT_TRUE(title(0)->isHighlighted());
    const Point quit = at(entry(0, 1000));
    moveTo(quit);
    EXPECT_TRUE(entry(0, 1000)->isHighlighted());
    screen.release(quit.x, quit.y);
    screen.runUntilIdle();
    EXPECT_EQ(wire.bytes, "quit\r");
    EXPECT_FALSE(anyPosted());
    EXPECT_EQ(cascadeFlag, 0);
    EXPECT_FALSE(title(0)->isHighlighted());
    EXPECT_TRUE(eventManager->noPointerGrab());
}

// What the screen shows while browsing: the pressed title and the entry
// under the pointer in their highlighted pictures, the title staying lit
// while its pull-down is open, another title taking the light over, and a
// chosen entry plain again when its pull-down next opens.
TEST_F(GameMenuTest, TheHighlightedPicturesShowWhileBrowsing) {
    const auto shown = [&](VXWidget* widget) {
        const Point p = at(widget);
        return screen.pixel(p.x, p.y);
    };
    const auto plainTitle = [](uint32_t id) { return 0x600000u + id; };
    const auto litTitle = [](uint32_t id) { return 0x006000u + id; };
    const auto plainEntry = [](uint32_t id) { return 0x000060u + id; };
    const auto litEntry = [](uint32_t id) { return 0x606000u + id; };
    EXPECT_EQ(shown(title(3)), plainTitle(1026));
    const Point titlePoint = at(title(3));
    screen.press(titlePoint.x, titlePoint.y);
    screen.runUntilIdle();
    EXPECT_EQ(shown(title(3)), litTitle(1026));
    EXPECT_EQ(shown(entry(3, 1012)), plainEntry(1012));
    moveTo(at(entry(3, 1012)));
    EXPECT_EQ(shown(entry(3, 1012)), litEntry(1012));
    EXPECT_EQ(shown(title(3)), litTitle(1026)) << "lit while its pull-down is open";
    moveTo(at(entry(3, 1014)));
    EXPECT_EQ(shown(entry(3, 1012)), plainEntry(1012));
    EXPECT_EQ(shown(entry(3, 1014)), litEntry(1014));
    moveTo(at(title(2)));
    EXPECT_EQ(shown(title(3)), plainTitle(1026));
    EXPECT_EQ(shown(title(2)), litTitle(1024));
    moveTo(at(title(3)));
    const Point chosen = at(entry(3, 1012));
    moveTo(chosen);
    screen.release(chosen.x, chosen.y);
    screen.runUntilIdle();
    EXPECT_EQ(commands.calls, std::vector<std::string>{"macro list"});
    EXPECT_EQ(shown(title(3)), plainTitle(1026));
    click(at(title(3)));
    ASSERT_TRUE(title(3)->isPosted());
    EXPECT_EQ(shown(entry(3, 1012)), plainEntry(1012));
    click({400, 400});
    EXPECT_FALSE(anyPosted());
}

TEST_F(GameMenuTest, AClickOnATitleKeepsItsMenuOpenForAClickOnAnEntry) {
    struct Case {
        int32_t titleIndex;
        uint16_t entryId; // 0: a click elsewhere
        const char* call;
    };
    const Case cases[] = {{3, 1012, "macro list"}, {2, 1006, "client options"}, {4, 1018, "context help"},
                          {1, 1030, nullptr},      {1, 1032, nullptr},          {2, 0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entryId);
        commands.calls.clear();
        click(at(title(c.titleIndex)));
        ASSERT_TRUE(title(c.titleIndex)->isPosted()) << "the pull-down stays open";
        if (c.entryId) {
            const Point p = at(entry(c.titleIndex, c.entryId));
            moveTo(p);
            click(p);
        } else {
            click({400, 400});
        }
        EXPECT_FALSE(anyPosted());
        EXPECT_EQ(commands.calls, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
        EXPECT_TRUE(eventManager->noPointerGrab());
    }
    EXPECT_EQ(wire.bytes, "");
}

// Every title's pull-down holds its entries in order between the two edge
// pictures, and each entry chosen does its own thing.
TEST_F(GameMenuTest, EveryEntryOfEveryTitleInItsPlaceWithItsAction) {
    struct Title {
        uint16_t id;
        std::vector<std::pair<uint16_t, const char*>> entries; // action; null: quit to the host
    };
    const Title titles[] = {
        {1020, {{1000, nullptr}}},
        {1022, {{1002, "attributes"}, {1004, "skills"}}},
        {1024, {{1006, "client options"}, {1008, "game options"}, {1010, "reset positions"}}},
        {1026, {{1012, "macro list"}, {1014, "group editor"}}},
        {1028, {{1016, "help contents"}, {1018, "context help"}}},
    };
    ASSERT_EQ(window->menuBar()->getChildren()->countEntries(), 5);
    for (int32_t t = 0; t < 5; ++t) {
        const Title& expected = titles[t];
        EXPECT_EQ(title(t)->pictureId(), expected.id);
        std::vector<uint16_t> ids;
        PtrListIter<VXWidget> walk(*title(t)->pulldown()->getChildren());
        for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem())
            ids.push_back(static_cast<GameCascadeButton*>(child)->pictureId());
        std::vector<uint16_t> wanted{1030};
        for (const auto& [id, action] : expected.entries)
            wanted.push_back(id);
        wanted.push_back(1032);
        ASSERT_EQ(ids, wanted) << expected.id;
        for (const auto& [id, action] : expected.entries) {
            SCOPED_TRACE(id);
            commands.calls.clear();
            wire.bytes.clear();
            click(at(title(t)));
            const Point p = at(entry(t, id));
            moveTo(p);
            click(p);
            EXPECT_EQ(commands.calls, action ? std::vector<std::string>{action} : std::vector<std::string>{});
            EXPECT_EQ(wire.bytes, action ? "" : "quit\r");
        }
    }
}

TEST_F(GameMenuTest, AnotherTitleTakesTheOpenMenusPlace) {
    click(at(title(1)));
    ASSERT_TRUE(title(1)->isPosted());
    moveTo(at(title(3)));
    EXPECT_TRUE(title(3)->isPosted());
    EXPECT_FALSE(title(1)->isPosted());
    EXPECT_FALSE(title(1)->isHighlighted());
    EXPECT_FALSE(title(1)->pulldown()->menuShell().isMapped());
    // Keys reach the bar through the windows around it.
    InputEvent key;
    key.kind = inputKeyDown;
    key.keyCode = 'a';
    EXPECT_EQ(window->menuBar()->handleEvent(key), 0);
    EXPECT_FALSE(anyPosted()) << "any key closes the menus";
    EXPECT_TRUE(eventManager->noPointerGrab());
    key.keyCode = KeyCode::escape;
    EXPECT_EQ(window->menuBar()->handleEvent(key), 1) << "nothing open: Esc passes on";
}

TEST_F(GameMenuTest, TheWindowHidesWithinASecondAndComesBackWhenThePointerReturns) {
    const int32_t height = window->menuShell()->bounds().height();
    moveTo(at(title(0)));
    moveTo({400, 300});
    screen.advanceTicks(101);
    screen.runUntilIdle();
    EXPECT_EQ(window->menuShell()->windowY(), 3 - height);
    moveTo({10, 1});
    EXPECT_EQ(window->menuShell()->windowY(), 0);
}

// A window that opens while a pull-down is held, on the main windows' layer
// (the sack's by F2) or on the menu window's own layer (a window the host
// opens), meeting the pull-down and the menu window, takes the activation.
// Closing the pull-down, on an entry or off the menu, leaves it active:
// it shows whole where the pull-down lay, and where it meets the menu window
// the upper of the two by layer shows, the rest of the screen as before the
// press; a key reaches it.
TEST_F(GameMenuTest, AWindowOpenedWhileAPulldownIsHeldKeepsTheActivation) {
    constexpr uint32_t openedColour = 0x0000ff;
    const struct {
        const char* how;
        uint32_t layer;
        bool onEntry;
        const char* call;
    } cases[] = {{"the main windows' layer, on an entry", normalLayer, true, "macro list"},
                 {"the main windows' layer, off the menu", normalLayer, false, nullptr},
                 {"the menu window's layer, on an entry", dialogLayer, true, "macro list"},
                 {"the menu window's layer, off the menu", dialogLayer, false, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        commands.calls.clear();
        const std::vector<uint32_t> before = toolkit_test::wholeScreen(screen);
        const Point pressed = at(title(3));
        screen.press(pressed.x, pressed.y);
        screen.runUntilIdle();
        ASSERT_TRUE(title(3)->isPosted());
        const Rect pulldownRect = toolkit_test::screenRectOf(title(3)->pulldown());
        const Rect menuRect = toolkit_test::screenRectOf(window->menuShell()->frame());
        const toolkit_test::PatchWindow opened = openPatch(20, 15, 190, 100, openedColour, c.layer);
        opened.patch->usedKeys = "k";
        ASSERT_EQ(windowManager->activeShell(), opened.shell);
        const Rect openedRect = opened.screenRect();
        const Point onPulldown(200, 50), onMenuWindow(100, 20);
        ASSERT_TRUE(openedRect.contains(onPulldown) && pulldownRect.contains(onPulldown) &&
                    !menuRect.contains(onPulldown))
            << "the window meets the pull-down";
        ASSERT_TRUE(openedRect.contains(onMenuWindow) && menuRect.contains(onMenuWindow))
            << "the window meets the menu window";
        GameCascadeButton* chosen = entry(3, 1012);
        ASSERT_FALSE(openedRect.contains(at(chosen))) << "the entry released on shows";

        toolkit_test::releaseOn(screen, pressed, c.onEntry ? chosen : nullptr);
        ASSERT_FALSE(anyPosted());
        EXPECT_FALSE(title(3)->isHighlighted());
        EXPECT_EQ(commands.calls, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
        EXPECT_TRUE(eventManager->noPointerGrab());

        EXPECT_EQ(windowManager->activeShell(), opened.shell);
        EXPECT_EQ(windowManager->frameAt(onPulldown), opened.shell->frame()) << "where the pull-down lay";
        const bool aboveTheMenuWindow = c.layer == dialogLayer;
        EXPECT_EQ(windowManager->frameAt(onMenuWindow),
                  aboveTheMenuWindow ? opened.shell->frame() : window->menuShell()->frame())
            << "where the window meets the menu window";
        Rect shows = openedRect;
        if (!aboveTheMenuWindow)
            shows.top = static_cast<int16_t>(menuRect.bottom + 1);
        EXPECT_EQ(toolkit_test::differencesOutside(toolkit_test::paintedOver(before, shows, openedColour),
                                                   toolkit_test::wholeScreen(screen),
                                                   toolkit_test::offScreen),
                  0)
            << "the window whole where it shows, the pull-down gone, the menu window as before";

        toolkit_test::typeKAfresh(screen, {opened.patch});
        EXPECT_EQ(toolkit_test::keyDownsOffered(*opened.patch, 'k'), 1) << "the key reaches the window";
        shells.clear();
        screen.runUntilIdle();
    }
}

// A window of the menu window's layer that opened while one title's
// pull-down was held stays above the menu window when another title's
// pull-down takes that one's place (and the activation). Closing the menus
// then hands the activation from that pull-down straight to the menu window:
// the window is never activated on the way.
TEST_F(GameMenuTest, AnotherTitleLeavesTheWindowOnTopAndTheCloseGoesStraightToTheMenuWindow) {
    for (const bool onEntry : {true, false}) {
        SCOPED_TRACE(onEntry ? "on an entry" : "off the menu");
        const Point pressed = at(title(1));
        screen.press(pressed.x, pressed.y);
        screen.runUntilIdle();
        ASSERT_TRUE(title(1)->isPosted());
        const toolkit_test::PatchWindow between = openPatch(20, 15, 150, 100, 0x0000ff, dialogLayer);
        moveTo(at(title(3)));
        ASSERT_TRUE(title(3)->isPosted());
        const Point meet(100, 20);
        EXPECT_EQ(windowManager->frameAt(meet), between.shell->frame()) << "above the menu window";
        ASSERT_EQ(windowManager->activeShell(), &title(3)->pulldown()->menuShell());
        const int32_t focusIns = between.patch->focusIns;
        const int32_t focusOuts = between.patch->focusOuts;

        toolkit_test::releaseOn(screen, pressed, onEntry ? entry(3, 1012) : nullptr);
        ASSERT_FALSE(anyPosted());
        EXPECT_EQ(windowManager->activeShell(), window->menuShell());
        EXPECT_EQ(between.patch->focusIns, focusIns) << "the window between never took the activation";
        EXPECT_EQ(between.patch->focusOuts, focusOuts);
        shells.clear();
        screen.runUntilIdle();
    }
}

// The menu window closed while a title's pull-down is open, held by a press
// or left open by a click: the pull-down's window goes with it, no grab is
// left and the screen is as it was with neither window on it.
TEST_F(GameMenuTest, ClosingTheMenuWindowTakesTheOpenPulldownWithIt) {
    window->close();
    screen.runUntilIdle();
    const std::vector<uint32_t> bare = toolkit_test::wholeScreen(screen);
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "held by a press" : "left open by a click");
        window->open();
        screen.runUntilIdle();
        const Point pressed = at(title(2));
        if (held) {
            screen.press(pressed.x, pressed.y);
            screen.runUntilIdle();
        } else {
            click(pressed);
        }
        ASSERT_TRUE(title(2)->isPosted());
        GameMenuShell& pulldown = title(2)->pulldown()->menuShell();
        ASSERT_TRUE(pulldown.isMapped());
        const Point onPulldown = at(entry(2, 1008));

        window->close();
        screen.runUntilIdle();
        EXPECT_FALSE(pulldown.isMapped());
        EXPECT_FALSE(anyPosted());
        EXPECT_EQ(cascadeFlag, 0);
        EXPECT_FALSE(title(2)->isHighlighted());
        EXPECT_TRUE(eventManager->noPointerGrab());
        EXPECT_EQ(toolkit_test::differencesOutside(bare, toolkit_test::wholeScreen(screen),
                                                   toolkit_test::offScreen),
                  0)
            << "neither the pull-down nor the menu window shows";
        if (held) {
            screen.release(onPulldown.x, onPulldown.y);
            screen.runUntilIdle();
        }
        EXPECT_TRUE(commands.calls.empty());
    }
}

} // namespace
