// The macro list and editor: a doubled name editing the first macro, the
// extra row of the next empty record, the editor's fields shown and stored
// (the key table, a system macro keeping its command), an editor whose
// macro went meanwhile storing nothing, and both freed with their windows.
#include "panels/macro_list.h"

#include "core/key_set.h"
#include "core/preferences.h"
#include "panels/tests/panel_fixture.h"
#include "panels/text_field.h"
#include "toolkit/modal_dialog.h"
#include "toolkit/scrolled_list.h"
#include "toolkit/vx_label.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Drives the macro list and its editor through their own methods and then looks at the global key
// set or the character's key file. SetUp refills the key set with three editable macros, so
// changes made by one test do not reach the next. An editor copies a macro's values into its
// fields when opened, and apply writes them back to the record of that index. The windows are
// closed through their close action.
class MacroListTest : public panels_test::PanelTest {
  protected:
    void SetUp() override {
        archive.open();
        keySet = KeySet();
        keySet.reset();
        keySet.macroCount = 3;
        const char* names[3] = {"bow", "bow", "wave"};
        for (int32_t i = 0; i < 3; ++i) {
            std::strcpy(keySet.macros[i].name, names[i]);
            keySet.macros[i].editable = 1;
        }
        // Macro 0 alone gets a command, a key and a flag, which sets it apart from the second
        // macro named "bow".
        std::strcpy(keySet.macros[0].command, "*bow\r");
        keySet.macros[0].key = 12;
        keySet.macros[0].alt = 1;
    }
    static void close(TitleWindow* window) { window->closeAction()->invoke(nullptr, nullptr); }

    panels_test::TestGameArchive archive;
};

TEST_F(MacroListTest, ADoubledNameEditsTheFirstAndTheExtraRowBecomesAMacro) {
    MacroListDialog* list = MacroListDialog::open();
    screen.runUntilIdle();
    EXPECT_EQ(list->list()->allRows().countEntries(), 4) << "three macros and the next empty record";
    PtrListIter<ListRow> walk(list->list()->allRows());
    // The iterator stands on the first row here, so the next call yields the second.
    walk.currentItem();
    list->list()->select(walk.nextItem()); // the second "bow"
    list->openEditor();
    ASSERT_NE(list->lastEditor(), nullptr);
    // The macro is looked up by name, and the first match wins: the row at index 1 opens macro 0.
    // The key f12 and the alt flag below confirm whose values are shown.
    EXPECT_EQ(list->lastEditor()->macroIndex(), 0);
    EXPECT_STREQ(list->lastEditor()->keyField()->text(), "f12");
    EXPECT_TRUE(list->lastEditor()->flag(1)->isOn());
    close(list->lastEditor()->titleWindow());

    PtrListIter<ListRow> last(list->list()->allRows());
    ListRow* row = last.currentItem();
    // Stops with row on the last entry, the one for the empty record at index 3. Opening its
    // editor is enough to raise the count from 3 to 4.
    for (ListRow* next = row; next; next = last.nextItem())
        row = next;
    list->list()->select(row);
    list->openEditor();
    EXPECT_EQ(keySet.macroCount, 4) << "the empty record exists, also when cancelled";
    close(list->lastEditor()->titleWindow());
    close(list->titleWindow());
    screen.runUntilIdle();

    // A full key set has no empty record left to offer, so the extra row must be missing.
    keySet.macroCount = maxMacros;
    MacroListDialog* full = MacroListDialog::open();
    EXPECT_EQ(full->list()->allRows().countEntries(), maxMacros);
    close(full->titleWindow());
}

TEST_F(MacroListTest, TheEditorStoresItsFieldsAndSavesThem) {
    MacroEditor* editor = MacroEditor::open(0);
    screen.runUntilIdle();
    editor->nameField()->setText("Bow low");
    editor->commandField()->setText("*bow low\r");
    // Goes through the same key table as the plain functions: "ab" is no function key, so its
    // first letter is stored.
    editor->keyField()->setText("ab");
    editor->flag(3)->setOn();
    editor->apply();
    EXPECT_STREQ(keySet.macros[0].name, "Bow low");
    EXPECT_STREQ(keySet.macros[0].command, "*bow low\r");
    EXPECT_EQ(keySet.macros[0].key, 'a');
    EXPECT_EQ(keySet.macros[0].autoReturn, 1);
    EXPECT_EQ(keySet.changed, 1u);
    close(editor->titleWindow());

    // Cleared before the editor opens, since that decides whether it gets a command field. Without
    // one, apply must leave "~a" alone while still storing the key.
    keySet.macros[2].editable = 0;
    std::strcpy(keySet.macros[2].command, "~a");
    MacroEditor* system = MacroEditor::open(2);
    EXPECT_EQ(system->commandField(), nullptr) << "a system macro shows no command";
    system->keyField()->setText("F7");
    system->apply();
    EXPECT_STREQ(keySet.macros[2].command, "~a");
    EXPECT_EQ(keySet.macros[2].key, 7);
    close(system->titleWindow());
}

// Each of the six boxes, on alone, sets its own field of the macro.
TEST_F(MacroListTest, EachFlagBoxStoresItsOwnField) {
    // Listed in the order of the boxes, so one index serves both the box and the field it must
    // set.
    uint8_t Macro::*const fields[6] = {&Macro::ctrl,       &Macro::alt,        &Macro::shift,
                                       &Macro::autoReturn, &Macro::targetLock, &Macro::needsPath};
    for (int32_t box = 0; box < 6; ++box) {
        SCOPED_TRACE(box);
        MacroEditor* editor = MacroEditor::open(0);
        screen.runUntilIdle();
        // The macro starts with alt on and keeps the box stored in the round before, so the boxes
        // must be cleared for one to be on alone.
        for (int32_t other = 0; other < 6; ++other)
            editor->flag(other)->setOff();
        editor->flag(box)->setOn();
        editor->apply();
        for (int32_t field = 0; field < 6; ++field)
            EXPECT_EQ(keySet.macros[0].*fields[field], field == box ? 1 : 0) << field;
        close(editor->titleWindow());
    }
}

// Ok writes the macros to the character's key file at once.
TEST_F(MacroListTest, OkWritesTheMacrosToTheCharacterFile) {
    // Gives the test a folder of its own, from which the key file is read back by a relative path.
    panels_test::OwnFolder folder("macros");
    char savedName[sizeof prefs.characterName];
    // The name is shared by the whole program, so the entire array is saved and put back at the
    // end. The check before that is an EXPECT, which lets the test run on to the restore when it
    // fails.
    std::memcpy(savedName, prefs.characterName, sizeof savedName);
    prefs.setCharacterName("Tester");
    MacroEditor* editor = MacroEditor::open(0);
    screen.runUntilIdle();
    editor->nameField()->setText("Bow low");
    editor->apply();
    close(editor->titleWindow());
    const std::string bytes = panels_test::OwnFolder::bytesOf("crts/Tester.key");
    EXPECT_NE(bytes.find("Bow low"), std::string::npos) << bytes.size() << " bytes";
    std::memcpy(prefs.characterName, savedName, sizeof savedName);
}

TEST_F(MacroListTest, AnEditorWhoseMacroWentStoresNothing) {
    MacroEditor* editor = MacroEditor::open(2);
    editor->nameField()->setText("gone");
    // Index 2 is now past the end, though its record still holds "wave". Apply has to compare its
    // index with the count at that moment, not with the count when the editor opened.
    keySet.macroCount = 2;
    editor->apply();
    EXPECT_STREQ(keySet.macros[2].name, "wave");
    close(editor->titleWindow());
}

} // namespace
