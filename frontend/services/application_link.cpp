// The installed application link, read by the window thread and the signal
// thread while the game thread may install it.
#include "frontend/services/application_link.h"

#include "platform/idle_wait.h"

#include <atomic>

namespace {

std::atomic<int32_t (*)()> goneFunction{nullptr};
std::atomic<void (*)()> quitFunction{nullptr};

} // namespace

void setApplicationLink(ApplicationLink link) {
    quitFunction.store(link.bxiquit);
    goneFunction.store(link.appGone);
}

int32_t applicationGone() {
    auto gone = goneFunction.load();
    return !gone || !quitFunction.load() ? 1 : gone();
}

int32_t requestApplicationQuit() {
    auto quit = quitFunction.load();
    if (applicationGone() != 0 || !quit)
        return 0;
    quit();
    // The game loop reads its quit code at its next pass: make that now.
    platform::wakeIdleWait();
    return 1;
}
