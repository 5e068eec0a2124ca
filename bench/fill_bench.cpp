// EraseRect of the whole 800 x 600 screen at 24 bits beside memset of the same
// bytes and SDL_FillRect on the same memory; EraseRect's row carries its time
// over each baseline's (below 1 is faster).
#include "bench/ratio_reporter.h"
#include "graphics/fill_rects.h"
#include "graphics/grafmap.h"
#include "graphics/grafport.h"
#include "graphics/pen.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// Three benches fill one shared 24-bit pixel buffer: the graphics kernel's EraseRect, a plain
// memset and SDL_FillRect. Each does its setup before its timed loop and reports throughput over
// the same byte count. main names the pairs to compare before it runs them, so those names must
// match the registered functions.
constexpr int16_t screenWide = 800, screenHigh = 600;
// 800 * 600 * 3 = 1,440,000 bytes, with no padding between rows.
constexpr size_t screenBytes = size_t{screenWide} * screenHigh * 3;
// The three bytes differ, so this fill cannot be done by repeating one byte as memset does.
constexpr uint32_t eraseColour = 0x336699;

std::vector<uint8_t> screenPixels(screenBytes);
grafport benchPort;

void eraseRect(benchmark::State& state) {
    // The library may call this function several times while it settles the iteration count, so
    // the static starts the kernel just once. Success is 1 for the first call and 0 for the
    // second, which is skipped if the first fails.
    static const bool started =
        StartGraphics(screenHigh, screenWide, 24, screenPixels.data()) == 1 && InitGraphics() == 0;
    if (!started) {
        state.SkipWithError("the kernel did not start");
        return;
    }
    InitPort(&benchPort);
    BackColor(eraseColour);
    const rect whole = {0, 0, screenWide, screenHigh};
    for (auto _ : state) {
        EraseRect(&whole);
        // Makes the compiler assume the pixels are read, so that no fill is dropped as a dead
        // store.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * screenBytes));
}

void memsetBytes(benchmark::State& state) {
    for (auto _ : state) {
        std::memset(screenPixels.data(), 0x66, screenBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * screenBytes));
}

void sdlFillRect(benchmark::State& state) {
    // The surface borrows screenPixels with a pitch of 2400 bytes; SDL_FreeSurface leaves the
    // pixels alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(screenPixels.data(), screenWide, screenHigh, 24,
                                                              screenWide * 3, SDL_PIXELFORMAT_BGR24);
    if (!surface) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    // The same red, green and blue as eraseColour.
    const Uint32 colour = SDL_MapRGB(surface->format, 0x33, 0x66, 0x99);
    for (auto _ : state) {
        SDL_FillRect(surface, nullptr, colour);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(surface);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * screenBytes));
}

BENCHMARK(eraseRect);
BENCHMARK(memsetBytes);
BENCHMARK(sdlFillRect);

} // namespace

int main(int argc, char** argv) {
    initializeInterleaved(&argc, argv);
    RatioReporter reporter;
    reporter.compare("eraseRect", "memsetBytes");
    reporter.compare("eraseRect", "sdlFillRect");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
