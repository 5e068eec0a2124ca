// The row loop the picture readers share: one image block of one row, filled
// and put into the current port row after row.
#pragma once

#include "graphics/image_block.h"
#include "graphics/rect.h"

#include <algorithm>
#include <cstdint>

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
