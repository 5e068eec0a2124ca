// Fonts of the demo folder, made from the misc-fixed BDF fonts: whole font
// files in the client's format, and glyph pictures for the archive's "FONT".
#pragma once

#include "tools/bdf2fnt/bdf_font.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace demo {

class FontSources {
  public:
    // Reads folder/NAME.bdf on first use; throws with the file's name when it
    // cannot be read.
    explicit FontSources(std::string folder) : folder(std::move(folder)) {}
    const BdfFont& font(const std::string& name);

  private:
    std::string folder;
    std::map<std::string, BdfFont> fonts;
};

// The font file bytes ("FNT1") of a BDF font.
std::vector<uint8_t> fontFile(const BdfFont& font);
// A glyph picture: the character's ink in colour over the key colour (light
// ink with a one-pixel dark shadow), its ink stretched to fill the advance
// columns at the left of a cell width pixels wide and as high as the font.
std::vector<uint8_t> glyphRecord(const BdfFont& font, int32_t code, int32_t width, int32_t advance,
                                 uint32_t colour);
// The height of glyph pictures of the font.
int32_t glyphHeight(const BdfFont& font);

} // namespace demo
