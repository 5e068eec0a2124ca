// The window thread's wake-up for recorded requests.
#include "frontend/services/window_requests.h"

#include <atomic>

namespace {

std::atomic<void (*)()> notifier{nullptr};

} // namespace

void setWindowRequestNotifier(void (*notify)()) {
    notifier.store(notify);
}

void notifyWindowThread() {
    if (auto notify = notifier.load())
        notify();
}
