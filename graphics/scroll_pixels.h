// Scrolling the pixels of a rectangle of the current port.
#pragma once

#include "graphics/rect.h"

#include <cstdint>

// Moves the pixels of r (local coordinates) by (dx, dy) inside the port with
// copies from the port to itself, and erases what the move uncovers.
void ScrollPixels(const rect* r, int16_t dx, int16_t dy);
