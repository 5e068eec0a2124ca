// Banded rect lists: the form in which a list covers each pixel of its area
// exactly once. Rects are sorted by top, then left; the rects of one band share
// their top and bottom and neither overlap nor touch; bands do not overlap, and
// two bands that touch differ in their spans.
#pragma once

#include "graphics/rect.h"
#include "graphics/rect_buffer.h"

#include <span>

// Whether the rects are banded as they stand.
bool isBanded(std::span<const rect> rects);

// Appends the banded form of any rects (unsorted, overlapping, empty ones
// among them) to out; false when memory runs out.
bool appendBanded(std::span<const rect> rects, RectBuffer& out);

// Appends the banded union of two lists that are banded (isBanded) to out;
// false when memory runs out.
bool appendBandedUnion(std::span<const rect> a, std::span<const rect> b, RectBuffer& out);

// Appends the banded intersection of two banded lists to out; false when
// memory runs out.
bool appendBandedIntersection(std::span<const rect> a, std::span<const rect> b, RectBuffer& out);

// Appends the banded list of what a covers and b does not, for two banded
// lists, to out; false when memory runs out.
bool appendBandedDifference(std::span<const rect> a, std::span<const rect> b, RectBuffer& out);
