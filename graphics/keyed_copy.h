// The keyed copy of a row of 24-bit pixels: the pixels that differ from a
// key (or only those that equal it) are copied, the others keep the
// destination. The plain form moves one pixel at a time; the SSE2 form
// handles sixteen pixels at once, copying a group whole, leaving it, or
// blending source and destination bytes under a mask, so scattered key
// pixels cost no more than long runs. Where the processor has AVX-512 byte
// masks (BW and VL), the group's copied bytes are stored under a mask
// instead, with no branch on the group's pixels.
#pragma once

#include "graphics/pixel_runs.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

// The plain form over pixels first to end - 1 of the row, in the walk's
// order. A key with bits outside the pixel matches nothing.
template <RowWalk walk>
void copyKeyedPixelsScalar(uint8_t* destination, const uint8_t* source, int32_t first, int32_t end,
                           uint32_t key, RunOf kind) {
    const bool copyKeys = kind == RunOf::keyPixels;
    for (int32_t k = first; k < end; ++k) {
        const int32_t i = walk == RowWalk::leftToRight ? k : first + end - 1 - k;
        const uint32_t pixel = Pixels24::load(source + i * 3);
        if ((pixel == key) == copyKeys)
            Pixels24::store(destination + i * 3, pixel);
    }
}

// A key with bits outside the pixel: no pixel is the key, so every pixel of
// the row is copied, or none. False for any other key, leaving the row alone.
template <RowWalk walk>
bool copiedWhole(uint8_t* destination, const uint8_t* source, int32_t width, uint32_t key, RunOf kind) {
    if ((key & ~Pixels24::mask) == 0)
        return false;
    if (kind == RunOf::otherPixels)
        copyKeyedPixelsScalar<walk>(destination, source, 0, width, key, kind);
    return true;
}

#if defined(__SSE2__)
// Sixteen 24-bit pixels a group: the group's 48 bytes are read whole before
// any is written, and groups go in the walk's order, so a copy inside one row
// reads every source pixel before it is overwritten, as the plain form does.
class KeyedCopy24Sse2 {
  public:
    explicit KeyedCopy24Sse2(uint32_t key) : key(key), groupKey(key) {}

    template <RowWalk walk>
    void copyRow(uint8_t* destination, const uint8_t* source, int32_t width, RunOf kind) const {
        if (copiedWhole<walk>(destination, source, width, key, kind))
            return;
        constexpr int32_t size = KeyTest24Sse2::size;
        const int32_t groups = width / size, rest = width - groups * size;
        const bool copyKeys = kind == RunOf::keyPixels;
        if constexpr (walk == RowWalk::leftToRight) {
            for (int32_t g = 0; g < groups; ++g)
                copyGroup(destination + g * size * 3, source + g * size * 3, copyKeys);
            copyKeyedPixelsScalar<walk>(destination, source, groups * size, width, key, kind);
        } else {
            for (int32_t g = groups; g-- > 0;)
                copyGroup(destination + (rest + g * size) * 3, source + (rest + g * size) * 3, copyKeys);
            copyKeyedPixelsScalar<walk>(destination, source, 0, rest, key, kind);
        }
    }

  private:
    static __m128i load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void store(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

    // 0xFF in byte j where bit j of the 16 bits is set.
    static __m128i byteMask(uint32_t bits) {
        const __m128i bitOfByte = _mm_set1_epi64x(static_cast<long long>(0x8040201008040201ull));
        __m128i spread = _mm_cvtsi32_si128(static_cast<int>(bits));
        spread = _mm_unpacklo_epi8(spread, spread);
        spread = _mm_unpacklo_epi16(spread, spread);
        spread = _mm_unpacklo_epi32(spread, spread); // bits 0-7 in bytes 0-7, bits 8-15 in 8-15
        return _mm_cmpeq_epi8(_mm_and_si128(spread, bitOfByte), bitOfByte);
    }

    static __m128i blend(__m128i mask, __m128i from, __m128i kept) {
        return _mm_or_si128(_mm_and_si128(mask, from), _mm_andnot_si128(mask, kept));
    }

    [[gnu::always_inline]] void copyGroup(uint8_t* destination, const uint8_t* source, bool copyKeys) const {
        const uint64_t matches = KeyTest24Sse2::matches(source, groupKey);
        const uint64_t copied = copyKeys ? matches : ~matches & KeyTest24Sse2::lanes;
        if (copied == 0)
            return;
        const __m128i first = load(source), second = load(source + 16), third = load(source + 32);
        if (copied == KeyTest24Sse2::lanes) {
            store(destination, first);
            store(destination + 16, second);
            store(destination + 32, third);
            return;
        }
        // Each copied pixel's bit 3j covers its three bytes 3j to 3j + 2.
        const uint64_t bytes = copied * 7;
        const __m128i kept[3] = {load(destination), load(destination + 16), load(destination + 32)};
        store(destination, blend(byteMask(static_cast<uint32_t>(bytes & 0xFFFF)), first, kept[0]));
        store(destination + 16,
              blend(byteMask(static_cast<uint32_t>(bytes >> 16 & 0xFFFF)), second, kept[1]));
        store(destination + 32, blend(byteMask(static_cast<uint32_t>(bytes >> 32 & 0xFFFF)), third, kept[2]));
    }

    uint32_t key;
    KeyTest24Sse2::Key groupKey;
};
#endif

#if defined(__x86_64__)
// Sixteen 24-bit pixels a group as a 32-byte and a 16-byte vector, compared
// with the key into bit masks and stored back under the mask of the copied
// pixels' bytes. The row's last pixels, fewer than a group, are read and
// written under a mask as well, so nothing outside the row is touched. Groups
// go in the walk's order and each is read whole before it is written, as in
// the SSE2 form.
class KeyedCopy24Avx512 {
  public:
    explicit KeyedCopy24Avx512(uint32_t key) : key(key), groupKey(key) {}

    // Whether this processor (and its system) runs the form.
    static bool available() {
        static const bool present = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
        return present;
    }

    template <RowWalk walk>
    [[gnu::target("avx512bw,avx512vl")]] void copyRow(uint8_t* destination, const uint8_t* source,
                                                      int32_t width, RunOf kind) const {
        if (copiedWhole<walk>(destination, source, width, key, kind))
            return;
        // The key's bytes over the group: its first 32 bytes and its last 16.
        const __m256i low = _mm256_set_m128i(groupKey.pattern[1], groupKey.pattern[0]);
        const __m128i high = groupKey.pattern[2];
        const bool copyKeys = kind == RunOf::keyPixels;
        const int32_t groups = width / size, rest = width - groups * size;
        const uint64_t restBytes = (uint64_t{1} << (rest * 3)) - 1;
        if constexpr (walk == RowWalk::leftToRight) {
            for (int32_t g = 0; g < groups; ++g)
                copyGroup<false>(destination + g * groupBytes, source + g * groupBytes, allBytes, low, high,
                                 copyKeys);
            if (rest > 0)
                copyGroup<true>(destination + groups * groupBytes, source + groups * groupBytes, restBytes,
                                low, high, copyKeys);
        } else {
            for (int32_t g = groups; g-- > 0;)
                copyGroup<false>(destination + rest * 3 + g * groupBytes, source + rest * 3 + g * groupBytes,
                                 allBytes, low, high, copyKeys);
            if (rest > 0)
                copyGroup<true>(destination, source, restBytes, low, high, copyKeys);
        }
    }

  private:
    static constexpr int32_t size = KeyTest24Sse2::size, groupBytes = size * 3;
    static constexpr uint64_t lanes = KeyTest24Sse2::lanes, allBytes = 0xFFFFFFFFFFFF;

    // present: the group's bytes that belong to the row.
    template <bool part>
    [[gnu::target("avx512bw,avx512vl"), gnu::always_inline]] static void
    copyGroup(uint8_t* destination, const uint8_t* source, uint64_t present, __m256i low, __m128i high,
              bool copyKeys) {
        __m256i first;
        __m128i second;
        if constexpr (part) {
            first = _mm256_maskz_loadu_epi8(static_cast<__mmask32>(present), source);
            second = _mm_maskz_loadu_epi8(static_cast<__mmask16>(present >> 32), source + 32);
        } else {
            first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source));
            second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 32));
        }
        const uint64_t equal = static_cast<uint64_t>(_mm256_cmpeq_epi8_mask(first, low)) |
                               static_cast<uint64_t>(_mm_cmpeq_epi8_mask(second, high)) << 32;
        const uint64_t matches = equal & equal >> 1 & equal >> 2 & lanes;
        // Each copied pixel's bit 3j covers its three bytes 3j to 3j + 2.
        const uint64_t copied = (copyKeys ? matches : ~matches & lanes) * 7 & present;
        _mm256_mask_storeu_epi8(destination, static_cast<__mmask32>(copied), first);
        _mm_mask_storeu_epi8(destination + 32, static_cast<__mmask16>(copied >> 32), second);
    }

    uint32_t key;
    KeyTest24Sse2::Key groupKey;
};
#endif

// The form the blitters use: the fastest this processor runs.
class KeyedCopy24 {
  public:
    explicit KeyedCopy24(uint32_t key)
        : key(key)
#if defined(__x86_64__)
          ,
          masked(key), useMasked(KeyedCopy24Avx512::available())
#endif
#if defined(__SSE2__)
          ,
          vector(key)
#endif
    {
    }

    template <RowWalk walk>
    void copyRow(uint8_t* destination, const uint8_t* source, int32_t width, RunOf kind) const {
#if defined(__x86_64__)
        if (useMasked) {
            masked.copyRow<walk>(destination, source, width, kind);
            return;
        }
#endif
#if defined(__SSE2__)
        vector.copyRow<walk>(destination, source, width, kind);
#else
        copyKeyedPixelsScalar<walk>(destination, source, 0, width, key, kind);
#endif
    }

  private:
    uint32_t key;
#if defined(__x86_64__)
    KeyedCopy24Avx512 masked;
    bool useMasked;
#endif
#if defined(__SSE2__)
    KeyedCopy24Sse2 vector;
#endif
};
