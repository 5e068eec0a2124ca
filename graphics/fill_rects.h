// Erase, fill, paint, invert and frame of rectangles and regions of the
// current port. While a region is open the rectangle operations and the frame
// record their rectangle instead of drawing.
#pragma once

#include "graphics/rect.h"

#include <cstdint>

struct region;

// Local coordinates, clipped to the port's clip rectangle and clip region.
void EraseRect(const rect* r);
void FillRect(const rect* r, int16_t pattern);
void PaintRect(const rect* r);
void InvertRect(const rect* r);

// Grafmap coordinates; the port's clip does not apply.
void EraseRegion(const region* rgn);
void FillRegion(const region* rgn, int16_t pattern);
void PaintRegion(const region* rgn);
void InvertRegion(const region* rgn);

// The outline with the current pen, on r's right and bottom coordinates.
void FrameRect(const rect* r);
