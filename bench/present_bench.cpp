// Presenting the window host's surface: the game thread's staging copy and the
// window thread's texture update, for a whole 800 x 600 frame and for one
// 64 x 64 map cell, beside a memcpy of the frame's bytes. SDL runs on its
// offscreen driver with the software renderer, so no display is needed.
#include "bench/ratio_reporter.h"
#include "frontend/host/window_screen.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t frameWidth = 800, frameHeight = 600;
constexpr size_t frameBytes = size_t{frameWidth} * frameHeight * 3;

struct Window {
    Window() {
        sdl.open("bench", frameWidth, frameHeight, 0);
        for (size_t index = 0; index < frameBytes; ++index)
            screen.surfacePixels()[index] = static_cast<uint8_t>(index * 7);
    }
    WindowScreen screen{frameWidth, frameHeight, nullptr};
    SdlWindow sdl;
};

Window& benchWindow() {
    static Window window;
    return window;
}

void presentArea(benchmark::State& state, platform::PresentedRect area) {
    Window& window = benchWindow();
    if (!window.sdl.texture) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    for (auto _ : state) {
        window.screen.present(area);
        window.screen.updateTexture(window.sdl.texture);
    }
    const int64_t pixels = int64_t{area.right - area.left} * (area.bottom - area.top);
    state.SetBytesProcessed(state.iterations() * pixels * 3);
}

void presentFullFrame(benchmark::State& state) {
    presentArea(state, {0, 0, frameWidth, frameHeight});
}
void presentCell(benchmark::State& state) {
    presentArea(state, {256, 192, 320, 256});
}

void memcpyFrame(benchmark::State& state) {
    std::vector<uint8_t> from(frameBytes, 0x5A), to(frameBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), frameBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frameBytes));
}

BENCHMARK(presentFullFrame);
BENCHMARK(presentCell);
BENCHMARK(memcpyFrame);

} // namespace

int main(int argc, char** argv) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_RENDER_DRIVER", "software", 0);
    initializeInterleaved(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.timeOf("memcpyFrame");
    for (const char* ours : {"presentFullFrame", "presentCell"}) {
        const double time = reporter.timeOf(ours);
        if (time > 0 && baseline > 0)
            std::printf("%-22s %9.0f ns  memcpyFrame %8.0f ns  time ratio %.2f\n", ours, time, baseline,
                        time / baseline);
    }
    benchmark::Shutdown();
    return 0;
}
