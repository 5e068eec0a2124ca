// Pixel maps for hand-checked drawing tests, of small canvases or of parts of
// the screen: one string per row, one character per pixel from a legend of
// colours.
#pragma once

#include "graphics/tests/canvas_fixture.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace toolkit_test {

using PixelMap = std::vector<std::string>;

// The rows top to bottom and columns left to right (inclusive edges) of
// pixelAt(x, y), each from the legend; a pixel the legend lacks is '?', or
// unsetPixel where it is 0.
template <typename PixelAt>
PixelMap legendRows(int32_t left, int32_t top, int32_t right, int32_t bottom, PixelAt pixelAt,
                    const std::map<uint32_t, char>& legend, char unsetPixel) {
    PixelMap rows;
    for (int32_t y = top; y <= bottom; ++y) {
        std::string row;
        for (int32_t x = left; x <= right; ++x) {
            const uint32_t pixel = pixelAt(x, y);
            const auto found = legend.find(pixel);
            row += found != legend.end() ? found->second : pixel == 0 ? unsetPixel : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// A canvas: '.' for 0, '?' for a colour the legend lacks.
inline PixelMap pixelMap(const kernel_test::Canvas& canvas, const std::map<uint32_t, char>& legend) {
    return legendRows(
        0, 0, canvas.map.width - 1, canvas.map.height - 1,
        [&](int32_t x, int32_t y) { return canvas.at(x, y); }, legend, '.');
}

} // namespace toolkit_test
