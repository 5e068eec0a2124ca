// Memory hooks and the free-memory figure.
#include "frontend/services/free_memory.h"
#include "frontend/services/front_trace.h"
#include "frontend/services/memory_hooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Covers the allocation hooks and the reading of the free-memory figure. The trace sink copies
// each line into this string, so the test can still compare the text after the sink is removed.
std::string lastTrace;
void keepTrace(const char* line) {
    lastTrace = line;
}

TEST(MemoryHooks, AllocateFreeAndTraceARefusal) {
    void* block = BXIMemAlloc(100);
    ASSERT_NE(block, nullptr);
    std::memset(block, 0xAB, 100);
    BXIMemFree(block);
    BXIMemFree(nullptr);
    setFrontTraceSink(keepTrace);
    EXPECT_EQ(BXIMemAlloc(-1), nullptr);
    setFrontTraceSink(nullptr);
    EXPECT_EQ(lastTrace, "Allocating -1 bytes. FAILED!");
}

TEST(FreeMemory, ReadsMemAvailableInBytes) {
    // A missing line and a value without a number both give -1. In the last row, 99999999999999999
    // kB times 1024 would overflow int64_t, so the figure stops at 2^43 kB, which is 2^53 bytes.
    struct Case {
        const char* meminfo;
        int64_t bytes;
    } cases[] = {
        {"MemTotal:       16000000 kB\nMemFree:  100 kB\nMemAvailable:    8000000 kB\n", 8000000ll * 1024},
        {"MemTotal: 1 kB\n", -1},
        {"MemAvailable: lots\n", -1},
        {"MemAvailable: 99999999999999999 kB\n", (1ll << 43) * 1024},
    };
    for (const auto& c : cases)
        EXPECT_EQ(memAvailableOf(c.meminfo), c.bytes) << c.meminfo;
    EXPECT_GT(BXIGetFreeMemory(), 0u);
}

} // namespace
