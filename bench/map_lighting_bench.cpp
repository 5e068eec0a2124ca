// The map's lighting: LightEngine::compute on a family of worst cases, each
// with 20 lights of full strength over a lit grid and 50 occluders (walls
// whose boxes hold the whole grid while the segments pass just outside it,
// random walls inside the grid, short scattered walls, long walls through the
// middle, and the slowest payload a seeded random search finds), each on the
// default path and in the plain form; beside them the town scene (5 lights,
// 16 wall segments, the radius limit on), the old cell-edge scene, and the
// shading of all 81 cells, each beside a plain pass over the same 576 by 576
// 24-bit buffer that maps every byte through one 256-byte table. After the
// run it prints what relighting the slowest case four times a second costs of
// one core.
#include "bench/ratio_reporter.h"
#include "map/lighting.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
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

// 50 walls of one kind and 20 lights of full strength at random places of
// the grid, every cell lit.
enum class Walls { pastTheGrid, randomInside, shortScattered, throughTheMiddle };

using Wall = std::array<int32_t, 4>;

uint8_t coordinate(int32_t sample) {
    return static_cast<uint8_t>(std::clamp(sample, -16, 239) + 16);
}

std::vector<uint8_t> lightData(const std::vector<Wall>& walls,
                               const std::vector<std::array<int32_t, 2>>& lights) {
    std::vector<uint8_t> data(81, 128);
    data.push_back(static_cast<uint8_t>(walls.size()));
    for (const Wall& wall : walls)
        for (const int32_t v : wall)
            data.push_back(coordinate(v));
    data.push_back(static_cast<uint8_t>(lights.size()));
    for (const auto& light : lights) {
        data.push_back(coordinate(light[0]));
        data.push_back(coordinate(light[1]));
        put16(data, 32767);
        put16(data, 0);
    }
    return data;
}

// A wall from the left edge of the coordinate range to its top edge whose line
// passes gap samples beyond the grid's far corner (71, 71): its box holds the
// grid, the segment misses it.
Wall pastTheGrid(int32_t left, double gap) {
    const double px = 71 + gap, py = 71 + gap;
    // The line through (-16, left) and (px, py), met with y = -16.
    const double x = -16 + (px + 16) * (left + 16) / (left - py);
    return {-16, left, static_cast<int32_t>(std::ceil(x)), -16};
}

Wall randomWall(Walls kind, std::mt19937& generator) {
    const auto pick = [&](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(generator);
    };
    switch (kind) {
    case Walls::pastTheGrid:
        return pastTheGrid(pick(150, 239), 1 + pick(0, 4) * 0.5);
    case Walls::randomInside:
        return {pick(0, 71), pick(0, 71), pick(0, 71), pick(0, 71)};
    case Walls::shortScattered: {
        const int32_t x = pick(0, 71), y = pick(0, 71);
        return {x, y, x + pick(-6, 6), y + pick(-6, 6)};
    }
    case Walls::throughTheMiddle:
        break;
    }
    const double angle = pick(0, 359) * 3.14159265358979 / 180, reach = pick(40, 60);
    const int32_t dx = static_cast<int32_t>(std::lround(reach * std::cos(angle))),
                  dy = static_cast<int32_t>(std::lround(reach * std::sin(angle)));
    return {36 + dx + pick(-2, 2), 36 + dy + pick(-2, 2), 36 - dx + pick(-2, 2), 36 - dy + pick(-2, 2)};
}

std::array<int32_t, 2> randomLight(std::mt19937& generator) {
    return {std::uniform_int_distribution<int32_t>(0, 71)(generator),
            std::uniform_int_distribution<int32_t>(0, 71)(generator)};
}

std::vector<uint8_t> worstCase(Walls kind) {
    std::mt19937 generator(7 + static_cast<uint32_t>(kind));
    std::vector<Wall> walls;
    for (int32_t k = 0; k < 50; ++k)
        walls.push_back(randomWall(kind, generator));
    std::vector<std::array<int32_t, 2>> lights;
    for (int32_t i = 0; i < 20; ++i)
        lights.push_back(randomLight(generator));
    return lightData(walls, lights);
}

// The random search: from a payload of mixed walls, each step changes one
// wall, five walls or one light and keeps the change when the compute (the
// fastest of three, default path) takes longer. Seeded, with a fixed number
// of steps; the times, and so the payload found, follow the machine.
constexpr uint32_t searchSeed = 20261219;
constexpr int32_t searchSteps = 300;

double computeSeconds(LightEngine& engine, const std::vector<uint8_t>& data) {
    double best = 1e9;
    for (int32_t run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        engine.reset();
        engine.load(data.data(), data.size());
        engine.compute();
        benchmark::DoNotOptimize(engine.intensity(40, 40));
        best =
            std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

std::vector<uint8_t>& searchedWorstCase() {
    static std::vector<uint8_t> found = [] {
        std::mt19937 generator(searchSeed);
        const auto anyWall = [&] {
            return randomWall(static_cast<Walls>(std::uniform_int_distribution<int32_t>(0, 3)(generator)),
                              generator);
        };
        std::vector<Wall> walls;
        for (int32_t k = 0; k < 50; ++k)
            walls.push_back(anyWall());
        std::vector<std::array<int32_t, 2>> lights;
        for (int32_t i = 0; i < 20; ++i)
            lights.push_back(randomLight(generator));
        LightEngine engine;
        double slowest = computeSeconds(engine, lightData(walls, lights));
        for (int32_t step = 0; step < searchSteps; ++step) {
            std::vector<Wall> tryWalls = walls;
            std::vector<std::array<int32_t, 2>> tryLights = lights;
            const int32_t change = std::uniform_int_distribution<int32_t>(0, 3)(generator);
            const auto anyIndex = [&](size_t size) {
                return std::uniform_int_distribution<size_t>(0, size - 1)(generator);
            };
            if (change == 0)
                tryLights[anyIndex(tryLights.size())] = randomLight(generator);
            else
                for (int32_t n = 0; n < (change == 1 ? 5 : 1); ++n)
                    tryWalls[anyIndex(tryWalls.size())] = anyWall();
            const double seconds = computeSeconds(engine, lightData(tryWalls, tryLights));
            if (seconds > slowest) {
                slowest = seconds;
                walls = tryWalls;
                lights = tryLights;
            }
        }
        return lightData(walls, lights);
    }();
    return found;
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

void computeWorstCase(benchmark::State& state, Walls kind, bool vectors) {
    computeLights(state, worstCase(kind), false, vectors);
}
void computeSearchedWorstCase(benchmark::State& state, bool vectors) {
    computeLights(state, searchedWorstCase(), false, vectors);
}
// The former worst case: 20 weaker lights, 50 walls mostly along cell edges.
void computeCellWalls(benchmark::State& state) {
    computeLights(state, scene(20, 50, 128, 40), false);
}
void computeTown(benchmark::State& state) {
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

BENCHMARK_CAPTURE(computeWorstCase, pastTheGrid, Walls::pastTheGrid, true);
BENCHMARK_CAPTURE(computeWorstCase, pastTheGridPlain, Walls::pastTheGrid, false);
BENCHMARK_CAPTURE(computeWorstCase, randomInside, Walls::randomInside, true);
BENCHMARK_CAPTURE(computeWorstCase, randomInsidePlain, Walls::randomInside, false);
BENCHMARK_CAPTURE(computeWorstCase, shortScattered, Walls::shortScattered, true);
BENCHMARK_CAPTURE(computeWorstCase, shortScatteredPlain, Walls::shortScattered, false);
BENCHMARK_CAPTURE(computeWorstCase, throughTheMiddle, Walls::throughTheMiddle, true);
BENCHMARK_CAPTURE(computeWorstCase, throughTheMiddlePlain, Walls::throughTheMiddle, false);
BENCHMARK_CAPTURE(computeSearchedWorstCase, searched, true);
BENCHMARK_CAPTURE(computeSearchedWorstCase, searchedPlain, false);
BENCHMARK(computeCellWalls);
BENCHMARK(computeTown);
BENCHMARK(shadeAllCells);
BENCHMARK(plainTablePass);

const char* const worstCases[] = {"computeWorstCase/pastTheGrid", "computeWorstCase/randomInside",
                                  "computeWorstCase/shortScattered", "computeWorstCase/throughTheMiddle",
                                  "computeSearchedWorstCase/searched"};

} // namespace

int main(int argc, char** argv) {
    initializeInterleaved(&argc, argv);
    // The search runs before the benchmarks, on a machine as loaded as theirs.
    searchedWorstCase();
    RatioReporter reporter;
    for (const char* name : worstCases) {
        reporter.compare(name, "plainTablePass");
        reporter.compare(std::string(name) + "Plain", name);
    }
    reporter.compare("computeCellWalls", "plainTablePass");
    reporter.compare("computeTown", "plainTablePass");
    reporter.compare("shadeAllCells", "plainTablePass");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Four relightings a second, each a compute (the redraw that follows is the redraw's own cost).
    double slowest = 0;
    for (const char* name : worstCases)
        slowest = std::max(slowest, reporter.timeOf(name));
    if (slowest > 0)
        std::printf("relighting the slowest worst case 4 times a second: %.2f%% of one core\n",
                    4 * slowest / 1e9 * 100);
    return 0;
}
