// Polygons of the current port, cut row by row into rects that the rectangle
// operations draw.
#pragma once

#include "graphics/rect.h"

#include <cstdint>

// One closed polygon of a shared point array (local coordinates): its edges run
// from point first to first + 1 and so on to last, and from last back to first.
// Rows bounds.top to bounds.bottom, both included, are cut.
struct polygon {
    uint16_t first;
    uint16_t last;
    rect bounds;
};
static_assert(sizeof(polygon) == 12);

// Every record in array order, each against the one shared point array.
void PaintPoly(int32_t count, const polygon* records, const point* points);
void InvertPoly(int32_t count, const polygon* records, const point* points);

// The rects of one polygon, sorted by top, then left: *rects is a block from
// BXIMemAlloc that the caller releases with BXIMemFree (null when *count is 0).
// A row keeps at most the first 10 edge crossings found.
void PolygonToRects(const polygon* record, const point* points, rect** rects, int32_t* count);
