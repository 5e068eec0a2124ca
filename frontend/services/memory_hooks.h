// Allocation hooks of the graphics kernel, the image readers and the regions.
#pragma once

#include <cstdint>

// A block of size bytes from the heap, not cleared, or null.
void* BXIMemAlloc(int32_t size);
// Returns a block of BXIMemAlloc; null is accepted.
void BXIMemFree(void* block);
