// Scrolling a rectangle of the current port in one copy.
#pragma once

#include "graphics/rect.h"

#include <cstdint>

// Moves the pixels of r (local coordinates) by (dx, dy) with one copy from the
// port to itself and erases the strips the move uncovers; no shift, no drawing.
void ScrollRect(const rect* r, int16_t dx, int16_t dy);
