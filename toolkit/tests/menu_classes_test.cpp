// The menu classes: mnemonics, a menu bar opening its pull-down on a press,
// choosing an item by releasing over it, Escape closing the menus, and the
// activation on closing: straight back to the bar's window, or staying with
// a window that opened while the pull-down was held.
#include "toolkit/menu_classes.h"

#include "toolkit/event_manager.h"
#include "toolkit/frame_shell.h"
#include "toolkit/list_walk.h"
#include "toolkit/picture.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"
#include "toolkit/tests/dialogs_fixture.h"
#include "toolkit/tests/harness/toolkit_harness.h"
#include "toolkit/tests/held_menu_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using toolkit_test::centreOnScreen;
using toolkit_test::CountCallback;
using toolkit_test::ToolkitScreen;

TEST(MenuMnemonic, TheFirstTildeMarksTheKeyAndNoTildeIsShown) {
    struct Case {
        const char* label;
        const char* text;
        int16_t index;
        char key;
    };
    const Case cases[] = {
        {"~File", "File", 0, 'f'}, {"Save ~As", "Save As", 5, 'a'},  {"Plain", "Plain", -1, 0},
        {"End~", "End", -1, 0},    {"~One ~Two", "One Two", 0, 'o'},
    };
    for (const Case& c : cases) {
        const Mnemonic parsed = parseMnemonic(c.label);
        EXPECT_EQ(parsed.text, c.text) << c.label;
        EXPECT_EQ(parsed.index, c.index) << c.label;
        EXPECT_EQ(parsed.key, c.key) << c.label;
    }
}

TEST(MenuCascadeButton, TheAltFlagGivesTheHotKeyItsModifier) {
    ToolkitScreen screen;
    VXCascadeButton bar("~Game", alignCentre, true);
    VXCascadeButton item("~Quit", alignLeft, false);
    EXPECT_EQ(bar.hotKey, 'g');
    EXPECT_EQ(bar.hotKeyModifiers, modifierAlt);
    EXPECT_EQ(item.hotKey, 'q');
    EXPECT_EQ(item.hotKeyModifiers, 0);
    EXPECT_STREQ(bar.text().chars(), "Game");
    bar.setLabel("~Play");
    EXPECT_EQ(bar.hotKey, 'p');
    EXPECT_EQ(bar.hotKeyModifiers, modifierAlt);
    EXPECT_NE(bar.getPulldown(), nullptr);
    EXPECT_EQ(bar.getPulldown(), nullptr) << "one pull-down per button";
}

class MenuBarOnScreen : public toolkit_test::ControlTest {
  protected:
    void SetUp() override {
        bar = new VXMenuBar;
        game = bar->addMenu("~Game");
        open = game->addItem("~Open", new CountCallback(&fired));
        game->addItem("~Quit", nullptr);
        openWith(bar, 10, 10);
    }
    VXMenuBar* bar = nullptr;
    VXPulldownMenu* game = nullptr;
    VXCascadeButton* open = nullptr;
    int32_t fired = 0;
};

TEST_F(MenuBarOnScreen, APressOpensThePulldownAndAReleaseOverAnItemChoosesIt) {
    VXCascadeButton* title = game->ownerButton();
    const Point at = centreOnScreen(title);
    screen.press(at.x, at.y);
    screen.runUntilIdle();
    ASSERT_TRUE(game->menuShell().isMapped());
    EXPECT_NE(menuActive, 0);
    EXPECT_EQ(bar->openMenu(), game);
    EXPECT_EQ(eventManager->grabbedWidget(), bar);
    EXPECT_GT(game->menuShell().windowY(), at.y) << "below the button";

    const Point item = centreOnScreen(open);
    screen.movePointer(item.x, item.y);
    screen.runUntilIdle();
    EXPECT_TRUE(open->isArmed());
    screen.release(item.x, item.y);
    screen.runUntilIdle();
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(game->menuShell().isMapped());
    EXPECT_EQ(menuActive, 0);
    EXPECT_EQ(bar->openMenu(), nullptr);
    EXPECT_TRUE(eventManager->noPointerGrab());
}

// The item under the pointer shows armed, raised, on the screen; the item the
// pointer left goes flat again.
TEST_F(MenuBarOnScreen, TheItemUnderThePointerAloneShowsRaised) {
    const Point at = centreOnScreen(game->ownerButton());
    screen.press(at.x, at.y);
    screen.runUntilIdle();
    ASSERT_TRUE(game->menuShell().isMapped());
    VXCascadeButton* quit = dynamic_cast<VXCascadeButton*>(game->childAfter(open));
    ASSERT_NE(quit, nullptr);
    const std::map<uint32_t, char> legend = {
        {open->colour[0], 'L'}, {open->colour[1], 'D'}, {open->colour[3], 'b'}};
    const std::string flat = toolkit_test::topLeftEdge(screen, open, legend);
    ASSERT_EQ(flat.find_first_not_of("b|"), std::string::npos) << flat;
    std::string raised = flat;
    std::replace(raised.begin(), raised.end(), 'b', 'L');

    const auto moveOver = [&](VXCascadeButton* item) {
        const Point p = centreOnScreen(item);
        screen.movePointer(p.x, p.y);
        screen.runUntilIdle();
    };
    moveOver(open);
    EXPECT_EQ(toolkit_test::topLeftEdge(screen, open, legend), raised);
    EXPECT_EQ(toolkit_test::topLeftEdge(screen, quit, legend), flat);
    moveOver(quit);
    EXPECT_EQ(toolkit_test::topLeftEdge(screen, open, legend), flat) << "the item the pointer left";
    EXPECT_EQ(toolkit_test::topLeftEdge(screen, quit, legend), raised);
    screen.release(at.x + 300, at.y + 300);
    screen.runUntilIdle();
    EXPECT_FALSE(game->menuShell().isMapped());
}

TEST_F(MenuBarOnScreen, EscapeClosesTheOpenMenus) {
    VXCascadeButton* title = game->ownerButton();
    const Point at = centreOnScreen(title);
    screen.press(at.x, at.y);
    screen.release(at.x, at.y);
    screen.runUntilIdle();
    ASSERT_TRUE(game->menuShell().isMapped());
    EXPECT_EQ(bar->handleEvent([] {
        InputEvent escape;
        escape.kind = inputKeyDown;
        escape.keyCode = KeyCode::escape;
        return escape;
    }()),
              0);
    EXPECT_FALSE(game->menuShell().isMapped());
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(eventManager->noPointerGrab());
}

TEST(MenuWindowOnScreen, ARaisedBevelFramesTheBackgroundPictureOrColour) {
    ToolkitScreen screen;
    for (const bool withPicture : {true, false}) {
        auto window = std::make_unique<MenuWindow>(200);
        window->menuBar()->addMenu("~Game");
        // A blank picture is black, which no colour of the scheme is.
        if (withPicture)
            delete window->setPicture(Picture::blank(8, 8));
        window->open();
        screen.runUntilIdle();
        window->refresh();
        Rect r = window->bounds();
        rectLocalToGlobal(r);
        selectPort(toolkitScreenPort);
        const uint32_t light = window->colour[0], dark = window->colour[1];
        const uint32_t inside = withPicture ? 0x000000 : window->colour[3];
        ASSERT_NE(light, inside);
        ASSERT_NE(dark, inside);
        const int32_t midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
        const char* what = withPicture ? "with a picture" : "with colour 4";
        EXPECT_EQ(screen.pixel(r.left, midY), light) << what;
        EXPECT_EQ(screen.pixel(midX, r.top), light) << what;
        EXPECT_EQ(screen.pixel(r.right, midY), dark) << what;
        EXPECT_EQ(screen.pixel(midX, r.bottom), dark) << what;
        // Inside the bevel, beside the menu bar, the background shows.
        EXPECT_EQ(screen.pixel(r.left + 1, midY), inside) << what;
        EXPECT_EQ(screen.pixel(r.right - 1, midY), inside) << what;
        EXPECT_EQ(screen.pixel(midX, r.top + 1), inside) << what;
        window->close();
        screen.runUntilIdle();
        EXPECT_EQ(screen.pixel(r.left, midY), toolkit_test::windowBackground) << what << ": closed";
    }
}

// A menu bar whose one title opens "Open" (counting its firings) and "Quit".
VXMenuBar* makeBar(int32_t* fired) {
    auto* bar = new VXMenuBar;
    VXPulldownMenu* game = bar->addMenu("~Game");
    game->addItem("~Open", new CountCallback(fired));
    game->addItem("~Quit", nullptr);
    return bar;
}

using WindowWithBar = toolkit_test::TitledWindowWith<VXMenuBar>;

VXPulldownMenu* pulldownOf(VXMenuBar* bar) {
    return static_cast<VXCascadeButton*>(itemAt(*bar->getChildren(), 0))->pulldown();
}

VXCascadeButton* firstItemOf(VXPulldownMenu* menu) {
    return static_cast<VXCascadeButton*>(itemAt(*menu->getChildren(), 0));
}

class PulldownHeld : public toolkit_test::ControlTest {};

// A window that opens while the pull-down is held, on the layer of the
// window holding the bar or on the pull-downs' layer, where it meets both the
// pull-down and the bar's window, takes the activation. Closing the
// pull-down, on an item or off the menu, leaves it active and on top: it
// shows whole where the windows meet and where the pull-down lay, the rest of
// the screen is as before the press (the bar's window inactive then too),
// and a key reaches it.
TEST_F(PulldownHeld, AWindowOpenedWhileThePulldownIsHeldKeepsTheActivation) {
    constexpr uint32_t openedColour = 0x0000ff;
    const struct {
        const char* how;
        uint32_t layer;
        bool onItem;
    } cases[] = {{"the bar window's layer, on an item", normalLayer, true},
                 {"the bar window's layer, off the menu", normalLayer, false},
                 {"the pull-downs' layer, on an item", dialogLayer, true},
                 {"the pull-downs' layer, off the menu", dialogLayer, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        int32_t fired = 0;
        WindowWithBar window(makeBar(&fired));
        VXPulldownMenu* game = pulldownOf(window.held);
        // Active before the press, so that the bar's window shows inactive.
        const toolkit_test::PatchWindow elsewhere = openPatch(600, 450, 60, 60, 0xff00ff);
        ASSERT_EQ(windowManager->activeShell(), elsewhere.shell);
        const std::vector<uint32_t> before = toolkit_test::wholeScreen(screen);

        const Point at = centreOnScreen(game->ownerButton());
        screen.press(at.x, at.y);
        screen.runUntilIdle();
        ASSERT_TRUE(game->menuShell().isMapped());
        const Rect pulldownRect = toolkit_test::screenRectOf(game);
        const toolkit_test::PatchWindow opened = openPatch(125, 170, 200, 100, openedColour, c.layer);
        opened.patch->usedKeys = "k";
        ASSERT_EQ(windowManager->activeShell(), opened.shell);
        const Rect openedRect = opened.screenRect();
        const Point meet(250, 230);
        ASSERT_TRUE(openedRect.contains({135, 178}) && pulldownRect.contains({135, 178}))
            << "the window meets the pull-down";
        ASSERT_TRUE(openedRect.contains(meet) &&
                    toolkit_test::screenRectOf(window.dialog.shell()->frame()).contains(meet))
            << "the window meets the bar's window";
        VXCascadeButton* item = firstItemOf(game);
        ASSERT_FALSE(openedRect.contains(centreOnScreen(item))) << "the item released on shows";

        toolkit_test::releaseOn(screen, at, c.onItem ? item : nullptr);
        ASSERT_FALSE(game->menuShell().isMapped());
        EXPECT_EQ(fired, c.onItem ? 1 : 0);
        EXPECT_TRUE(eventManager->noPointerGrab());

        EXPECT_EQ(windowManager->activeShell(), opened.shell);
        EXPECT_EQ(windowManager->frameAt(meet), opened.shell->frame()) << "on top where the windows meet";
        EXPECT_EQ(
            toolkit_test::differencesOutside(toolkit_test::paintedOver(before, openedRect, openedColour),
                                             toolkit_test::wholeScreen(screen), toolkit_test::offScreen),
            0)
            << "the window whole and on top, the pull-down and its shadow gone, the bar's window inactive";

        toolkit_test::typeKAfresh(screen, {opened.patch, window.focused});
        EXPECT_EQ(toolkit_test::keyDownsOffered(*opened.patch, 'k'), 1) << "the key reaches the window";
        EXPECT_TRUE(window.focused->offered.empty()) << "nothing reaches the bar's window";
        shells.clear();
    }
}

// With the pull-down the active window as it closes, the activation goes from
// it straight to the bar's window: a window of the pull-downs' layer above
// the bar's window is never activated on the way.
TEST_F(PulldownHeld, ClosingHandsTheActivationStraightToTheBarsWindow) {
    for (const bool onItem : {true, false}) {
        SCOPED_TRACE(onItem ? "on an item" : "off the menu");
        int32_t fired = 0;
        WindowWithBar window(makeBar(&fired));
        VXPulldownMenu* game = pulldownOf(window.held);
        const toolkit_test::PatchWindow above = openPatch(200, 200, 200, 100, 0x0000ff, dialogLayer);
        const Point at = centreOnScreen(game->ownerButton());
        screen.press(at.x, at.y);
        screen.runUntilIdle();
        ASSERT_EQ(windowManager->activeShell(), &game->menuShell());
        const int32_t focusIns = above.patch->focusIns;
        const int32_t focusOuts = above.patch->focusOuts;

        toolkit_test::releaseOn(screen, at, onItem ? firstItemOf(game) : nullptr);
        ASSERT_FALSE(game->menuShell().isMapped());
        EXPECT_EQ(fired, onItem ? 1 : 0);
        EXPECT_EQ(windowManager->activeShell(), window.dialog.shell());
        EXPECT_EQ(above.patch->focusIns, focusIns) << "the window above never took the activation";
        EXPECT_EQ(above.patch->focusOuts, focusOuts);
        shells.clear();
    }
}

} // namespace
