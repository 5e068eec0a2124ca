// Available memory from /proc/meminfo.
#include "frontend/services/free_memory.h"

#include "frontend/services/process_exit.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

// Parses the MemAvailable line of a meminfo text into bytes and reports it as an unsigned 32-bit
// figure. The parser answers -1 for a missing, unreadable or negative figure, which
// BXIGetFreeMemory turns into 0.
int64_t memAvailableOf(const char* meminfo) {
    const char* line = meminfo ? std::strstr(meminfo, "MemAvailable:") : nullptr;
    if (!line)
        return -1;
    long long kilobytes = 0;
    if (std::sscanf(line, "MemAvailable: %lld kB", &kilobytes) != 1 || kilobytes < 0)
        return -1;
    // No machine has 2^53 bytes; a larger figure is taken as that much.
    constexpr long long largestKilobytes = 1ll << 43;
    return static_cast<int64_t>(kilobytes < largestKilobytes ? kilobytes : largestKilobytes) * 1024;
}

uint32_t BXIGetFreeMemory() {
    traceServiceDuringShutdown("BXIGetFreeMemory()");
    std::ifstream in("/proc/meminfo");
    std::stringstream text;
    text << in.rdbuf();
    // When the file cannot be opened the text stays empty, so the parser finds no line and the
    // answer is 0.
    int64_t bytes = memAvailableOf(text.str().c_str());
    if (bytes < 0)
        return 0;
    return bytes > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<uint32_t>(bytes);
}
