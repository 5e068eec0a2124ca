// Image blocks: a rectangle of pixels outside any grafmap, with a 12-byte
// header, read from and written into the current port.
#pragma once

#include "graphics/rect.h"

#include <cstdint>

// The block's header; the rows follow it at offset imageHeaderSize.
struct imageHeader {
    uint16_t width;
    uint16_t height;
    uint8_t xOffset; // pixels skipped at the start of every row when written
    uint8_t zero;
    uint16_t rowBytes;     // width rounded up to even, times bytes per pixel
    uint16_t bitsPerPixel; // 1 (patterns, cursor shapes), 8, 16 or 24
    uint16_t planes;
};
constexpr int32_t imageHeaderSize = 12;
static_assert(sizeof(imageHeader) == imageHeaderSize);

// The header as the block's first imageHeaderSize bytes hold it.
void storeImageHeader(uint8_t* block, const imageHeader& header);
imageHeader loadImageHeader(const uint8_t* block);

// 12 + row bytes x height for r at the current port's depth.
int32_t ImageSize(const rect* r);
int32_t QueryColors();
// Reads r into image, a block of ImageSize (r) bytes that describes r whole
// however the clip or the grafmap's edge cuts it: the pixels cut away keep
// what the block held, so PutImage of the same rect restores exactly.
void ReadImage(const rect* r, void* image);
// Writes image into r, its top-left pixel at r's top-left.
void PutImage(const rect* r, const void* image);
// Whether PutImage draws blocks of bitsPerPixel into the current port's
// grafmap (it draws nothing for depths it has no copy for).
bool PutImageDraws(int32_t bitsPerPixel);
// Does nothing, as the toolkit's partial pixmap drawing expects.
void WriteImage(const rect* destination, const rect* source, const void* image);
