// Titled modal dialogs, their closers, and title windows.
#include "toolkit/modal_dialog.h"

#include "toolkit/event_manager.h"
#include "toolkit/shell_kinds.h"

// Takes ownership of the callback but not of the holder, which must outlive this closer.
ChainedDialogCloser::ChainedDialogCloser(DialogHolder* holder, Callback* callback)
    : dialog(holder), chained(callback) {}

ChainedDialogCloser::~ChainedDialogCloser() = default;

void ChainedDialogCloser::invoke(VXWidget* widget, const InputEvent* event) {
    if (chained)
        chained->invoke(widget, event);
    // Comes after the chained callback, so that callback still runs while the dialog has not been
    // told to end.
    dialog->endModal(widget);
}

ModalDialog::ModalDialog(const char* title) {
    shell.reset(new VXTitleShell(0, 0, title));
}

VXTitleShell* ModalDialog::titleShell() const {
    return static_cast<VXTitleShell*>(shell.get());
}

int32_t ModalDialog::run(int32_t x, int32_t y, Callback* callback) {
    // Cleared on entry because the same dialog can be run again, and an earlier run's result must
    // not show through.
    result = nullptr;
    done = 0;
    if (!eventManager->noPointerGrab()) {
        // The callback is owned from the call on, even when the run is refused, so the caller must
        // not use it after -1.
        delete callback;
        return -1;
    }
    shell->setLayer(dialogLayer);
    if (callback)
        closer = new ChainedDialogCloser(this, callback);
    else
        closer = Callback::make<DialogHolder>(this);
    static_cast<VXTitleShell*>(shell.get())->open(x, y, closer);
    eventManager->runModalLoop(this);
    // The close button takes its action with it.
    shell->destroyWindow();
    // The action is gone with the button, so closeAction() answers null between runs.
    closer = nullptr;
    return 0;
}

TitleWindow::TitleWindow(int32_t, int32_t, const char* title) : titleShell(new VXTitleShell(0, 0, title)) {}

TitleWindow::~TitleWindow() = default;

VXTitleShell* TitleWindow::add(VXWidget* widget) {
    titleShell->add(widget);
    return titleShell.get();
}

void TitleWindow::open(int32_t x, int32_t y, Callback* callback) {
    closer = callback ? callback : Callback::makeAlt(this);
    titleShell->open(x, y, closer);
}
