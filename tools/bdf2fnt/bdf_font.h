// A BDF bitmap font as read from its text, and its glyphs set into the
// fixed-height cells of an "FNT1" font record.
#pragma once

#include "graphics/font_record.h"

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

struct BdfGlyph {
    int32_t encoding = -1;
    int32_t advance = -1;                                    // DWIDTH x; -1 when the glyph gives none
    int32_t width = 0, height = 0, xOffset = 0, yOffset = 0; // BBX
    // height rows of (width + 7) / 8 bytes, the leftmost pixel in the top bit.
    std::vector<uint8_t> bitmap;
};

struct BdfFont {
    int32_t ascent = 0, descent = 0;
    std::vector<BdfGlyph> glyphs;
};

// Reads a whole BDF font; on a malformed one, false with the line and the
// fault in error.
bool readBdfFont(std::istream& in, BdfFont& font, std::string& error);

// The glyphs of codes 0 to 255 in cells of the font's ascent plus descent
// rows, each as wide as its advance; pixels outside its cell are dropped.
// Codes between the first and the last without a glyph get width 0.
class FontCells {
  public:
    bool build(const BdfFont& font, std::string& error);
    fontDescription description() const;

  private:
    uint16_t maxWidth = 0, height = 0, ascent = 0, firstChar = 0, lastChar = 0;
    std::vector<uint8_t> widths, bitmaps;
};
