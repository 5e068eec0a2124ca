// DialogHolder's modal run.
#include "toolkit/dialog_holder.h"

#include "toolkit/event_manager.h"
#include "toolkit/vx_shell.h"

// Runs a dialog in a nested event loop that ends when done is set or the application quits, which
// leaves result null.
DialogHolder::~DialogHolder() = default;

VXShell* DialogHolder::add(VXWidget* widget) {
    shell->add(widget);
    return shell.get();
}

void DialogHolder::open(int32_t x, int32_t y) {
    shell->createFrame(x, y);
}

int32_t DialogHolder::run(int32_t x, int32_t y) {
    // Cleared before the grab test, so a refused run keeps no old result.
    result = nullptr;
    done = 0;
    if (!eventManager->noPointerGrab())
        return -1;
    shell->setLayer(dialogLayer);
    shell->createFrame(x, y);
    eventManager->runModalLoop(this);
    shell->destroyWindow();
    return 0;
}
