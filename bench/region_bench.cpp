// Union, intersection and subtraction of two regions of 20 rects each, beside
// pixman's region16 on the same rects; prints our time over pixman's.
#include "bench/ratio_reporter.h"
#include "frontend/services/memory_hooks.h"
#include "graphics/regions.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Four bands of five rects, as a window's visible region cut by the windows
// above it; the second region is offset so that most rects meet some other,
// and no result passes its estimate (which would write a log line per call).
std::vector<rect> bandedRects(int16_t originX, int16_t originY, int16_t cellWidth, int16_t cellHeight) {
    std::vector<rect> rects;
    for (int16_t row = 0; row < 4; ++row) {
        for (int16_t column = 0; column < 5; ++column) {
            const auto left =
                static_cast<int16_t>(originX + column * cellWidth + (row * 7 + column * 3) % 11);
            const auto top = static_cast<int16_t>(originY + row * cellHeight);
            rects.push_back({left, top, static_cast<int16_t>(left + cellWidth - 14),
                             static_cast<int16_t>(top + cellHeight - 9)});
        }
    }
    return rects;
}

const std::vector<rect> rectsOfA = bandedRects(0, 0, 60, 45);
const std::vector<rect> rectsOfB = bandedRects(100, 17, 70, 45);

enum Operation { intersect, unite, subtract };

region* kernelRegion(const std::vector<rect>& rects) {
    return RectListToRegion(static_cast<int32_t>(rects.size()), rects.data());
}

void pixmanRegion(pixman_region16_t* out, const std::vector<rect>& rects) {
    std::vector<pixman_box16_t> boxes;
    for (const rect& r : rects)
        boxes.push_back({r.left, r.top, r.right, r.bottom});
    pixman_region_init_rects(out, boxes.data(), static_cast<int>(boxes.size()));
}

void kernelOperation(benchmark::State& state, Operation operation) {
    InitRegionPool();
    region* a = kernelRegion(rectsOfA);
    region* b = kernelRegion(rectsOfB);
    for (auto _ : state) {
        region* result = operation == intersect ? IntersectRegion(a, b)
                         : operation == unite   ? UnionRegion(a, b)
                                                : SubtractRegion(a, b);
        benchmark::DoNotOptimize(result);
        BXIMemFree(result);
    }
    BXIMemFree(a);
    BXIMemFree(b);
}

void pixmanOperation(benchmark::State& state, Operation operation) {
    pixman_region16_t a, b;
    pixmanRegion(&a, rectsOfA);
    pixmanRegion(&b, rectsOfB);
    for (auto _ : state) {
        pixman_region16_t result;
        pixman_region_init(&result);
        if (operation == intersect)
            pixman_region_intersect(&result, &a, &b);
        else if (operation == unite)
            pixman_region_union(&result, &a, &b);
        else
            pixman_region_subtract(&result, &a, &b);
        benchmark::DoNotOptimize(result);
        pixman_region_fini(&result);
    }
    pixman_region_fini(&a);
    pixman_region_fini(&b);
}

BENCHMARK_CAPTURE(kernelOperation, union, unite);
BENCHMARK_CAPTURE(pixmanOperation, union, unite);
BENCHMARK_CAPTURE(kernelOperation, intersect, intersect);
BENCHMARK_CAPTURE(pixmanOperation, intersect, intersect);
BENCHMARK_CAPTURE(kernelOperation, subtract, subtract);
BENCHMARK_CAPTURE(pixmanOperation, subtract, subtract);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* name : {"union", "intersect", "subtract"}) {
        const double ours = reporter.timeOf("kernelOperation/" + std::string(name));
        const double pixman = reporter.timeOf("pixmanOperation/" + std::string(name));
        if (ours > 0 && pixman > 0)
            std::printf("%-9s kernel %8.0f ns  pixman %8.0f ns  ratio %.2f\n", name, ours, pixman,
                        ours / pixman);
    }
    benchmark::Shutdown();
    return 0;
}
