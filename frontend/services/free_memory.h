// Free physical memory, as the kernel reports it available.
#pragma once

#include <cstdint>

// Bytes of available memory (MemAvailable of /proc/meminfo) at the moment of
// the call, capped at 0xFFFFFFFF; 0 when it cannot be read.
uint32_t BXIGetFreeMemory();

// The MemAvailable figure of a meminfo text in bytes, or -1 when it has none.
int64_t memAvailableOf(const char* meminfo);
