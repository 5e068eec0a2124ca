// The advertisement window: one animation step of a 468 by 60 banner (the
// next frame composed, copied into the picture and the window drawn) beside
// a copy of a 468 by 60 picture to the screen alone; and the panel's idle
// tasks when nothing is due beside an idle task that does nothing.
#include "bench/ratio_reporter.h"
#include "bench/toolkit_bench_support.h"
#include "character/ad_view.h"
#include "character/ad_window.h"
#include "platform/tick_clock.h"
#include "resources/tests/gif_test_support.h"
#include "toolkit/callback.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int16_t bannerWidth = 468;
constexpr int16_t bannerHeight = 60;
constexpr int32_t bannerFrames = 4;

// Diagonal stripes of 16 colours that move along by 8 pixels a frame.
gif_test::Bytes bannerGif() {
    gif_test::GifSpec spec;
    spec.width = bannerWidth;
    spec.height = bannerHeight;
    for (int32_t colour = 0; colour < 16; ++colour)
        spec.globalTable.insert(spec.globalTable.end(), {static_cast<uint8_t>(colour * 16),
                                                         static_cast<uint8_t>(255 - colour * 16), 0x80});
    for (int32_t frame = 0; frame < bannerFrames; ++frame) {
        gif_test::Bytes pixels;
        for (int32_t y = 0; y < bannerHeight; ++y)
            for (int32_t x = 0; x < bannerWidth; ++x)
                pixels.push_back(static_cast<uint8_t>((x + y + frame * 8) / 8 % 16));
        gif_test::FrameSpec frameSpec = gif_test::frameOf(0, 0, bannerWidth, bannerHeight, pixels);
        frameSpec.control = true;
        frameSpec.delay = 10;
        frameSpec.minimumCodeSize = 4;
        spec.frames.push_back(frameSpec);
    }
    return gif_test::buildGif(spec);
}

// The banner's window on the screen, as the main screen's shell shows it.
struct Scene {
    Scene() {
        toolkit_bench::application();
        char folder[] = "/tmp/ad-view-bench-XXXXXX";
        if (!::mkdtemp(folder)) {
            std::perror("ad_view_bench");
            std::exit(1);
        }
        this->folder = folder;
        const std::string file = this->folder + "/banner.gif";
        gif_test::writeFileBytes(file, bannerGif());
        platform::setTickCount(1000);
        window = std::make_unique<AdWindow>();
        view = std::make_unique<AdView>(*window, file.c_str(), "ads.example", "/go");
        if (!view->isLoaded()) {
            std::fprintf(stderr, "ad_view_bench: the banner did not load\n");
            std::exit(1);
        }
        view->refreshPicture();
    }
    ~Scene() {
        view.reset();
        window.reset();
        std::filesystem::remove_all(folder);
    }
    std::string folder;
    std::unique_ptr<AdWindow> window;
    std::unique_ptr<AdView> view;
};

Scene& scene() {
    static Scene made;
    return made;
}

// Each pass a frame is due: the clock moves on by the frame's delay.
void adAnimationFrame(benchmark::State& state) {
    AdView& view = *scene().view;
    int32_t clock = platform::tickCount();
    for (auto _ : state) {
        clock += 10;
        platform::setTickCount(clock);
        view.idle();
    }
    platform::setTickCount(clock);
}

void bannerCopyToScreen(benchmark::State& state) {
    scene();
    toolkit_bench::screenCopyBlit(state, bannerWidth, bannerHeight, 104, 54);
}

// Both idle tasks of the panel with the picture shown and its frame not due.
void adPanelIdle(benchmark::State& state) {
    Scene& made = scene();
    const int32_t clock = platform::tickCount();
    for (auto _ : state) {
        made.window->startAdvertisement();
        made.view->idle();
    }
    platform::setTickCount(clock);
}

void nothing() {}

void emptyIdleTask(benchmark::State& state) {
    scene();
    IdleFunction task(nothing);
    Callback* listed = &task;
    benchmark::DoNotOptimize(listed);
    for (auto _ : state) {
        listed->invoke(nullptr, nullptr);
        listed->invoke(nullptr, nullptr);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(adAnimationFrame);
BENCHMARK(bannerCopyToScreen);
BENCHMARK(adPanelIdle);
BENCHMARK(emptyIdleTask);

} // namespace

int main(int argc, char** argv) {
    initializeInterleaved(&argc, argv);
    RatioReporter reporter;
    reporter.compare("adAnimationFrame", "bannerCopyToScreen");
    reporter.compare("adPanelIdle", "emptyIdleTask");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
