// Pop-up menus: the column's size on the screen, choosing, closing without a
// choice, the right-button kind, and scrolling while the pointer is held
// below the column, also inside a modal dialog.
#include "toolkit/popup_menu.h"

#include "toolkit/dialog_holder.h"
#include "toolkit/list_walk.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/tests/dialogs_fixture.h"
#include "toolkit/tests/harness/toolkit_harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using toolkit_test::centreOnScreen;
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

} // namespace
