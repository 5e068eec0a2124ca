// The map's lighting: LightEngine::compute in its worst case (20 lights with
// flicker, 50 occluders, every sample lit, no radius limit) and in a typical
// town scene (5 lights, 16 wall segments, the radius limit on), the worst
// case again with the occlusion test in its plain form, and the
// shading of all 81 cells, each beside a plain pass over the same 576 by 576
// 24-bit buffer that maps every byte through one 256-byte table. After the
// run it prints what relighting the worst case four times a second costs of
// one core.
#include "bench/ratio_reporter.h"
#include "map/lighting.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr size_t bufferBytes = size_t(576) * 576 * 3;

std::vector<uint8_t>& buffer() {
    static std::vector<uint8_t> pixels = [] {
        std::vector<uint8_t> made(bufferBytes);
        for (size_t i = 0; i < made.size(); ++i)
            made[i] = static_cast<uint8_t>(i * 2654435761u >> 11);
        return made;
    }();
    return pixels;
}

void put16(std::vector<uint8_t>& data, int32_t value) {
    data.push_back(static_cast<uint8_t>(value & 0xff));
    data.push_back(static_cast<uint8_t>(value >> 8));
}

// Light data of lights and occluders at random places of the view, wall
// segments along cell edges with a few slanted ones.
std::vector<uint8_t> scene(int32_t lights, int32_t occluders, uint8_t baseLevel, int32_t flicker) {
    std::mt19937 generator(99);
    const auto pick = [&](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(generator);
    };
    std::vector<uint8_t> data(81, baseLevel);
    data.push_back(static_cast<uint8_t>(occluders));
    for (int32_t k = 0; k < occluders; ++k) {
        const int32_t x = pick(0, 8) * 8, y = pick(0, 8) * 8;
        int32_t x2 = x, y2 = y;
        switch (k % 5) {
        case 0:
        case 1:
            x2 += 8;
            break;
        case 2:
        case 3:
            y2 += 8;
            break;
        default:
            x2 += pick(-12, 12), y2 += pick(4, 12);
            break;
        }
        for (const int32_t v : {x, y, x2, y2})
            data.push_back(static_cast<uint8_t>(std::clamp(v, 0, 71) + 16));
    }
    data.push_back(static_cast<uint8_t>(lights));
    for (int32_t i = 0; i < lights; ++i) {
        data.push_back(static_cast<uint8_t>(pick(0, 71) + 16));
        data.push_back(static_cast<uint8_t>(pick(0, 71) + 16));
        put16(data, pick(20, 160));
        put16(data, flicker);
    }
    return data;
}

void computeLights(benchmark::State& state, const std::vector<uint8_t>& data, bool limit,
                   bool vectors = true) {
    LightEngine engine;
    engine.useVectorCrossings = vectors;
    if (limit)
        engine.setRadiusLimit();
    for (auto _ : state) {
        engine.reset();
        engine.load(data.data(), data.size());
        engine.compute();
        benchmark::DoNotOptimize(engine.intensity(40, 40));
    }
}

void computeWorstCase(benchmark::State& state) {
    computeLights(state, scene(20, 50, 128, 40), false);
}
// The worst case with the occlusion test in its plain form on every processor.
void computeWorstCasePlainForm(benchmark::State& state) {
    computeLights(state, scene(20, 50, 128, 40), false, false);
}
void computeTypical(benchmark::State& state) {
    computeLights(state, scene(5, 16, 90, 20), true);
}

void shadeAllCells(benchmark::State& state) {
    LightEngine engine;
    const std::vector<uint8_t> data = scene(20, 50, 128, 40);
    engine.load(data.data(), data.size());
    engine.compute();
    engine.setPixelBase(buffer().data());
    uint8_t* base = buffer().data();
    for (auto _ : state) {
        for (int32_t cell = 0; cell < 81; ++cell)
            engine.shadeCell(cell, base + size_t(cell / 9) * 64 * 1728 + size_t(cell % 9) * 192, 1728);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bufferBytes));
}

// The plain pass: every byte of the buffer through one table.
void plainTablePass(benchmark::State& state) {
    uint8_t table[256];
    for (int32_t i = 0; i < 256; ++i)
        table[i] = static_cast<uint8_t>(i * 200 / 255);
    uint8_t* bytes = buffer().data();
    for (auto _ : state) {
        for (size_t i = 0; i < bufferBytes; ++i)
            bytes[i] = table[bytes[i]];
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bufferBytes));
}

BENCHMARK(computeWorstCase);
BENCHMARK(computeWorstCasePlainForm);
BENCHMARK(computeTypical);
BENCHMARK(shadeAllCells);
BENCHMARK(plainTablePass);

} // namespace

int main(int argc, char** argv) {
    initializeInterleaved(&argc, argv);
    RatioReporter reporter;
    reporter.compare("computeWorstCase", "plainTablePass");
    reporter.compare("computeWorstCase", "computeWorstCasePlainForm");
    reporter.compare("computeTypical", "plainTablePass");
    reporter.compare("shadeAllCells", "plainTablePass");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Four relightings a second, each a compute (the redraw that follows is the redraw's own cost).
    const double worst = reporter.timeOf("computeWorstCase");
    if (worst > 0)
        std::printf("relighting the worst case 4 times a second: %.2f%% of one core\n",
                    4 * worst / 1e9 * 100);
    return 0;
}
