// The gallery's dialog scene.
#include "dialog_gallery.h"

#include "toolkit/callback.h"
#include "toolkit/event_manager.h"
#include "toolkit/modal_dialog.h"
#include "toolkit/popup_menu.h"
#include "toolkit/row_column.h"
#include "toolkit/scrolled_list.h"
#include "toolkit/vx_label.h"

#include <string>

namespace {

// Steps the scene on the modal run's idle turns.
class SceneTask final : public Callback {
  public:
    SceneTask(ModalDialog* shownDialog, ScrolledList* shownList, PopupMenu* shownMenu, VXWidget* okButton,
              const std::function<void()>& atTheEnd)
        : dialog(shownDialog), list(shownList), menu(shownMenu), ok(okButton), whileOpen(atTheEnd) {}
    // The first call fills the screen and the second captures it, so the modal run has control
    // once in between; later calls change nothing.
    void invoke(VXWidget*, const InputEvent*) override {
        switch (turn++) {
        case 0:
            for (int i = 0; i < 3; ++i)
                list->scrollDown();
            // Read after the three scrolls, so the selected row is the one at the bottom of the
            // scrolled view.
            list->select(list->lastVisibleRow());
            menu->popUp();
            break;
        case 1:
            // The capture has to come first: the next two calls take down the pop-up and end the
            // dialog.
            whileOpen();
            menu->hide();
            dialog->endModal(ok);
            break;
        default:
            break;
        }
    }

  private:
    ModalDialog* dialog;
    ScrolledList* list;
    PopupMenu* menu;
    VXWidget* ok;
    std::function<void()> whileOpen;
    int turn = 0;
};

} // namespace

void showDialogScene(const std::function<void()>& whileOpen) {
    ModalDialog dialog("Heroes");
    auto* list = new ScrolledList(8, 0, 0);
    // Thirty rows, from "hero1.ply" to "hero30.ply".
    for (int i = 1; i <= 30; ++i)
        list->addRow(new TextListRow(("hero" + std::to_string(i) + ".ply").c_str(), nullptr));
    auto* menu = new PopupMenu(20, 0, 0, 0);
    for (const char* choice : {"Warrior", "Mage", "Thief", "Ranger", "Cleric"})
        menu->addChild(new PopupMenuTextItem(choice, nullptr));
    // Both buttons' callbacks hold the address of the local dialog, so they must not be invoked
    // once this function has returned.
    auto* ok = new PushButton("Ok", Callback::make<DialogHolder>(&dialog));
    auto* buttons = new VXRowColumn;
    buttons->setOrientation(1);
    buttons->setLayoutMode(1);
    buttons->add(ok)->add(new PushButton("Cancel", Callback::make<DialogHolder>(&dialog)));
    auto* column = new VXRowColumn;
    // The option menu last, so that its pop-up opens over no other control.
    column->add(list)->add(buttons)->add(menu);
    dialog.add(column);
    // The task lives on the stack and the event manager gets its address. It is added before the
    // run, which needs it to end, and removed straight after, before it goes out of scope.
    SceneTask task(&dialog, list, menu, ok, whileOpen);
    eventManager->addIdleTask(&task);
    // In the gap between the first two windows.
    dialog.run(190, 20);
    eventManager->removeIdleTask(&task);
}
