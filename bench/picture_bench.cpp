// Pictures on the map's hot paths: Picture::convertInto of one 64 x 64 cell at
// 24 bits into the 576-pixel-wide map port (81 make a frame) beside a plain
// memcpy of the same rows; LazyPicture drawing a 408 x 491 background in bands
// of 5 rows from the archive beside reading the whole record and copying its
// rows. Prints each figure over its baseline.
#include "bench/ratio_reporter.h"
#include "graphics/grafmap.h"
#include "graphics/grafport.h"
#include "graphics/image_block.h"
#include "graphics/keyed_rows.h"
#include "platform/little_endian.h"
#include "resources/resource_file.h"
#include "toolkit/picture.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t cell = 64, mapWidth = 576, mapHeight = 576;
constexpr int32_t backgroundWidth = 408, backgroundHeight = 491, bandRows = 5;
constexpr uint16_t cellId = 1, backgroundId = 2, firstMaskId = 10;

// How a mask record marks its pixels with the key value.
enum class Marks { picture, none, diagonalEdge, everyFifth };

// A 24-bit record of width x height: varied pixels, or a mask.
std::vector<uint8_t> record(int32_t width, int32_t height, Marks marks) {
    const int32_t rowBytes = (width + 1) / 2 * 2 * 3;
    std::vector<uint8_t> bytes(14 + size_t(rowBytes) * height, 0);
    storeU16(&bytes[2], static_cast<uint16_t>(width));
    storeU16(&bytes[4], static_cast<uint16_t>(height));
    storeU16(&bytes[8], static_cast<uint16_t>(rowBytes));
    storeU16(&bytes[10], 24);
    storeU16(&bytes[12], 1);
    for (size_t i = 14; i < bytes.size(); ++i) {
        const int32_t pixel = static_cast<int32_t>(i - 14) / 3;
        const int32_t x = pixel % (rowBytes / 3), y = pixel / (rowBytes / 3);
        const bool marked =
            (marks == Marks::diagonalEdge && x + y < width) || (marks == Marks::everyFifth && pixel % 5 == 0);
        bytes[i] = marks == Marks::picture ? static_cast<uint8_t>(i * 7 + 3) : marked ? 1 : 0x80;
    }
    return bytes;
}

// The kernel, a 24-bit off-screen port of the given size and the archive of
// the pictures, made once.
struct Scene {
    Scene() {
        ok = StartGraphics(600, 800, 24, nullptr) == 1 && InitGraphics() == 0;
        toolkitScreenPort = theGrafPort;
        // A folder of the working folder: the archive takes the system's relative names.
        folder = "picture-bench-" + std::to_string(::getpid());
        std::filesystem::create_directories(folder);
        archive = std::make_unique<ResourceFile>((folder / "pictures").string(), ArchiveAccess::writable);
        handle = archive->addType("DOBS");
        const auto put = [&](uint16_t id, const std::vector<uint8_t>& bytes) {
            archive->writeRecord(id, bytes.data(), static_cast<uint32_t>(bytes.size()), handle,
                                 WriteMode::replaceExisting, 0);
        };
        put(cellId, record(cell, cell, Marks::picture));
        for (const Marks marks : {Marks::none, Marks::diagonalEdge, Marks::everyFifth})
            put(static_cast<uint16_t>(firstMaskId + static_cast<int32_t>(marks) - 1),
                record(cell, cell, marks));
        background = record(backgroundWidth, backgroundHeight, Marks::picture);
        put(backgroundId, background);
    }
    ~Scene() {
        archive.reset();
        std::filesystem::remove_all(folder);
    }

    // A port over a new grafmap of width x height, made current.
    grafport* port(grafmap& map, int32_t width, int32_t height) {
        static grafport made;
        preparePort(&made);
        initOffscreenGrafmap(&map, width, height, 1);
        bindPortToGrafmap(&made, &map);
        selectPort(&made);
        return &made;
    }

    bool ok = false;
    std::filesystem::path folder;
    std::unique_ptr<ResourceFile> archive;
    int32_t handle = -1;
    std::vector<uint8_t> background;
};

Scene& scene() {
    static Scene made;
    return made;
}

// The cell lands at each of the 81 cells of the 9 x 9 map in turn.
void convertInto(benchmark::State& state) {
    Scene& s = scene();
    grafmap map{};
    s.port(map, mapWidth, mapHeight);
    Picture picture(s.archive.get(), s.handle, cellId);
    Picture mask(s.archive.get(), s.handle, static_cast<uint16_t>(firstMaskId + state.range(0)));
    int32_t at = 0;
    for (auto _ : state) {
        Picture::convertInto(picture, at % 9 * cell, at / 9 * cell, mask);
        at = (at + 1) % 81;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * cell * cell * 3);
    releasePort(&map);
}

void memcpyCell(benchmark::State& state) {
    Scene& s = scene();
    grafmap map{};
    s.port(map, mapWidth, mapHeight);
    Picture picture(s.archive.get(), s.handle, cellId);
    const uint8_t* source = picture.pixels().pixels();
    int32_t at = 0;
    for (auto _ : state) {
        uint8_t* destination = map.rows[at / 9 * cell] + at % 9 * cell * 3;
        for (int32_t row = 0; row < cell; ++row)
            std::memcpy(destination + row * map.rowBytes, source + row * cell * 3, cell * 3);
        at = (at + 1) % 81;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * cell * cell * 3);
    releasePort(&map);
}

void lazyBackground(benchmark::State& state) {
    Scene& s = scene();
    grafmap map{};
    s.port(map, backgroundWidth, backgroundHeight);
    LazyPicture picture(s.archive.get(), s.handle, backgroundId, bandRows);
    for (auto _ : state) {
        picture.drawAt(0, 0);
        benchmark::ClobberMemory();
    }
    releasePort(&map);
}

// The same record read whole from the archive and its rows copied.
void readAndCopyBackground(benchmark::State& state) {
    Scene& s = scene();
    grafmap map{};
    s.port(map, backgroundWidth, backgroundHeight);
    std::vector<uint8_t> buffer(s.background.size());
    const int32_t rowBytes = (backgroundWidth + 1) / 2 * 2 * 3;
    for (auto _ : state) {
        s.archive->readRecord(backgroundId, buffer.data(), static_cast<uint32_t>(buffer.size()), s.handle);
        for (int32_t row = 0; row < backgroundHeight; ++row)
            std::memcpy(map.rows[row], buffer.data() + 14 + size_t(row) * rowBytes, backgroundWidth * 3);
        benchmark::ClobberMemory();
    }
    releasePort(&map);
}

// Masks: 0 marks nothing, 1 a terrain edge along the diagonal (one run a
// row), 2 every fifth pixel (the worst case: 820 runs).
BENCHMARK(convertInto)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(memcpyCell);
BENCHMARK(lazyBackground);
BENCHMARK(readAndCopyBackground);

} // namespace

int main(int argc, char** argv) {
    initializeInterleaved(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double copy = reporter.timeOf("memcpyCell");
    const char* masks[] = {"clear", "diagonal edge", "every fifth pixel"};
    for (int32_t mask = 0; mask < 3; ++mask) {
        const double ours = reporter.timeOf("convertInto/" + std::to_string(mask));
        if (ours > 0 && copy > 0)
            std::printf(
                "convertInto 64x64 cell, %s mask: %6.0f ns  memcpy of the rows %6.0f ns (ratio %.2f)\n",
                masks[mask], ours, copy, ours / copy);
    }
    const double lazy = reporter.timeOf("lazyBackground"), whole = reporter.timeOf("readAndCopyBackground");
    if (lazy > 0 && whole > 0)
        std::printf(
            "LazyPicture 408x491 in bands of 5: %8.0f ns  read whole and copy %8.0f ns (ratio %.2f)\n", lazy,
            whole, lazy / whole);
    benchmark::Shutdown();
    return 0;
}
