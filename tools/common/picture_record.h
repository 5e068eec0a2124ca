// 24-bit picture records drawn by a colour function, for the tools that
// make their own pictures.
#pragma once

#include "platform/little_endian.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tools_common {

// 0xRRGGBB with each part held to 0 to 255.
inline uint32_t rgb(int32_t r, int32_t g, int32_t b) {
    const auto clamp = [](int32_t v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    return clamp(r) << 16 | clamp(g) << 8 | clamp(b);
}

// A picture record of 24-bit pixels; colour(x, y) answers 0xRRGGBB.
template <class Colour> std::vector<uint8_t> pictureRecord(int32_t w, int32_t h, Colour colour) {
    const int32_t rowBytes = (w + 1) / 2 * 2 * 3;
    std::vector<uint8_t> record(14 + static_cast<size_t>(rowBytes) * h, 0);
    storeU16(&record[2], static_cast<uint16_t>(w));
    storeU16(&record[4], static_cast<uint16_t>(h));
    storeU16(&record[8], static_cast<uint16_t>(rowBytes));
    storeU16(&record[10], 24);
    storeU16(&record[12], 1);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            uint8_t* p = &record[14 + static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x) * 3];
            p[0] = static_cast<uint8_t>(c), p[1] = static_cast<uint8_t>(c >> 8),
            p[2] = static_cast<uint8_t>(c >> 16);
        }
    return record;
}

} // namespace tools_common
