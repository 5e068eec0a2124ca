// The group editor: which macro and icon each of the 15 buttons of a macro
// group carries, which group the group bar shows, new groups and deleting
// groups. A titled window beside the game; one at a time, since a delete in
// one editor would leave another's group indexes stale. The editor edits the
// group of its own menu; only "Ok" makes that group the current one, the
// group on the bar.
#pragma once

#include <cstdint>

class Callback;
class ChoiceMenu;
class IconChooser;
class TextField;
class TitleWindow;
struct Group;

class GroupEditorDialog {
  public:
    // Opens the editor on the current group, or raises the one that is open.
    static GroupEditorDialog* open(Group* groups, int32_t count, int32_t current);
    // The open editor, or null.
    static GroupEditorDialog* openEditor();
    // Closes the open editor's window (tests, shutdown).
    static void closeOpen();

    void storeSlots(Group& group);
    // The choosers show the group, which the editor edits from now on.
    void loadSlots(int32_t group);
    void selectGroup();
    void apply();
    void deleteGroup();
    void newGroup();

    IconChooser* chooser(int32_t slot) const { return choosers[slot]; }
    ChoiceMenu* groupMenu() const { return menu; }
    TitleWindow* titleWindow() const { return window; }

  private:
    GroupEditorDialog(Group* groups, int32_t count, int32_t current);
    ~GroupEditorDialog();
    GroupEditorDialog(const GroupEditorDialog&) = delete;
    GroupEditorDialog& operator=(const GroupEditorDialog&) = delete;
    // The window tells the editor when it goes.
    friend class GroupEditorWindow;
    void windowGone();
    // The choosers into the group they show, and that group on the bar again
    // when it is the current one; false when the group is gone.
    bool storeShown();

    TitleWindow* window;
    IconChooser* choosers[15];
    Group* groups;
    ChoiceMenu* menu;
    // The group the choosers show.
    int32_t shown;
    // The actions "Ok" and "New" run before they close the window; the
    // closing callbacks do not own them.
    Callback* okAction;
    Callback* newAction;
};

// The key set's new-group prompt: a titled window with the new group's name
// (at most 15 characters) and "Ok" and "Cancel". "Ok" makes the group of
// that name (KeySet::createGroup), which opens the group editor again; the
// window closes with either button. One at a time: opening it again raises
// the open one.
class NewGroupPrompt {
  public:
    static constexpr int32_t nameLength = 15;
    static constexpr int32_t fieldWidth = 150;

    static NewGroupPrompt* open();
    // The open prompt, or null.
    static NewGroupPrompt* openPrompt();
    // Closes the open prompt's window (tests, shutdown).
    static void closeOpen();

    // "Ok"'s action, before the window closes.
    void apply();

    TextField* nameField() const { return name; }
    TitleWindow* titleWindow() const { return window; }

  private:
    NewGroupPrompt();
    ~NewGroupPrompt();
    NewGroupPrompt(const NewGroupPrompt&) = delete;
    NewGroupPrompt& operator=(const NewGroupPrompt&) = delete;
    // The window deletes the prompt when it goes.
    friend class NewGroupPromptWindow;

    Callback* okAction;
    TitleWindow* window;
    TextField* name;
};
