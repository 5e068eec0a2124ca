// The allocator, release and trace through which the whole program works.
#pragma once

#include <cstdint>

// A new block of at least size bytes; never null: exhausted memory reports
// itself and ends the process.
void* gameAllocate(uint32_t size);
// Observes every block request of gameAllocate (with its size), for counting
// allocations in benchmarks and tests; null observes nothing. Answers the
// previous hook.
using GameAllocationHook = void (*)(uint32_t size);
GameAllocationHook setGameAllocationHook(GameAllocationHook hook);
// Returns a block of gameAllocate; null is accepted.
void gameFree(void* block);
// The game's trace of one text line; it discards the text.
void gameLog(const char* text);

// Exit status of the out-of-memory stop (non-zero: the run failed).
constexpr int32_t outOfMemoryExitCode = 1;
