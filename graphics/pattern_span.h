// Spans of pixels filled with an eight-pixel period: a solid colour, or one
// row of an 8 x 8 pattern. The period of 8 pixels is a whole number of 8-byte
// words at every depth, so a span is stored a word at a time.
#pragma once

#include "graphics/pixel_access.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

template <class Pixel> struct PatternPeriod { uint8_t bytes[8 * Pixel::bytes]; };

// Pixel j of the period is setColour where bit j of bits is set, else clearColour.
template <class Pixel>
PatternPeriod<Pixel> patternPeriod(uint32_t bits, uint32_t setColour, uint32_t clearColour) {
    PatternPeriod<Pixel> period;
    for (int32_t j = 0; j < 8; ++j)
        Pixel::store(period.bytes + j * Pixel::bytes, (bits >> j & 1) ? setColour : clearColour);
    return period;
}

template <class Pixel> PatternPeriod<Pixel> solidPeriod(uint32_t colour) {
    return patternPeriod<Pixel>(0xFF, colour, colour);
}

// count pixels from out, the first taking pixel 0 of the period, stored a
// word at a time.
template <class Pixel>
void storePatternWords(uint8_t* out, size_t count, const PatternPeriod<Pixel>& period) {
    constexpr int32_t words = Pixel::bytes;
    uint64_t word[words];
    std::memcpy(word, period.bytes, sizeof word);
    for (; count >= 8; count -= 8, out += sizeof word)
        for (int32_t k = 0; k < words; ++k)
            std::memcpy(out + 8 * k, &word[k], 8);
    std::memcpy(out, period.bytes, count * Pixel::bytes);
}

// The same for any length: a long span stores its first block of pixels and
// copies the rest from it a block at a time, which the library's block move
// does faster than single stores. A block is a whole number of periods.
template <class Pixel> void storePatternSpan(uint8_t* out, size_t count, const PatternPeriod<Pixel>& period) {
    constexpr size_t blockPixels = 1024;
    constexpr size_t blockBytes = blockPixels * Pixel::bytes;
    if (count < 2 * blockPixels) {
        storePatternWords(out, count, period);
        return;
    }
    storePatternWords(out, blockPixels, period);
    const uint8_t* first = out;
    for (out += blockBytes, count -= blockPixels; count >= blockPixels;
         out += blockBytes, count -= blockPixels)
        std::memcpy(out, first, blockBytes);
    std::memcpy(out, first, count * Pixel::bytes);
}
