// The pictures the host probe draws. The pattern: eight stripes over the top
// half, a checkerboard of 20-pixel cells under them. The lines: white lines
// one pixel wide on black, every fifth column over the top half and every
// fifth row under it, so that a scale by three quarters meets them at every
// phase. Its tests compare the window with them.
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

constexpr int16_t probeLineStep = 5;
constexpr uint32_t probeLineColour = 0xFFFFFF;

// Whether (x, y) of the 800 by 600 screen lies on one of the lines.
inline bool onProbeLine(int32_t x, int32_t y) {
    return y < probeStripeHeight ? x % probeLineStep == 0 : (y - probeStripeHeight) % probeLineStep == 0;
}
