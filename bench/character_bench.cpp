// The character's readouts: the status panel's idle tick beside the bare
// surface bracket it closes on every idle pass, the host-ready flag shown
// again (as every map redraw does) beside the whole panel's repaint, and one
// health gauge update with its draw to the screen beside the gauge's copy to
// the screen alone.
#include "character/character_record.h"
#include "character/status_panel.h"
#include "character/vital_gauge.h"
#include "core/game_archive.h"
#include "frontend/services/surface.h"
#include "ratio_reporter.h"
#include "resources/record_types.h"
#include "resources/resource_file.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/vx_constraint.h"
#include "toolkit_bench_support.h"
#include "tools/common/picture_record.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The bar pictures of the health gauge and the panel's face, figure and
// lights in an archive of a scratch folder, opened as the game's.
struct Scene {
    // The archive must be complete before it is opened for reading, and its handle looked up
    // before the widgets are built, refreshed or drawn, so the steps here keep that order.
    Scene() {
        toolkit_bench::application();
        char folder[] = "/tmp/character-bench-XXXXXX";
        const std::string base = std::string(mkdtemp(folder)) + "/game";
        {
            // The writer lives only in this inner block, so it is destroyed before the same base
            // is opened read-only below.
            ResourceFile written(base, ArchiveAccess::writable);
            written.addType("DOBS");
            const auto put = [&](uint16_t id, int32_t width, int32_t height) {
                // Each picture is one flat colour that depends on its id: 2204 is 0x89C, which
                // gives 0x20491C.
                const uint32_t colour = 0x204080u + id;
                const auto bytes =
                    tools_common::pictureRecord(width, height, [colour](int32_t, int32_t) { return colour; });
                written.writeRecordByTag(id, bytes.data(), static_cast<uint32_t>(bytes.size()), "DOBS",
                                         WriteMode::addOnly, 0);
            };
            // The three runs of ids do not overlap: the last pass, with set 2, writes 40011, 40017
            // and 40023.
            for (uint16_t set = 0; set < 3; ++set) {
                put(static_cast<uint16_t>(40009 + set), 10, 19);
                put(static_cast<uint16_t>(40015 + set), 110, 19);
                put(static_cast<uint16_t>(40021 + set), 10, 19);
            }
            for (uint16_t id = 2204; id <= 2207; ++id)
                put(id, 12, 10);
            put(StatusPanel::facePictureNumber, StatusPanel::panelWidth, StatusPanel::panelHeight);
            put(FigureView::framePicture, FigureView::viewSize, FigureView::viewSize);
            for (uint16_t pose = 0; pose <= 10; ++pose)
                put(static_cast<uint16_t>(figureVariant + pose), FigureView::viewSize, FigureView::viewSize);
        }
        gameArchive = std::make_unique<ResourceFile>(base, ArchiveAccess::readOnly);
        // The handle comes from the archive just opened, so it has to be looked up again if
        // another file takes its place.
        archiveTagHandles[static_cast<int32_t>(ArchiveTag::dobs)] = gameArchive->findType("DOBS");
        record = std::make_unique<CharacterRecord>();
        shell = std::make_unique<VXPlainShell>(0, 0);
        auto* board = new VXBulletinBoard(248, 130, 0);
        record->healthGauge->moveTo(0, 0);
        // The panel starts at row 19, directly below the 19 rows of the gauge's bar pictures.
        record->statusPanel->moveTo(0, 19);
        board->add(record->healthGauge);
        board->add(record->statusPanel);
        shell->add(board);
        shell->createFrame(544, 430);
        // The gauge benchmark sets values from 0 to 999, which this maximum keeps in range.
        record->setMaxHealth(1000);
        // The same constant numbered the pose pictures above, 7001 to 7011, so the variant and the
        // stored records stay in step.
        record->setFigureVariant(figureVariant);
    }
    static constexpr uint16_t figureVariant = 7001;
    // The record goes first: it takes its widgets out of the board.
    std::unique_ptr<VXPlainShell> shell;
    // Members are destroyed in reverse order of declaration, so this one must stay below the
    // shell.
    std::unique_ptr<CharacterRecord> record;
};

// Built on the first call and then shared, so the widgets keep their state from one benchmark to
// the next. Callers fetch it before their timed loop, which keeps the building out of the figures.
Scene& scene() {
    static Scene made;
    return made;
}

void statusPanelTick(benchmark::State& state) {
    StatusPanel* panel = scene().record->statusPanel;
    for (auto _ : state)
        panel->tick();
}

void surfaceBracket(benchmark::State& state) {
    // Called only for its set-up, so that the bare bracket runs with the same application and
    // shell as the panel's tick.
    scene();
    for (auto _ : state) {
        LockSurface();
        UnlockSurface(0);
    }
}

void hostReadyShownAgain(benchmark::State& state) {
    StatusPanel* panel = scene().record->statusPanel;
    // Passing back the value the panel already holds means that no pass changes the flag.
    const bool ready = panel->hostReady();
    for (auto _ : state)
        panel->setHostReady(ready);
}

void statusPanelRepaint(benchmark::State& state) {
    StatusPanel* panel = scene().record->statusPanel;
    for (auto _ : state) {
        panel->refresh();
        panel->draw(panel->bounds());
    }
}

void gaugeUpdateAndDraw(benchmark::State& state) {
    CharacterRecord& record = *scene().record;
    int32_t value = 0;
    for (auto _ : state) {
        // Successive values always differ, so no pass sets the health it already has. The steps
        // run 37, 74 and so on to 999 on the 27th pass, then wrap to 36; as 37 and 1000 share no
        // factor, all 1000 values come up before one repeats.
        value = (value + 37) % 1000;
        record.setHealth(value);
    }
}

void gaugeCopyOnly(benchmark::State& state) {
    VitalGauge* gauge = scene().record->healthGauge;
    for (auto _ : state) {
        gauge->refresh();
        gauge->draw(gauge->bounds());
    }
}

BENCHMARK(statusPanelTick);
BENCHMARK(surfaceBracket);
BENCHMARK(hostReadyShownAgain);
BENCHMARK(statusPanelRepaint);
BENCHMARK(gaugeUpdateAndDraw);
BENCHMARK(gaugeCopyOnly);

} // namespace

int main(int argc, char** argv) {
    initializeInterleaved(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The strings must match the function names registered with BENCHMARK, so renaming a benchmark
    // means changing its string here too.
    const double tick = reporter.timeOf("statusPanelTick"), bracket = reporter.timeOf("surfaceBracket");
    const double shown = reporter.timeOf("hostReadyShownAgain"),
                 repaint = reporter.timeOf("statusPanelRepaint");
    const double update = reporter.timeOf("gaugeUpdateAndDraw"), copy = reporter.timeOf("gaugeCopyOnly");
    // A pair is printed only when both times are above zero, which also keeps the divisor from
    // being zero. Times of 300 and 200 ns would print a ratio of 1.50.
    if (tick > 0 && bracket > 0)
        std::printf("status panel tick %7.0f ns  surface bracket %7.0f ns (ratio %.2f)\n", tick, bracket,
                    tick / bracket);
    if (shown > 0 && repaint > 0)
        std::printf(
            "host-ready flag shown again %7.0f ns  whole status panel repaint %7.0f ns (ratio %.2f)\n", shown,
            repaint, shown / repaint);
    if (update > 0 && copy > 0)
        std::printf("gauge update and draw %7.0f ns  gauge copy to the screen %7.0f ns (ratio %.2f)\n",
                    update, copy, update / copy);
    benchmark::Shutdown();
    return 0;
}
