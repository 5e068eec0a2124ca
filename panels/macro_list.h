// The macro list and the macro editor: the list shows the names of all
// macros (and the next empty record while there is room); its "Ok" closes
// it and opens the editor on the chosen macro, whose "Ok" stores the fields
// and writes the character files. Titled windows beside the game; several
// may be open, each editor writing to the macro it was opened for.
#pragma once

#include <cstdint>

class Callback;
class CheckToggle;
class ScrolledList;
class TextField;
class TitleWindow;

class MacroEditor {
  public:
    // Opens the editor window at (20, 20) on macro index; the editor is
    // freed when its window closes.
    static MacroEditor* open(int32_t index);

    // The editor's "Ok": the fields into the macro, then the files saved.
    // Nothing is stored when the macro is gone meanwhile.
    void apply();

    TextField* nameField() const { return name; }
    TextField* commandField() const { return command; }
    TextField* keyField() const { return key; }
    CheckToggle* flag(int32_t n) const { return flags[n]; }
    TitleWindow* titleWindow() const { return window; }
    int32_t macroIndex() const { return macro; }

  private:
    explicit MacroEditor(int32_t index);
    ~MacroEditor();
    MacroEditor(const MacroEditor&) = delete;
    MacroEditor& operator=(const MacroEditor&) = delete;
    friend class MacroEditorWindow;

    // The "Ok" action; its closing callback does not own it.
    Callback* okAction;
    TitleWindow* window;
    TextField* name = nullptr;
    TextField* command = nullptr; // null for a system macro
    TextField* key = nullptr;
    CheckToggle* flags[6] = {};
    int32_t macro;
};

class MacroListDialog {
  public:
    // Opens the list window at (10, 10); the dialog is freed when its window closes.
    static MacroListDialog* open();

    // The list's "Ok": the editor on the first macro named as the chosen row.
    void openEditor();

    ScrolledList* list() const { return names; }
    TitleWindow* titleWindow() const { return window; }
    // The editor the last "Ok" opened, or null.
    MacroEditor* lastEditor() const { return editor; }

  private:
    MacroListDialog();
    ~MacroListDialog();
    MacroListDialog(const MacroListDialog&) = delete;
    MacroListDialog& operator=(const MacroListDialog&) = delete;
    friend class MacroListWindow;

    Callback* okAction;
    TitleWindow* window;
    ScrolledList* names;
    int32_t listed = 0;
    MacroEditor* editor = nullptr;
};
