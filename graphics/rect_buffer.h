// A growable array of rects in kernel memory, for the results of the region
// algebra and the shapes recorded while a region is open.
#pragma once

#include "graphics/rect.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

inline bool rectContains(const rect& outer, const rect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// r continues e downwards: same columns, r starting where e ends.
inline bool continuesDown(const rect& e, const rect& r) {
    return e.left == r.left && e.right == r.right && e.bottom == r.top;
}

// The list's rule for a rect r at or below the top of the last rect: one
// continuing it downwards extends it, one containing it replaces it, one it
// contains is left out; any other is appended.
enum class ListStep { extendLast, replaceLast, leaveOut, append };
inline ListStep listStepAfter(const rect& last, const rect& r) {
    if (continuesDown(last, r))
        return ListStep::extendLast;
    if (rectContains(r, last))
        return ListStep::replaceLast;
    if (rectContains(last, r))
        return ListStep::leaveOut;
    return ListStep::append;
}

class RectBuffer {
  public:
    RectBuffer() = default;
    RectBuffer(const RectBuffer&) = delete;
    RectBuffer& operator=(const RectBuffer&) = delete;
    ~RectBuffer() { release(); }

    // Works on storage it does not own (the kernel's scratch pool) from now on;
    // growing moves the rects into storage of its own and leaves that block.
    void borrow(rect* storage, int32_t capacity);
    // Room for at least capacity rects; false when the memory cannot be had.
    bool reserve(int32_t capacity);
    bool append(const rect& r) { return insert(count, r); }
    // Appends all of more, growing as appending one by one would.
    bool append(std::span<const rect> more) {
        const int64_t wanted = static_cast<int64_t>(count) + static_cast<int64_t>(more.size());
        if (wanted > INT32_MAX)
            return false;
        const auto needed = static_cast<int32_t>(wanted);
        if (needed > room && !reserve(room > INT32_MAX / 2 ? INT32_MAX : std::max(needed, 2 * room)) &&
            !reserve(needed))
            return false;
        if (!more.empty())
            std::memcpy(rects + count, more.data(), more.size() * sizeof(rect));
        count = needed;
        return true;
    }
    bool insert(int32_t index, const rect& r) {
        if (count == room && !grow())
            return false;
        if (index < count)
            std::memmove(rects + index + 1, rects + index, static_cast<size_t>(count - index) * sizeof(rect));
        rects[index] = r;
        ++count;
        return true;
    }
    // Keeps only the first count rects.
    void truncate(int32_t kept) {
        if (kept >= 0 && kept < count)
            count = kept;
    }
    // Frees owned storage and holds nothing.
    void release();

    rect* data() const { return rects; }
    int32_t size() const { return count; }
    rect& operator[](int32_t index) const { return rects[index]; }

  private:
    // Doubles the room (at least to the smallest growth); false when it cannot.
    bool grow();

    rect* rects = nullptr;
    int32_t count = 0;
    int32_t room = 0;
    bool owned = false;
};
