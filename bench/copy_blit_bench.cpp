// CopyBlit on the client's hot paths, each beside a baseline on the same
// memory: mode 0 screens against memcpy of the same rows, the map's 81 keyed
// tiles against SDL_BlitSurface with a colour key (plain and run-length
// encoded), tiles with scattered key pixels against SDL's plain keyed blit,
// all first checked to give SDL's bytes, and the per-call cost on one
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

#include <algorithm>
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

void storeColour(Picture& picture, int32_t x, int32_t y, uint32_t colour) {
    uint8_t* pixel = picture.rows[static_cast<size_t>(y)] + x * 3;
    pixel[0] = static_cast<uint8_t>(colour);
    pixel[1] = static_cast<uint8_t>(colour >> 8);
    pixel[2] = static_cast<uint8_t>(colour >> 16);
}

// A colour that is never the key.
uint32_t tileColour(std::mt19937& generator) {
    return (generator() & 0xFFFFFF) | 0x020000;
}

// A sheet of 9 different 64 x 64 tiles side by side: a hexagon of colour with
// key-coloured corners, as the map's cells are drawn.
Picture& hexagonSheet() {
    static Picture sheet = [] {
        Picture made(tileSize * mapCells, tileSize);
        std::mt19937 generator(5);
        for (int32_t y = 0; y < tileSize; ++y) {
            const int32_t inset = y < 16 ? 16 - y : y >= 48 ? y - 47 : 0;
            for (int32_t x = 0; x < made.map.width; ++x) {
                const int32_t column = x % tileSize;
                const bool corner = column < inset || column >= tileSize - inset;
                storeColour(made, x, y, corner ? tileKey : tileColour(generator));
            }
        }
        return made;
    }();
    return sheet;
}

// The same sheet size with a quarter of the pixels the key, scattered.
Picture& scatteredSheet() {
    static Picture sheet = [] {
        Picture made(tileSize * mapCells, tileSize);
        std::mt19937 generator(7);
        for (int32_t y = 0; y < tileSize; ++y)
            for (int32_t x = 0; x < made.map.width; ++x)
                storeColour(made, x, y, generator() % 4 == 0 ? tileKey : tileColour(generator));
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

// The map as the client draws it: every cell a keyed CopyBlit of its tile.
void drawMapWithCopyBlit(Picture& sheet, Picture& map) {
    map.port.rasterOp = blitKeyedCopy;
    map.port.blitForeColor = tileKey;
    for (int32_t cell = 0; cell < mapCells * mapCells; ++cell) {
        const rect from = tileOf(cell), to = cellOf(cell);
        CopyBlit(&sheet.port, &map.port, &from, &to);
    }
}

// SDL's surfaces over the same memory, the sheet keyed (and run-length
// encoded when asked; SDL encodes it once, at its first blit).
struct SdlMap {
    SdlMap(Picture& sheet, Picture& map, bool runLength) : from(sheet.surface()), into(map.surface()) {
        if (!from || !into)
            return;
        SDL_SetColorKey(from, SDL_TRUE, SDL_MapRGB(from->format, 1, 1, 1));
        SDL_SetSurfaceRLE(from, runLength ? 1 : 0);
    }
    ~SdlMap() {
        SDL_FreeSurface(from);
        SDL_FreeSurface(into);
    }
    bool ready() const { return from && into; }
    void draw() {
        for (int32_t cell = 0; cell < mapCells * mapCells; ++cell) {
            const rect tile = tileOf(cell), place = cellOf(cell);
            SDL_Rect source{tile.left, tile.top, tileSize, tileSize};
            SDL_Rect destination{place.left, place.top, tileSize, tileSize};
            SDL_BlitSurface(from, &source, into, &destination);
        }
    }
    SDL_Surface* from;
    SDL_Surface* into;
};

// The map every map benchmark draws into. Its size is about a core's second
// level cache, so how its pages fall in that cache weighs on every figure:
// ours and SDL's draw into the same memory.
Picture& mapPicture() {
    static Picture map(mapSize, mapSize);
    return map;
}

void copyBlitMapTiles(benchmark::State& state, Picture& (*sheet)()) {
    Picture& map = mapPicture();
    for (auto _ : state) {
        drawMapWithCopyBlit(sheet(), map);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * mapCells * mapCells));
}

void sdlMapTiles(benchmark::State& state, Picture& (*sheet)(), bool runLength) {
    Picture& map = mapPicture();
    SdlMap sdl(sheet(), map, runLength);
    if (!sdl.ready()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    for (auto _ : state) {
        sdl.draw();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * mapCells * mapCells));
}

// The map drawn by CopyBlit and by SDL over the same grey background must be
// the same bytes; false, with the first difference printed, when it is not.
bool sameMapAsSdl(const char* what, Picture& (*sheet)(), bool runLength) {
    Picture ours(mapSize, mapSize), theirs(mapSize, mapSize);
    std::memset(ours.pixels.data(), 0x40, ours.pixels.size());
    std::memset(theirs.pixels.data(), 0x40, theirs.pixels.size());
    drawMapWithCopyBlit(sheet(), ours);
    SdlMap sdl(sheet(), theirs, runLength);
    if (!sdl.ready()) {
        std::printf("%s: SDL surfaces: %s\n", what, SDL_GetError());
        return false;
    }
    sdl.draw();
    const auto differ = std::mismatch(ours.pixels.begin(), ours.pixels.end(), theirs.pixels.begin());
    if (differ.first == ours.pixels.end()) {
        std::printf("%-38s same bytes as SDL\n", what);
        return true;
    }
    std::printf("%s: byte %td differs from SDL's\n", what, differ.first - ours.pixels.begin());
    return false;
}

// ---- Per-call cost on one tile ----

// range(0) clip-region rectangles: horizontal bands over the tile's place.
void copyBlitOneTile(benchmark::State& state) {
    startKernel();
    Picture& sheet = hexagonSheet();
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
    Picture& sheet = hexagonSheet();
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
    initializeInterleaved(&argc, argv);
    const bool same = sameMapAsSdl("hexagon tiles, SDL run-length", hexagonSheet, true) &&
                      sameMapAsSdl("hexagon tiles, SDL plain", hexagonSheet, false) &&
                      sameMapAsSdl("scattered keys, SDL plain", scatteredSheet, false);
    if (!same)
        return 1;
    for (auto* registered :
         {benchmark::RegisterBenchmark("copyBlitMapTiles", copyBlitMapTiles, hexagonSheet),
          benchmark::RegisterBenchmark("sdlMapTiles", sdlMapTiles, hexagonSheet, false),
          benchmark::RegisterBenchmark("sdlRunLengthMapTiles", sdlMapTiles, hexagonSheet, true),
          benchmark::RegisterBenchmark("copyBlitScatteredTiles", copyBlitMapTiles, scatteredSheet),
          benchmark::RegisterBenchmark("sdlScatteredTiles", sdlMapTiles, scatteredSheet, false)})
        registered->Repetitions(5)->ReportAggregatesOnly(true);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nBaseline time over CopyBlit's (above 1: CopyBlit is faster)\n");
    printRatio(reporter, "copyBlitScreen/800/600", "memcpyRows/800/600");
    printRatio(reporter, "copyBlitScreen/576/576", "memcpyRows/576/576");
    printRatio(reporter, "copyBlitMapTiles", "sdlMapTiles");
    printRatio(reporter, "copyBlitMapTiles", "sdlRunLengthMapTiles");
    printRatio(reporter, "copyBlitScatteredTiles", "sdlScatteredTiles");
    for (const char* clip : {"copyBlitOneTile/0", "copyBlitOneTile/1", "copyBlitOneTile/10"})
        printRatio(reporter, clip, "blitterOneTile");
    return 0;
}
