// Region blocks as the region files build them, and the rects that count.
#pragma once

#include "graphics/regions.h"

#include <cstdint>
#include <span>

// A kind 1 block with room for exactly count rects (the rects and the box
// left for the caller to fill), or null when it cannot be allocated.
region* allocateRegion(int32_t count);
// The one-rect region {0, 0, 0, 0} that an algebra result without rects is.
region* emptyResultRegion();
// The rects that cover something: none for a missing or empty region, whose
// stale rects must not come back through the algebra or the point tests.
std::span<const rect> activeRects(const region* rgn);
