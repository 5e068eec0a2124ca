// The titled modal dialog, the callbacks that end a modal run, and the
// holder of a non-modal titled window that lives until a closer deletes it.
#pragma once

#include "toolkit/callback.h"
#include "toolkit/dialog_holder.h"

#include <cstdint>
#include <memory>

class VXTitleShell;

// Ends the dialog's run with the firing widget as the result.
using DialogCloser = EndModalCallback<DialogHolder>;

// Runs its callback (owned), then ends the dialog's run.
class ChainedDialogCloser final : public Callback {
  public:
    ChainedDialogCloser(DialogHolder* dialog, Callback* callback);
    ~ChainedDialogCloser() override;
    void invoke(VXWidget* widget, const InputEvent* event) override;

  private:
    DialogHolder* dialog;
    std::unique_ptr<Callback> chained;
};

class ModalDialog : public DialogHolder {
  public:
    // The title is kept, not copied.
    explicit ModalDialog(const char* title);
    // Modal run of the titled shell; callback (may be null, owned) runs
    // before the close button ends the run. 0 after the run, -1 when a
    // widget holds the pointer grab.
    int32_t run(int32_t x, int32_t y, Callback* callback = nullptr);
    VXTitleShell* titleShell() const;
    // The action of the title bar's close button during a run.
    Callback* closeAction() const { return closer; }

  private:
    Callback* closer = nullptr; // owned by the close button during a run
};

class TitleWindow {
  public:
    // The first two arguments are not used; the title is kept, not copied.
    explicit TitleWindow(int32_t first = 0, int32_t second = 0, const char* title = nullptr);
    // Deletes the shell with its window and widgets.
    virtual ~TitleWindow();
    TitleWindow(const TitleWindow&) = delete;
    TitleWindow& operator=(const TitleWindow&) = delete;

    VXTitleShell* add(VXWidget* widget);
    // Null callback: the close button deletes this window. (-1, -1) centres.
    void open(int32_t x, int32_t y, Callback* callback = nullptr);
    VXTitleShell* shell() const { return titleShell.get(); }
    // The action of the title bar's close button.
    Callback* closeAction() const { return closer; }

  private:
    std::unique_ptr<VXTitleShell> titleShell;
    Callback* closer = nullptr; // owned by the close button
};
