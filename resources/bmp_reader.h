// Windows bitmap files: their size and depth for the caller's grafmap, and
// their rows drawn into the current port.
#pragma once

#include "graphics/rect.h"
#include "resources/pcx_codec.h"

#include <cstdint>

constexpr int32_t bmpFileHeaderSize = 14;
constexpr int32_t bmpInfoHeaderSize = 40;
// The pixel data offset within the file header.
constexpr int32_t bmpDataOffsetField = 10;

// The fields of the 40-byte info header, in file order.
struct bmpInfoHeader {
    uint32_t size;
    int32_t width;
    int32_t height; // positive: rows stored bottom-up; negative: top-down
    uint16_t planes;
    uint16_t bitsPerPixel;
    uint32_t compression;
    uint32_t imageSize;
    int32_t xPixelsPerMeter;
    int32_t yPixelsPerMeter;
    uint32_t colorsUsed;
    uint32_t colorsImportant;
};

// Reads the headers of a bitmap into info. 1 for an uncompressed bitmap of 8,
// 16 or 24 bits (the depths the kernel draws) whose pixels the file holds; 0
// otherwise, after printing "File: %s not found?" when the file cannot be
// opened.
int32_t checkBmpFile(const char* fileName, bmpInfoHeader* info);
// Draws the bitmap into the current port, its top-left at the top-left of
// destination (or of the port's clip rectangle when null). 8-bit pixels are
// indices of the current colour table. 1, or 0 on failure, also when the
// port's grafmap cannot take the bitmap's depth.
int32_t readBmp(const char* fileName, const rect* destination);
// The colour table of an 8-bit bitmap, which readBmp leaves aside, into
// entries 0 to count - 1 of palette: answers count, 0 when there is none.
int32_t readBmpColorTable(const char* fileName, pcxPalette* palette);
