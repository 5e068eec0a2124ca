// Font files and glyph pictures from BDF fonts.
#include "tools/demo-data/fonts.h"

#include "tools/demo-data/canvas.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace demo {

const BdfFont& FontSources::font(const std::string& name) {
    const auto found = fonts.find(name);
    if (found != fonts.end())
        return found->second;
    const std::string path = folder + "/" + name + ".bdf";
    std::ifstream in(path);
    BdfFont font;
    std::string error;
    if (!in || !readBdfFont(in, font, error))
        throw std::runtime_error(path + ": " + (error.empty() ? "cannot read it" : error));
    return fonts.emplace(name, std::move(font)).first->second;
}

std::vector<uint8_t> fontFile(const BdfFont& font) {
    FontCells cells;
    std::string error;
    if (!cells.build(font, error))
        throw std::runtime_error("font cells: " + error);
    const fontDescription description = cells.description();
    std::vector<uint8_t> bytes(fontRecordSize(description));
    if (bytes.empty())
        throw std::runtime_error("font too large for the client's format");
    writeFontRecord(description, bytes.data());
    return bytes;
}

int32_t glyphHeight(const BdfFont& font) {
    return font.ascent + font.descent + 1;
}

std::vector<uint8_t> glyphRecord(const BdfFont& font, int32_t code, int32_t width, int32_t advance,
                                 uint32_t colour) {
    Canvas c(std::max(width, 1), glyphHeight(font));
    for (const BdfGlyph& glyph : font.glyphs) {
        if (glyph.encoding != code)
            continue;
        const int32_t rowBytes = (glyph.width + 7) / 8;
        const auto inked = [&](int32_t x, int32_t y) {
            return (glyph.bitmap[static_cast<size_t>(y * rowBytes + x / 8)] & (0x80 >> (x % 8))) != 0;
        };
        // The glyph's inked columns.
        int32_t first = glyph.width;
        int32_t last = -1;
        for (int32_t y = 0; y < glyph.height; ++y)
            for (int32_t x = 0; x < glyph.width; ++x)
                if (inked(x, y)) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        if (last < first)
            break;
        // The text views step each character by its own width, while the
        // source font is monospaced: its ink is stretched or squeezed to
        // fill the character's width exactly, from the picture's left.
        // Stretched, each column shows the source column under its middle;
        // squeezed, each shows every source column it takes in, so that no
        // stroke (the stem of a "1") falls between two samples.
        const int32_t ink = last - first + 1;
        const auto inkedAt = [&](int32_t x, int32_t y) {
            if (advance >= ink)
                return inked(first + (2 * x + 1) * ink / (2 * advance), y);
            for (int32_t column = x * ink / advance; column < (x + 1) * ink / advance; ++column)
                if (inked(first + column, y))
                    return true;
            return false;
        };
        const int32_t top = font.ascent - glyph.yOffset - glyph.height;
        // Light ink gets a dark shadow to the lower right, so that it reads
        // over light and dark backgrounds alike.
        const bool shadowed = ((colour >> 16 & 0xff) + (colour >> 8 & 0xff) + (colour & 0xff)) > 3 * 128;
        for (int32_t y = 0; y < glyph.height; ++y)
            for (int32_t x = 0; x < advance; ++x)
                if (inkedAt(x, y)) {
                    if (shadowed && c.pixel(x + 1, top + y + 1) == keyColour)
                        c.setPixel(x + 1, top + y + 1, 0x101010);
                    c.setPixel(x, top + y, colour);
                }
        break;
    }
    return c.record();
}

} // namespace demo
