// The recorded window title.
#include "frontend/services/window_title.h"

#include "frontend/services/process_exit.h"
#include "frontend/services/window_requests.h"

#include <mutex>

namespace {

// Keeps the latest title and a number raised with each set. One mutex guards both, so they change
// together, and readers get copies.
std::mutex titleLock;
std::string title;
uint32_t generation = 0;

} // namespace

void BXISetWindowTitle(const char* text) {
    traceServiceDuringShutdown("BXISetWindowTitle()");
    {
        std::lock_guard<std::mutex> guard(titleLock);
        title = text ? text : "";
        ++generation;
    }
    // Called after the guard is released, so a notifier that reads the title at once cannot block
    // on titleLock.
    notifyWindowThread();
}

std::string windowTitle() {
    std::lock_guard<std::mutex> guard(titleLock);
    return title;
}

uint32_t windowTitleGeneration() {
    std::lock_guard<std::mutex> guard(titleLock);
    return generation;
}
