// Process exit hook and the shutdown trace of the services.
#include "frontend/services/process_exit.h"

#include "frontend/services/front_trace.h"

#include <cstdlib>

std::atomic<bool> shutdownRequested{false};

void traceServiceDuringShutdown(const char* name) {
    if (shutdownRequested.load(std::memory_order_relaxed))
        frontTrace("%s", name);
}

void BXIExit(int32_t code) {
    std::exit(code);
}
