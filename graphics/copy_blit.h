// The kernel's one copy between ports: clipping, clip-region pieces, overlap
// directions and the blitter chosen for the two grafmaps' depths.
#pragma once

#include "graphics/grafport.h"
#include "graphics/rect.h"

// Copies sourceRect of the source port (its local coordinates) onto
// destinationRect of the destination port (its local coordinates) with the
// destination's raster op and blit colours, clipped to both clip rectangles and
// the destination's clip region; what lands on the screen grafmap is marked.
void CopyBlit(const grafport* source, grafport* destination, const rect* sourceRect,
              const rect* destinationRect);
// The worker: both rectangles in grafmap coordinates; the size is the
// source's, the destination gives only its top-left. Whatever lies outside
// either grafmap is left out.
void BlitRows(const grafport* source, const grafport* destination, const rect* sourceRect,
              const rect* destinationRect);
