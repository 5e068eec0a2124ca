// The blitters: row loops that move a rectangle of pixels between two pixel
// buffers, converting the pixel format and combining by a transfer mode.
#pragma once

#include "graphics/pixel_runs.h"

#include <cstdint>

// Transfer modes 0 to 31 are those of the raster ops; copies also know these.
constexpr int32_t blitKeyedCopy = 32;   // S where S differs from the key colour
constexpr int32_t blitKeyOnlyCopy = 34; // S where S equals the key colour
constexpr int32_t blitOutlineCopy = 36; // keyed copy with a border in the outline colour
constexpr int32_t blitModeCount = 38;

// Where the outline copy leaves its border out; the map view sets it around
// one call and puts outlineEverySide back.
enum : int32_t {
    outlineEverySide = 0,
    outlineCutTop = 1,    // no border where a column's run begins in the top row
    outlineCutBottom = 2, // none at the bottom end of columns
    outlineCutLeft = 3,   // none where a row's run begins in the first column
    outlineCutRight = 4,  // none at the right end of rows
};
extern int32_t outlineCutSide;

// Every blitter takes: transfer mode (0 to 37; others draw nothing), pointers
// to the first destination and source pixel to handle (the reverse members:
// the last pixel of the first row), width and rows (>= 1), the pixels added to
// each pointer after a row's last pixel (negative skips walk upwards), and the
// key and outline colours as pixel values of the destination's format.
using BlitterEntry = void (*)(int32_t mode, uint8_t* destination, const uint8_t* source, int32_t width,
                              int32_t rows, int32_t sourceSkip, int32_t destinationSkip, uint32_t keyColour,
                              uint32_t outlineColour);

void Blit8To8(int32_t mode, uint8_t* destination, const uint8_t* source, int32_t width, int32_t rows,
              int32_t sourceSkip, int32_t destinationSkip, uint32_t keyColour, uint32_t outlineColour);
void Blit8To8Rev(int32_t mode, uint8_t* destination, const uint8_t* source, int32_t width, int32_t rows,
                 int32_t sourceSkip, int32_t destinationSkip, uint32_t keyColour, uint32_t outlineColour);
void Blit8To24(int32_t mode, uint8_t* destination, const uint8_t* source, int32_t width, int32_t rows,
               int32_t sourceSkip, int32_t destinationSkip, uint32_t keyColour, uint32_t outlineColour);
void Blit8To24Rev(int32_t mode, uint8_t* destination, const uint8_t* source, int32_t width, int32_t rows,
                  int32_t sourceSkip, int32_t destinationSkip, uint32_t keyColour, uint32_t outlineColour);
void Blit24To8(int32_t mode, uint8_t* destination, const uint8_t* source, int32_t width, int32_t rows,
               int32_t sourceSkip, int32_t destinationSkip, uint32_t keyColour, uint32_t outlineColour);
void Blit24To8Rev(int32_t mode, uint8_t* destination, const uint8_t* source, int32_t width, int32_t rows,
                  int32_t sourceSkip, int32_t destinationSkip, uint32_t keyColour, uint32_t outlineColour);
void Blit24To24(int32_t mode, uint8_t* destination, const uint8_t* source, int32_t width, int32_t rows,
                int32_t sourceSkip, int32_t destinationSkip, uint32_t keyColour, uint32_t outlineColour);
void Blit24To24Rev(int32_t mode, uint8_t* destination, const uint8_t* source, int32_t width, int32_t rows,
                   int32_t sourceSkip, int32_t destinationSkip, uint32_t keyColour, uint32_t outlineColour);
void Blit24To16(int32_t mode, uint8_t* destination, const uint8_t* source, int32_t width, int32_t rows,
                int32_t sourceSkip, int32_t destinationSkip, uint32_t keyColour, uint32_t outlineColour);
void Blit24To16Rev(int32_t mode, uint8_t* destination, const uint8_t* source, int32_t width, int32_t rows,
                   int32_t sourceSkip, int32_t destinationSkip, uint32_t keyColour, uint32_t outlineColour);
void Blit16To24(int32_t mode, uint8_t* destination, const uint8_t* source, int32_t width, int32_t rows,
                int32_t sourceSkip, int32_t destinationSkip, uint32_t keyColour, uint32_t outlineColour);
void Blit16To24Rev(int32_t mode, uint8_t* destination, const uint8_t* source, int32_t width, int32_t rows,
                   int32_t sourceSkip, int32_t destinationSkip, uint32_t keyColour, uint32_t outlineColour);
void Blit16To16(int32_t mode, uint8_t* destination, const uint8_t* source, int32_t width, int32_t rows,
                int32_t sourceSkip, int32_t destinationSkip, uint32_t keyColour, uint32_t outlineColour);
void Blit16To16Rev(int32_t mode, uint8_t* destination, const uint8_t* source, int32_t width, int32_t rows,
                   int32_t sourceSkip, int32_t destinationSkip, uint32_t keyColour, uint32_t outlineColour);

// The blitter between two depths walking rows as given, or null for a pair
// without one (8 to 16, 16 to 8, any other depth).
BlitterEntry blitterFor(int32_t sourceBits, int32_t destinationBits, RowWalk walk);
