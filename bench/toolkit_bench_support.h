// What the toolkit's benches share: one application on an 800 by 600 screen
// of 24 bits that presents nowhere, and a full-screen CopyBlit as the
// baseline measured in the same run.
#pragma once

#include "frontend/services/front_services.h"
#include "frontend/services/surface.h"
#include "graphics/copy_blit.h"
#include "graphics/grafmap.h"
#include "graphics/grafport.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"
#include "toolkit/vx_app.h"

#include <benchmark/benchmark.h>

namespace toolkit_bench {

// Starts the kernel and the toolkit once, on the first call.
inline vxapp& application() {
    static vxapp* app = [] {
        screenWidth = 800;
        screenHeight = 600;
        setClientAreaSize(800, 600);
        setSurfacePresenter(nullptr);
        StartGraphics(600, 800, 24, nullptr);
        InitGraphics();
        return new vxapp;
    }();
    return *app;
}

// An off-screen picture of width by height copied onto the screen at (x, y).
// Preparing the picture's port makes it current: the port that was current
// is put back before this port goes, so no later benchmark draws or measures
// text through it.
inline void copyBlitToScreen(benchmark::State& state, int16_t width, int16_t height, int16_t x, int16_t y) {
    application();
    grafport* previous = nullptr;
    GetPort(&previous);
    grafmap map{};
    initOffscreenGrafmap(&map, width, height, 1);
    grafport source{};
    preparePort(&source);
    bindPortToGrafmap(&source, &map);
    const rect from{0, 0, width, height};
    const rect to{x, y, static_cast<int16_t>(x + width), static_cast<int16_t>(y + height)};
    for (auto _ : state) {
        CopyBlit(&source, toolkitScreenPort, &from, &to);
        benchmark::ClobberMemory();
    }
    SetPort(previous);
    releasePort(&map);
}

// The baseline: an off-screen picture of the whole screen copied onto it.
inline void fullScreenCopyBlit(benchmark::State& state) {
    copyBlitToScreen(state, 800, 600, 0, 0);
}

} // namespace toolkit_bench
