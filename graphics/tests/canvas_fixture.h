// Off-screen grafmaps of any depth with a port drawing into them, and a
// recorder of what the screen bracket presents.
#pragma once

#include "frontend/services/surface.h"
#include "graphics/grafmap.h"
#include "graphics/grafport.h"
#include "graphics/pen.h"
#include "graphics/pixels.h"
#include "graphics/tests/kernel_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace kernel_test {

// Whether pixel (x, y) lies in r, right and bottom exclusive.
inline bool pixelInRect(const rect& r, int32_t x, int32_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// A cleared grafmap of its own and a port over all of it, made current. The
// kernel must be started.
class Canvas {
  public:
    Canvas(int16_t width, int16_t height, int16_t bitsPerPixel) {
        map.width = static_cast<uint16_t>(width);
        map.height = static_cast<uint16_t>(height);
        map.bitsPerPixel = bitsPerPixel;
        map.unitX = map.unitY = map.planes = 1;
        EXPECT_EQ(InitBitmap(1, &map), 0);
        InitPort(&port);
        SetPortBitmap(&map);
        port.portRect = {0, 0, width, height};
        port.clipRect = port.portRect;
        clear(0);
    }
    ~Canvas() { CloseBitmap(&map); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Grafmap coordinates.
    uint32_t at(int32_t x, int32_t y) const { return GetPixelRaw(&port, x, y); }
    void set(int32_t x, int32_t y, uint32_t value) { PutPixelRaw(&port, x, y, value); }
    void clear(uint32_t value) {
        for (int32_t y = 0; y < map.height; ++y)
            for (int32_t x = 0; x < map.width; ++x)
                PutPixelRaw(&port, x, y, value);
    }
    std::vector<uint32_t> pixels() const {
        std::vector<uint32_t> all;
        for (int32_t y = 0; y < map.height; ++y)
            for (int32_t x = 0; x < map.width; ++x)
                all.push_back(at(x, y));
        return all;
    }
    // The grafmap points whose pixel is not 0, in row order.
    std::vector<std::pair<int32_t, int32_t>> setPoints() const {
        std::vector<std::pair<int32_t, int32_t>> points;
        for (int32_t y = 0; y < map.height; ++y)
            for (int32_t x = 0; x < map.width; ++x)
                if (at(x, y) != 0)
                    points.emplace_back(x, y);
        return points;
    }
    void makeCurrent() { SetPort(&port); }

    grafmap map{};
    grafport port{};
};

// A started kernel on a cleared screen whose presentations are recorded.
class ScreenKernel : public StartedKernel {
  protected:
    void SetUp() override {
        StartedKernel::SetUp();
        std::fill_n(screenGrafmap->rows[0], size_t{screenGrafmap->rowBytes} * screenGrafmap->height, 0);
        setSurfacePresenter(&presenter);
    }
    void TearDown() override { setSurfacePresenter(nullptr); }
    platform::RecordingPresenter presenter;
};

} // namespace kernel_test
