// Runs of pixels in a row: the keyed and transparent copies find the stretches
// of pixels they write and hand each stretch to one block move.
#pragma once

#include <cstdint>

// The order in which a row's pixels are handled; overlapping copies inside one
// grafmap need the walk that reads every source pixel before it is written.
enum class RowWalk { leftToRight, rightToLeft };

// Calls apply(first, count) for each maximal run of pixels 0 to width - 1 for
// which inside(i) holds: left to right, or right to left (the rightmost run
// first) for the reverse walk.
template <RowWalk walk, class Inside, class Apply>
inline void forEachRun(int32_t width, Inside inside, Apply apply) {
    if constexpr (walk == RowWalk::leftToRight) {
        int32_t i = 0;
        while (i < width) {
            while (i < width && !inside(i))
                ++i;
            const int32_t first = i;
            while (i < width && inside(i))
                ++i;
            if (i > first)
                apply(first, i - first);
        }
    } else {
        int32_t i = width;
        while (i > 0) {
            while (i > 0 && !inside(i - 1))
                --i;
            const int32_t end = i;
            while (i > 0 && inside(i - 1))
                --i;
            if (end > i)
                apply(i, end - i);
        }
    }
}
