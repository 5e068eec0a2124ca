// The group editor's window and its operations on the key set's groups.
#include "panels/group_editor.h"

#include "core/key_set.h"
#include "panels/choice_menu.h"
#include "panels/dialog_rows.h"
#include "panels/group_bar.h"
#include "panels/icon_chooser.h"
#include "panels/text_field.h"
#include "toolkit/callback.h"
#include "toolkit/frame_shell.h"
#include "toolkit/modal_dialog.h"
#include "toolkit/row_column.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/vx_label.h"
#include "toolkit/vx_shell.h"

namespace {

// Edits macro groups through one set of icon choosers that is reused for whichever group is shown.
// The choosers hold the edits until storeShown writes them into the groups array, which happens
// before another group is loaded and when Ok is applied; apply then saves the key set. Adding and
// deleting groups goes through keySet, and deletion also keeps the editor's menu and the bar's
// selector in the same order as the groups. The two windows differ in ownership: the editor's
// dialog outlives its window, while the name prompt is deleted by its window.
GroupEditorDialog* openDialog = nullptr;
NewGroupPrompt* openNamePrompt = nullptr;

// Removes the n-th entry of a menu.
void removeEntry(ChoiceMenu* menu, int32_t n) {
    // Walks n steps from the first entry and does nothing when the list ends sooner. The entry
    // leaves the menu before it is deleted, so the menu keeps no pointer to it.
    PtrListIter<PopupMenuItem> walk(menu->entryList());
    PopupMenuItem* entry = walk.currentItem();
    for (int32_t i = 0; entry && i < n; ++i)
        entry = walk.nextItem();
    if (!entry)
        return;
    menu->removeChild(entry);
    delete entry;
}

// The group becomes the key set's current group, shown on the bar: its
// selector's entry and its buttons.
void makeCurrent(int32_t group) {
    ChoiceMenu* barMenu = groupBar ? groupBar->groupSelector() : nullptr;
    if (!barMenu) {
        keySet.currentGroup = static_cast<int16_t>(group);
        return;
    }
    // The selection has to be set first, because the bar's selectGroup reads the index back from
    // its menu.
    barMenu->selectIndex(group);
    groupBar->selectGroup();
}

} // namespace

class GroupEditorWindow final : public TitleWindow {
  public:
    explicit GroupEditorWindow(GroupEditorDialog* owner) : TitleWindow(0, 0, "Groups"), dialog(owner) {}
    ~GroupEditorWindow() override { dialog->windowGone(); }

  private:
    GroupEditorDialog* dialog;
};

// When the window is already up it is only raised, and the arguments are ignored. A dialog whose
// window has closed stays allocated until the next open or closeOpen deletes it.
GroupEditorDialog* GroupEditorDialog::open(Group* groups, int32_t count, int32_t current) {
    if (openDialog && openDialog->window) {
        if (VXShell* shell = openDialog->window->shell(); shell && shell->frame())
            shell->frame()->raise();
        return openDialog;
    }
    delete openDialog;
    openDialog = new GroupEditorDialog(groups, count, current);
    return openDialog;
}

GroupEditorDialog* GroupEditorDialog::openEditor() {
    return openDialog && openDialog->window ? openDialog : nullptr;
}

void GroupEditorDialog::closeOpen() {
    // The window goes first, because its destructor calls windowGone on the dialog, which must
    // still exist then.
    if (openDialog && openDialog->window)
        delete openDialog->window;
    delete openDialog;
    openDialog = nullptr;
}

void GroupEditorDialog::windowGone() {
    window = nullptr;
}

GroupEditorDialog::GroupEditorDialog(Group* allGroups, int32_t count, int32_t current)
    : window(new GroupEditorWindow(this)), groups(allGroups), menu(new ChoiceMenu(10, 78, 32)) {
    // An index outside the groups falls back to 0: with 4 groups, 7 becomes 0. That group is read
    // below, so the array needs at least one.
    if (current < 0 || current >= count)
        current = 0;
    shown = current;
    auto* top = new VXRowColumn;
    top->setOrientation(1);
    top->add(new VXLabel("Group"));
    for (int32_t g = 0; g < count; ++g) {
        auto* item = new ChoiceMenuItem(groups[g].name, groupMenuFont);
        item->setCallback(new MemberCallback<GroupEditorDialog>(&GroupEditorDialog::selectGroup, this));
        menu->addChild(item);
    }
    menu->selectIndex(current);
    top->add(menu);

    auto* slots = new VXRowColumn;
    slots->setGroupCount(2);
    for (int32_t i = 0; i < groupButtons; ++i) {
        choosers[i] = new IconChooser(groups[current].buttonMacros[i], groups[current].buttonIconIds[i]);
        slots->add(choosers[i]);
    }

    auto* buttons = new VXRowColumn;
    buttons->setOrientation(1);
    buttons->setLayoutMode(1);
    buttons->setCellGap(25);
    buttons->setSize(350, 30);
    const auto action = [this](void (GroupEditorDialog::*member)()) {
        return new MemberCallback<GroupEditorDialog>(member, this);
    };
    // These two actions are wrapped in callbacks tied to the window, and the dialog keeps them to
    // delete them itself. The delete action goes straight to its button.
    okAction = action(&GroupEditorDialog::apply);
    newAction = action(&GroupEditorDialog::newGroup);
    buttons->add(new PushButton("Ok", Callback::makeWithData(window, okAction)));
    buttons->add(new PushButton("Cancel", Callback::makeAlt(window)));
    buttons->add(new PushButton("New", Callback::makeWithData(window, newAction)));
    buttons->add(new PushButton("Delete", action(&GroupEditorDialog::deleteGroup)));

    auto* column = new VXRowColumn;
    column->add(top);
    column->add(slots);
    column->add(buttons);
    column->setPictureFile("texture.bmp");
    window->add(column);
    window->open(-1, -1);
}

GroupEditorDialog::~GroupEditorDialog() {
    delete okAction;
    delete newAction;
}

void GroupEditorDialog::storeSlots(Group& group) {
    for (int32_t i = 0; i < groupButtons; ++i) {
        const int32_t macro = choosers[i]->selectedMacro();
        // A chooser without a valid macro is stored as macro 0, so the group never receives an
        // index outside the table.
        group.buttonMacros[i] = static_cast<int16_t>(macro >= 0 && macro < maxMacros ? macro : 0);
        group.buttonIconIds[i] = static_cast<uint16_t>(choosers[i]->icon());
    }
}

// A group out of range leaves both the choosers and shown as they were, so shown keeps naming the
// group whose slots the choosers hold.
void GroupEditorDialog::loadSlots(int32_t group) {
    if (group < 0 || group >= keySet.groupCount)
        return;
    for (int32_t i = 0; i < groupButtons; ++i)
        choosers[i]->set(groups[group].buttonMacros[i], groups[group].buttonIconIds[i]);
    shown = group;
}

bool GroupEditorDialog::storeShown() {
    if (shown < 0 || shown >= keySet.groupCount)
        return false;
    storeSlots(groups[shown]);
    if (shown == keySet.currentGroup && groupBar)
        groupBar->refresh(groups[shown]);
    return true;
}

// The menu already points to the new group here, so the edits are stored by shown. Going from
// group 1 to 3 writes the choosers to group 1, then loads 3 and sets shown to 3.
void GroupEditorDialog::selectGroup() {
    storeShown();
    loadSlots(menu->selectedIndex());
}

void GroupEditorDialog::apply() {
    if (!storeShown())
        return;
    makeCurrent(shown);
    keySet.save();
}

void GroupEditorDialog::newGroup() {
    keySet.promptNewGroup();
}

void GroupEditorDialog::deleteGroup() {
    // The last remaining group cannot be deleted, so the editor and the bar always have one to
    // show.
    if (keySet.groupCount <= 1)
        return;
    const int32_t g = menu->selectedIndex();
    if (g < 0 || g >= keySet.groupCount)
        return;
    ChoiceMenu* barMenu = groupBar ? groupBar->groupSelector() : nullptr;
    // The bar's selection is read before any entry is removed, since the removal shifts the
    // indexes.
    const int32_t b = barMenu ? barMenu->selectedIndex() : keySet.currentGroup;
    keySet.deleteGroup(g);
    removeEntry(menu, g);
    if (barMenu)
        removeEntry(barMenu, g);
    const int32_t before = g > 0 ? g - 1 : 0;
    menu->selectIndex(before);
    // Keeps the bar on the same group where it can. Deleting 2 moves a bar on 5 to 4, leaves a bar
    // on 1 alone and sends a bar on 2 to 1; deleting 0 while it is current selects 0 again.
    makeCurrent(b == g ? before : b > g ? b - 1 : b);
    // The deleted group's slots in the choosers go unstored.
    loadSlots(before);
}

class NewGroupPromptWindow final : public TitleWindow {
  public:
    explicit NewGroupPromptWindow(NewGroupPrompt* owner) : TitleWindow(0, 0, "New Group"), prompt(owner) {}
    // The prompt lives exactly as long as its window: closing the window clears the global pointer
    // and then deletes the prompt. Deleting the prompt directly would leave the window with a
    // dangling pointer.
    ~NewGroupPromptWindow() override {
        prompt->window = nullptr;
        if (openNamePrompt == prompt)
            openNamePrompt = nullptr;
        delete prompt;
    }

  private:
    NewGroupPrompt* prompt;
};

NewGroupPrompt* NewGroupPrompt::open() {
    if (openNamePrompt) {
        // No test of the window is needed, because its destructor clears openNamePrompt.
        if (VXShell* shell = openNamePrompt->window->shell(); shell && shell->frame())
            shell->frame()->raise();
        return openNamePrompt;
    }
    openNamePrompt = new NewGroupPrompt;
    return openNamePrompt;
}

NewGroupPrompt* NewGroupPrompt::openPrompt() {
    return openNamePrompt;
}

void NewGroupPrompt::closeOpen() {
    if (openNamePrompt)
        delete openNamePrompt->window;
}

NewGroupPrompt::NewGroupPrompt()
    : okAction(new MemberCallback<NewGroupPrompt>(&NewGroupPrompt::apply, this)),
      window(new NewGroupPromptWindow(this)), name(new TextField(nameLength, fieldWidth, nullptr)) {
    auto* column = new VXRowColumn;
    column->add(labelledRow("Name", name));
    column->add(okCancelRow(window, okAction));
    window->add(column);
    window->open(10, 10);
}

NewGroupPrompt::~NewGroupPrompt() {
    delete okAction;
}

void NewGroupPrompt::apply() {
    keySet.createGroup(name->text());
}
