// Owned kernel regions, their rect lists and their pixel coverage for tests.
#pragma once

#include "frontend/services/memory_hooks.h"
#include "graphics/regions.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace kernel_test {

struct RegionRelease {
    void operator()(region* rgn) const { BXIMemFree(rgn); }
};
using OwnedRegion = std::unique_ptr<region, RegionRelease>;

inline std::vector<rect> rectListOf(const region* rgn) {
    const auto rects = regionRects(rgn);
    return {rects.begin(), rects.end()};
}

enum class RegionOperation { intersect, unite, subtract };

// A new region: the operation's result on a and b.
inline region* applyRegionOperation(RegionOperation operation, const region* a, const region* b) {
    switch (operation) {
    case RegionOperation::intersect:
        return IntersectRegion(a, b);
    case RegionOperation::unite:
        return UnionRegion(a, b);
    case RegionOperation::subtract:
        return SubtractRegion(a, b);
    }
    return nullptr;
}

// A region of exactly these rects, in this order (the current port must lie at the origin).
inline OwnedRegion regionOf(const std::vector<rect>& rects) {
    return OwnedRegion(RectListToRegion(static_cast<int32_t>(rects.size()), rects.data()));
}

inline std::string describe(const std::vector<rect>& rects) {
    std::ostringstream text;
    for (const rect& r : rects)
        text << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "} ";
    return text.str();
}

MATCHER_P(RectListIs, expected, "is " + describe(expected)) {
    *result_listener << "which is " << describe(arg);
    if (arg.size() != expected.size())
        return false;
    for (size_t i = 0; i < arg.size(); ++i) {
        const rect &a = arg[i], &e = expected[i];
        if (a.left != e.left || a.top != e.top || a.right != e.right || a.bottom != e.bottom)
            return false;
    }
    return true;
}

// One byte per pixel of canvas, set where any of the rects lies.
inline std::vector<uint8_t> coverageOf(std::span<const rect> rects, const rect& canvas) {
    const int width = canvas.right - canvas.left;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * (canvas.bottom - canvas.top), 0);
    for (const rect& r : rects) {
        for (int y = std::max(r.top, canvas.top); y < std::min(r.bottom, canvas.bottom); ++y) {
            for (int x = std::max(r.left, canvas.left); x < std::min(r.right, canvas.right); ++x)
                pixels[static_cast<size_t>(y - canvas.top) * width + (x - canvas.left)] = 1;
        }
    }
    return pixels;
}

} // namespace kernel_test
