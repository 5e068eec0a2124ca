// A 24-bit picture drawn through the graphics kernel into a grafmap of its
// own, with a few shape helpers, turned into the archive's picture record.
#pragma once

#include "graphics/grafmap.h"
#include "graphics/grafport.h"

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace demo {

// The transparent colour of map pictures at 24 bits.
constexpr uint32_t keyColour = 0x010101;

class Canvas {
  public:
    // Filled with the key colour.
    Canvas(int32_t width, int32_t height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int32_t width() const { return map.width; }
    int32_t height() const { return map.height; }

    void fill(uint32_t colour);
    void box(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);
    void frame(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);
    void oval(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);
    void roundBox(int32_t x, int32_t y, int32_t w, int32_t h, int32_t corner, uint32_t colour);
    void line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour, int32_t thickness = 1);
    void polygon(std::initializer_list<std::pair<int32_t, int32_t>> points, uint32_t colour);
    // A bevelled panel: face colour, light top-left and dark bottom-right edges.
    void bevel(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t face, bool pressed);

    // The key colour outside the picture.
    uint32_t pixel(int32_t x, int32_t y) const;
    // Text in a client font file's bytes, its baseline at y, centred on x
    // when centred is set; the pixels between the glyphs are left alone.
    void label(const std::vector<uint8_t>& font, const char* text, int32_t x, int32_t y, uint32_t colour,
               bool centred = true);
    // The width of text in the font.
    int32_t textWidth(const std::vector<uint8_t>& font, const char* text) const;
    void setPixel(int32_t x, int32_t y, uint32_t colour);
    // Every pixel that is not the key colour moved by a repeatable speckle of
    // up to amount per channel, seeded by seed.
    void speckle(uint32_t seed, int32_t amount);

    // The picture record: the leading word, the image block header and the
    // rows (padded to an even number of pixels).
    std::vector<uint8_t> record(uint16_t leadingWord = 0) const;

  private:
    void select() const;

    grafmap map{};
    grafport port{};
};

// A colour with each channel scaled by percent (clamped to 2..255, so that
// neither black nor the key colour is made by accident).
uint32_t shade(uint32_t colour, int32_t percent);
// A repeatable hash of a few numbers, for speckles and scattered details.
uint32_t hashOf(uint32_t a, uint32_t b = 0, uint32_t c = 0);

} // namespace demo
