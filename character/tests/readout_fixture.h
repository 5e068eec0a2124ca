// What the readout tests share: solid pictures for the bar ends and body of
// every set, glyphs of the four readout fonts whose colours name font and
// character, a solid "texture.bmp" in the test's folder, and rows of the
// screen read back as the characters they show.
#pragma once

#include "character/tests/character_fixture.h"
#include "panels/text_view.h"
#include "platform/little_endian.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace character_test {

constexpr uint32_t textureColour = 0x203040;
constexpr int32_t glyphHeight = 13;
constexpr char glyphCharacters[] = "0123456789/+-K ";

inline uint32_t glyphColour(int32_t font, char c) {
    return static_cast<uint32_t>(font * 16) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8 |
           0x33;
}
inline uint32_t leftEndColour(int32_t set) {
    return 0xA00000u + static_cast<uint32_t>(set);
}
inline uint32_t bodyColour(int32_t set) {
    return 0x00A000u + static_cast<uint32_t>(set);
}
inline uint32_t rightEndColour(int32_t set) {
    return 0x0000A0u + static_cast<uint32_t>(set);
}

// A 24-bit BMP of one colour, written whole under a temporary name and
// renamed, so that tests running side by side never read half a file.
inline void writeSolidBmp(const char* name, int32_t width, int32_t height, uint32_t colour) {
    const int32_t rowBytes = (width * 3 + 3) / 4 * 4;
    std::vector<uint8_t> file(54 + static_cast<size_t>(rowBytes) * height, 0);
    file[0] = 'B', file[1] = 'M';
    storeU32(&file[2], static_cast<uint32_t>(file.size()));
    storeU32(&file[10], 54);
    storeU32(&file[14], 40);
    storeU32(&file[18], static_cast<uint32_t>(width));
    storeU32(&file[22], static_cast<uint32_t>(height));
    storeU16(&file[26], 1);
    storeU16(&file[28], 24);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = &file[54 + static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x) * 3];
            p[0] = static_cast<uint8_t>(colour), p[1] = static_cast<uint8_t>(colour >> 8),
            p[2] = static_cast<uint8_t>(colour >> 16);
        }
    const std::string temporary = std::string(name) + "." + std::to_string(getpid());
    std::ofstream(temporary, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    std::rename(temporary.c_str(), name);
}

class ReadoutTest : public CharacterTest {
  protected:
    void putPictures() override {
        writeSolidBmp("texture.bmp", 8, 8, textureColour);
        for (int32_t set = 0; set < 6; ++set) {
            archive.putSolid("DOBS", static_cast<uint16_t>(40009 + set), 10, 19, leftEndColour(set));
            archive.putSolid("DOBS", static_cast<uint16_t>(40015 + set), 110, 19, bodyColour(set));
            archive.putSolid("DOBS", static_cast<uint16_t>(40021 + set), 10, 19, rightEndColour(set));
        }
        for (int32_t font = 9; font <= 12; ++font) {
            putGlyph(font, 0, 0x010101);
            for (const char* c = glyphCharacters; *c; ++c)
                putGlyph(font, *c, glyphColour(font, *c));
        }
        putMorePictures();
    }
    virtual void putMorePictures() {}
    // The font's glyphs are cells of one size, as the game's are: the glyph
    // is its table width of colour, the rest the key colour 0x010101, which is not drawn.
    void putGlyph(int32_t font, char c, uint32_t colour) {
        constexpr int32_t cellWidth = 12;
        const int32_t width = glyphWidthTable[1][static_cast<uint8_t>(c)];
        std::vector<uint8_t> record = panels_test::solidPicture(cellWidth, glyphHeight, colour);
        const int32_t rowBytes = cellWidth * 3;
        for (int32_t y = 0; y < glyphHeight; ++y)
            std::fill(&record[14 + y * rowBytes + width * 3], &record[14 + (y + 1) * rowBytes], 0x01);
        archive.put("FONT", static_cast<uint16_t>(font * 128 + static_cast<uint8_t>(c)), record);
    }

    // The characters row y of the screen shows from x on, over width pixels;
    // font receives the font of the first, column its offset from x.
    std::string spelled(int32_t x, int32_t y, int32_t width, int32_t* font = nullptr,
                        int32_t* column = nullptr) const {
        std::string text;
        uint32_t previous = 0;
        for (int32_t at = x; at < x + width; ++at) {
            const uint32_t colour = screen.pixel(at, y);
            for (int32_t f = 9; f <= 12; ++f)
                for (const char* c = glyphCharacters; *c; ++c)
                    if (colour == glyphColour(f, *c) && colour != previous) {
                        if (text.empty()) {
                            if (font)
                                *font = f;
                            if (column)
                                *column = at - x;
                        }
                        text += *c;
                    }
            previous = colour;
        }
        return text;
    }
};

} // namespace character_test
