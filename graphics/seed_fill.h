// Flood fill of the current port with its pen colour.
#pragma once

#include "graphics/rect.h"

#include <cstdint>

// Gives the pen colour to every pixel joined to local (x, y), left, right, up or
// down, through pixels of the seed's value, inside bounds (local, null for the
// whole clip rectangle) cut to the clip rectangle and the grafmap. Raw pixels:
// no raster op, pattern, clip region or open region applies.
void SeedFill(int16_t x, int16_t y, const rect* bounds);
