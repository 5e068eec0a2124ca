// The plain combiner of transfer modes 0 to 15: source (or pen) pixel S with
// destination pixel D, masked to the pixel width. The blitters and the drawing
// engines build on it; their transparent forms (16 to 31) and the copy-only
// modes (32 to 37) are decided before the combiner is reached.
#pragma once

#include <cstdint>

// 0xFF, 0xFFFF or 0xFFFFFF for 8, 16 and 24 bits per pixel; every bit else.
constexpr uint32_t pixelMask(int32_t bitsPerPixel) {
    switch (bitsPerPixel) {
    case 8:
        return 0xFFu;
    case 16:
        return 0xFFFFu;
    case 24:
        return 0xFFFFFFu;
    default:
        return 0xFFFFFFFFu;
    }
}

// One mode fixed at compile time, unmasked; the loops of the blitters are
// instantiated per mode. A mode outside 0 to 15 acts as 0.
template <int32_t op> constexpr uint32_t rasterCombineOp(uint32_t s, uint32_t d) {
    if constexpr (op == 1)
        return s | d;
    else if constexpr (op == 2)
        return s ^ d;
    else if constexpr (op == 3)
        return ~s & d;
    else if constexpr (op == 4)
        return ~s;
    else if constexpr (op == 5)
        return ~s | d;
    else if constexpr (op == 6)
        return ~s ^ d;
    else if constexpr (op == 7)
        return s & d;
    else if constexpr (op == 8)
        return 0;
    else if constexpr (op == 9)
        return s | ~d;
    else if constexpr (op == 10)
        return d;
    else if constexpr (op == 11)
        return s & ~d;
    else if constexpr (op == 12)
        return 0xFFFFFFFFu;
    else if constexpr (op == 13)
        return ~s | ~d;
    else if constexpr (op == 14)
        return ~d;
    else if constexpr (op == 15)
        return ~s & ~d;
    else
        return s;
}

// The mode chosen at run time: the result masked with mask (pixelMask).
uint32_t rasterCombine(int32_t op, uint32_t source, uint32_t destination, uint32_t mask);
