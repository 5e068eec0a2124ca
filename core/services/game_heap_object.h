// A base for the classes whose objects live in the game's heap: new and
// delete of any class deriving from it go through the game allocator.
#pragma once

#include "core/services/game_memory.h"

#include <cstddef>
#include <cstdint>

struct GameHeapObject {
    static void* operator new(std::size_t size) { return gameAllocate(static_cast<uint32_t>(size)); }
    static void operator delete(void* block) { gameFree(block); }
};
