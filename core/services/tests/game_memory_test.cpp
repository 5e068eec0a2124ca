// The game allocator and its out-of-memory stop.
#include "core/services/game_memory.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

TEST(GameMemory, AllocatesWritableBlocksAndAcceptsNullRelease) {
    void* block = gameAllocate(64);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, 64);
    gameFree(block);
    gameFree(nullptr);
    gameLog("a trace line goes nowhere");
}

TEST(GameMemory, AllocationHookSeesEveryRequestUntilRemoved) {
    static uint32_t requested;
    requested = 0; // a repeated run counts afresh
    EXPECT_EQ(setGameAllocationHook([](uint32_t size) { requested += size; }), nullptr);
    gameFree(gameAllocate(24));
    gameFree(gameAllocate(8));
    EXPECT_NE(setGameAllocationHook(nullptr), nullptr);
    gameFree(gameAllocate(100));
    EXPECT_EQ(requested, 32u);
}

// A sanitizer reserves address space of its own (its shadow memory): a cap
// on the address space ends it, not the game.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CLIENT_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define CLIENT_UNDER_SANITIZER 1
#endif
#endif

#ifndef CLIENT_UNDER_SANITIZER
namespace {

// What the blocks spent are kept in, so that the compiler keeps them.
void* volatile spentBlock = nullptr;

// Caps the address space a little above what the process has mapped; when
// asked, spends what is left in ever smaller blocks down to single bytes, so
// that not even a small block remains. Then asks the game for a block.
void allocateBeyondTheAddressSpace(bool spendSmallBlocks, uint32_t size) {
    long pages = 0;
    if (std::FILE* mapped = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(mapped, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(mapped);
    }
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (64u << 20);
    setrlimit(RLIMIT_AS, &limit);
    if (spendSmallBlocks)
        for (size_t block = 1u << 20; block > 0; block /= 2)
            for (void* spent = std::malloc(block); spent; spent = std::malloc(block))
                spentBlock = spent;
    gameAllocate(size);
}

std::string fileText(const char* path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace
#endif

TEST(GameMemoryDeathTest, ExhaustedMemoryEndsWithTheStopsLineStatusAndLogEntry) {
#ifdef CLIENT_UNDER_SANITIZER
    GTEST_SKIP() << "the sanitizer's shadow memory does not run under a capped address space";
#else
    const struct {
        const char* what;
        bool spendSmallBlocks;
        uint32_t size;
        const char* logName; // an error.log there before, or null
        const char* logAfter;
        const char* linkTarget = nullptr; // logName a link to this file, still to be made
    } rows[] = {
        {"a block larger than the address space left", false, 1u << 30, nullptr, "Out of memory\n"},
        // The stop itself then finds no memory for anything.
        {"every small block spent", true, 16, nullptr, "Out of memory\n"},
        // A log of a Windows installation is found whatever its case, and
        // the entry goes after what it held.
        {"every small block spent, a log there", true, 16, "ERROR.LOG", "Out of memory\nOut of memory\n"},
        // Appending makes the file that a link names, whatever its case.
        {"a link to a log still to be made", true, 16, "error.log", "Out of memory\n", "kept-log"},
        {"a link to a log still to be made, another case", true, 16, "Error.Log", "Out of memory\n",
         "kept-log"},
    };
    // The child is a fork: its working folder, and so its error.log, is this test's.
    GTEST_FLAG_SET(death_test_style, "fast");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const char* name = row.logName ? row.logName : "error.log";
        const char* log = row.linkTarget ? row.linkTarget : name;
        std::remove(name);
        std::remove(log);
        if (row.linkTarget)
            ASSERT_EQ(::symlink(row.linkTarget, name), 0);
        else if (row.logName)
            std::ofstream(row.logName) << "Out of memory\n";
        EXPECT_EXIT(allocateBeyondTheAddressSpace(row.spendSmallBlocks, row.size),
                    ::testing::ExitedWithCode(outOfMemoryExitCode),
                    ::testing::Eq("morvane: out of memory\n"));
        EXPECT_EQ(fileText(log), row.logAfter);
        std::remove(name);
        std::remove(log);
    }
#endif
}
