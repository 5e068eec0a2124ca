// The dialogs' costs on the 800 by 600 screen, beside a full-screen CopyBlit
// measured in the same run: one idle pass of a modal run next to one idle
// pass of the main loop (the modal pass's overhead), filling a scrolled list
// with 150 rows and laying it out, and scrolling the open list line by line.
#include "bench/ratio_reporter.h"
#include "bench/toolkit_bench_support.h"
#include "frontend/services/front_services.h"
#include "frontend/services/surface.h"
#include "graphics/copy_blit.h"
#include "graphics/grafmap.h"
#include "graphics/grafport.h"
#include "toolkit/dialog_holder.h"
#include "toolkit/event_manager.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"
#include "toolkit/scrolled_list.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/utilities.h"
#include "toolkit/vx_app.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

using toolkit_bench::application;
using toolkit_bench::fullScreenCopyBlit;

constexpr int32_t listRows = 150;

ScrolledList* filledList() {
    auto* list = new ScrolledList(15, 0, 0);
    for (int32_t i = 0; i < listRows; ++i) {
        auto* row = new TextListRow(("character " + std::to_string(i) + ".ply").c_str(), nullptr);
        row->setSize(120, 14);
        list->addRow(row);
    }
    return list;
}

// The application with its quit code set. An idle pass of a loop that is
// ending walks the idle tasks and returns without its wait: no other thread
// here could end a wait, and the tooltip check alone has no end. Each pass
// bench sets the code itself, as the benches run in a random order.
vxapp& endingApplication() {
    vxapp& app = application();
    app.setQuitCode(appQuitDefault());
    return app;
}

void mainLoopPass(benchmark::State& state) {
    vxapp& app = endingApplication();
    for (auto _ : state)
        eventManager->mainPass(&app);
}

void modalLoopPass(benchmark::State& state) {
    endingApplication();
    DialogHolder dialog;
    dialog.shell.reset(new VXPlainShell(0, 0));
    dialog.add(filledList());
    dialog.shell->setLayer(dialogLayer);
    dialog.shell->createFrame(50, 50);
    for (auto _ : state)
        eventManager->modalPass(&dialog);
}

void fillList(benchmark::State& state) {
    application();
    for (auto _ : state) {
        ScrolledList* list = filledList();
        list->layout();
        delete list;
    }
}

// Down through the whole list and back up, one line at a time, drawn.
void scrollList(benchmark::State& state) {
    application();
    VXPlainShell shell(0, 0);
    ScrolledList* list = filledList();
    shell.add(list);
    shell.createFrame(50, 50);
    for (auto _ : state) {
        for (int32_t i = 0; i < listRows - 15; ++i)
            list->scrollDown();
        for (int32_t i = 0; i < listRows - 15; ++i)
            list->scrollUp();
    }
    state.counters["lines"] = 2 * (listRows - 15);
    shell.destroyWindow();
}

BENCHMARK(fullScreenCopyBlit)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(mainLoopPass)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(modalLoopPass)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(fillList)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(scrollList)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    initializeInterleaved(&argc, argv);
    RatioReporter reporter;
    for (const char* ours : {"mainLoopPass", "modalLoopPass", "fillList", "scrollList"})
        reporter.compare(std::string(ours) + "/repeats:5", "fullScreenCopyBlit/repeats:5");
    reporter.compare("modalLoopPass/repeats:5", "mainLoopPass/repeats:5");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double main = reporter.timeOf("mainLoopPass/repeats:5");
    const double modal = reporter.timeOf("modalLoopPass/repeats:5");
    const double scroll = reporter.timeOf("scrollList/repeats:5");
    if (main > 0 && modal > 0)
        std::printf("\nmodal pass %.2f us over a main-loop pass of %.2f us (%.2fx); neither idle pass "
                    "sleeps, as both loops are ending\n",
                    (modal - main) / 1000, main / 1000, modal / main);
    if (scroll > 0)
        std::printf("one drawn line scroll of the 150-row list: %.2f us\n",
                    scroll / 1000 / (2 * (listRows - 15)));
    return 0;
}
