// The window system's costs on the 800 by 600 screen, each beside a
// full-screen CopyBlit measured in the same run: an idle pass of the main
// loop with 8 idle tasks, and raising, moving and closing a window among 20
// overlapping ones. Prints each figure over the CopyBlit's time.
#include "bench/ratio_reporter.h"
#include "bench/toolkit_bench_support.h"
#include "frontend/services/front_services.h"
#include "frontend/services/surface.h"
#include "graphics/copy_blit.h"
#include "graphics/grafmap.h"
#include "graphics/grafport.h"
#include "toolkit/callback.h"
#include "toolkit/drawing.h"
#include "toolkit/event_manager.h"
#include "toolkit/frame_shell.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/vx_app.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

using toolkit_bench::application;
using toolkit_bench::fullScreenCopyBlit;

constexpr int32_t windowCount = 20;
constexpr int32_t idleTaskCount = 8;

// Paints its bounds in one colour, as a window's content would.
class Solid final : public VXWidget {
  public:
    Solid(int32_t width, int32_t height, uint32_t colour) : VXWidget(width, height), fill(colour) {}
    void draw(const Rect& area) override {
        Rect part = boundsRect;
        if (area != emptyRect && !overlapOf(boundsRect, area, part))
            return;
        eraseRectWhite(part, fill);
    }
    uint32_t fill;
};

// Processor time of one idle pass, without the wait: noted by idlePass.
double idlePassProcessorNanoseconds = 0;

double processNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

class NoWork final : public Callback {
  public:
    void invoke(VXWidget*, const InputEvent*) override { benchmark::ClobberMemory(); }
};

// 20 windows of 300 by 200 in a staircase, each overlapping the next.
std::vector<VXPlainShell*>& windows() {
    static std::vector<VXPlainShell*> shells = [] {
        application();
        std::vector<VXPlainShell*> made;
        for (int32_t i = 0; i < windowCount; ++i) {
            auto* shell = new VXPlainShell(300, 200);
            shell->add(new Solid(300, 200, 0x102030u * static_cast<uint32_t>(i + 1)));
            shell->createFrame(20 + i * 22, 10 + i * 18);
            made.push_back(shell);
        }
        return made;
    }();
    return shells;
}

void idlePass(benchmark::State& state) {
    vxapp& app = application();
    std::vector<NoWork> tasks(idleTaskCount);
    for (NoWork& task : tasks)
        eventManager->addIdleTask(&task);
    const double start = processNanoseconds();
    for (auto _ : state)
        eventManager->mainPass(&app);
    idlePassProcessorNanoseconds = (processNanoseconds() - start) / static_cast<double>(state.iterations());
    for (NoWork& task : tasks)
        eventManager->removeIdleTask(&task);
    state.counters["passes_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The bottom window of the staircase comes to the top: it repaints what all
// the others covered.
void raiseBottomWindow(benchmark::State& state) {
    std::vector<VXPlainShell*>& shells = windows();
    for (auto _ : state) {
        PtrListIter<FrameShell> walk(windowStack);
        FrameShell* bottom = nullptr;
        for (FrameShell* frame = walk.currentItem(); frame; frame = walk.nextItem())
            if (frame->client()->layer() == normalLayer)
                bottom = frame;
        bottom->raise();
    }
    (void)shells;
}

// The middle window moves back and forth by 40 pixels.
void moveMiddleWindow(benchmark::State& state) {
    VXPlainShell* shell = windows()[windowCount / 2];
    const int32_t x = shell->windowX(), y = shell->windowY();
    int32_t step = 0;
    for (auto _ : state)
        shell->frame()->moveTo(x + (++step % 2) * 40, y);
}

// The middle window closes (timed) and opens again where it stood (not timed).
void closeMiddleWindow(benchmark::State& state) {
    VXPlainShell* shell = windows()[windowCount / 2];
    for (auto _ : state) {
        shell->destroyWindow();
        state.PauseTiming();
        shell->createFrameAsIs();
        state.ResumeTiming();
    }
}

BENCHMARK(fullScreenCopyBlit)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(idlePass)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(raiseBottomWindow)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(moveMiddleWindow)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(closeMiddleWindow)->Repetitions(5)->ReportAggregatesOnly(true);

void printRatio(const RatioReporter& reporter, const std::string& ours) {
    const std::string repeated = "/repeats:5";
    const double oursTime = reporter.timeOf(ours + repeated);
    const double baseline = reporter.timeOf("fullScreenCopyBlit" + repeated);
    if (oursTime > 0 && baseline > 0)
        std::printf("%-20s %10.1f us  = %6.2f full-screen CopyBlits (%.1f us)\n", ours.c_str(),
                    oursTime / 1000, oursTime / baseline, baseline / 1000);
}

} // namespace

int main(int argc, char** argv) {
    initializeInterleaved(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime of one operation, in full-screen CopyBlits of the same run\n");
    for (const char* name : {"idlePass", "raiseBottomWindow", "moveMiddleWindow", "closeMiddleWindow"})
        printRatio(reporter, name);
    const double idle = reporter.timeOf("idlePass/repeats:5");
    const double baseline = reporter.timeOf("fullScreenCopyBlit/repeats:5");
    if (idle > 0 && baseline > 0)
        std::printf(
            "idle passes per second with %d idle tasks: %.0f (each sleeps to the clock's next tick);\n"
            "processor time of one: %.1f us = %.3f full-screen CopyBlits\n",
            idleTaskCount, 1e9 / idle, idlePassProcessorNanoseconds / 1000,
            idlePassProcessorNanoseconds / baseline);
    return 0;
}
