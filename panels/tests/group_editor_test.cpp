// The group editor: the delete cases (a single group, the first group, a
// group the bar does not show, the group the bar shows), edits kept across
// a group switch and dropped by Cancel, the key set's current group kept
// the group on the bar (selector and buttons) through switches, Ok, Cancel
// and deletes and across a save and a load, an icon outside the ranges
// stored as the empty slot, and a second opening raising the open editor; the
// new-group prompt reached by "New": the typed name made a group of empty
// buttons with its entry on the bar and the editor open again, Cancel,
// the name's 15 characters and the full table of groups; the editor taking
// back the keys from the game's menu window when its group chooser closes.
#include "panels/group_editor.h"

#include "core/key_set.h"
#include "core/preferences.h"
#include "panels/choice_menu.h"
#include "panels/game_menu.h"
#include "panels/group_bar.h"
#include "panels/icon_chooser.h"
#include "panels/tests/icon_pictures.h"
#include "panels/tests/panel_fixture.h"
#include "panels/text_field.h"
#include "toolkit/color_scheme.h"
#include "toolkit/frame_shell.h"
#include "toolkit/list_walk.h"
#include "toolkit/modal_dialog.h"
#include "toolkit/tests/dialogs_fixture.h"
#include "toolkit/title_frame.h"
#include "toolkit/vx_label.h"
#include "toolkit/vx_shell.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// What the main panel does with the bar: the group menu and the group shown
// at a load, a new group's entry, the prompt and the editor.
struct EditorDisplay final : KeySetDisplay {
    void rebuildGroups() override {
        groupBar->fillGroupMenu(keySet.groups, keySet.currentGroup, keySet.groupCount);
    }
    void showGroup(int32_t group) override { groupBar->refresh(keySet.groups[group]); }
    void redrawMacroButtons(int32_t) override {}
    void setActiveDiscipline(const char*, uint32_t) override {}
    void addGroupMenuEntry(int32_t, const char* name) override { groupBar->appendGroupEntry(name); }
    void offerAbility(int32_t, const char*) override {}
    void openNewGroupPrompt() override { NewGroupPrompt::open(); }
    void openGroupEditor(int32_t count, int32_t current) override {
        GroupEditorDialog::open(keySet.groups, count, current);
    }
};

class GroupEditorTest : public panels_test::PanelTest {
  protected:
    void SetUp() override {
        archive.putSolid("DOBS", GroupBar::backgroundId, 800, 40, 0x102030);
        panels_test::putIconChooserPictures(archive);
        archive.addType("MENU");
        archive.putSolid("MENU", menuTitleId, 60, 20, 0x600000);
        archive.putSolid("MENU", menuTitleId + 1, 60, 20, 0x006000);
        archive.open();
        keySet = KeySet();
        keySet.macroCount = 6;
        for (int32_t m = 0; m < 6; ++m)
            std::snprintf(keySet.macros[m].name, sizeof keySet.macros[m].name, "m%d", m);
        startBar();
        keySet.display = &display;
    }
    // A new bar on the screen, the application's from now on.
    void startBar() {
        bar = new GroupBar;
        groupBar = bar;
        openWith(bar, 0, 540);
    }
    void TearDown() override {
        keySet.display = nullptr;
        NewGroupPrompt::closeOpen();
        GroupEditorDialog::closeOpen();
        shells.clear();
        groupBar = nullptr;
        PanelTest::TearDown();
    }
    // count groups named G0.., each slot 0 holding macro g.
    void makeGroups(int32_t count, int32_t shown) {
        keySet.groupCount = static_cast<int16_t>(count);
        for (int32_t g = 0; g < count; ++g) {
            std::snprintf(keySet.groups[g].name, sizeof keySet.groups[g].name, "G%d", g);
            keySet.groups[g].buttonMacros[0] = static_cast<int16_t>(g);
            for (int32_t i = 0; i < groupButtons; ++i)
                keySet.groups[g].buttonIconIds[i] = 2521;
        }
        bar->fillGroupMenu(keySet.groups, shown, count);
        bar->selectGroup();
    }
    GroupEditorDialog* openOn(int32_t group) {
        bar->groupSelector()->selectIndex(group);
        bar->selectGroup();
        GroupEditorDialog* editor =
            GroupEditorDialog::open(keySet.groups, keySet.groupCount, keySet.currentGroup);
        screen.runUntilIdle();
        return editor;
    }
    static std::string names() {
        std::string all;
        for (int32_t g = 0; g < keySet.groupCount; ++g)
            all += std::string(keySet.groups[g].name) + " ";
        return all;
    }

    // The push button with this caption in the window.
    static PushButton* buttonNamed(TitleWindow* window, const char* caption) {
        VXShell* shell = window->shell();
        const Rect b = shell->bounds();
        for (int32_t y = b.top; y < b.bottom; y += 2)
            for (int32_t x = b.left; x < b.right; x += 2)
                if (auto* button = dynamic_cast<PushButton*>(
                        shell->hitTest({static_cast<int16_t>(x), static_cast<int16_t>(y)})))
                    if (std::strcmp(button->label().text().chars(), caption) == 0)
                        return button;
        return nullptr;
    }
    void clickOn(VXWidget* widget) {
        ASSERT_NE(widget, nullptr);
        const Point at = toolkit_test::centreOnScreen(widget);
        screen.click(at.x, at.y);
        screen.runUntilIdle();
    }
    void type(const char* text) {
        for (const char* c = text; *c; ++c) {
            screen.typeKey(30, static_cast<uint8_t>(*c));
            screen.runUntilIdle();
        }
    }
    // The prompt reached by the editor's "New", with the name field focused.
    NewGroupPrompt* promptFromTheEditor() {
        GroupEditorDialog* editor = openOn(0);
        clickOn(buttonNamed(editor->titleWindow(), "New"));
        NewGroupPrompt* prompt = NewGroupPrompt::openPrompt();
        if (prompt)
            clickOn(prompt->nameField());
        return prompt;
    }

    static constexpr uint16_t menuTitleId = 1020;

    panels_test::TestGameArchive archive;
    GroupBar* bar = nullptr;
    EditorDisplay display;
};

// The pixels of the title bar's middle row in the colour.
int32_t titlePixelsIn(const toolkit_test::ToolkitScreen& screen, VXShell* shell, uint32_t colour) {
    auto* frame = dynamic_cast<TitleFrame*>(shell->frame());
    if (!frame)
        return 0;
    frame->refresh();
    Rect bar = frame->titleBar()->bounds();
    rectLocalToGlobal(bar);
    int32_t count = 0;
    for (int32_t x = bar.left; x <= bar.right; ++x)
        count += screen.pixel(x, (bar.top + bar.bottom) / 2) == colour ? 1 : 0;
    return count;
}

TEST_F(GroupEditorTest, TheDeleteCases) {
    struct Case {
        int32_t count, barShows, editorShows;
        const char* left;
        int32_t editorAfter, barAfter;
    };
    const Case cases[] = {
        {1, 0, 0, "G0 ", 0, 0},    // a single group stays
        {3, 0, 0, "G1 G2 ", 0, 0}, // the first: the new first in both menus
        {3, 2, 1, "G0 G2 ", 0, 1}, // not the bar's: the bar stays on G2
        {3, 0, 2, "G0 G1 ", 1, 0}, // not the bar's, after it
        {3, 1, 1, "G0 G2 ", 0, 0}, // the bar's own: the group before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        makeGroups(c.count, c.barShows);
        bar->groupSelector()->selectIndex(c.barShows);
        bar->selectGroup();
        GroupEditorDialog* editor = GroupEditorDialog::open(keySet.groups, keySet.groupCount, c.barShows);
        editor->groupMenu()->selectIndex(c.editorShows);
        editor->selectGroup();
        bar->groupSelector()->selectIndex(c.barShows);
        editor->deleteGroup();
        EXPECT_EQ(names(), c.left);
        EXPECT_EQ(editor->groupMenu()->selectedIndex(), c.editorAfter);
        EXPECT_EQ(bar->groupSelector()->selectedIndex(), c.barAfter);
        EXPECT_EQ(bar->groupSelector()->entryList().countEntries(), keySet.groupCount);
        EXPECT_EQ(editor->groupMenu()->entryList().countEntries(), keySet.groupCount);
        EXPECT_EQ(editor->chooser(0)->selectedMacro(), keySet.groups[c.editorAfter].buttonMacros[0]);
        GroupEditorDialog::closeOpen();
        bar->groupSelector()->removeAllItems(true);
    }
}

TEST_F(GroupEditorTest, EditsSurviveASwitchAndCancelDropsOnlyTheShownGroup) {
    makeGroups(2, 0);
    GroupEditorDialog* editor = openOn(0);
    editor->chooser(3)->set(4, 2505);
    editor->groupMenu()->selectIndex(1);
    editor->selectGroup();
    EXPECT_EQ(keySet.currentGroup, 0) << "the bar's group stays the current one";
    editor->chooser(5)->set(2, 2507);
    GroupEditorDialog::closeOpen(); // Cancel
    EXPECT_EQ(keySet.groups[0].buttonMacros[3], 4);
    EXPECT_EQ(keySet.groups[0].buttonIconIds[3], 2505);
    EXPECT_EQ(keySet.groups[1].buttonMacros[5], 0);
}

// One step of the player's in the bar-and-editor table below.
struct EditorStep {
    enum Kind { edit, editorShows, barShows, press } kind;
    int32_t group = 0; // the switches
    int32_t slot = 0;  // edit
    int16_t macro = 0;
    int16_t icon = 0;
    const char* button = nullptr; // press
};
EditorStep editSlot(int32_t slot, int16_t macro, int16_t icon) {
    return {EditorStep::edit, 0, slot, macro, icon};
}
EditorStep editorTo(int32_t group) {
    return {EditorStep::editorShows, group};
}
EditorStep barTo(int32_t group) {
    return {EditorStep::barShows, group};
}
EditorStep pressButton(const char* caption) {
    return {EditorStep::press, 0, 0, 0, 0, caption};
}

// A slot that the key set holds as the player edited it.
struct EditedSlot {
    const char* group;
    int32_t slot;
    int16_t macro;
    uint16_t icon;
};

// Whatever the player does in the editor and on the bar, the key set's
// current group is the group on the bar, its selector's entry and its 15
// buttons; every group keeps the slots edited for it, and the next start
// opens the bar on the group it showed.
TEST_F(GroupEditorTest, TheCurrentGroupIsAlwaysTheGroupOnTheBar) {
    struct Case {
        const char* what;
        int32_t barStart;
        std::vector<EditorStep> steps;
        const char* left;
        int32_t barEnd;
        std::vector<EditedSlot> kept;
    };
    const Case cases[] = {
        {"another group, then Cancel",
         0,
         {editSlot(3, 4, 2505), editorTo(1), editSlot(5, 2, 2507), pressButton("Cancel")},
         "G0 G1 G2 ",
         0,
         {{"G0", 3, 4, 2505}}},
        {"another group, then Ok",
         0,
         {editSlot(3, 4, 2505), editorTo(1), editSlot(5, 2, 2507), pressButton("Ok")},
         "G0 G1 G2 ",
         1,
         {{"G0", 3, 4, 2505}, {"G1", 5, 2, 2507}}},
        {"Delete of the bar's group",
         1,
         {editSlot(2, 3, 2509), pressButton("Delete"), editSlot(4, 5, 2511), pressButton("Cancel")},
         "G0 G2 ",
         0,
         {}},
        {"another group, then Delete of it",
         0,
         {editSlot(3, 4, 2505), editorTo(2), editSlot(1, 5, 2507), pressButton("Delete"),
          pressButton("Cancel")},
         "G0 G1 ",
         0,
         {{"G0", 3, 4, 2505}}},
        {"the bar's group changed, then a switch in the editor",
         0,
         {editSlot(3, 4, 2505), barTo(2), editorTo(1), pressButton("Cancel")},
         "G0 G1 G2 ",
         2,
         {{"G0", 3, 4, 2505}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (Group& each : keySet.groups)
            each = Group{};
        keySet.currentGroup = 0;
        startBar();
        makeGroups(3, c.barStart);
        GroupEditorDialog* editor = openOn(c.barStart);
        for (const EditorStep& step : c.steps) {
            switch (step.kind) {
            case EditorStep::edit:
                editor->chooser(step.slot)->set(step.macro, step.icon);
                break;
            case EditorStep::editorShows:
                editor->groupMenu()->selectIndex(step.group);
                editor->selectGroup();
                break;
            case EditorStep::barShows:
                bar->groupSelector()->selectIndex(step.group);
                bar->selectGroup();
                break;
            case EditorStep::press:
                clickOn(buttonNamed(editor->titleWindow(), step.button));
                break;
            }
        }
        EXPECT_EQ(GroupEditorDialog::openEditor(), nullptr);
        EXPECT_EQ(names(), c.left);
        // The bar and the key set agree.
        const auto barAgrees = [](GroupBar* shown, int32_t group) {
            EXPECT_EQ(keySet.currentGroup, group);
            EXPECT_EQ(shown->groupSelector()->selectedIndex(), group);
            EXPECT_EQ(shown->currentGroup(), &keySet.groups[group]);
            for (int32_t i = 0; i < groupButtons; ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(shown->slot(i)->macroIndex(), keySet.groups[group].buttonMacros[i]);
                EXPECT_EQ(shown->slot(i)->icon(), keySet.groups[group].buttonIconIds[i]);
            }
        };
        barAgrees(bar, c.barEnd);
        // Every group as made (slot 0 holding the macro of its number), with
        // the edits kept.
        for (int32_t g = 0; g < keySet.groupCount; ++g) {
            const Group& group = keySet.groups[g];
            SCOPED_TRACE(group.name);
            for (int32_t i = 0; i < groupButtons; ++i) {
                int16_t macro = i == 0 ? static_cast<int16_t>(group.name[1] - '0') : 0;
                uint16_t icon = 2521;
                for (const EditedSlot& edited : c.kept)
                    if (std::strcmp(edited.group, group.name) == 0 && edited.slot == i)
                        macro = edited.macro, icon = edited.icon;
                EXPECT_EQ(group.buttonMacros[i], macro) << "slot " << i;
                EXPECT_EQ(group.buttonIconIds[i], icon) << "slot " << i;
            }
        }
        // Saved, then loaded at the next start.
        prefs.setCharacterName("Tester");
        keySet.save();
        keySet = KeySet();
        keySet.display = &display;
        keySetLoaded = 0;
        startBar();
        keySet.load("Tester");
        EXPECT_EQ(names(), c.left);
        barAgrees(bar, c.barEnd);
    }
}

TEST_F(GroupEditorTest, OkStoresTheShownGroupWithItsIconsValidated) {
    makeGroups(2, 1);
    keySet.groups[1].buttonIconIds[2] = 9999;
    GroupEditorDialog* editor = openOn(1);
    EXPECT_EQ(editor->chooser(2)->icon(), 2521);
    editor->chooser(0)->set(5, 2509);
    editor->apply();
    EXPECT_EQ(keySet.groups[1].buttonIconIds[2], 2521);
    EXPECT_EQ(keySet.groups[1].buttonMacros[0], 5);
    EXPECT_EQ(bar->slot(0)->macroIndex(), 5) << "the bar shows the stored group";
    EXPECT_EQ(bar->slot(0)->icon(), 2509u);
}

// Ok writes the groups to the character's file at once.
TEST_F(GroupEditorTest, OkWritesTheGroupsToTheCharacterFile) {
    panels_test::OwnFolder folder("groups");
    char savedName[sizeof prefs.characterName];
    std::memcpy(savedName, prefs.characterName, sizeof savedName);
    prefs.setCharacterName("Tester");
    makeGroups(2, 1);
    GroupEditorDialog* editor = openOn(1);
    editor->chooser(0)->set(5, 2509);
    editor->apply();
    const std::string bytes = panels_test::OwnFolder::bytesOf("crts/Tester.ply");
    ASSERT_EQ(bytes.size(), keySetRecordSize);
    KeySet reread;
    reread.fromBytes(reinterpret_cast<const uint8_t*>(bytes.data()));
    EXPECT_EQ(reread.groups[1].buttonMacros[0], 5);
    EXPECT_EQ(reread.groups[1].buttonIconIds[0], 2509);
    std::memcpy(prefs.characterName, savedName, sizeof savedName);
}

TEST_F(GroupEditorTest, OpeningAgainRaisesTheOpenEditor) {
    makeGroups(2, 0);
    GroupEditorDialog* first = openOn(0);
    EXPECT_EQ(GroupEditorDialog::open(keySet.groups, keySet.groupCount, 1), first);
    EXPECT_EQ(first->groupMenu()->selectedIndex(), 0) << "the open editor keeps its group";
    EXPECT_EQ(GroupEditorDialog::openEditor(), first);
}

TEST_F(GroupEditorTest, NewAsksForANameAndOkMakesThatGroupAndOpensTheEditorAgain) {
    makeGroups(2, 1);
    NewGroupPrompt* prompt = promptFromTheEditor();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(GroupEditorDialog::openEditor(), nullptr) << "New closes the editor";
    EXPECT_EQ(prompt->titleWindow()->shell()->windowX(), 10);
    EXPECT_EQ(prompt->titleWindow()->shell()->windowY(), 10);
    EXPECT_EQ(NewGroupPrompt::open(), prompt) << "one prompt at a time";
    type("Archers");
    EXPECT_STREQ(prompt->nameField()->text(), "Archers");
    clickOn(buttonNamed(prompt->titleWindow(), "Ok"));
    EXPECT_EQ(NewGroupPrompt::openPrompt(), nullptr);
    EXPECT_EQ(names(), "G0 G1 Archers ");
    for (int32_t i = 0; i < groupButtons; ++i) {
        EXPECT_EQ(keySet.groups[2].buttonMacros[i], 0);
        EXPECT_EQ(keySet.groups[2].buttonIconIds[i], 2521);
    }
    EXPECT_EQ(bar->groupSelector()->entryList().countEntries(), 3);
    EXPECT_EQ(bar->groupSelector()->selectedIndex(), 0) << "the bar stays on its group";
    GroupEditorDialog* editor = GroupEditorDialog::openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->groupMenu()->entryList().countEntries(), 3);
    EXPECT_EQ(editor->groupMenu()->selectedIndex(), keySet.currentGroup);
}

TEST_F(GroupEditorTest, TheNamePromptsBounds) {
    const struct {
        int32_t groups;
        const char* typed;
        const char* button;
        const char* left;
        bool made;
    } cases[] = {
        {1, "Healers", "Cancel", "G0 ", false},                             // Cancel makes nothing
        {1, "ABCDEFGHIJKLMNOPQRST", "Ok", "G0 ABCDEFGHIJKLMNO ", true},     // 15 characters at most
        {1, "", "Ok", "G0  ", true},                                        // an empty name is a name
        {maxGroups, "More", "Ok", "G0 G1 G2 G3 G4 G5 G6 G7 G8 G9 ", false}, // no eleventh group
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        bar->groupSelector()->removeAllItems(true);
        makeGroups(c.groups, 0);
        NewGroupPrompt* prompt = promptFromTheEditor();
        ASSERT_NE(prompt, nullptr);
        type(c.typed);
        clickOn(buttonNamed(prompt->titleWindow(), c.button));
        EXPECT_EQ(NewGroupPrompt::openPrompt(), nullptr);
        EXPECT_EQ(names(), c.left);
        EXPECT_EQ(bar->groupSelector()->entryList().countEntries(), keySet.groupCount);
        EXPECT_EQ(GroupEditorDialog::openEditor() != nullptr, c.made)
            << "the editor opens on a new group only";
        GroupEditorDialog::closeOpen();
    }
}

// The game's menu window stays open on the layer of pop-ups, above every
// dialog; the chooser's pop-up closing, on an entry or off the list (over
// the menu window), leaves the editor the active window, not that one.
TEST_F(GroupEditorTest, TheEditorKeepsTheKeysAfterItsGroupChooserCloses) {
    makeGroups(3, 0);
    GameMenuWindow gameMenu;
    addMenuTitle(gameMenu.menuBar(), panels_test::TestGameArchive::file(), "MENU", menuTitleId);
    gameMenu.open();
    GroupEditorDialog* editor = openOn(0);
    VXShell* shell = editor->titleWindow()->shell();
    const uint32_t active = colorScheme->colour(ColorScheme::activeTitleBackground);
    const uint32_t inactive = colorScheme->colour(ColorScheme::inactiveTitleBackground);
    ASSERT_NE(active, inactive);
    const struct {
        const char* how;
        int32_t releaseOn; // the entry; -1: off the list
        int32_t shown;
    } cases[] = {{"on an entry", 2, 2}, {"off the list", -1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ChoiceMenu* chooser = editor->groupMenu();
        const Point at = toolkit_test::centreOnScreen(chooser);
        screen.press(at.x, at.y);
        screen.runUntilIdle();
        ASSERT_TRUE(chooser->isOpen());
        ASSERT_EQ(windowManager->activeShell(), &chooser->popupShell());
        const Point gameMenuPlace = toolkit_test::centreOnScreen(gameMenu.menuBar());
        const Point release = c.releaseOn >= 0
                                  ? toolkit_test::centreOnScreen(itemAt(chooser->entryList(), c.releaseOn))
                                  : gameMenuPlace;
        screen.movePointer(release.x, release.y);
        screen.release(release.x, release.y);
        screen.runUntilIdle();
        ASSERT_FALSE(chooser->isOpen());
        EXPECT_EQ(chooser->selectedIndex(), c.shown);
        EXPECT_EQ(editor->chooser(0)->selectedMacro(), keySet.groups[c.shown].buttonMacros[0]);

        EXPECT_EQ(windowManager->activeShell(), shell);
        EXPECT_GT(titlePixelsIn(screen, shell, active), 0);
        EXPECT_EQ(titlePixelsIn(screen, shell, inactive), 0) << "the title in the inactive colour";
        VXWidget* focused = shell->focusWidget();
        ASSERT_NE(focused, nullptr);
        screen.typeKey(toolkit_test::scan::tab, '\t');
        screen.runUntilIdle();
        EXPECT_NE(shell->focusWidget(), focused) << "Tab moves the editor's own focus";
        EXPECT_NE(shell->focusWidget(), nullptr);
    }
}

} // namespace
