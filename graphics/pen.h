// The current port's drawing state: pen, colours, raster op, pen pattern with
// the pattern set, the dash table, and the clip rectangle and clip region.
#pragma once

#include "graphics/grafport.h"
#include "graphics/image_block.h"
#include "graphics/rect.h"

#include <cstdint>

struct region;

// An 8 x 8 image block at 1 bit per pixel: a row byte per row, top row first,
// bit 0 the leftmost pixel; a set bit is the pen colour, a clear bit the back
// colour.
struct patternImage {
    imageHeader header;
    uint8_t rows[8];
};
static_assert(sizeof(patternImage) == imageHeaderSize + 8);

constexpr int32_t patternCount = 32;
// Pattern index 0 is the back colour and 1 the pen colour wherever a pattern
// index is used.
constexpr int16_t patternBackColor = 0;
constexpr int16_t patternPenColor = 1;

struct patternSet {
    const patternImage* images[patternCount];
    uint8_t xOrigin[patternCount];
    uint8_t yOrigin[patternCount];
};

// Segment lengths alternate drawn and skipped pixels, starting drawn.
struct dashEntry {
    int16_t count;
    uint16_t reserved;
    const uint8_t* lengths;
};
constexpr int32_t dashEntryCount = 8;

extern const patternImage builtinPatterns[patternCount];
extern dashEntry builtinDashTable[dashEntryCount];
// The built-in patterns with all origins 0 (filled by StartGraphics).
extern patternSet defaultPatternSet;
void BuildDefaultPatternSet();

// Pen.
void MoveTo(int16_t x, int16_t y);
void Move(int16_t dx, int16_t dy);
void GetPen(int16_t* x, int16_t* y);
void PenSize(int16_t width, int16_t height);
int16_t RasterOp(int16_t op);
void DashStyle(int16_t n);
void PenNormal();
// Segment 0 of the port's dash entry with its first length.
void restartDash(grafport* port);

// Colour setters: store colour (0xRRGGBB) converted for the port's grafmap and
// answer the pixel value stored before.
uint32_t PenColor(uint32_t colour);
uint32_t BackColor(uint32_t colour);
uint32_t BlitForeColor(uint32_t colour);
uint32_t BlitBackColor(uint32_t colour);

// Clipping: the clip rectangle (local coordinates; null for the port
// rectangle) limited to the grafmap's width and height, and the clip region
// (grafmap coordinates, not copied; null turns it off).
void ClipRect(const rect* r);
void ClipRegion(region* clip);
