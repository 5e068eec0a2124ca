// A small "FNT1" font written byte by byte: four characters ' ' to '#' of
// widths 2, 1, 3 and 10 in a cell of maximum width 10 (two bytes a row),
// 3 rows high with 2 above the baseline. The glyphs lie in the data in the
// reverse order of the characters, and every row carries set bits beyond
// the character's own width, which must never show.
#pragma once

#include "graphics/font_record.h"
#include "platform/little_endian.h"

#include <cstdint>
#include <vector>

namespace kernel_test {

struct FixtureFont {
    static constexpr uint32_t charTable = 36;
    static constexpr uint32_t glyphOffsets = 52;
    static constexpr uint32_t glyphData = 68;
    static constexpr uint32_t size = 92;
    static constexpr uint16_t maxWidth = 10;
    static constexpr uint16_t height = 3;
    static constexpr uint16_t ascent = 2;

    FixtureFont() : bytes(size, 0) {
        const uint8_t magic[] = {'F', 'N', 'T', '1'};
        for (uint32_t i = 0; i < 4; ++i)
            bytes[i] = magic[i];
        put16(6, maxWidth);
        put16(8, height);
        put16(10, ascent);
        put16(18, 0x20);
        put16(20, 0x23);
        put32(24, charTable);
        put32(28, glyphOffsets);
        put32(32, glyphData);
        const uint8_t widths[] = {2, 1, 3, 10};
        const uint32_t offsets[] = {18, 12, 6, 0};
        for (uint32_t i = 0; i < 4; ++i) {
            put16(charTable + 4 * i, 0x20 + i);
            bytes[charTable + 4 * i + 2] = widths[i];
            put32(glyphOffsets + 4 * i, offsets[i]);
        }
        const uint8_t glyphs[] = {
            0x80, 0x7F, 0x66, 0xBF, 0xFF, 0xFF, // '#': X........X / .XX..XX.X. / XXXXXXXXXX
            0xBF, 0xFF, 0x5F, 0xFF, 0xFF, 0xFF, // '"': X.X / .X. / XXX
            0xFF, 0xFF, 0x7F, 0xFF, 0xBF, 0xFF, // '!': X / . / X
            0x3F, 0xFF, 0x3F, 0xFF, 0x3F, 0xFF, // ' ': .. / .. / ..
        };
        for (uint32_t i = 0; i < sizeof glyphs; ++i)
            bytes[glyphData + i] = glyphs[i];
    }

    void put16(uint32_t at, uint32_t value) { storeU16(&bytes[at], static_cast<uint16_t>(value)); }
    void put32(uint32_t at, uint32_t value) { storeU32(&bytes[at], value); }
    fontRecord* record() { return asFontRecord(bytes.data()); }
    uint32_t recordBytes() const { return static_cast<uint32_t>(bytes.size()); }

    std::vector<uint8_t> bytes;
};

} // namespace kernel_test
