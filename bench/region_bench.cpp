// Union, intersection and subtraction beside pixman's region16 doing the same
// work in the same run, on two workloads: two regions of 20 rects each, and a
// window stack (the visible region of a bottom window under 20 overlapping
// windows). Prints our time over pixman's (below 2 meets the goal).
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

// Twenty windows of 120 to 330 by 90 to 260 pixels scattered over an 800 by
// 600 screen by a fixed sequence, all above one large bottom window.
constexpr rect bottomWindow{30, 20, 770, 580};
std::vector<rect> stackedWindows() {
    std::vector<rect> windows;
    uint32_t state = 12345;
    const auto next = [&state](uint32_t range) {
        state = state * 1103515245u + 12345u;
        return static_cast<int16_t>((state >> 16) % range);
    };
    for (int window = 0; window < 20; ++window) {
        const auto width = static_cast<int16_t>(120 + next(211));
        const auto height = static_cast<int16_t>(90 + next(171));
        const auto left = next(static_cast<uint32_t>(800 - width));
        const auto top = next(static_cast<uint32_t>(600 - height));
        windows.push_back(
            {left, top, static_cast<int16_t>(left + width), static_cast<int16_t>(top + height)});
    }
    return windows;
}
const std::vector<rect> windows = stackedWindows();

enum Operation { intersect, unite, subtract };

// The bottom window's visible region as it would be without one window:
// where it meets that window, the bottom window repaints when it closes.
template <class Ops> auto visibleWithout(Ops& ops, size_t closed) {
    auto visible = ops.fromRect(bottomWindow);
    for (size_t index = 0; index < windows.size(); ++index) {
        if (index != closed)
            visible = ops.replace(visible, ops.subtract(visible, ops.window(index)));
    }
    return visible;
}

// The work of each operation on the window stack, in the calls a window
// manager makes: the area the windows cover, united one window at a time; the
// bottom window's visible region, one window subtracted at a time; and for
// each window the part of the bottom window that closing it uncovers.
template <class Region, class Ops> void windowStack(Operation operation, Ops& ops) {
    Region visible = ops.fromRect(bottomWindow);
    if (operation == unite) {
        Region covered = ops.fromRect(windows[0]);
        for (size_t index = 1; index < windows.size(); ++index)
            covered = ops.replace(covered, ops.unite(covered, ops.window(index)));
        ops.release(covered);
    } else if (operation == subtract) {
        for (size_t index = 0; index < windows.size(); ++index)
            visible = ops.replace(visible, ops.subtract(visible, ops.window(index)));
    } else {
        for (size_t index = 0; index < windows.size(); ++index)
            ops.release(ops.intersect(ops.uncovered[index], ops.window(index)));
    }
    ops.release(visible);
}

// What both sides keep of the window stack: each window's region and, for
// each window, the bottom window's visible region without it.
template <class Ops, class Region> struct StackRegions {
    void build() {
        auto& ops = static_cast<Ops&>(*this);
        for (const rect& window : windows)
            windowRegions.push_back(ops.fromRect(window));
        for (size_t index = 0; index < windows.size(); ++index)
            uncovered.push_back(visibleWithout(ops, index));
    }
    void releaseAll() {
        auto& ops = static_cast<Ops&>(*this);
        for (const auto* list : {&windowRegions, &uncovered}) {
            for (Region rgn : *list)
                ops.release(rgn);
        }
    }
    Region window(size_t index) { return windowRegions[index]; }
    Region replace(Region old, Region result) {
        static_cast<Ops&>(*this).release(old);
        return result;
    }
    std::vector<Region> windowRegions, uncovered;
};

struct KernelOps : StackRegions<KernelOps, region*> {
    KernelOps() { build(); }
    ~KernelOps() { releaseAll(); }
    region* fromRect(const rect& r) { return RectToRegion(&r); }
    region* unite(region* a, region* b) { return UnionRegion(a, b); }
    region* intersect(region* a, region* b) { return IntersectRegion(a, b); }
    region* subtract(region* a, region* b) { return SubtractRegion(a, b); }
    void release(region* rgn) { BXIMemFree(rgn); }
};

struct PixmanOps : StackRegions<PixmanOps, pixman_region16_t*> {
    using Region = pixman_region16_t*;
    PixmanOps() { build(); }
    ~PixmanOps() { releaseAll(); }
    Region fromRect(const rect& r) {
        Region made = new pixman_region16_t;
        pixman_region_init_rect(made, r.left, r.top, static_cast<unsigned>(r.right - r.left),
                                static_cast<unsigned>(r.bottom - r.top));
        return made;
    }
    template <class Apply> Region made(Apply apply) {
        Region result = new pixman_region16_t;
        pixman_region_init(result);
        apply(result);
        return result;
    }
    Region unite(Region a, Region b) {
        return made([&](Region out) { pixman_region_union(out, a, b); });
    }
    Region intersect(Region a, Region b) {
        return made([&](Region out) { pixman_region_intersect(out, a, b); });
    }
    Region subtract(Region a, Region b) {
        return made([&](Region out) { pixman_region_subtract(out, a, b); });
    }
    void release(Region rgn) {
        pixman_region_fini(rgn);
        delete rgn;
    }
};

region* kernelRegion(const std::vector<rect>& rects) {
    return RectListToRegion(static_cast<int32_t>(rects.size()), rects.data());
}

void pixmanRegion(pixman_region16_t* out, const std::vector<rect>& rects) {
    std::vector<pixman_box16_t> boxes;
    for (const rect& r : rects)
        boxes.push_back({r.left, r.top, r.right, r.bottom});
    pixman_region_init_rects(out, boxes.data(), static_cast<int>(boxes.size()));
}

void kernelPair(benchmark::State& state, Operation operation) {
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

void pixmanPair(benchmark::State& state, Operation operation) {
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

void kernelStack(benchmark::State& state, Operation operation) {
    InitRegionPool();
    KernelOps ops;
    for (auto _ : state)
        windowStack<region*>(operation, ops);
}

void pixmanStack(benchmark::State& state, Operation operation) {
    PixmanOps ops;
    for (auto _ : state)
        windowStack<pixman_region16_t*>(operation, ops);
}

BENCHMARK_CAPTURE(kernelPair, union, unite);
BENCHMARK_CAPTURE(pixmanPair, union, unite);
BENCHMARK_CAPTURE(kernelPair, intersect, intersect);
BENCHMARK_CAPTURE(pixmanPair, intersect, intersect);
BENCHMARK_CAPTURE(kernelPair, subtract, subtract);
BENCHMARK_CAPTURE(pixmanPair, subtract, subtract);
BENCHMARK_CAPTURE(kernelStack, union, unite);
BENCHMARK_CAPTURE(pixmanStack, union, unite);
BENCHMARK_CAPTURE(kernelStack, intersect, intersect);
BENCHMARK_CAPTURE(pixmanStack, intersect, intersect);
BENCHMARK_CAPTURE(kernelStack, subtract, subtract);
BENCHMARK_CAPTURE(pixmanStack, subtract, subtract);

} // namespace

int main(int argc, char** argv) {
    initializeInterleaved(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nKernel time over pixman's (goal: below 2)\n");
    for (const char* workload : {"Pair", "Stack"}) {
        for (const char* name : {"union", "intersect", "subtract"}) {
            const double ours = reporter.timeOf("kernel" + std::string(workload) + "/" + name);
            const double pixman = reporter.timeOf("pixman" + std::string(workload) + "/" + name);
            if (ours > 0 && pixman > 0)
                std::printf("%-6s %-9s kernel %8.0f ns  pixman %8.0f ns  ratio %.2f\n",
                            workload[0] == 'P' ? "20+20" : "stack", name, ours, pixman, ours / pixman);
        }
    }
    benchmark::Shutdown();
    return 0;
}
