// The map's input on the idle path: one hover step (the pointer enters a
// door cell, then the highlight task finds the pointer on the door's shape
// and draws the highlight, or off it and draws it away) beside drawing and
// copying that one cell; and one idle pass of the map's timed tasks with
// nothing changing (the tick, the highlight task, the relighting) beside
// reading the tick clock, the least work a timed task does.
#include "bench/ratio_reporter.h"
#include "bench/toolkit_bench_support.h"
#include "graphics/pointer.h"
#include "map/map_lighting.h"
#include "map/map_tick.h"
#include "map/map_view.h"
#include "map/move_hex.h"
#include "map/tests/picture_records.h"
#include "platform/tick_clock.h"
#include "resources/resource_file.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/vx_constraint.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint16_t groundPicture = 100;
constexpr uint16_t doorTile = 0x21a0;
constexpr int32_t doorCell = 40;

// A map view at the main panel's place with a door on the player's cell.
struct Scene {
    Scene() {
        toolkit_bench::application();
        folder = "map-input-bench-" + std::to_string(::getpid());
        std::filesystem::create_directories(folder);
        const std::string base = (folder / "map").string();
        {
            ResourceFile writer(base, ArchiveAccess::writable);
            const auto put = [&](const char* tag, uint16_t id, const std::vector<uint8_t>& bytes) {
                if (writer.findType(tag) < 0)
                    writer.addType(tag);
                writer.writeRecordByTag(id, bytes.data(), static_cast<uint32_t>(bytes.size()), tag,
                                        WriteMode::replaceExisting, 0);
            };
            put("MV64", groundPicture,
                map_test::pictureRecord(64, 64, 0, [](int32_t, int32_t) { return 0x406040u; }));
            put("MV64", doorTile,
                map_test::pictureRecord(64, 64, 0, [](int32_t, int32_t) { return 0x603010u; }));
            put("DOOR", doorTile, map_test::pictureRecord(64, 64, 0, [](int32_t x, int32_t) {
                    return x < 32 ? 0xc0a000u : 0x010101u;
                }));
        }
        archive = std::make_unique<ResourceFile>(base, ArchiveAccess::readOnly);
        shell = std::make_unique<VXPlainShell>(0, 0);
        auto* board = new VXBulletinBoard(560, 580, 0);
        map = new MapView(archive.get());
        board->add(map);
        map->moveTo(3, 35);
        shell->add(board);
        shell->createFrame(0, 0);
        for (int32_t n = 0; n < 81; ++n)
            map->setTerrain(n, groundPicture);
        map->setDrawID(doorCell, doorTile);
        map->setCellFlags(doorCell, cellHighlights);
        map->redrawDirty(true);
        tick = std::make_unique<MapTickTimer>(pending, archive.get());
        tick->mainPanelBuilt = true;
    }
    ~Scene() {
        tick.reset();
        shell.reset();
        archive.reset();
        std::filesystem::remove_all(folder);
    }
    // The screen point that shows point (x, y) of the door's cell.
    static int16_t screenX(int32_t x) { return static_cast<int16_t>(doorCell % 9 * 64 + x - 19); }
    static int16_t screenY(int32_t y) { return static_cast<int16_t>(doorCell / 9 * 64 + y + 13); }

    std::filesystem::path folder;
    std::unique_ptr<ResourceFile> archive;
    std::unique_ptr<VXShell> shell;
    MapView* map = nullptr;
    PendingCellDraw pending;
    std::unique_ptr<MapTickTimer> tick;
};

Scene& scene() {
    static Scene made;
    return made;
}

// Enter, then the highlight task on or off the shape in turn: each step
// changes the highlight and draws it.
void hoverStep(benchmark::State& state) {
    Scene& s = scene();
    bool onShape = false;
    for (auto _ : state) {
        onShape = !onShape;
        MovePointer(Scene::screenX(onShape ? 10 : 48), Scene::screenY(32), 0);
        moveHexCells[doorCell]->pointerEnter();
        s.map->highlightTick();
        benchmark::ClobberMemory();
    }
    moveHexCells[doorCell]->pointerLeave();
}

void drawOneCell(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        s.map->drawCellNow(doorCell);
        benchmark::ClobberMemory();
    }
}

// The map's timed tasks when nothing is due: the tick between flashes, the
// highlight task over a cell whose state stays, and the relighting between
// its intervals.
void idleMapTasks(benchmark::State& state) {
    Scene& s = scene();
    platform::setTickCount(1000);
    const std::vector<uint8_t> light(83, 0x80);
    s.map->applyLightData(light.data(), static_cast<int>(light.size()));
    s.tick->nextTime = 1u << 30;
    MovePointer(Scene::screenX(48), Scene::screenY(32), 0);
    moveHexCells[doorCell]->pointerEnter();
    s.map->highlightTick();
    for (auto _ : state) {
        s.tick->tick();
        s.map->highlightTick();
        s.map->lightingDriver().relight();
        benchmark::ClobberMemory();
    }
    moveHexCells[doorCell]->pointerLeave();
    platform::resumeTickClock();
}

void readTickClock(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::tickCount());
}

BENCHMARK(hoverStep);
BENCHMARK(drawOneCell);
BENCHMARK(idleMapTasks);
BENCHMARK(readTickClock);

} // namespace

int main(int argc, char** argv) {
    initializeInterleaved(&argc, argv);
    RatioReporter reporter;
    reporter.compare("hoverStep", "drawOneCell");
    reporter.compare("idleMapTasks", "readTickClock");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
