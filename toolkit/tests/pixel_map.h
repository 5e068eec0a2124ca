// Pixel maps of small canvases for hand-checked drawing tests: one string per
// row, one character per pixel from a legend of colours ('.' for 0, '?' for
// a colour the legend lacks).
#pragma once

#include "graphics/tests/canvas_fixture.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace toolkit_test {

using PixelMap = std::vector<std::string>;

inline PixelMap pixelMap(const kernel_test::Canvas& canvas, const std::map<uint32_t, char>& legend) {
    PixelMap rows;
    for (int32_t y = 0; y < canvas.map.height; ++y) {
        std::string row;
        for (int32_t x = 0; x < canvas.map.width; ++x) {
            const uint32_t pixel = canvas.at(x, y);
            const auto found = legend.find(pixel);
            row += found != legend.end() ? found->second : pixel == 0 ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace toolkit_test
