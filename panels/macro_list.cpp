// The macro list and editor windows.
#include "panels/macro_list.h"

#include "core/key_set.h"
#include "panels/dialog_rows.h"
#include "panels/macro_fields.h"
#include "panels/text_field.h"
#include "toolkit/callback.h"
#include "toolkit/modal_dialog.h"
#include "toolkit/row_column.h"
#include "toolkit/scrolled_list.h"
#include "toolkit/vx_label.h"

#include <cstring>

namespace {

constexpr const char* flagNames[6] = {"Ctrl", "Alt", "Shift", "Auto return", "Target Lock", "needs path"};

} // namespace

// The window owns its editor: closing it ends both. The editor's window pointer is cleared first,
// so that the editor's destructor cannot reach a window already being destroyed.
class MacroEditorWindow final : public TitleWindow {
  public:
    explicit MacroEditorWindow(MacroEditor* owner) : TitleWindow(0, 0, "Macro"), editor(owner) {}
    ~MacroEditorWindow() override {
        editor->window = nullptr;
        delete editor;
    }

  private:
    MacroEditor* editor;
};

// Frees the dialog the same way. An editor opened from the list has its own window and stays when
// the list goes.
class MacroListWindow final : public TitleWindow {
  public:
    explicit MacroListWindow(MacroListDialog* owner) : TitleWindow(0, 0, "Macros"), dialog(owner) {}
    ~MacroListWindow() override {
        dialog->window = nullptr;
        delete dialog;
    }

  private:
    MacroListDialog* dialog;
};

// An index outside the macro table gives null. The caller does not delete the result, which goes
// with its window.
MacroEditor* MacroEditor::open(int32_t index) {
    if (index < 0 || index >= maxMacros)
        return nullptr;
    return new MacroEditor(index);
}

MacroEditor::MacroEditor(int32_t index)
    : okAction(new MemberCallback<MacroEditor>(&MacroEditor::apply, this)),
      window(new MacroEditorWindow(this)), macro(index) {
    Macro& m = keySet.macros[index];
    auto* column = new VXRowColumn;
    name = new TextField(static_cast<int32_t>(macroNameLength), 150, nullptr);
    column->add(labelledRow("Name", name));
    // Only an editable macro gets a command field. Otherwise the pointer stays null, which apply
    // passes on so that the stored command is kept.
    if (m.editable) {
        command = new TextField(static_cast<int32_t>(macroCommandLength), 200, nullptr);
        column->add(labelledRow("Macro", command));
    } else {
        column->add(labelledRow("Macro", new VXLabel("System Macro")));
    }
    key = new TextField(static_cast<int32_t>(macroKeyFieldLength), 0, nullptr);
    column->add(labelledRow("Key", key));
    auto* boxes = new VXCheckBox;
    // The order is that of flagNames and of the targets in apply; a change in one of the three
    // must be made in all, or a box would set another flag.
    const uint8_t states[6] = {m.ctrl, m.alt, m.shift, m.autoReturn, m.targetLock, m.needsPath};
    for (int32_t i = 0; i < 6; ++i) {
        flags[i] = new CheckToggle(flagNames[i]);
        if (states[i])
            flags[i]->setOn();
        boxes->add(flags[i]);
    }
    column->add(boxes);
    column->add(okCancelRow(window, okAction));

    // One byte longer than the command record and zeroed, so a name or command that fills its
    // record still ends in a terminator.
    char text[macroCommandSize + 1] = {};
    std::memcpy(text, m.name, sizeof m.name);
    name->setText(text);
    if (command) {
        std::memset(text, 0, sizeof text);
        std::memcpy(text, m.command, sizeof m.command);
        command->setText(text);
    }
    char keyText[macroKeyFieldLength + 1];
    macroKeyText(m.key, keyText);
    key->setText(keyText);
    window->add(column);
    window->open(20, 20);
    // The next empty record exists from here on, also when cancelled.
    if (index == keySet.macroCount && keySet.macroCount < maxMacros)
        ++keySet.macroCount;
}

MacroEditor::~MacroEditor() {
    delete okAction;
}

void MacroEditor::apply() {
    // An editor on the next empty record passes this test because its constructor raised the
    // count: with 7 macros, opening index 7 makes the count 8.
    if (macro >= keySet.macroCount)
        return;
    keySet.markChanged();
    MacroFields fields;
    fields.name = name->text();
    fields.command = command ? command->text() : nullptr;
    fields.key = key->text();
    // Each box writes through a pointer to its field, in the order in which the constructor read
    // the states.
    uint8_t* const targets[6] = {&fields.ctrl,       &fields.alt,        &fields.shift,
                                 &fields.autoReturn, &fields.targetLock, &fields.needsPath};
    for (int32_t i = 0; i < 6; ++i)
        *targets[i] = flags[i]->isOn() ? 1 : 0;
    storeMacroFields(keySet.macros[macro], fields);
    keySet.save();
}

MacroListDialog* MacroListDialog::open() {
    return new MacroListDialog;
}

MacroListDialog::MacroListDialog()
    : okAction(new MemberCallback<MacroListDialog>(&MacroListDialog::openEditor, this)),
      window(new MacroListWindow(this)), names(new ScrolledList(10, 100, 0)) {
    // One row more than there are macros while the table has room: 5 macros give 6 rows, the last
    // for the record a new macro will use. A full table gets no extra row.
    listed = keySet.macroCount + (keySet.macroCount < maxMacros ? 1 : 0);
    if (listed > maxMacros)
        listed = maxMacros;
    for (int32_t i = 0; i < listed; ++i) {
        char text[macroNameSize + 1] = {};
        std::memcpy(text, keySet.macros[i].name, macroNameSize);
        names->addRow(new TextListRow(text, nullptr));
    }
    auto* column = new VXRowColumn;
    column->add(names);
    column->add(okCancelRow(window, okAction));
    column->setPictureFile("texture.bmp");
    window->add(column);
    window->open(10, 10);
}

MacroListDialog::~MacroListDialog() {
    delete okAction;
}

// Looks the chosen text up in the current records, since the rows keep the names they had when the
// list opened. If the macro was renamed since and no other listed one has the old name, nothing
// opens. Without a chosen row nothing opens either.
void MacroListDialog::openEditor() {
    const char* chosen = names->selectedText();
    if (!chosen)
        return;
    for (int32_t i = 0; i < listed; ++i) {
        char text[macroNameSize + 1] = {};
        std::memcpy(text, keySet.macros[i].name, macroNameSize);
        if (std::strcmp(text, chosen) == 0) {
            editor = MacroEditor::open(i);
            return;
        }
    }
}
