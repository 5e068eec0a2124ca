// Pixmap: a handle on one kernel image block at the screen's depth, the
// storage of pictures and save-under buffers.
#pragma once

#include "graphics/image_block.h"

#include <cstdint>

class Pixmap {
  public:
    Pixmap() = default;
    // Adopts a block of imageHeaderSize + rows bytes from gameAllocate, made
    // for the size its header gives.
    explicit Pixmap(uint8_t* block);

    // A cleared block of width x height pixels at the screen's depth, its header
    // filled; a handle without a block when the sizes are negative or a row would
    // not fit the header's 16-bit row bytes.
    static Pixmap allocate(int32_t width, int32_t height);
    // Releases the block and clears the handle; harmless without a block.
    void free();

    bool holdsBlock() const { return image != nullptr; }
    // The size the block was made for, 0 without a block. A save writes the
    // header of the part it read, so a later save reads up to this size,
    // not the header's.
    int32_t madeWidth() const { return madeWide; }
    int32_t madeHeight() const { return madeHigh; }
    // The header's values, 0 without a block.
    int32_t width() const;
    int32_t height() const;
    int32_t depth() const;
    int32_t rowBytes() const;
    // height x row bytes, 0 without a block.
    int32_t dataSize() const;
    // Block start + 12 + y x row bytes + x x bytes per pixel; the handle must
    // hold a block and (x, y) lie inside it.
    uint8_t* pixelAddress(int32_t x, int32_t y) const;
    // The first pixel row, just after the header.
    uint8_t* pixels() const { return image + imageHeaderSize; }
    // The image block itself: its 12-byte header followed by the rows.
    uint8_t* pixmap() const { return image; }

  private:
    uint8_t* image = nullptr;
    int32_t madeWide = 0;
    int32_t madeHigh = 0;
};

// The handle as the map view names it.
using PixmapRef = Pixmap;
