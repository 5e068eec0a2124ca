// The map's redraw pass on a worst-case scene (every cell with terrain
// edges, a door, two items and an effect; 20 creatures with names, health
// bars and equipment shown; no lighting) with a warm picture cache, beside
// the same pixel copies recorded during one such pass and replayed in a bare
// loop; the first redraw with a cold cache after a new area of 81 terrain
// cells; and the new area's host messages themselves. The warm redraw also
// runs with the game's draw bracket wired, once with no drag running (the
// idle cost of the bracket) and once with a dragged picture over the map.
#include "bench/discarding_host_sink.h"
#include "bench/ratio_reporter.h"
#include "bench/toolkit_bench_support.h"
#include "core/draw_bracket.h"
#include "core/host_stream_parser.h"
#include "core/preferences.h"
#include "map/blit_log.h"
#include "map/map_view.h"
#include "map/tests/picture_records.h"
#include "resources/resource_file.h"
#include "toolkit/drawing.h"
#include "toolkit/pixmap.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/vx_constraint.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using map_test::Bytes;
using map_test::pictureRecord;

using map_test::key;
uint32_t grass(int32_t x, int32_t y) {
    return 0x207020u + static_cast<uint32_t>((x * 7 + y * 13) % 32);
}
uint32_t stone(int32_t x, int32_t y) {
    return 0x808080u + static_cast<uint32_t>((x ^ y) % 16);
}
// A shape on the key: a disc, so every row has a run and an edge.
uint32_t blob(int32_t x, int32_t y) {
    return (x - 32) * (x - 32) + (y - 32) * (y - 32) < 500 ? 0xa06030u : key;
}
uint32_t half(int32_t x, int32_t) {
    return x < 32 ? 0xffffffu : key;
}
uint32_t flat(int32_t, int32_t) {
    return 0x3050a0u;
}

constexpr uint16_t grassCode = 0x1000, stoneCode = 0x2000, doorA = 0x3d9f, doorB = 0x3dab;
constexpr uint16_t effectCode = 0x5000, creature = 0x0600;

std::string writeArchive(const std::filesystem::path& folder) {
    const std::string base = (folder / "map").string();
    ResourceFile archive(base, ArchiveAccess::writable);
    const auto put = [&](const char* tag, uint16_t id, const Bytes& bytes) {
        if (archive.findType(tag) < 0)
            archive.addType(tag);
        archive.writeRecordByTag(id, bytes.data(), static_cast<uint32_t>(bytes.size()), tag,
                                 WriteMode::replaceExisting, 0);
    };
    put("MV64", grassCode, pictureRecord(64, 64, grassCode, grass));
    put("MV64", stoneCode, pictureRecord(64, 64, stoneCode, stone));
    put("MV64", 9763, pictureRecord(64, 64, 0, [](int32_t, int32_t) { return 0u; }));
    for (uint16_t id :
         {doorA, doorB, uint16_t{0x4142}, uint16_t{0x4344}, creature, static_cast<uint16_t>(effectCode + 47)})
        put("MV64", id, pictureRecord(64, 64, 0, blob));
    for (const char* mask : {"MSKN", "MSKE", "MSKS", "MSKW"})
        for (uint16_t id : {doorA, doorB})
            put(mask, id, pictureRecord(64, 64, 0, half));
    put("DOBS", 3, pictureRecord(30, 9, 0, flat));
    put("DOBS", 4, pictureRecord(30, 9, 0, flat));
    put("DOBS", 2, pictureRecord(30, 9, 0, flat));
    for (uint16_t id : {5, 6, 7, 8})
        put("DOBS", id, pictureRecord(4, 4, 0, flat));
    put("MV24", 0x4141, pictureRecord(24, 24, 0, flat));
    put("MV24", 0x4242, pictureRecord(24, 24, 0, flat));
    return base;
}

// The map's host sink with the game's draw bracket.
class BracketedSink final : public DiscardingHostSink {
  public:
    void beginDraw(const Rect& area) override { ::beginDraw(area); }
    void endDraw() override { ::endDraw(); }
};

// A dragged item's picture, a 64 by 64 square over the saved screen, as the
// item cells keep it; or no drag at all.
class BenchDrag final : public DraggedItem, public HoldingsDragSource {
  public:
    explicit BenchDrag(bool running) : running(running), saved(Pixmap::allocate(64, 64)) {}
    ~BenchDrag() override { saved.free(); }
    BenchDrag(const BenchDrag&) = delete;
    BenchDrag& operator=(const BenchDrag&) = delete;

    bool overlapsDragPicture(const Rect& area) const override {
        return area.left <= place.right && place.left <= area.right && area.top <= place.bottom &&
               place.top <= area.bottom;
    }
    void hideDragPicture() override {
        grafport* previous = currentPort();
        selectPort(toolkitScreenPort);
        restoreScreenRect(place, saved);
        SetPort(previous);
    }
    void showDragPicture() override {
        grafport* previous = currentPort();
        selectPort(toolkitScreenPort);
        saveScreenRect(place, saved);
        eraseRectWhite(place, 0xff00ff);
        SetPort(previous);
    }
    DraggedItem* currentDragSource() override { return running ? this : nullptr; }

    // Over the map's middle cells.
    const Rect place = Rect::fromOriginSize(250, 260, 64, 64);
    const bool running;

  private:
    Pixmap saved;
};

struct Scene {
    std::filesystem::path scratch = ".map-redraw-bench-" + std::to_string(::getpid());
    std::unique_ptr<ResourceFile> archive;
    std::unique_ptr<VXShell> shell;
    MapView* map = nullptr;
    DiscardingHostSink others;
    std::unique_ptr<HostStreamParser> parser;
    Bytes newArea;

    Scene() {
        toolkit_bench::application();
        std::filesystem::create_directories(scratch);
        archive = std::make_unique<ResourceFile>(writeArchive(scratch), ArchiveAccess::readOnly);
        shell = std::make_unique<VXPlainShell>(0, 0);
        auto* board = new VXBulletinBoard(560, 580, 0);
        map = new MapView(archive.get());
        map->setLighting(nullptr);
        board->add(map);
        map->moveTo(3, 35);
        shell->add(board);
        shell->createFrame(0, 0);
        parser = std::make_unique<HostStreamParser>(
            HostMessageSinks{*map, others.holdings, others.character, others, others, others});
        newArea = {'N'};
        for (int32_t n = 0; n < 81; ++n) {
            const uint16_t code = (n / 9 + n % 9) % 2 ? stoneCode : grassCode;
            newArea.insert(newArea.end(),
                           {'T', static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code & 0xff),
                            static_cast<uint8_t>(0x21 + n), 0x00});
        }
    }
    ~Scene() {
        shell.reset();
        archive.reset();
        std::error_code error;
        std::filesystem::remove_all(scratch, error);
    }

    void feed(const Bytes& bytes) {
        for (uint8_t byte : bytes)
            parser->feed(byte);
    }

    // The worst case on top of the new area.
    void worstCase() {
        feed(newArea);
        prefs.showCritterNames = prefs.showHealthBars = prefs.showCritterEquipment = 1;
        const uint32_t equipment[3] = {0x4141, 0x4242, 0x4141};
        for (int32_t n = 0; n < 81; ++n) {
            map->setSecondTerrain(n, 0x2020);
            map->setLayerEntry(MapLayer::wall, gridPositionOfCell(n), n % 2 ? doorA : doorB, false);
            map->setLayerEntry(MapLayer::effect, gridPositionOfCell(n), effectCode, true);
            map->addCellItem(n, 0x4142);
            map->addCellItem(n, 0x4344);
        }
        for (int32_t record = 0; record < 20; ++record)
            map->critterRecords().set(record, record * 4, creature, 0, 60, 0x04 | 0x01 | 0x08, equipment, 0,
                                      0, 0, "Goblin warrior");
        map->redrawDirty(true);
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void fullRedrawWarm(benchmark::State& state) {
    Scene& s = scene();
    s.worstCase();
    for (auto _ : state) {
        s.map->redrawDirty(true);
        benchmark::ClobberMemory();
    }
}

// The warm redraw with the game's bracket around the map's copies and the
// drag source of the game asked by every screen output.
void bracketedRedraw(benchmark::State& state, bool dragging) {
    Scene& s = scene();
    s.worstCase();
    BracketedSink bracket;
    BenchDrag drag(dragging);
    if (dragging)
        drag.showDragPicture();
    s.map->setDrawBracket(&bracket);
    holdingsDragSource = &drag;
    for (auto _ : state) {
        s.map->redrawDirty(true);
        benchmark::ClobberMemory();
    }
    holdingsDragSource = nullptr;
    s.map->setDrawBracket(nullptr);
    if (dragging)
        drag.hideDragPicture();
}

void fullRedrawWarmBracketedNoDrag(benchmark::State& state) {
    bracketedRedraw(state, false);
}

void fullRedrawWarmUnderADrag(benchmark::State& state) {
    bracketedRedraw(state, true);
}

void recordedCopiesReplayed(benchmark::State& state) {
    Scene& s = scene();
    s.worstCase();
    MapBlitLog log;
    mapBlitLog = &log;
    s.map->redrawDirty(true);
    mapBlitLog = nullptr;
    state.counters["copies"] = static_cast<double>(log.calls.size());
    for (auto _ : state) {
        for (const auto& call : log.calls)
            call();
        benchmark::ClobberMemory();
    }
}

void firstRedrawCold(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        state.PauseTiming();
        s.map->emptyCaches();
        s.feed(s.newArea);
        state.ResumeTiming();
        s.map->redrawDirty(false);
        benchmark::ClobberMemory();
    }
}

void newAreaLoad(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        s.feed(s.newArea);
        benchmark::ClobberMemory();
    }
    s.map->redrawDirty(false);
}

BENCHMARK(fullRedrawWarm)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(fullRedrawWarmBracketedNoDrag)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(fullRedrawWarmUnderADrag)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(recordedCopiesReplayed)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(firstRedrawCold)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(newAreaLoad)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    initializeInterleaved(&argc, argv);
    RatioReporter reporter;
    reporter.compare("fullRedrawWarm", "recordedCopiesReplayed");
    reporter.compare("fullRedrawWarmBracketedNoDrag", "fullRedrawWarm");
    reporter.compare("fullRedrawWarmUnderADrag", "fullRedrawWarm");
    reporter.compare("firstRedrawCold", "recordedCopiesReplayed");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
