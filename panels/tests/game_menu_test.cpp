// The game's menus on the headless screen: press, drag and release choosing
// "quit" (sent without the prefix byte), click-and-click choosing, clicks
// elsewhere and on the edge pictures closing, another title taking over,
// Esc passing on with nothing open, the window hiding and coming back, and
// the window destroyed with its idle task.
#include "panels/game_menu.h"

#include "panels/tests/command_fixture.h"
#include "toolkit/event_manager.h"
#include "toolkit/frame_shell.h"
#include "toolkit/input_event.h"
#include "toolkit/tests/dialogs_fixture.h"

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

} // namespace
