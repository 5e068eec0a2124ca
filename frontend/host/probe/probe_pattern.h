// The picture the host probe draws: eight stripes over the top half, a
// checkerboard of 20-pixel cells under them. Its tests compare the window
// with it pixel for pixel.
#pragma once

#include <cstdint>

constexpr int16_t probeStripeWidth = 100;
constexpr int16_t probeStripeHeight = 300;
constexpr int16_t probeCellSize = 20;

// The colour (0xRRGGBB) of the pattern at (x, y) of the 800 by 600 screen.
inline uint32_t probePatternColour(int32_t x, int32_t y) {
    constexpr uint32_t stripes[8] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00,
                                     0x00FFFF, 0xFF00FF, 0xFFFFFF, 0x804020};
    if (y < probeStripeHeight)
        return stripes[(x / probeStripeWidth) % 8];
    return ((x / probeCellSize) + (y / probeCellSize)) % 2 ? 0x102030 : 0xF0E0D0;
}
