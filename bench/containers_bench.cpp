// The containers' two hot paths. One motion of a dragged item (the screen
// under the 64 by 64 picture restored, saved at the new place, the picture
// drawn, and the area marked for presenting) beside a plain 64 by 64 copy to
// the screen; and a 255-entry ground listing ('L') through the parser with
// the window's refresh of its lists, with the heap allocations it makes.
#include "bench/counted_allocations.h"
#include "bench/discarding_host_sink.h"
#include "bench/ratio_reporter.h"
#include "bench/toolkit_bench_support.h"
#include "containers/holdings_links.h"
#include "containers/pile_object.h"
#include "containers/pile_windows.h"
#include "containers/player_holdings.h"
#include "core/game_archive.h"
#include "core/host_stream_parser.h"
#include "core/preferences.h"
#include "graphics/pointer.h"
#include "map/picture_cache.h"
#include "map/tests/picture_records.h"
#include "resources/record_types.h"
#include "resources/resource_file.h"
#include "toolkit/input_event.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint16_t itemCode = makeItemCode('A', 'B');

// The item's picture and the ground window's in an archive of a scratch
// folder; the holdings with the ground window open on a listing of one pile.
struct Scene {
    Scene() {
        toolkit_bench::application();
        char folder[] = "/tmp/containers-bench-XXXXXX";
        const std::string base = std::string(mkdtemp(folder)) + "/game";
        {
            ResourceFile written(base, ArchiveAccess::writable);
            written.addType("MV64");
            written.addType("DOBS");
            const auto put = [&](const char* type, uint16_t id, int32_t width, int32_t height) {
                const uint32_t colour = 0x204080u + id;
                const auto bytes =
                    map_test::pictureRecord(width, height, 0, [colour](int32_t, int32_t) { return colour; });
                written.writeRecordByTag(id, bytes.data(), static_cast<uint32_t>(bytes.size()), type,
                                         WriteMode::addOnly, 0);
            };
            put("MV64", itemCode, 64, 64);
            put("MV64", PictureCache::fallbackPicture, 64, 64);
            put("DOBS", 40068, 290, 560);
            for (uint16_t id :
                 {40005, 40006, 40056, 40057, 40058, 40059, 40070, 40071, 40072, 40073, 40074, 40075})
                put("DOBS", id, 16, 16);
            put("DOBS", 40055, 32, 100);
            put("DOBS", 40060, 16, 10);
        }
        gameArchive = std::make_unique<ResourceFile>(base, ArchiveAccess::readOnly);
        archiveTagHandles[static_cast<int32_t>(ArchiveTag::mv64)] = gameArchive->findType("MV64");
        archiveTagHandles[static_cast<int32_t>(ArchiveTag::dobs)] = gameArchive->findType("DOBS");
        prefs.setDefaults();
        prefs.groundWindow = {0, 100, 20};
        holdingsCommands = {&sink, 2};
        pile = std::make_unique<PileObject>('g');
        groundPile = pile.get();
        holdings = std::make_unique<PlayerHoldings>();
        playerHoldings = holdings.get();
        parser = std::make_unique<HostStreamParser>(
            HostMessageSinks{sink, *holdings, sink.character, sink, sink, sink});
        holdings->openGroundWindow();
        feed({'L', 1, 1, 'B', 'A', 3, 0});
    }
    void feed(const std::vector<uint8_t>& bytes) {
        for (uint8_t byte : bytes)
            parser->feed(byte);
    }
    DiscardingHostSink sink;
    std::unique_ptr<PileObject> pile;
    std::unique_ptr<PlayerHoldings> holdings;
    std::unique_ptr<HostStreamParser> parser;
};

Scene& scene() {
    static Scene made;
    return made;
}

InputEvent pointerEvent(uint8_t kind, uint16_t buttons, uint16_t before, Point at) {
    InputEvent event;
    event.kind = kind;
    event.buttons = buttons;
    previousEventButtons = before;
    event.x = at.x;
    event.y = at.y;
    return event;
}

// The first cell of the ground's piles pressed, and the picture dragged off it.
PileEntryView& startDrag() {
    PileEntryView& cell = scene().holdings->openPile(PilePlace::ground)->entryCell(0);
    if (dragSource == &cell)
        return cell;
    Point centre(static_cast<int16_t>(cell.bounds().left + 32), static_cast<int16_t>(cell.bounds().top + 32));
    {
        PortKeeper keep;
        cell.refresh();
        centre.localToGlobal();
    }
    SetPointerPos(centre.x, centre.y);
    cell.handleMouse(pointerEvent(inputButtonDown, buttonLeft, 0, centre));
    return cell;
}

void dragMotion(benchmark::State& state) {
    PileEntryView& cell = startDrag();
    const Point places[2] = {{400, 300}, {430, 320}};
    int turn = 0;
    for (auto _ : state) {
        const Point p = places[turn ^= 1];
        SetPointerPos(p.x, p.y);
        cell.handleMouse(pointerEvent(inputMotion, buttonLeft, buttonLeft, p));
    }
    state.counters["moved"] = cell.wasDragged() ? 1 : 0;
}

void plainCopy64(benchmark::State& state) {
    toolkit_bench::screenCopyBlit(state, 64, 64, 400, 300);
}

// A ground listing of 255 piles: the list emptied and filled, the strip set,
// the five cells assigned and drawn.
const std::vector<uint8_t>& fullListing() {
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> listing{'L', 1};
        for (int i = 1; i <= 255; ++i)
            listing.insert(listing.end(), {static_cast<uint8_t>(i), 'B', 'A', static_cast<uint8_t>(i)});
        listing.push_back(0);
        return listing;
    }();
    return bytes;
}

void listingApplyAndRedraw(benchmark::State& state) {
    Scene& made = scene();
    if (dragSource)
        dragSource->endDrag();
    made.feed(fullListing());
    const uint64_t before = heapAllocations.load();
    for (auto _ : state)
        made.feed(fullListing());
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(heapAllocations.load() - before),
                                                       benchmark::Counter::kAvgIterations);
}

BENCHMARK(dragMotion);
BENCHMARK(plainCopy64);
BENCHMARK(listingApplyAndRedraw);

} // namespace

int main(int argc, char** argv) {
    initializeInterleaved(&argc, argv);
    RatioReporter reporter;
    reporter.compare("dragMotion", "plainCopy64");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double motion = reporter.timeOf("dragMotion"), copy = reporter.timeOf("plainCopy64");
    if (motion > 0 && copy > 0)
        std::printf("drag motion %7.0f ns  plain 64x64 copy %7.0f ns (ratio %.2f)\n", motion, copy,
                    motion / copy);
    // Allocations of one more listing, counted apart from the timing.
    Scene& made = scene();
    const uint64_t before = heapAllocations.load();
    made.feed(fullListing());
    std::printf("255-entry listing applied and redrawn: %llu allocations\n",
                static_cast<unsigned long long>(heapAllocations.load() - before));
    benchmark::Shutdown();
    return 0;
}
