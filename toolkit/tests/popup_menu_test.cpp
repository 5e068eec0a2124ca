// Pop-up menus: the column's size on the screen, choosing, closing without a
// choice, the right-button kind, scrolling while the pointer is held below
// the column, also inside a modal dialog, the activation going back to the
// menu's window past a window of a higher layer, straight from the pop-up,
// and staying with a window that opened while the pop-up was held.
#include "toolkit/popup_menu.h"

#include "toolkit/dialog_holder.h"
#include "toolkit/frame_shell.h"
#include "toolkit/list_walk.h"
#include "toolkit/modal_dialog.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/tests/controls_fixture.h"
#include "toolkit/tests/dialogs_fixture.h"
#include "toolkit/tests/harness/toolkit_harness.h"
#include "toolkit/tests/held_menu_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using toolkit_test::centreOnScreen;
using toolkit_test::ColourPatch;
using toolkit_test::CountCallback;
using toolkit_test::ToolkitScreen;

constexpr int32_t entryPixels = 14;

PopupMenu* makeMenu(int32_t entries, int32_t* fired = nullptr, uint16_t selector = 0) {
    auto* menu = new PopupMenu(20, 80, 20, selector);
    for (int32_t i = 0; i < entries; ++i) {
        PopupMenuItem* entry;
        if (selector == 0)
            entry = new PopupMenuTextItem(("entry " + std::to_string(i)).c_str(), nullptr);
        else
            entry = new PopupMenuItem(selector);
        entry->setSize(60, entryPixels);
        if (fired)
            entry->setCallback(new CountCallback(fired));
        menu->addChild(entry);
    }
    return menu;
}

TEST(PopupMenuEntries, SelectionFollowsTheListOfEntries) {
    ToolkitScreen screen; // the menu's shell takes a port of the screen
    std::unique_ptr<PopupMenu> menu(makeMenu(3));
    EXPECT_EQ(menu->selectedIndex(), 0) << "the first entry added";
    menu->selectIndex(2);
    EXPECT_EQ(menu->selectedIndex(), 2);
    menu->selectIndex(3);
    EXPECT_EQ(menu->selectedIndex(), 2) << "no such entry";
    PopupMenuItem* removed = itemAt(menu->entryList(), 2);
    menu->removeChild(removed);
    EXPECT_EQ(menu->selectedIndex(), 2) << "the number of entries once the selection has left";
    delete removed;
    menu->removeAllItems(true);
    EXPECT_EQ(menu->selectedIndex(), -1);
}

class PopupMenuOnScreen : public toolkit_test::ControlTest {
  protected:
    void open(PopupMenu* made) {
        menu = made;
        openWith(menu, 100, 10);
    }
    // Releases the button held on the open menu over the entry, or off the
    // list (entry -1), 400 pixels right of the menu.
    void releaseOn(PopupMenu& held, int32_t entry) {
        toolkit_test::releaseOn(screen, centreOnScreen(&held),
                                entry >= 0 ? itemAt(held.entryList(), entry) : nullptr);
    }

    PopupMenu* menu = nullptr;
    int32_t fired = 0;
};

TEST_F(PopupMenuOnScreen, TheColumnShowsWhatFitsOnTheScreen) {
    struct Case {
        int32_t entries, visible;
    };
    // (600 - 6 - 20) / 14 = 41 entries fit.
    for (const Case& c : {Case{40, 40}, Case{41, 41}, Case{60, 41}, Case{1, 1}}) {
        std::unique_ptr<VXShell> own(new VXPlainShell(0, 0));
        auto* made = makeMenu(c.entries);
        own->add(made);
        own->createFrame(300, 0);
        made->popUp();
        PopupMenuColumn& column = made->popupColumn();
        EXPECT_EQ(column.visibleEntries(), c.visible) << c.entries << " entries";
        EXPECT_EQ(column.bounds().height(), c.visible * entryPixels + 6);
        EXPECT_EQ(column.bounds().width(), 80 - 2) << "the menu's width is wider than the entries";
        EXPECT_EQ(column.children().countEntries(), c.visible);
        EXPECT_EQ(made->popupShell().windowX(), 301) << "one pixel inside the menu";
        made->hide();
        EXPECT_FALSE(made->isOpen());
    }
}

TEST_F(PopupMenuOnScreen, ReleasingOverAnEntryChoosesItAndFiresAfterTheClose) {
    open(makeMenu(5, &fired));
    const Point at = centreOnScreen(menu);
    screen.press(at.x, at.y);
    screen.runUntilIdle();
    ASSERT_TRUE(menu->isOpen());
    const Point third = centreOnScreen(itemAt(menu->entryList(), 3));
    screen.movePointer(third.x, third.y);
    screen.runUntilIdle();
    EXPECT_EQ(itemAt(menu->entryList(), 3)->highlight, 1u);
    screen.release(third.x, third.y);
    screen.runUntilIdle();
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(menu->selectedIndex(), 3);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(menu->popupColumn().children().isEmpty());
}

// The entry under the pointer shows raised on the screen; the one the pointer
// left goes flat again.
TEST_F(PopupMenuOnScreen, TheEntryUnderThePointerAloneShowsRaised) {
    open(makeMenu(5));
    const Point at = centreOnScreen(menu);
    screen.press(at.x, at.y);
    screen.runUntilIdle();
    ASSERT_TRUE(menu->isOpen());
    PopupMenuItem* second = itemAt(menu->entryList(), 1);
    PopupMenuItem* fourth = itemAt(menu->entryList(), 3);
    const std::map<uint32_t, char> legend = {{second->colour[0], 'L'},
                                             {second->colour[1], 'D'},
                                             {second->colour[2], 't'},
                                             {second->colour[3], 'b'}};
    const auto edge = [&](PopupMenuItem* entry) { return toolkit_test::topLeftEdge(screen, entry, legend); };
    const std::string flat = edge(second);
    ASSERT_EQ(flat.find_first_not_of("b|"), std::string::npos) << flat;
    const std::string raised = std::string(flat.find('|'), 'L') + "|" + std::string(entryPixels - 1, 'L');

    const Point over = centreOnScreen(second);
    screen.movePointer(over.x, over.y);
    screen.runUntilIdle();
    EXPECT_EQ(edge(second), raised);
    EXPECT_EQ(edge(fourth), flat);

    const Point next = centreOnScreen(fourth);
    screen.movePointer(next.x, next.y);
    screen.runUntilIdle();
    EXPECT_EQ(edge(second), flat) << "the entry the pointer left";
    EXPECT_EQ(edge(fourth), raised);
    releaseOn(*menu, -1);
}

TEST_F(PopupMenuOnScreen, ReleasingOutsideClosesWithoutAChoice) {
    open(makeMenu(5, &fired));
    const Point at = centreOnScreen(menu);
    screen.press(at.x, at.y);
    screen.runUntilIdle();
    screen.movePointer(at.x + 300, at.y);
    screen.release(at.x + 300, at.y);
    screen.runUntilIdle();
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(menu->selectedIndex(), 0);
    EXPECT_EQ(fired, 0);
}

TEST_F(PopupMenuOnScreen, ARightButtonMenuIgnoresTheLeftButton) {
    open(makeMenu(3, &fired, 1));
    const Point at = centreOnScreen(menu);
    screen.click(at.x, at.y);
    screen.runUntilIdle();
    EXPECT_FALSE(menu->isOpen());
    screen.press(at.x, at.y, buttonRight);
    screen.runUntilIdle();
    ASSERT_TRUE(menu->isOpen());
    const Point second = centreOnScreen(itemAt(menu->entryList(), 1));
    screen.movePointer(second.x, second.y);
    screen.press(second.x, second.y, buttonRight | buttonLeft);
    screen.press(second.x, second.y, buttonRight);
    screen.runUntilIdle();
    EXPECT_TRUE(menu->isOpen()) << "a left release chooses nothing";
    screen.release(second.x, second.y);
    screen.runUntilIdle();
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(menu->selectedIndex(), 1);
    EXPECT_EQ(fired, 1);
}

TEST_F(PopupMenuOnScreen, SelectingWhileOpenClosesThePopUp) {
    open(makeMenu(5));
    menu->popUp();
    ASSERT_TRUE(menu->isOpen());
    menu->selectIndex(4);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(menu->selectedIndex(), 4);
}

// Holds the button below the column until the last entry shows, then
// chooses it: the pop-up's events pass a modal run of the dialog holding the menu.
void scrollToTheEndAndChoose(ToolkitScreen& screen, PopupMenu& menu, DialogHolder* dialog) {
    const auto pass = [&] {
        if (dialog)
            while (screen.modalPass(*dialog)) {
            }
        else
            screen.runUntilIdle();
    };
    const Point at = centreOnScreen(&menu);
    screen.press(at.x, at.y);
    pass();
    PopupMenuColumn& column = menu.popupColumn();
    ASSERT_TRUE(menu.isOpen());
    ASSERT_EQ(column.visibleEntries(), 41);
    Rect columnRect = column.bounds();
    column.refresh();
    rectLocalToGlobal(columnRect);
    screen.movePointer(at.x, columnRect.bottom + 5);
    pass();
    ASSERT_TRUE(column.isScrolling());
    // One entry per idle turn: the first turn ran with the motion's pass.
    for (int32_t turn = 0; turn < 30; ++turn)
        pass();
    EXPECT_EQ(column.lastVisibleEntry(), lastItem(menu.entryList()));
    EXPECT_EQ(column.firstVisibleEntry(), itemAt(menu.entryList(), 19));
    EXPECT_EQ(column.children().countEntries(), 41);
    EXPECT_EQ(column.lastVisibleEntry()->bounds().top, 3 + 40 * entryPixels);
    screen.movePointer(at.x, columnRect.bottom - 3);
    pass();
    EXPECT_FALSE(column.isScrolling()) << "back inside the column";
    const Point last = centreOnScreen(column.lastVisibleEntry());
    screen.release(last.x, last.y);
    pass();
    EXPECT_FALSE(menu.isOpen());
    EXPECT_EQ(menu.selectedIndex(), 59) << "the chosen entry, after scrolling";
}

TEST_F(PopupMenuOnScreen, HoldingBelowTheColumnScrollsUntilTheLastEntryShows) {
    open(makeMenu(60, &fired));
    scrollToTheEndAndChoose(screen, *menu, nullptr);
    EXPECT_EQ(fired, 1);
}

TEST_F(PopupMenuOnScreen, InsideAModalDialogThePopUpScrollsAndChooses) {
    DialogHolder dialog;
    dialog.shell.reset(new VXPlainShell(0, 0));
    auto* held = makeMenu(60, &fired);
    dialog.add(held);
    dialog.shell->setLayer(dialogLayer);
    dialog.shell->createFrame(200, 10);
    scrollToTheEndAndChoose(screen, *held, &dialog);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(dialog.done, 0);
}

using toolkit_test::differencesOutside;
using toolkit_test::offScreen;
using toolkit_test::screenRectOf;
using toolkit_test::wholeScreen;
using WindowWithMenu = toolkit_test::TitledWindowWith<PopupMenu>;

// A titled window of layer 0 holding the menu and a focused patch, and a
// window of the pop-up's layer 2 that the column overlaps, as the game's
// menu window stays open above every dialog. Closing the pop-up makes the
// titled window active again, its title in the active colour and its focus
// patch taking the keys, and leaves the screen as it was before the press
// (the menu itself redrawn as a whole repaint draws it).
TEST_F(PopupMenuOnScreen, ClosingGivesTheMenusWindowBackItsActivationAndLeavesNoTrace) {
    const struct {
        const char* how;
        int32_t releaseOn; // the entry; -1: off the list
        int32_t selected;
    } cases[] = {{"on an entry", 3, 3}, {"off the list", -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        fired = 0;
        WindowWithMenu window(makeMenu(5, &fired));
        TitleWindow& dialog = window.dialog;
        PopupMenu* held = window.held;
        ColourPatch* focused = window.focused;
        const toolkit_test::PatchWindow above = openPatch(150, 160, 200, 100, 0x0000ff, dialogLayer);
        ASSERT_EQ(windowManager->activeShell(), above.shell);
        const Point inDialog = toolkit_test::centreOnScreen(focused);
        screen.click(inDialog.x, inDialog.y);
        screen.runUntilIdle();
        ASSERT_EQ(windowManager->activeShell(), dialog.shell());
        const std::vector<uint32_t> before = wholeScreen(screen);

        const Point at = centreOnScreen(held);
        screen.press(at.x, at.y);
        screen.runUntilIdle();
        ASSERT_TRUE(held->isOpen());
        const Rect columnRect = screenRectOf(&held->popupColumn());
        ASSERT_TRUE(columnRect.contains({160, 200})) << "the column lies over the window above the dialog";
        EXPECT_NE(screen.pixel(160, 200), 0x0000ffu);
        releaseOn(*held, c.releaseOn);
        ASSERT_FALSE(held->isOpen());
        EXPECT_EQ(held->selectedIndex(), c.selected);
        EXPECT_EQ(fired, c.releaseOn >= 0 ? 1 : 0);

        EXPECT_EQ(windowManager->activeShell(), dialog.shell());
        const std::vector<uint32_t> after = wholeScreen(screen);
        const Rect menuRect = screenRectOf(held);
        EXPECT_EQ(differencesOutside(before, after, c.selected != 0 ? menuRect : offScreen), 0)
            << "the pop-up and its shadow are gone, the title shows the active colour";
        held->refresh();
        held->draw(held->bounds());
        EXPECT_EQ(differencesOutside(after, wholeScreen(screen), offScreen), 0)
            << "the menu as a repaint draws it";

        const size_t offeredBefore = above.patch->offered.size();
        focused->offered.clear();
        focused->usedKeys = "k";
        screen.typeKey(37, 'k');
        screen.runUntilIdle();
        ASSERT_EQ(focused->offered.size(), 1u) << "the key reaches the dialog's focus";
        EXPECT_EQ(focused->offered[0].key(), 'k');
        EXPECT_EQ(above.patch->offered.size(), offeredBefore);
        shells.clear();
    }
}

// A window that opens while the pop-up is held, on the menu's window's layer
// or on the pop-ups' layer, where it meets both the column and the menu's
// window, takes the activation. Closing the pop-up, on an entry or off the
// list, leaves it active and on top: it shows whole where the two windows
// meet and where the column lay, the rest of the screen is as before the
// press (the menu's window inactive then too), and a key reaches it.
TEST_F(PopupMenuOnScreen, AWindowOpenedWhileThePopUpIsHeldKeepsTheActivation) {
    constexpr uint32_t openedColour = 0x0000ff;
    const struct {
        const char* how;
        uint32_t layer;
        int32_t releaseOn; // the entry; -1: off the list
        int32_t selected;
    } cases[] = {{"the menu window's layer, on an entry", normalLayer, 3, 3},
                 {"the menu window's layer, off the list", normalLayer, -1, 0},
                 {"the pop-ups' layer, on an entry", dialogLayer, 3, 3},
                 {"the pop-ups' layer, off the list", dialogLayer, -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        fired = 0;
        WindowWithMenu window(makeMenu(5, &fired));
        // Active before the press, so that the menu's window shows inactive.
        const toolkit_test::PatchWindow elsewhere = openPatch(600, 450, 60, 60, 0xff00ff);
        ASSERT_EQ(windowManager->activeShell(), elsewhere.shell);
        const std::vector<uint32_t> before = wholeScreen(screen);

        const Point at = centreOnScreen(window.held);
        screen.press(at.x, at.y);
        screen.runUntilIdle();
        ASSERT_TRUE(window.held->isOpen());
        const toolkit_test::PatchWindow opened = openPatch(170, 180, 200, 100, openedColour, c.layer);
        opened.patch->usedKeys = "k";
        ASSERT_EQ(windowManager->activeShell(), opened.shell);
        const Rect openedRect = opened.screenRect();
        const Rect columnRect = screenRectOf(&window.held->popupColumn());
        const Point meet(250, 230);
        ASSERT_TRUE(openedRect.contains({175, 190}) && columnRect.contains({175, 190}))
            << "the window meets the column";
        ASSERT_TRUE(openedRect.contains(meet) && screenRectOf(window.dialog.shell()->frame()).contains(meet))
            << "the window meets the menu's window";
        if (c.releaseOn >= 0) {
            ASSERT_FALSE(openedRect.contains(centreOnScreen(itemAt(window.held->entryList(), c.releaseOn))))
                << "the entry released on shows";
        }

        releaseOn(*window.held, c.releaseOn);
        ASSERT_FALSE(window.held->isOpen());
        EXPECT_EQ(window.held->selectedIndex(), c.selected);
        EXPECT_EQ(fired, c.releaseOn >= 0 ? 1 : 0);

        EXPECT_EQ(windowManager->activeShell(), opened.shell);
        EXPECT_EQ(windowManager->frameAt(meet), opened.shell->frame()) << "on top where the two meet";
        const std::vector<uint32_t> expected = toolkit_test::paintedOver(before, openedRect, openedColour);
        const Rect menuRect = screenRectOf(window.held);
        EXPECT_EQ(differencesOutside(expected, wholeScreen(screen), c.selected != 0 ? menuRect : offScreen),
                  0)
            << "the window whole and on top, the pop-up and its shadow gone, the menu's window inactive";

        toolkit_test::typeKAfresh(screen, {opened.patch, window.focused});
        EXPECT_EQ(toolkit_test::keyDownsOffered(*opened.patch, 'k'), 1) << "the key reaches the window";
        EXPECT_TRUE(window.focused->offered.empty()) << "nothing reaches the menu's window";
        shells.clear();
    }
}

// With the pop-up the active window as it closes, the activation goes from
// it straight to the menu's window: a window of the pop-ups' layer above the
// menu's window is never activated on the way.
TEST_F(PopupMenuOnScreen, ClosingHandsTheActivationStraightToTheMenusWindow) {
    for (const int32_t entry : {3, -1}) {
        SCOPED_TRACE(entry >= 0 ? "on an entry" : "off the list");
        WindowWithMenu window(makeMenu(5));
        const toolkit_test::PatchWindow above = openPatch(150, 160, 200, 100, 0x0000ff, dialogLayer);
        const Point at = centreOnScreen(window.held);
        screen.press(at.x, at.y);
        screen.runUntilIdle();
        ASSERT_EQ(windowManager->activeShell(), &window.held->popupShell());
        const int32_t focusIns = above.patch->focusIns;
        const int32_t focusOuts = above.patch->focusOuts;

        releaseOn(*window.held, entry);
        ASSERT_FALSE(window.held->isOpen());
        EXPECT_EQ(windowManager->activeShell(), window.dialog.shell());
        EXPECT_EQ(above.patch->focusIns, focusIns) << "the window above never took the activation";
        EXPECT_EQ(above.patch->focusOuts, focusOuts);
        shells.clear();
    }
}

} // namespace
