// Keyed row copies: every run of unmasked pixels is one block move.
#include "graphics/keyed_rows.h"

#include "graphics/pixel_runs.h"

#include <cstddef>
#include <cstring>

namespace {

// Walks the tile row by row, has RunFinder look through the mask row for runs of pixels other than
// the key, and copies the same columns from source to destination. The mask alone decides what is
// copied; the source's own pixel values are not tested. The two entry points differ only in pixel
// type and key value.
template <class Pixel>
void copyRowsKeyed(uint8_t* destination, const uint8_t* source, const uint8_t* mask, int32_t rows,
                   int32_t width, int32_t rowLength, uint32_t key) {
    constexpr ptrdiff_t bytes = Pixel::bytes;
    const RunFinder<Pixel> runs(key);
    for (int32_t row = 0; row < rows; ++row) {
        // Source and mask share this offset since both are packed: row 2 of a tile 10 pixels wide
        // starts at pixel 20.
        const ptrdiff_t packed = static_cast<ptrdiff_t>(row) * width * bytes;
        const uint8_t* sourceRow = source + packed;
        const uint8_t* maskRow = mask + packed;
        uint8_t* destinationRow = destination + static_cast<ptrdiff_t>(row) * rowLength * bytes;
        runs.template forEachRun<RowWalk::leftToRight>(
            maskRow, width, RunOf::otherPixels, [&](int32_t first, int32_t count) {
                // memcpy needs source and destination not to overlap.
                std::memcpy(destinationRow + first * bytes, sourceRow + first * bytes,
                            static_cast<size_t>(count) * bytes);
            });
    }
}

} // namespace

void CopyRowKeyed24(uint8_t* destination, const uint8_t* source, const uint8_t* mask, int32_t rows,
                    int32_t width, int32_t rowLength) {
    copyRowsKeyed<Pixels24>(destination, source, mask, rows, width, rowLength, maskKey24);
}

void CopyRowKeyed16(uint8_t* destination, const uint8_t* source, const uint8_t* mask, int32_t rows,
                    int32_t width, int32_t rowLength) {
    copyRowsKeyed<Pixels16>(destination, source, mask, rows, width, rowLength, maskKey16);
}
