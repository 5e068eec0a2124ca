// The "FNT1" record: the built-in font, the check that makes every unsound
// record fall back to the default font, and the record writer.
#include "graphics/font_record.h"
#include "graphics/glyph_engine.h"
#include "graphics/tests/canvas_fixture.h"
#include "graphics/tests/font_fixture.h"
#include "graphics/text.h"
#include "platform/little_endian.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kernel_test {
namespace {

using FontRecordTest = StartedKernel;

// The exact bytes of the header are fixed here, so a change to the built-in font's size, character
// range or table layout must be made in this test too.
TEST_F(FontRecordTest, BuiltinFont_IsTheDefaultFontOfEveryPortWithItsFixedLayout) {
    ASSERT_NE(defaultFont, nullptr);
    EXPECT_EQ(screenPort->font, defaultFont);
    EXPECT_EQ(theGrafPort->font, defaultFont);
    // Checked as fatal before the header is copied and the tables are read, since the code below
    // relies on offsets found in the record.
    ASSERT_TRUE(fontRecordValid(defaultFont, builtinFontSize));

    const uint8_t* bytes = fontRecordBytes(defaultFont);
    const std::vector<uint8_t> header(bytes, bytes + fontHeaderSize);
    // Numbers are stored low byte first. From byte 6 come maximum width 5, height 8 and ascent 7,
    // from byte 18 the first and last characters 0x1F and 0x7F, and from byte 24 the offsets 36,
    // 0x1A8 = 424 and 0x32C = 812.
    EXPECT_EQ(header,
              (std::vector<uint8_t>{'F',  'N', 'T',  '1', 0, 0, 5,  0, 8, 0, 7,    0, 1, 0, 1,    0, 1, 0,
                                    0x1F, 0,   0x7F, 0,   0, 0, 36, 0, 0, 0, 0xA8, 1, 0, 0, 0x2C, 3, 0, 0}));
    const fontLayout layout = readFontLayout(defaultFont);
    // 0x1F to 0x7F with both ends counted is 97 characters. Two tables of 4 bytes an entry follow
    // the 36-byte header, so glyph offsets start at 36 + 388 = 424 and glyph data at 424 + 388 =
    // 812, with 8 bytes for each glyph.
    ASSERT_EQ(layout.charCount(), 97);
    for (int32_t index = 0; index < 97; ++index) {
        EXPECT_EQ(loadU16(bytes + 36 + 4 * index), 0x1F + index);
        EXPECT_EQ(glyphWidth(defaultFont, layout, index), 5);
        EXPECT_EQ(glyphBitmapOffset(defaultFont, layout, index), 812u + 8 * index);
    }
}

TEST_F(FontRecordTest, BuiltinFont_DrawsFiveByEightCellsOnTheBaseline) {
    Canvas canvas(12, 10, 24);
    TextAlign(0, 0);
    MoveTo(1, 8);
    DrawString("Mg");
    // Two characters of width 5 take the pen from 1 to 11.
    EXPECT_EQ(canvas.port.penPosition.x, 11);
    // Every inked pixel lies in the two cells from row 1 to row 8; 'g'
    // reaches below the baseline into the cell's last row.
    int32_t descender = 0;
    for (const auto& [x, y] : canvas.setPoints()) {
        EXPECT_TRUE(x >= 1 && x < 11 && y >= 1 && y < 9) << x << ", " << y;
        descender += y == 8;
    }
    EXPECT_GT(descender, 0);
}

// Selecting a font sets both the port's own field and the currentFont global, and the two must
// agree.
TEST_F(FontRecordTest, SetFont_SelectsASoundRecordAndOneThatEndsAtItsLastGlyph) {
    FixtureFont font;
    SetFont(font.record(), font.recordBytes());
    EXPECT_EQ(theGrafPort->font, font.record());
    EXPECT_EQ(currentFont, font.record());

    // The glyph of ' ' is the last in the data: a record cut right after it
    // is still whole.
    FixtureFont exact;
    // A byte that is in the buffer but not in the length passed. The last glyph starts at 68 + 18
    // = 86 and takes 3 rows of 2 bytes, so it ends exactly at 92. Appending may move the buffer,
    // so record() is called only afterwards.
    exact.bytes.push_back(0xEE);
    SetFont(exact.record(), FixtureFont::size);
    EXPECT_EQ(theGrafPort->font, exact.record());
}

TEST_F(FontRecordTest, SetFont_UnsoundRecordsSelectTheDefaultFont) {
    struct Case {
        const char* what;
        // Damages one thing in an otherwise sound font. Cases that only shorten the record leave
        // the bytes alone and pass a smaller recordBytes, which is the full size by default.
        std::function<void(FixtureFont&)> spoil;
        uint32_t recordBytes = FixtureFont::size;
    };
    // Several values are picked to sit just past a limit or to wrap. A glyph offset of 19 ends at
    // 68 + 19 + 6 = 93, one byte past 92. 68 + 0xFFFFFFC0 wraps to 4 in 32 bits and would look
    // like a valid position. Height 4 makes the last glyph 8 bytes, ending at 94, and maximum
    // width 17 needs 3 bytes a row, so it ends at 95.
    const Case cases[] = {
        {"magic misspelt", [](FixtureFont& f) { f.bytes[3] = '2'; }},
        {"fifth byte after the magic not zero", [](FixtureFont& f) { f.bytes[4] = 1; }},
        {"shorter than a header", [](FixtureFont&) {}, fontHeaderSize - 1},
        {"last glyph cut by one byte", [](FixtureFont&) {}, FixtureFont::size - 1},
        {"first character after the last", [](FixtureFont& f) { f.put16(18, 0x24); }},
        {"character table outside the record", [](FixtureFont& f) { f.put32(24, 0xFFFFFFF0); }},
        {"character table runs past the end", [](FixtureFont& f) { f.put32(24, FixtureFont::size - 8); }},
        {"glyph offset table runs past the end", [](FixtureFont& f) { f.put32(28, FixtureFont::size - 12); }},
        {"glyph data beyond the end", [](FixtureFont& f) { f.put32(32, FixtureFont::size + 1); }},
        {"glyph offset past the end",
         [](FixtureFont& f) { f.put32(FixtureFont::glyphOffsets + 4, 0x7FFFFFFF); }},
        {"glyph offset wraps a 32-bit sum",
         [](FixtureFont& f) { f.put32(FixtureFont::glyphOffsets + 8, 0xFFFFFFC0); }},
        {"glyph bitmap straddles the end", [](FixtureFont& f) { f.put32(FixtureFont::glyphOffsets, 19); }},
        {"width above the maximum width",
         [](FixtureFont& f) { f.bytes[FixtureFont::charTable + 4 * 3 + 2] = 11; }},
        {"last character far beyond the tables", [](FixtureFont& f) { f.put16(20, 0xFFFF); }},
        {"rows taller than the glyph data", [](FixtureFont& f) { f.put16(8, 4); }},
        {"maximum width needing wider rows", [](FixtureFont& f) { f.put16(6, 17); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Selects a sound font first. Without it the port might hold the default font already, and
        // a SetFont that simply did nothing would pass.
        FixtureFont good;
        SetFont(good.record(), good.recordBytes());
        ASSERT_EQ(theGrafPort->font, good.record());

        FixtureFont font;
        test.spoil(font);
        SetFont(font.record(), test.recordBytes);
        EXPECT_EQ(theGrafPort->font, defaultFont);
        EXPECT_EQ(currentFont, defaultFont);
    }
    SetFont(nullptr, 0);
    EXPECT_EQ(theGrafPort->font, defaultFont);
}

// Writes a record and reads it back through the same check and layout functions that serve any
// other font.
TEST(FontRecordWriter, WritesTablesAndGlyphsInCharacterOrder) {
    // A width of 0 and one equal to the maximum are both accepted.
    const uint8_t widths[] = {3, 0, 9};
    // Maximum width 9: two bytes a row, two rows a glyph.
    const uint8_t bitmaps[] = {0xE0, 0, 0xA0, 0, /**/ 0, 0, 0, 0, /**/ 0xFF, 0x80, 0x80, 0x80};
    const fontDescription description{9, 2, 1, 'a', 'c', widths, bitmaps};
    const uint32_t size = fontRecordSize(description);
    // 36 bytes of header, two tables of 12 bytes and 12 bytes of glyphs make 72.
    ASSERT_EQ(size, 36u + 3 * 4 + 3 * 4 + sizeof bitmaps);
    // Filled with a value other than 0, so that bytes the writer skips do not pass for the zeros
    // expected below.
    std::vector<uint8_t> record(size, 0xCD);
    writeFontRecord(description, record.data());
    const fontRecord* font = asFontRecord(record.data());

    ASSERT_TRUE(fontRecordValid(font, size));
    const fontLayout layout = readFontLayout(font);
    EXPECT_EQ(layout.maxWidth, 9);
    EXPECT_EQ(layout.height, 2);
    EXPECT_EQ(layout.ascent, 1);
    EXPECT_EQ(layout.firstChar, 'a');
    EXPECT_EQ(layout.lastChar, 'c');
    EXPECT_EQ(layout.charTable, 36u);
    EXPECT_EQ(layout.glyphOffsets, 48u);
    EXPECT_EQ(layout.glyphData, 60u);
    for (int32_t index = 0; index < 3; ++index) {
        // A character table entry is the character in two bytes, low byte first, then its width,
        // then a zero byte. Glyphs are 2 rows of 2 bytes, so they start at 60, 64 and 68.
        EXPECT_EQ(record[36 + 4 * index], 'a' + index);
        EXPECT_EQ(record[37 + 4 * index], 0);
        EXPECT_EQ(glyphWidth(font, layout, index), widths[index]);
        EXPECT_EQ(record[39 + 4 * index], 0);
        EXPECT_EQ(glyphBitmapOffset(font, layout, index), 60u + 4 * index);
    }
    EXPECT_EQ(std::vector<uint8_t>(record.begin() + 60, record.end()),
              std::vector<uint8_t>(std::begin(bitmaps), std::end(bitmaps)));
}

// The size function is where a description is refused: it returns 0, which no real record can have
// because the header alone takes 36 bytes.
TEST(FontRecordWriter, RefusesDescriptionsThatDoNotAddUp) {
    const uint8_t widths[] = {3, 3};
    const uint8_t wideWidths[] = {3, 9};
    const uint8_t bitmaps[4] = {};
    struct Case {
        const char* what;
        fontDescription description;
    };
    // The first case names three characters, 'a' to 'c', but gives two widths. The second has a
    // width of 9 under a maximum of 8. The third passes 3 bitmap bytes, which two characters
    // cannot share equally.
    const Case cases[] = {
        {"fewer widths than characters", {8, 2, 1, 'a', 'c', widths, bitmaps}},
        {"a width above the maximum", {8, 1, 1, 'a', 'b', wideWidths, bitmaps}},
        {"bitmap bytes not a glyph per character", {8, 1, 1, 'a', 'b', widths, {bitmaps, 3}}},
        {"first character after the last", {8, 1, 1, 'b', 'a', {}, {}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(fontRecordSize(test.description), 0u);
    }
}

} // namespace
} // namespace kernel_test
