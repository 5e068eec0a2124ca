// Runs of pixels in a row: the keyed and transparent copies find the stretches
// of pixels that equal a key value, or that differ from it, and hand each
// stretch to one block move.
#pragma once

#include "graphics/pixel_access.h"

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The order in which a row's pixels are handled; overlapping copies inside one
// grafmap need the walk that reads every source pixel before it is written.
enum class RowWalk { leftToRight, rightToLeft };

// Which pixels make up the runs.
enum class RunOf { otherPixels, keyPixels };

// A key test over a group of pixels: matches() sets bit j * step where pixel j
// of the group at p equals the key; lanes holds the bits of every pixel.
// The plain form tests one pixel at a time.
template <class Pixel> struct KeyTestScalar {
    static constexpr int32_t size = 1;
    static constexpr int32_t step = 1;
    static constexpr uint64_t lanes = 1;
    struct Key {
        explicit Key(uint32_t key) : value(key) {}
        uint32_t value;
    };
    static uint64_t matches(const uint8_t* p, const Key& key) {
        return Pixel::load(p) == key.value ? 1u : 0u;
    }
};

#if defined(__SSE2__)
// Sixteen 24-bit pixels are three 16-byte vectors: each byte is compared with
// the key byte that falls on it, and a pixel matches where its three bytes do
// (its bit 3j).
struct KeyTest24Sse2 {
    static constexpr int32_t size = 16;
    static constexpr int32_t step = 3;
    static constexpr uint64_t lanes = 0x249249249249;
    struct Key {
        // The key's three bytes repeated over 48 bytes: three 8-byte phases.
        explicit Key(uint32_t key) {
            const uint64_t k = key & 0xFFFFFF;
            const auto first = static_cast<long long>(k | k << 24 | k << 48);
            const auto second = static_cast<long long>(k >> 16 | k << 8 | k << 32 | k << 56);
            const auto third = static_cast<long long>(k >> 8 | k << 16 | k << 40);
            pattern[0] = _mm_set_epi64x(second, first);
            pattern[1] = _mm_set_epi64x(first, third);
            pattern[2] = _mm_set_epi64x(third, second);
        }
        __m128i pattern[3];
    };
    static uint64_t matches(const uint8_t* p, const Key& key) {
        const auto equalBytes = [p, &key](int32_t v) {
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * v));
            return static_cast<uint64_t>(
                       static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(pixels, key.pattern[v]))))
                   << (16 * v);
        };
        const uint64_t bytes = equalBytes(0) | equalBytes(1) | equalBytes(2);
        return bytes & bytes >> 1 & bytes >> 2 & lanes;
    }
};
#endif

// The test the copies use for a depth.
template <class Pixel> struct KeyTestFor { using Test = KeyTestScalar<Pixel>; };
#if defined(__SSE2__)
template <> struct KeyTestFor<Pixels24> { using Test = KeyTest24Sse2; };
#endif

// Finds the runs of pixels that equal one key value, or that differ from it,
// in rows of one depth. A key with bits outside the pixel matches nothing.
template <class Pixel, class Test = typename KeyTestFor<Pixel>::Test> class RunFinder {
  public:
    explicit RunFinder(uint32_t key) : key(key), groupKey(key), matchesNothing((key & ~Pixel::mask) != 0) {}

    // Calls apply(first, count) for each maximal run of the pixels 0 to
    // width - 1 of the row at p: left to right, or right to left (the
    // rightmost run first) for the reverse walk.
    template <RowWalk walk, class Apply>
    void forEachRun(const uint8_t* p, int32_t width, RunOf runs, Apply apply) const {
        const bool keyRuns = runs == RunOf::keyPixels;
        if (matchesNothing) {
            if (!keyRuns && width > 0)
                apply(0, width);
            return;
        }
        if constexpr (walk == RowWalk::leftToRight) {
            for (int32_t i = endForward(p, width, 0, !keyRuns); i < width;) {
                const int32_t end = endForward(p, width, i, keyRuns);
                apply(i, end - i);
                i = endForward(p, width, end, !keyRuns);
            }
        } else {
            for (int32_t end = startBackward(p, width, width, !keyRuns); end > 0;) {
                const int32_t first = startBackward(p, width, end, keyRuns);
                apply(first, end - first);
                end = startBackward(p, width, first, !keyRuns);
            }
        }
    }

  private:
    static constexpr int32_t bytes = Pixel::bytes;

    bool isKey(const uint8_t* p, int32_t i) const { return Pixel::load(p + i * bytes) == key; }
    // The pixels of the group from i that are not of the kind asked for.
    uint64_t others(const uint8_t* p, int32_t i, bool keyKind) const {
        const uint64_t matches = Test::matches(p + i * bytes, groupKey);
        return keyKind ? ~matches & Test::lanes : matches;
    }
    // The first pixel from i on that is not of the kind, or width. The last
    // group ends at width and overlaps the one before it.
    [[gnu::always_inline]] int32_t endForward(const uint8_t* p, int32_t width, int32_t i,
                                              bool keyKind) const {
        if (width < Test::size) {
            while (i < width && isKey(p, i) == keyKind)
                ++i;
            return i;
        }
        for (; i < width; i += Test::size) {
            const int32_t group = i + Test::size <= width ? i : width - Test::size;
            const uint64_t from = ~uint64_t{0} << ((i - group) * Test::step);
            if (const uint64_t found = others(p, group, keyKind) & from)
                return group + std::countr_zero(found) / Test::step;
        }
        return width;
    }
    // The first of the pixels before end that are all of the kind. The last
    // group starts at 0 and overlaps the one after it.
    [[gnu::always_inline]] int32_t startBackward(const uint8_t* p, int32_t width, int32_t end,
                                                 bool keyKind) const {
        if (width < Test::size) {
            while (end > 0 && isKey(p, end - 1) == keyKind)
                --end;
            return end;
        }
        for (; end > 0; end -= Test::size) {
            const int32_t group = end >= Test::size ? end - Test::size : 0;
            const int32_t below = (end - group) * Test::step;
            const uint64_t before = below >= 64 ? ~uint64_t{0} : (uint64_t{1} << below) - 1;
            if (const uint64_t found = others(p, group, keyKind) & before)
                return group + (63 - std::countl_zero(found)) / Test::step + 1;
        }
        return 0;
    }

    uint32_t key;
    typename Test::Key groupKey;
    bool matchesNothing;
};
