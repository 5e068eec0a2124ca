// The host's X I/O error handler.
#include "frontend/host/display_loss.h"

#include "frontend/host/window_host.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<void (*)()> lostDisplayAction{nullptr};

// Never returns: the X library would call exit() once its handler returned.
int takeLostDisplay(Display*) {
    if (void (*action)() = lostDisplayAction.load())
        action();
    std::_Exit(hostExitDisplayLost);
}

} // namespace

void watchForLostDisplay(void (*onLost)()) {
    lostDisplayAction.store(onLost);
    XSetIOErrorHandler(takeLostDisplay);
}
