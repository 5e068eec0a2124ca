// Picture records of the archive at 24 bits, made from a pixel rule, for
// the map's tests and benches.
#pragma once

#include "platform/little_endian.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace map_test {

using Bytes = std::vector<uint8_t>;
using PixelRule = std::function<uint32_t(int32_t x, int32_t y)>;

constexpr uint32_t key = 0x010101;

// The leading word, the image block header (width, height, 0, row bytes,
// bits per pixel, planes), then the rows, each padded to an even width.
inline Bytes pictureRecord(int32_t width, int32_t height, uint16_t leadingWord, const PixelRule& pixel) {
    const int32_t rowBytes = (width + 1) / 2 * 2 * 3;
    Bytes record(14 + static_cast<size_t>(rowBytes * height), 0);
    storeU16(&record[0], leadingWord);
    storeU16(&record[2], static_cast<uint16_t>(width));
    storeU16(&record[4], static_cast<uint16_t>(height));
    storeU16(&record[8], static_cast<uint16_t>(rowBytes));
    storeU16(&record[10], 24);
    storeU16(&record[12], 1);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t colour = pixel(x, y);
            uint8_t* p = &record[14 + static_cast<size_t>(y * rowBytes + x * 3)];
            p[0] = colour & 0xff;
            p[1] = colour >> 8 & 0xff;
            p[2] = colour >> 16 & 0xff;
        }
    return record;
}

} // namespace map_test
