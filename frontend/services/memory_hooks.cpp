// Heap hooks; a failure is traced, as every front-end failure is.
#include "frontend/services/memory_hooks.h"

#include "frontend/services/front_trace.h"

#include <cstdlib>

void* BXIMemAlloc(int32_t size) {
    void* block = size >= 0 ? std::malloc(size > 0 ? static_cast<size_t>(size) : 1) : nullptr;
    if (!block)
        frontDiagnostic("Allocating %d bytes. FAILED!", size);
    return block;
}

void BXIMemFree(void* block) {
    std::free(block);
}
