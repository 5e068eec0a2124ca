// The row loop the picture readers share: one image block of one row, filled
// and put into the current port row after row.
#pragma once

#include "graphics/image_block.h"
#include "graphics/rect.h"
#include "resources/little_endian.h"

#include <algorithm>
#include <cstdint>

// The block header, little-endian field by field as the kernel reads it.
inline void storeImageHeader(uint8_t* block, const imageHeader& header) {
    storeU16(block, header.width);
    storeU16(block + 2, header.height);
    block[4] = header.xOffset;
    block[5] = header.zero;
    storeU16(block + 6, header.rowBytes);
    storeU16(block + 8, header.bitsPerPixel);
    storeU16(block + 10, header.planes);
}

inline imageHeader loadImageHeader(const uint8_t* block) {
    return {loadU16(block),     loadU16(block + 2), block[4],           block[5],
            loadU16(block + 6), loadU16(block + 8), loadU16(block + 10)};
}

// Puts rows rows of width pixels with their top-left at corner's top-left;
// fillRow(r) fills the block's pixels for picture row r just before. Rows
// that would lie past the coordinate range are not decoded.
template <typename FillRow>
void putImageRows(const rect& corner, const uint8_t* block, int32_t width, int32_t rows, FillRow fillRow) {
    const int32_t x = corner.left;
    const int32_t y = corner.top;
    const int16_t right = static_cast<int16_t>(std::min<int32_t>(x + width, INT16_MAX));
    for (int32_t r = 0; r < rows && y + r < INT16_MAX; ++r) {
        fillRow(r);
        const rect line{static_cast<int16_t>(x), static_cast<int16_t>(y + r), right,
                        static_cast<int16_t>(y + r + 1)};
        PutImage(&line, block);
    }
}
