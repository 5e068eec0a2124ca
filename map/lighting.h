// The map's lighting engine: the host's light data (base levels per cell,
// wall segments that cast shadows, point lights with flicker) accumulated on
// a grid of 72 by 72 samples, one sample per 8 by 8 pixels of the map's
// 576 by 576 off-screen buffer, and the shading of a drawn cell by the level
// of each of its samples.
#pragma once

#include "map/run_time_random.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct LightSource {
    bool active = false;
    int32_t x = 0; // samples
    int32_t y = 0;
    int32_t strength = 0; // -32768..32767; negative darkens
    int32_t flicker = 0;  // 0..65535
};

// A wall segment between two sample points, with its line in 8.8 fixed point:
// a point of the line satisfies y * 256 = slope * x + intercept; the slope -1
// marks a vertical segment.
struct Occluder {
    bool active = false;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    int32_t slope = 0;
    int32_t intercept = 0;
};

class LightEngine {
  public:
    static constexpr int32_t columns = 9;
    static constexpr int32_t rows = 9;
    static constexpr int32_t samplesPerCell = 8;
    static constexpr int32_t gridWidth = columns * samplesPerCell;
    static constexpr int32_t gridHeight = rows * samplesPerCell;
    static constexpr int32_t maxLights = 20;
    static constexpr int32_t maxOccluders = 50;
    // Levels 0..311 in 8.8 fixed point.
    static constexpr int32_t maxIntensity = 0x13700;
    static constexpr int32_t levelCount = 512;
    // The distance table covers offsets 0..143 in each direction.
    static constexpr int32_t distanceSpan = 2 * gridWidth;
    // The off-screen buffer the engine shades: 576 pixels of 3 bytes a row.
    static constexpr int32_t bufferRowBytes = columns * 64 * 3;
    static constexpr int32_t cellRowBytes = 64 * 3;
    // Bit of flags: each light reaches only a limited distance.
    static constexpr uint8_t limitRadius = 4;

    // Flicker draws from the given generator (the map's shared one by default).
    explicit LightEngine(RunTimeRandom& random = runTimeRandom());

    // The address of pixel (0, 0) of the off-screen buffer (rows of bufferRowBytes).
    void setPixelBase(uint8_t* base) { pixelBase = base; }
    void setRadiusLimit() { flags |= limitRadius; }
    void clearRadiusLimit() { flags &= static_cast<uint8_t>(~limitRadius); }
    bool radiusLimited() const { return (flags & limitRadius) != 0; }

    // Every sample unlit.
    void reset() { fill(0); }
    // Every sample at the given 8.8 intensity (full light before the host's first data).
    void fill(int32_t intensity);
    // Takes in the host's light data: 81 base levels, n, 4 x n occluder bytes,
    // m, 6 x m light bytes. Lights and occluders past the engine's 20 and 50
    // are read over and not kept; data cut short keeps what came whole.
    void load(const uint8_t* data, size_t size);
    // Adds the light of every active light to the samples, then clamps them.
    void compute();
    // Writes the lit 64 by 64 pixels of cell 0..80 into destination (rows of
    // destinationRowBytes); destination may be the cell's own square.
    void shadeCell(int32_t cell, uint8_t* destination, int32_t destinationRowBytes = cellRowBytes) const;

    int32_t intensity(int32_t x, int32_t y) const { return intensities[size_t(y) * gridWidth + x]; }
    void setIntensity(int32_t x, int32_t y, int32_t value) { intensities[size_t(y) * gridWidth + x] = value; }
    const LightSource& light(int32_t index) const { return lights[size_t(index)]; }
    const Occluder& occluder(int32_t index) const { return occluders[size_t(index)]; }
    // min(255, trunc(level * (component * (1 / 255)))) in double precision.
    uint8_t levelTable(int32_t component, int32_t level) const {
        return shades[size_t(level) * 256 + size_t(component)];
    }
    // trunc(sqrt(dx * dx + dy * dy) * 256) for offsets 0..143.
    uint16_t distance(int32_t dy, int32_t dx) const {
        return distances[size_t(dy) * distanceSpan + size_t(dx)];
    }

    // The occlusion test runs eight samples at once where the processor has
    // AVX2; off, every sample takes the plain form (the tests run both).
    bool useVectorCrossings = true;

  private:
    void addLight(const LightSource& source, int32_t occluderCount);

    RunTimeRandom& random;
    uint8_t flags = 0;
    uint8_t* pixelBase = nullptr;
    std::array<LightSource, maxLights> lights{};
    std::array<Occluder, maxOccluders> occluders{};
    std::vector<int32_t> intensities;
    // The level table stored level by level, so that shading a run reads 256
    // contiguous bytes.
    std::vector<uint8_t> shades;
    std::vector<uint16_t> distances;
};
