// The pieces of a rectangle that a port's clip region leaves, for the drawing
// routines that cut their work along the region.
#pragma once

#include "graphics/grafport.h"
#include "graphics/rect.h"
#include "graphics/regions.h"

// Calls draw(piece) for every non-empty piece of area (grafmap coordinates)
// inside a rect of the port's clip region, in the region's order; for area
// itself while the region is off. An empty region leaves no piece.
template <class Draw> void forEachClipPiece(const grafport* port, const rect& area, Draw draw) {
    if (!(port->portFlags & portClipRegionOn)) {
        draw(area);
        return;
    }
    if (EmptyRegion(port->clipRegion))
        return;
    for (const rect& clip : regionRects(port->clipRegion)) {
        rect piece;
        if (InceptRect(&area, &clip, &piece) && !EmptyRect(&piece))
            draw(piece);
    }
}
