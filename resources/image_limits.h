// The largest picture a file may ask the image readers for.
#pragma once

#include <cstdint>

constexpr int64_t imageMaxSide = 16384;
constexpr int64_t imageMaxBytes = int64_t{256} << 20;

// Whether a picture of width x height at bytesPerPixel stays within both limits.
inline bool imageSizeAllowed(int64_t width, int64_t height, int64_t bytesPerPixel) {
    return width >= 1 && height >= 1 && width <= imageMaxSide && height <= imageMaxSide &&
           width * height * bytesPerPixel <= imageMaxBytes;
}
