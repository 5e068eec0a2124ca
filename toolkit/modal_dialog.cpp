// Titled modal dialogs, their closers, and title windows.
#include "toolkit/modal_dialog.h"

#include "toolkit/event_manager.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/title_frame.h"

namespace {

// The titled opening of a title shell: a TitleFrame showing the title, whose
// close button fires (and owns) the close action.
class TitledShell final : public VXTitleShell {
  public:
    explicit TitledShell(const char* title) : VXTitleShell(0, 0, title) {}
    void openTitled(int32_t x, int32_t y, Callback* closeAction) {
        layout();
        realize();
        auto* titled = new TitleFrame(this, boundsRect.width(), boundsRect.height(), closeAction);
        if (titleText)
            titled->setTitle(titleText);
        openIn(titled, x, y, openState);
        refresh();
        focusNext();
    }
};

void openTitled(VXShell* shell, int32_t x, int32_t y, Callback* closeAction) {
    static_cast<TitledShell*>(shell)->openTitled(x, y, closeAction);
}

} // namespace

ChainedDialogCloser::ChainedDialogCloser(DialogHolder* holder, Callback* callback)
    : dialog(holder), chained(callback) {}

ChainedDialogCloser::~ChainedDialogCloser() {
    delete chained;
}

void ChainedDialogCloser::invoke(VXWidget* widget, const InputEvent* event) {
    if (chained)
        chained->invoke(widget, event);
    dialog->endModal(widget);
}

ModalDialog::ModalDialog(const char* title) {
    shell = new TitledShell(title);
}

VXTitleShell* ModalDialog::titleShell() const {
    return static_cast<VXTitleShell*>(shell);
}

int32_t ModalDialog::run(int32_t x, int32_t y, Callback* callback) {
    result = nullptr;
    done = 0;
    if (!eventManager->noPointerGrab()) {
        delete callback;
        return -1;
    }
    shell->setLayer(dialogLayer);
    if (callback)
        closer = new ChainedDialogCloser(this, callback);
    else
        closer = Callback::make<DialogHolder>(this);
    openTitled(shell, x, y, closer);
    eventManager->runModalLoop(this);
    // The close button takes its action with it.
    shell->destroyWindow();
    closer = nullptr;
    return 0;
}

TitleWindow::TitleWindow(int32_t, int32_t, const char* title) : titleShell(new TitledShell(title)) {}

TitleWindow::~TitleWindow() {
    delete titleShell;
}

VXTitleShell* TitleWindow::add(VXWidget* widget) {
    titleShell->add(widget);
    return titleShell;
}

void TitleWindow::open(int32_t x, int32_t y, Callback* callback) {
    closer = callback ? callback : Callback::makeAlt(this);
    openTitled(titleShell, x, y, closer);
}
