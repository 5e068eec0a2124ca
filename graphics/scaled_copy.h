// Copy between 8-bit ports onto a rectangle of another size: enlarging repeats
// pixels, shrinking takes the most frequent palette index of each cell.
#pragma once

#include "graphics/grafport.h"
#include "graphics/rect.h"

#include <cstdint>

// Rectangles in the ports' local coordinates. Draws nothing unless both
// grafmaps hold 8 bits per pixel, or while the destination's clip region is on.
void CopyBlitScaled(const grafport* source, grafport* destination, const rect* sourceRect,
                    const rect* destinationRect);
// The worker: both rectangles in grafmap coordinates and not empty.
void ScaleRows(const grafport* source, grafport* destination, const rect* sourceRect,
               const rect* destinationRect);
// The value with the highest count (the lowest value on a tie); 0 or nothing
// counted answers the port's back colour when transparent, else 0.
uint8_t MajorityValue(const uint32_t* histogram, const grafport* port, bool transparent);
