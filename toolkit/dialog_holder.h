// The bare modal dialog holder: it owns the dialog's shell, opens it on the
// dialog layer, runs the modal loop until a result is stored, and closes it.
#pragma once

#include <cstdint>
#include <memory>

class VXShell;
class VXWidget;

class DialogHolder {
  public:
    DialogHolder() = default;
    // Deletes the shell (which closes its window first).
    virtual ~DialogHolder();
    DialogHolder(const DialogHolder&) = delete;
    DialogHolder& operator=(const DialogHolder&) = delete;

    // Adds widget to the shell and answers the shell.
    VXShell* add(VXWidget* widget);
    // Shows the window without a modal run.
    void open(int32_t x, int32_t y);
    // Stores the result; the modal loop ends at the top of its next pass.
    void endModal(VXWidget* widget) {
        result = widget;
        done = 1;
    }
    // 0 after the run, -1 when a widget holds the pointer grab (nothing shown).
    int32_t run(int32_t x, int32_t y);

    std::unique_ptr<VXShell> shell;
    VXWidget* result = nullptr;
    int32_t done = 0;
};
