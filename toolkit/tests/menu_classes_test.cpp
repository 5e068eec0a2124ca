// The menu classes: mnemonics, a menu bar opening its pull-down on a press,
// choosing an item by releasing over it, and Escape closing the menus.
#include "toolkit/menu_classes.h"

#include "toolkit/event_manager.h"
#include "toolkit/picture.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"
#include "toolkit/tests/dialogs_fixture.h"
#include "toolkit/tests/harness/toolkit_harness.h"

#include <gtest/gtest.h>

#include <memory>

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

} // namespace
