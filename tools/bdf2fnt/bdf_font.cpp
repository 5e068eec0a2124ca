// Reading BDF fonts and setting their glyphs into "FNT1" cells.
#include "tools/bdf2fnt/bdf_font.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace {

// Glyph boxes and cells beyond these sizes are refused as nonsense.
constexpr int32_t largestBox = 1024;
constexpr int32_t largestAdvance = 255; // the character table's width is one byte
constexpr int32_t codeCount = 256;      // the text engine draws one byte per character

// Reads count integers from the rest of the line and ignores what follows them. A number too large
// for int32_t fails like a missing one. Values read before the failure are already stored, so
// callers give up on false.
bool readNumbers(std::istringstream& words, int32_t* values, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        if (!(words >> values[i]))
            return false;
    return true;
}

// A box of width, height and the offsets of its lower left corner, each within
// the sizes a font may sensibly have, so that no sum of them can overflow.
bool boxInRange(const int32_t* box) {
    const auto within = [](int32_t value, int32_t low) { return value >= low && value <= largestBox; };
    return within(box[0], 0) && within(box[1], 0) && within(box[2], -largestBox) &&
           within(box[3], -largestBox);
}

// An ascent or descent: from 0 to the largest box.
bool extentInRange(int32_t value) {
    return value >= 0 && value <= largestBox;
}

int32_t hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One bitmap row of bytes bytes from its hex digits (extra digits are padding).
bool readHexRow(const std::string& digits, int32_t bytes, std::vector<uint8_t>& out) {
    // Two digits make one byte: a row of 2 bytes needs at least 4 digits.
    if (static_cast<int32_t>(digits.size()) < 2 * bytes)
        return false;
    for (int32_t i = 0; i < bytes; ++i) {
        const int32_t high = hexDigit(digits[2 * i]), low = hexDigit(digits[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        // The shift binds before the or: "A5" gives 10 << 4 | 5 = 165.
        out.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return true;
}

} // namespace

// Works as a state machine over lines: started, ended, rowsLeft and inChar are tested in that
// order and decide what a line may hold. Glyphs are appended as their ENDCHAR is met, so font may
// be partly filled when the answer is false.
bool readBdfFont(std::istream& in, BdfFont& font, std::string& error) {
    std::string line;
    int32_t lineNumber = 0;
    // Captures lineNumber by reference, so it names the line being read, or the last line for the
    // checks after the loop. It returns false so that callers can return its result directly.
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNumber) + ": " + what;
        return false;
    };
    bool started = false, ended = false, inChar = false, bitmapDone = false;
    bool haveAscent = false, haveDescent = false, haveBox = false;
    int32_t box[4] = {};
    // fontAdvance stays -1 until a DWIDTH outside a character sets the default for the glyphs that
    // follow it.
    int32_t fontAdvance = -1, rowsLeft = 0;
    BdfGlyph glyph;

    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        // Blank lines and comments are skipped in every state, even between bitmap rows and after
        // ENDFONT.
        if (keyword.empty() || keyword == "COMMENT")
            continue;
        if (!started) {
            if (keyword != "STARTFONT")
                return fail("not a BDF font (no STARTFONT)");
            started = true;
            continue;
        }
        if (ended)
            return fail("text after ENDFONT");
        // While rows are due, the first word of a line is taken as hex digits and not as a
        // keyword, so this comes before the keyword tests.
        if (rowsLeft > 0) {
            if (keyword == "ENDCHAR")
                return fail("bitmap has fewer rows than its BBX");
            // Rows are padded to whole bytes: a width of 9 takes (9 + 7) / 8 = 2 bytes.
            if (!readHexRow(keyword, (glyph.width + 7) / 8, glyph.bitmap))
                return fail("bad bitmap row \"" + keyword + "\"");
            if (--rowsLeft == 0)
                bitmapDone = true;
            continue;
        }
        if (inChar) {
            if (keyword == "ENDCHAR") {
                if (!bitmapDone)
                    return fail("character without BITMAP");
                // When the font has given no default either, the advance stays -1 and
                // FontCells::build derives one from the box.
                if (glyph.advance < 0)
                    glyph.advance = fontAdvance;
                font.glyphs.push_back(glyph);
                inChar = false;
            } else if (bitmapDone) {
                // This also refuses a BBX that comes after BITMAP, so a stored bitmap always
                // matches the width and height stored with it. FontCells::build indexes the bitmap
                // by those sizes without checking its length.
                return fail("bitmap has more rows than its BBX");
            } else if (keyword == "ENCODING") {
                if (!readNumbers(words, &glyph.encoding, 1))
                    return fail("bad ENCODING");
            } else if (keyword == "DWIDTH") {
                if (!readNumbers(words, &glyph.advance, 1) || glyph.advance < 0)
                    return fail("bad DWIDTH");
            } else if (keyword == "BBX") {
                int32_t values[4];
                if (!readNumbers(words, values, 4))
                    return fail("bad BBX");
                if (!boxInRange(values))
                    return fail("BBX out of range");
                glyph.width = values[0];
                glyph.height = values[1];
                glyph.xOffset = values[2];
                glyph.yOffset = values[3];
            } else if (keyword == "BITMAP") {
                rowsLeft = glyph.height;
                // A box of height 0 has no rows to wait for, so its bitmap is complete at once and
                // ENDCHAR may follow.
                bitmapDone = rowsLeft == 0;
            } else if (keyword == "STARTCHAR") {
                return fail("STARTCHAR inside a character (ENDCHAR missing)");
            }
            // Other keywords inside a character, such as SWIDTH, are ignored.
            continue;
        }
        // The parts of a character mean nothing outside one: a glyph whose
        // STARTCHAR is missing would be lost.
        if (keyword == "ENDCHAR" || keyword == "BBX" || keyword == "ENCODING" || keyword == "BITMAP")
            return fail(keyword + " outside a character (STARTCHAR missing)");
        if (keyword == "STARTCHAR") {
            // Starts from the defaults so that no code, advance, box or bitmap row carries over
            // from the previous glyph.
            glyph = BdfGlyph{};
            inChar = true;
            bitmapDone = false;
        } else if (keyword == "ENDFONT") {
            ended = true;
        } else if (keyword == "FONT_ASCENT") {
            if (!readNumbers(words, &font.ascent, 1))
                return fail("bad FONT_ASCENT");
            if (!extentInRange(font.ascent))
                return fail("FONT_ASCENT out of range");
            haveAscent = true;
        } else if (keyword == "FONT_DESCENT") {
            if (!readNumbers(words, &font.descent, 1))
                return fail("bad FONT_DESCENT");
            if (!extentInRange(font.descent))
                return fail("FONT_DESCENT out of range");
            haveDescent = true;
        } else if (keyword == "FONTBOUNDINGBOX") {
            if (!readNumbers(words, box, 4))
                return fail("bad FONTBOUNDINGBOX");
            if (!boxInRange(box))
                return fail("FONTBOUNDINGBOX out of range");
            haveBox = true;
        } else if (keyword == "DWIDTH") {
            if (!readNumbers(words, &fontAdvance, 1) || fontAdvance < 0)
                return fail("bad DWIDTH");
        }
    }
    if (!started)
        return fail("not a BDF font (no STARTFONT)");
    if (inChar || !ended)
        return fail("font ends before ENDFONT");
    // If either value is missing, the bounding box replaces both.
    if (!haveAscent || !haveDescent) {
        if (!haveBox)
            return fail("neither FONT_ASCENT and FONT_DESCENT nor FONTBOUNDINGBOX");
        // A box 16 high with a lower edge at -4 gives ascent 12 and descent 4. A lower edge above
        // the baseline gives a negative descent, which FontCells::build refuses.
        font.ascent = box[1] + box[3];
        font.descent = -box[3];
    }
    return true;
}

// The first pass checks the glyphs and finds the code range and widest advance; the second copies
// pixels into cells sized from those. The members are assigned only after the last check, so a
// refused font leaves the earlier cells as they were.
bool FontCells::build(const BdfFont& font, std::string& error) {
    // Each extent may pass the reader alone and still fail here: 1024 and 1024 make a cell of 2048
    // rows. The limit also keeps the height within uint16_t.
    if (font.ascent < 0 || font.descent < 0 || font.ascent + font.descent < 1 ||
        font.ascent + font.descent > largestBox) {
        error = "cell of ascent " + std::to_string(font.ascent) + " and descent " +
                std::to_string(font.descent) + " out of range";
        return false;
    }
    std::array<const BdfGlyph*, codeCount> byCode{};
    std::array<int32_t, codeCount> advances{};
    int32_t first = codeCount, last = -1, widest = 0;
    for (const BdfGlyph& glyph : font.glyphs) {
        // Glyphs without a code in range, including the default -1, are left out without an error.
        if (glyph.encoding < 0 || glyph.encoding >= codeCount)
            continue;
        if (byCode[glyph.encoding]) {
            error = "code " + std::to_string(glyph.encoding) + " defined twice";
            return false;
        }
        // Without any DWIDTH the advance is the right edge of the box: width 6 at offset 1 gives
        // 7. A box wholly left of the origin gives 0.
        const int32_t advance = glyph.advance >= 0 ? glyph.advance : std::max(glyph.width + glyph.xOffset, 0);
        if (advance > largestAdvance) {
            error = "code " + std::to_string(glyph.encoding) + " is " + std::to_string(advance) +
                    " pixels wide, more than 255";
            return false;
        }
        byCode[glyph.encoding] = &glyph;
        advances[glyph.encoding] = advance;
        first = std::min(first, glyph.encoding);
        last = std::max(last, glyph.encoding);
        widest = std::max(widest, advance);
    }
    // last is still -1 only if no glyph was taken; past this point first <= last holds, so the
    // table sizes below are positive.
    if (last < 0) {
        error = "no characters with codes 0 to 255";
        return false;
    }

    maxWidth = static_cast<uint16_t>(widest);
    height = static_cast<uint16_t>(font.ascent + font.descent);
    ascent = static_cast<uint16_t>(font.ascent);
    firstChar = static_cast<uint16_t>(first);
    lastChar = static_cast<uint16_t>(last);
    // All cells share the row size of the widest advance, so a code's cell is found by
    // multiplication alone.
    const auto rowBytes = static_cast<int32_t>(fontRowBytes(maxWidth));
    const int32_t glyphBytes = rowBytes * height;
    // Zero filling gives codes without a glyph their width of 0 and a blank cell, and clears the
    // result of an earlier build.
    widths.assign(last - first + 1, 0);
    bitmaps.assign(static_cast<size_t>(last - first + 1) * glyphBytes, 0);
    for (int32_t code = first; code <= last; ++code) {
        const BdfGlyph* glyph = byCode[code];
        if (!glyph)
            continue;
        const int32_t width = advances[code];
        widths[code - first] = static_cast<uint8_t>(width);
        uint8_t* cell = bitmaps.data() + static_cast<size_t>(code - first) * glyphBytes;
        // BBX rows run from top to bottom; yOffset places the box's bottom
        // row relative to the baseline.
        const int32_t topRow = font.ascent - (glyph->yOffset + glyph->height);
        const int32_t sourceRowBytes = (glyph->width + 7) / 8;
        for (int32_t row = 0; row < glyph->height; ++row) {
            // With ascent 12, a box 10 high at yOffset -3 has topRow 12 - 7 = 5 and fills rows 5
            // to 14, the last three below the baseline.
            const int32_t y = topRow + row;
            if (y < 0 || y >= height)
                continue;
            for (int32_t column = 0; column < glyph->width; ++column) {
                const int32_t x = glyph->xOffset + column;
                // Column 10 is in byte 1 of its row, at bit 7 - 2 = 5.
                const uint8_t bits = glyph->bitmap[row * sourceRowBytes + column / 8];
                // The limit is the glyph's own advance, not the cell's width, so pixels beyond it
                // are dropped even where the shared cell has room.
                if (x < 0 || x >= width || !(bits >> (7 - column % 8) & 1))
                    continue;
                // The bit is placed anew because xOffset shifts it: x = 11 sets 0x80 >> 3 = 0x10
                // in byte 1. The or keeps pixels already set in that byte.
                cell[y * rowBytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
    }
    return true;
}

// Reflects the last successful build; before one, the sizes are 0 and the tables empty.
fontDescription FontCells::description() const {
    return fontDescription{maxWidth, height, ascent, firstChar, lastChar, widths, bitmaps};
}
