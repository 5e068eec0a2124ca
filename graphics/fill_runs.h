// The fill engines: erase, fill, paint and invert of one rectangle of pixels
// with an 8 x 8 pattern of row bytes, one loop per depth and transfer mode.
#pragma once

#include "graphics/grafport.h"
#include "graphics/rect.h"

#include <cstdint>

// r is in grafmap coordinates and inside the grafmap. px and py are the
// pattern's column and row phase: the rectangle's first pixel uses bit px of
// row byte py.
void EraseRun(grafport* port, const rect* r);
void FillRun(grafport* port, const rect* r, int32_t pattern, int32_t px, int32_t py);
void PaintRun(grafport* port, const rect* r, int32_t px, int32_t py);
void InvertRun(grafport* port, const rect* r);
