// CopyBlit on the client's hot paths, each beside a baseline on the same
// memory: mode 0 screens against memcpy of the same rows, the map's 81 keyed
// tiles against SDL_BlitSurface with a colour key, and the per-call cost on one
// tile with 0, 1 and 10 clip-region rectangles against the bare blitter.
// Prints each baseline's time over ours (above 1: CopyBlit is faster).
#include "bench/ratio_reporter.h"
#include "frontend/services/memory_hooks.h"
#include "graphics/blitters.h"
#include "graphics/copy_blit.h"
#include "graphics/grafmap.h"
#include "graphics/grafport.h"
#include "graphics/pen.h"
#include "graphics/regions.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uint32_t tileKey = 0x010101;
constexpr int16_t tileSize = 64, mapCells = 9, mapSize = tileSize * mapCells;

// A 24-bit grafmap over memory of its own, and a port at its origin.
struct Picture {
    Picture(int16_t width, int16_t height)
        : pixels(static_cast<size_t>(width) * height * 3), rows(static_cast<size_t>(height)) {
        map.width = static_cast<uint16_t>(width);
        map.height = static_cast<uint16_t>(height);
        map.rowBytes = static_cast<uint16_t>(width * 3);
        map.bitsPerPixel = 24;
        map.unitX = map.unitY = map.planes = 1;
        map.flags = grafmapInitialised;
        for (size_t y = 0; y < rows.size(); ++y)
            rows[y] = pixels.data() + y * map.rowBytes;
        map.rows = rows.data();
        port.map = &map;
        port.portRect = {0, 0, width, height};
        port.clipRect = port.portRect;
    }
    SDL_Surface* surface() {
        return SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), map.width, map.height, 24, map.rowBytes,
                                                  SDL_PIXELFORMAT_BGR24);
    }
    std::vector<uint8_t> pixels;
    std::vector<uint8_t*> rows;
    grafmap map{};
    grafport port{};
};

void startKernel() {
    static const bool started = StartGraphics(600, 800, 24, nullptr) == 1 && InitGraphics() == 0;
    (void)started;
}

// ---- Mode 0 screens against memcpy of the same rows ----

void copyBlitScreen(benchmark::State& state) {
    const auto width = static_cast<int16_t>(state.range(0)), height = static_cast<int16_t>(state.range(1));
    Picture source(width, height), destination(width, height);
    std::memset(source.pixels.data(), 0x5A, source.pixels.size());
    const rect all{0, 0, width, height};
    for (auto _ : state) {
        CopyBlit(&source.port, &destination.port, &all, &all);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.pixels.size()));
}

void memcpyRows(benchmark::State& state) {
    const auto width = static_cast<int16_t>(state.range(0)), height = static_cast<int16_t>(state.range(1));
    Picture source(width, height), destination(width, height);
    std::memset(source.pixels.data(), 0x5A, source.pixels.size());
    for (auto _ : state) {
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(destination.rows[static_cast<size_t>(y)], source.rows[static_cast<size_t>(y)],
                        source.map.rowBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.pixels.size()));
}

// ---- The map: 81 keyed tiles into a 576 x 576 grafmap ----

// A sheet of 9 different 64 x 64 tiles side by side: a hexagon of colour with
// key-coloured corners, as the map's cells are drawn.
Picture& tileSheet() {
    static Picture sheet = [] {
        Picture made(tileSize * mapCells, tileSize);
        std::mt19937 generator(5);
        for (int32_t y = 0; y < tileSize; ++y) {
            const int32_t inset = y < 16 ? 16 - y : y >= 48 ? y - 47 : 0;
            for (int32_t x = 0; x < made.map.width; ++x) {
                const int32_t column = x % tileSize;
                const bool corner = column < inset || column >= tileSize - inset;
                const uint32_t colour = corner ? tileKey : (generator() & 0xFFFFFF) | 0x020000;
                uint8_t* pixel = made.rows[static_cast<size_t>(y)] + x * 3;
                pixel[0] = static_cast<uint8_t>(colour);
                pixel[1] = static_cast<uint8_t>(colour >> 8);
                pixel[2] = static_cast<uint8_t>(colour >> 16);
            }
        }
        return made;
    }();
    return sheet;
}

rect tileOf(int32_t cell) {
    const auto left = static_cast<int16_t>((cell % mapCells) * tileSize);
    return {left, 0, static_cast<int16_t>(left + tileSize), tileSize};
}

rect cellOf(int32_t cell) {
    const auto left = static_cast<int16_t>((cell % mapCells) * tileSize);
    const auto top = static_cast<int16_t>((cell / mapCells) * tileSize);
    return {left, top, static_cast<int16_t>(left + tileSize), static_cast<int16_t>(top + tileSize)};
}

void copyBlitMapTiles(benchmark::State& state) {
    Picture& sheet = tileSheet();
    Picture map(mapSize, mapSize);
    map.port.rasterOp = blitKeyedCopy;
    map.port.blitForeColor = tileKey;
    for (auto _ : state) {
        for (int32_t cell = 0; cell < mapCells * mapCells; ++cell) {
            const rect from = tileOf(cell), to = cellOf(cell);
            CopyBlit(&sheet.port, &map.port, &from, &to);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * mapCells * mapCells));
}

void sdlMapTiles(benchmark::State& state) {
    Picture& sheet = tileSheet();
    Picture map(mapSize, mapSize);
    SDL_Surface* from = sheet.surface();
    SDL_Surface* into = map.surface();
    if (!from || !into) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_SetColorKey(from, SDL_TRUE, SDL_MapRGB(from->format, 1, 1, 1));
    for (auto _ : state) {
        for (int32_t cell = 0; cell < mapCells * mapCells; ++cell) {
            const rect tile = tileOf(cell), place = cellOf(cell);
            SDL_Rect source{tile.left, tile.top, tileSize, tileSize};
            SDL_Rect destination{place.left, place.top, tileSize, tileSize};
            SDL_BlitSurface(from, &source, into, &destination);
        }
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(from);
    SDL_FreeSurface(into);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * mapCells * mapCells));
}

// ---- Per-call cost on one tile ----

// range(0) clip-region rectangles: horizontal bands over the tile's place.
void copyBlitOneTile(benchmark::State& state) {
    startKernel();
    Picture& sheet = tileSheet();
    Picture map(mapSize, mapSize);
    SetPort(&map.port);
    const rect to{64, 64, 128, 128};
    std::vector<rect> bands;
    const auto count = static_cast<int32_t>(state.range(0));
    for (int32_t i = 0; i < count; ++i)
        bands.push_back({to.left, static_cast<int16_t>(to.top + i * tileSize / count), to.right,
                         static_cast<int16_t>(to.top + (i + 1) * tileSize / count)});
    region* clip = count > 0 ? RectListToRegion(count, bands.data()) : nullptr;
    ClipRegion(clip);
    const rect from = tileOf(0);
    for (auto _ : state) {
        CopyBlit(&sheet.port, &map.port, &from, &to);
        benchmark::ClobberMemory();
    }
    ClipRegion(nullptr);
    BXIMemFree(clip);
    SetPort(nullptr);
}

void blitterOneTile(benchmark::State& state) {
    Picture& sheet = tileSheet();
    Picture map(mapSize, mapSize);
    for (auto _ : state) {
        Blit24To24(0, map.rows[64] + 64 * 3, sheet.rows[0], tileSize, tileSize, sheet.map.width - tileSize,
                   mapSize - tileSize, 0, 0);
        benchmark::ClobberMemory();
    }
}

// Medians of five runs: the ratios are read from the medians.
BENCHMARK(copyBlitScreen)->Args({800, 600})->Args({576, 576})->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(memcpyRows)->Args({800, 600})->Args({576, 576})->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(copyBlitMapTiles)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(sdlMapTiles)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(copyBlitOneTile)->Arg(0)->Arg(1)->Arg(10)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(blitterOneTile)->Repetitions(5)->ReportAggregatesOnly(true);

void printRatio(const RatioReporter& reporter, const std::string& ours, const std::string& baseline) {
    const std::string repeated = "/repeats:5";
    const double oursTime = reporter.timeOf(ours + repeated),
                 baselineTime = reporter.timeOf(baseline + repeated);
    if (oursTime > 0 && baselineTime > 0)
        std::printf("%-24s vs %-20s %.2f\n", ours.c_str(), baseline.c_str(), baselineTime / oursTime);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nBaseline time over CopyBlit's (above 1: CopyBlit is faster)\n");
    printRatio(reporter, "copyBlitScreen/800/600", "memcpyRows/800/600");
    printRatio(reporter, "copyBlitScreen/576/576", "memcpyRows/576/576");
    printRatio(reporter, "copyBlitMapTiles", "sdlMapTiles");
    for (const char* clip : {"copyBlitOneTile/0", "copyBlitOneTile/1", "copyBlitOneTile/10"})
        printRatio(reporter, clip, "blitterOneTile");
    return 0;
}
