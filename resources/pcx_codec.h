// PCX pictures: the reader of run-length coded rows and palettes, from files
// and from memory, and the writer of screen captures.
#pragma once

#include "graphics/rect.h"

#include <cstdint>
#include <cstdio>

constexpr int32_t pcxHeaderSize = 128;
constexpr uint8_t pcxManufacturer = 10;
constexpr uint8_t pcxVersionWritten = 5;
constexpr uint8_t pcxRunLengthEncoding = 1;
// The 256-colour palette at the end of the file: the marker, then 768 bytes.
constexpr uint8_t pcxPaletteMarker = 12;
constexpr int32_t pcxTrailingPaletteSize = 1 + 256 * 3;
// A byte with both top bits set is a run count of its low six bits.
constexpr uint8_t pcxRunFlag = 0xC0;
constexpr int32_t pcxLongestRun = 63;

// The fields of the 128-byte file header, in file order.
struct pcxHeader {
    uint8_t manufacturer;
    uint8_t version;
    uint8_t encoding;
    uint8_t bitsPerPixel; // per plane
    uint16_t xMin;
    uint16_t yMin;
    uint16_t xMax;
    uint16_t yMax;
    uint16_t horizontalResolution;
    uint16_t verticalResolution;
    uint8_t palette16[48]; // red, green, blue of entries 0 to 15
    uint8_t reserved;
    uint8_t planes;
    uint16_t bytesPerLine; // per plane
    uint8_t filler[60];    // palette kind, screen size; neither read nor written
};
// The filler runs from offset 68 to the header's end.
static_assert(68 + sizeof(pcxHeader::filler) == pcxHeaderSize);

// 256 colours of red, green, blue, each the file's 8-bit value times 256: the
// form the palette calls take (WritePalette, BXISetPalette).
constexpr int32_t pcxPaletteColors = 256;
struct pcxPalette {
    uint16_t components[pcxPaletteColors * 3];
};

// Reads and checks the header of a file and its palette: entries 0 to 15 from
// the header, all 256 from the trailing palette when the file has one (else
// entries 16 to 255 stay as they were). 1 for a PCX file the kernel can draw
// (one plane of 8, 16 or 24 bits), 0 otherwise.
int32_t readPcxHeader(const char* fileName, pcxHeader* header, pcxPalette* palette);
// The same on a whole file in memory; prints "\ninvalid pcx" when the check
// fails and "\nno palette" when the trailing palette is missing.
int32_t readPcxHeaderFromMemory(const uint8_t* image, int32_t size, pcxHeader* header, pcxPalette* palette);

// Decodes the picture into the current port, its top-left at the top-left of
// destination (or of the port's clip rectangle when null). 1, or 0 when the
// file cannot be opened or read as a PCX picture, the port's grafmap cannot
// take its depth, or memory runs out.
int32_t readPcx(const char* fileName, const rect* destination);
// The same from a whole file in memory; reading stops at size bytes.
int32_t readPcxFromMemory(const uint8_t* image, int32_t size, const rect* destination);

// Writes area of the current port (its clip rectangle when null) with the
// palette colors as a PCX file. 1, or 0 when nothing can be read there,
// memory runs out, or the file cannot be created or written.
int32_t writePcx(const char* fileName, const rect* area, const pcxPalette* colors);
// Writes one run of count (0 to 63) bytes of value. 0, or 1 when a write fails.
int32_t pcxEncodeRun(int32_t count, uint8_t value, FILE* file);
