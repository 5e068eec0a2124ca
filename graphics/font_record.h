// The "FNT1" font record (the bytes of a ".fon" file): its layout, the check
// made before a record is used, the writer, and the kernel's built-in font.
#pragma once

#include <cstdint>
#include <span>

// A font record is only ever its bytes: this type names them and is never
// complete, so nothing reads it as a compiler-laid-out struct.
struct fontRecord;

inline const uint8_t* fontRecordBytes(const fontRecord* font) {
    return reinterpret_cast<const uint8_t*>(font);
}
inline fontRecord* asFontRecord(uint8_t* bytes) {
    return reinterpret_cast<fontRecord*>(bytes);
}

// Header: magic "FNT1" and a zero word, then 16-bit maximum width, height,
// ascent, three unused words, first and last character, a zero word, and
// 32-bit offsets of the character table, the glyph offset table and the
// glyph data, all from the record's first byte.
constexpr uint32_t fontHeaderSize = 36;
constexpr uint32_t fontCharEntrySize = 4;   // code (16), width (8), 0 (8)
constexpr uint32_t fontGlyphOffsetSize = 4; // from the start of the glyph data

// Bytes of one glyph row of a font of maximum width maxWidth; a glyph is
// height such rows.
constexpr uint32_t fontRowBytes(uint16_t maxWidth) {
    return (uint32_t{maxWidth} + 7) / 8;
}

// The header's fields, read without any check beyond the magic.
struct fontLayout {
    uint16_t maxWidth;
    uint16_t height;
    uint16_t ascent;
    uint16_t firstChar;
    uint16_t lastChar;
    uint32_t charTable;
    uint32_t glyphOffsets;
    uint32_t glyphData;

    int32_t charCount() const { return int32_t{lastChar} - firstChar + 1; }
    uint32_t rowBytes() const { return fontRowBytes(maxWidth); }
};

// True when the record holds at least a header and begins "FNT1" and a zero byte.
bool hasFontMagic(const fontRecord* font, uint32_t recordBytes);
// The header of a record that has the magic.
fontLayout readFontLayout(const fontRecord* font);
// True when every table, every glyph bitmap and every width lies inside the
// record's recordBytes bytes and within its maximum width. Only such records
// are ever handed to the text engine.
bool fontRecordValid(const fontRecord* font, uint32_t recordBytes);

// Character index i (0 for the first character) of a valid record.
uint8_t glyphWidth(const fontRecord* font, const fontLayout& layout, int32_t index);
// Offset of the glyph bitmap of index i from the record's first byte.
uint32_t glyphBitmapOffset(const fontRecord* font, const fontLayout& layout, int32_t index);

// What a record is written from: the header values, one width per character
// from first to last, and the glyph bitmaps of all characters in that order,
// height rows of rowBytes each per glyph.
struct fontDescription {
    uint16_t maxWidth;
    uint16_t height;
    uint16_t ascent;
    uint16_t firstChar;
    uint16_t lastChar;
    std::span<const uint8_t> widths;
    std::span<const uint8_t> bitmaps;
};

// Size of the record of a description, 0 when the description is not
// consistent (counts, widths above the maximum, bitmap bytes) or too large.
uint32_t fontRecordSize(const fontDescription& description);
// Writes the record into out, fontRecordSize bytes: header, character table,
// glyph offset table (glyphs in order, one after the other), glyph data.
void writeFontRecord(const fontDescription& description, uint8_t* out);

// The built-in font: 97 characters from 0x1F to 0x7F, each 5 pixels wide and
// 8 high with 7 above the baseline.
constexpr uint32_t builtinFontSize = fontHeaderSize + 97 * (fontCharEntrySize + fontGlyphOffsetSize) + 97 * 8;
static_assert(builtinFontSize == 1588);
// A copy of the built-in font from the kernel's heap (null when out of
// memory); the kernel keeps it for the whole run as its default font.
fontRecord* CopyBuiltinFont();
