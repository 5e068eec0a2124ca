// The toolkit's drawing helpers on the current port: lines, outlines, fills,
// greyed and inverted areas, bevels and etched frames in toolkit Rects and
// 0xRRGGBB colours, and the pixel transfers between the port and a Pixmap.
// The helpers leave the colours, pattern and raster op they set in the port,
// except where they restore the pen (PenNormal, dash 1, raster op 0).
#pragma once

#include "toolkit/pixmap.h"
#include "toolkit/rect.h"

#include <cstdint>

void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);
// The outline of columns left to right and rows top to bottom with the
// current pen; the inside is not touched.
void fillRectColor(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour);
// The outline of r.
void fillRect(const Rect& r, uint32_t colour);
// The outline of r in the dotted pen pattern 4.
void drawDottedFrame(const Rect& r, uint32_t colour);
// Every pixel of r becomes colour (the pen is left white).
void eraseRectWhite(const Rect& r, uint32_t colour);
void fillRectPattern(const Rect& r, int32_t pattern, uint32_t penColour, uint32_t backColour);
// r painted with the port's pen colour, pattern and raster op.
void paintRectPen(const Rect& r);
// Or's colour into the pixels under the set bits of the checkerboard.
void greyRect(const Rect& r, uint32_t colour);
// And's the pixels outside pattern's set bits with the port's back colour.
void xorRect(const Rect& r, int32_t pattern);
// Colour 1 on the top and left, colour 2 on the right and bottom, width
// pixels wide, mitred at the top-right and bottom-left corners.
void drawBevel(const Rect& r, int32_t width, uint32_t colour1, uint32_t colour2);
// Two one-pixel rings: the outer colour 2 on the top and left, colour 1 on
// the right and bottom, the inner the other way round.
void drawEtchedFrame(const Rect& r, uint32_t colour1, uint32_t colour2);
void invertRect(const Rect& r);
// Fills r in white by exclusive or on the screen port, so a second call takes
// it away (the drag outlines); the current port comes back.
void xorScreenOutline(const Rect& r);

// Reads r of the current port, cut to the pixmap's size, into its block;
// nothing without a block. The block keeps that size wherever the port's
// edge cuts r, and restoring the same r puts back exactly what was read.
void saveScreenRect(const Rect& r, const Pixmap& pixmap);
void saveScreenRectWorker(const Rect& r, uint8_t* block);
// Writes the block into r with the port's raster op and blit colours.
void restoreScreenRect(const Rect& r, const Pixmap& pixmap);
void restoreScreenRectWorker(const Rect& r, const uint8_t* block);
// Hands both rectangles to the kernel's WriteImage, which draws nothing.
void drawPixmapPart(const Rect& destination, const Rect& source, const Pixmap& pixmap);
