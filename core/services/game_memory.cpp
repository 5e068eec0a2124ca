// Game memory: plain heap blocks with a reported stop when memory runs out.
#include "core/services/game_memory.h"

#include "frontend/services/process_exit.h"
#include "platform/diagnostic.h"
#include "platform/dos_path.h"

#include <cstdio>
#include <cstdlib>

void gameLog(const char*) {}

namespace {
GameAllocationHook allocationHook = nullptr;
} // namespace

GameAllocationHook setGameAllocationHook(GameAllocationHook hook) {
    const GameAllocationHook previous = allocationHook;
    allocationHook = hook;
    return previous;
}

void* gameAllocate(uint32_t size) {
    if (allocationHook)
        allocationHook(size);
    void* block = std::malloc(size > 0 ? size : 1);
    if (block)
        return block;
    platform::diagnostic("out of memory");
    if (std::FILE* log = std::fopen(platform::hostPath("error.log").c_str(), "a")) {
        std::fputs("Out of memory\n", log);
        std::fclose(log);
    }
    gameLog("out of memory");
    char text[48];
    std::snprintf(text, sizeof text, "tried to allocate %ld", static_cast<long>(size));
    gameLog(text);
    BXIExit(outOfMemoryExitCode);
}

void gameFree(void* block) {
    std::free(block);
}
