// The game allocator and its out-of-memory stop.
#include "core/services/game_memory.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstring>
#include <fstream>
#include <sstream>

TEST(GameMemory, AllocatesWritableBlocksAndAcceptsNullRelease) {
    void* block = gameAllocate(64);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, 64);
    gameFree(block);
    gameFree(nullptr);
    gameLog("a trace line goes nowhere");
}

TEST(GameMemory, AllocationHookSeesEveryRequestUntilRemoved) {
    static uint32_t requested = 0;
    EXPECT_EQ(setGameAllocationHook([](uint32_t size) { requested += size; }), nullptr);
    gameFree(gameAllocate(24));
    gameFree(gameAllocate(8));
    EXPECT_NE(setGameAllocationHook(nullptr), nullptr);
    gameFree(gameAllocate(100));
    EXPECT_EQ(requested, 32u);
}

#if defined(__SANITIZE_ADDRESS__)
#define CLIENT_UNDER_ASAN 1
#endif

#ifndef CLIENT_UNDER_ASAN
namespace {

// Caps the address space so that the heap cannot supply a large block.
void allocateBeyondTheAddressSpace() {
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 512u << 20;
    setrlimit(RLIMIT_AS, &limit);
    gameAllocate(1024u << 20);
}

} // namespace
#endif

TEST(GameMemoryDeathTest, ExhaustedMemoryReportsAndEndsWithAFailureStatus) {
#ifdef CLIENT_UNDER_ASAN
    GTEST_SKIP() << "the sanitizer's allocator reports exhaustion itself";
#else
    std::remove("error.log");
    EXPECT_EXIT(allocateBeyondTheAddressSpace(), ::testing::ExitedWithCode(outOfMemoryExitCode), "");
    std::ifstream log("error.log");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_EQ(text.str(), "Out of memory\n");
#endif
}
