// Growable rect array over the front end's memory hooks.
#include "graphics/rect_buffer.h"

#include "frontend/services/memory_hooks.h"

#include <cstring>
#include <limits>

namespace {
constexpr int32_t smallestGrowth = 64;
// The largest count whose size in bytes still fits the int32_t passed to BXIMemAlloc.
constexpr int32_t largestRoom = std::numeric_limits<int32_t>::max() / static_cast<int32_t>(sizeof(rect));
} // namespace

// Starts empty whatever storage holds; release has cleared owned, so the borrowed block is never
// freed here.
void RectBuffer::borrow(rect* storage, int32_t capacity) {
    release();
    rects = storage;
    room = capacity;
}

bool RectBuffer::reserve(int32_t capacity) {
    if (capacity <= room)
        return true;
    if (capacity > largestRoom)
        return false;
    auto* grown = static_cast<rect*>(BXIMemAlloc(capacity * static_cast<int32_t>(sizeof(rect))));
    // The old block is still in place, so a failed allocation loses no rects.
    if (!grown)
        return false;
    if (count > 0)
        std::memcpy(grown, rects, static_cast<size_t>(count) * sizeof(rect));
    if (owned)
        BXIMemFree(rects);
    rects = grown;
    room = capacity;
    owned = true;
    return true;
}

bool RectBuffer::grow() {
    if (room >= largestRoom)
        return false;
    // Comparing with half the limit first keeps room * 2 from overflowing. An empty buffer grows
    // to 64, then 128.
    const int32_t wanted = room > largestRoom / 2 ? largestRoom : room * 2;
    return reserve(wanted < smallestGrowth ? smallestGrowth : wanted);
}

void RectBuffer::release() {
    if (owned)
        BXIMemFree(rects);
    rects = nullptr;
    count = 0;
    room = 0;
    owned = false;
}
