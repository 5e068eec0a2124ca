// The group editor: the delete cases (a single group, the first group, a
// group the bar does not show, the group the bar shows), edits kept across
// a group switch and dropped by Cancel, an icon outside the ranges stored
// as the empty slot, and a second opening raising the open editor.
#include "panels/group_editor.h"

#include "core/key_set.h"
#include "panels/choice_menu.h"
#include "panels/group_bar.h"
#include "panels/icon_chooser.h"
#include "panels/tests/icon_pictures.h"
#include "panels/tests/panel_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

class GroupEditorTest : public panels_test::PanelTest {
  protected:
    void SetUp() override {
        archive.putSolid("DOBS", GroupBar::backgroundId, 800, 40, 0x102030);
        panels_test::putIconChooserPictures(archive);
        archive.open();
        keySet = KeySet();
        keySet.macroCount = 6;
        for (int32_t m = 0; m < 6; ++m)
            std::snprintf(keySet.macros[m].name, sizeof keySet.macros[m].name, "m%d", m);
        bar = new GroupBar;
        groupBar = bar;
        openWith(bar, 0, 540);
    }
    void TearDown() override {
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

    panels_test::TestGameArchive archive;
    GroupBar* bar = nullptr;
};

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
    EXPECT_EQ(keySet.currentGroup, 1);
    editor->chooser(5)->set(2, 2507);
    GroupEditorDialog::closeOpen(); // Cancel
    EXPECT_EQ(keySet.groups[0].buttonMacros[3], 4);
    EXPECT_EQ(keySet.groups[0].buttonIconIds[3], 2505);
    EXPECT_EQ(keySet.groups[1].buttonMacros[5], 0);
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

TEST_F(GroupEditorTest, OpeningAgainRaisesTheOpenEditor) {
    makeGroups(2, 0);
    GroupEditorDialog* first = openOn(0);
    EXPECT_EQ(GroupEditorDialog::open(keySet.groups, keySet.groupCount, 1), first);
    EXPECT_EQ(first->groupMenu()->selectedIndex(), 0) << "the open editor keeps its group";
    EXPECT_EQ(GroupEditorDialog::openEditor(), first);
}

} // namespace
