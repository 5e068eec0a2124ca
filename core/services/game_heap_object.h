// Ownership in the game's heap: a base whose new and delete go through the
// game allocator, and the owner of a block that came from gameAllocate.
#pragma once

#include "core/services/game_memory.h"

#include <cstddef>
#include <cstdint>
#include <memory>

struct GameHeapObject {
    static void* operator new(std::size_t size) { return gameAllocate(static_cast<uint32_t>(size)); }
    static void operator delete(void* block) { gameFree(block); }
};

// Owner of an array that came from the game's allocator.
struct GameFree {
    void operator()(void* block) const { gameFree(block); }
};
template <typename T> using GameArray = std::unique_ptr<T[], GameFree>;
