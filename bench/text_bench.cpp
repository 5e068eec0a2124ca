// An 80-character line drawn at mode 16 into a 24-bit grafmap, beside pixman
// compositing the same glyphs as a8 masks with a solid colour from its glyph
// cache (with and without a combined mask); our rows carry our time over pixman's.
#include "bench/ratio_reporter.h"
#include "graphics/font_record.h"
#include "graphics/grafmap.h"
#include "graphics/grafport.h"
#include "graphics/pen.h"
#include "graphics/text.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// sizeof counts the terminating null, so the assertion below takes one off to prove 80 characters,
// the count both DrawText and pixman are given. Each character must lie within the font's first to
// last, since pixmanLine turns it into a glyph index by subtraction alone.
constexpr char line[] = "Morvane's gate opens at dawn: bring 12 torches, 3 ropes and the seal (quickly!).";
static_assert(sizeof line - 1 == 80);
// At scale 2 the line takes 80 * 10 = 800 pixels by 16, so it fits the target whole and clipping
// leaves no glyph out of either measurement.
constexpr int16_t targetWidth = 1024, targetHeight = 32;
// pixmanLine spells the same colour with 16-bit channels, each byte doubled: 0xF0 becomes 0xF0F0.
constexpr uint32_t textColour = 0xF0E0C0;

// The static makes the start happen once; later calls get the first result, failure included.
bool startKernel() {
    static const bool started = StartGraphics(600, 800, 24, nullptr) == 1 && InitGraphics() == 0;
    return started;
}

// A font made of the built-in glyphs, each pixel grown to scale x scale.
struct BenchFont {
    explicit BenchFont(int32_t scale) {
        const fontLayout builtin = readFontLayout(defaultFont);
        const uint8_t* bytes = fontRecordBytes(defaultFont);
        width = builtin.maxWidth * scale;
        height = builtin.height * scale;
        first = builtin.firstChar;
        last = builtin.lastChar;
        const auto rowBytes = static_cast<int32_t>(fontRowBytes(static_cast<uint16_t>(width)));
        // Every character gets the full cell width, matching pixmanLine, which places character i
        // at i * width.
        std::vector<uint8_t> widths(last - first + 1, static_cast<uint8_t>(width));
        std::vector<uint8_t> bitmaps(widths.size() * rowBytes * height, 0);
        ink.assign(widths.size(), std::vector<uint8_t>(width * height, 0));
        for (int32_t index = 0; index < builtin.charCount(); ++index) {
            const uint8_t* glyph = bytes + glyphBitmapOffset(defaultFont, builtin, index);
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x) {
                    // A source row is one byte with its leftmost pixel in the top bit. At scale 2,
                    // x = 5 falls in source column 2 and so tests bit 5.
                    if (!(glyph[y / scale] >> (7 - x / scale) & 1))
                        continue;
                    // Glyphs are stacked one below another, a whole number of bytes per row. At
                    // scale 2, row 4 of glyph 3 is row 3 * 16 + 4 = 52, and x = 9 sets 0x40 in its
                    // second byte.
                    bitmaps[(index * height + y) * rowBytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
                    // The same pixel goes into the a8 copy at full coverage, so both libraries
                    // draw identical shapes.
                    ink[index][y * width + x] = 0xFF;
                }
        }
        const fontDescription description{static_cast<uint16_t>(width),
                                          static_cast<uint16_t>(height),
                                          static_cast<uint16_t>(height - scale),
                                          first,
                                          last,
                                          widths,
                                          bitmaps};
        record.resize(fontRecordSize(description));
        writeFontRecord(description, record.data());
    }

    int32_t width, height;
    uint16_t first, last;
    std::vector<uint8_t> record;
    std::vector<std::vector<uint8_t>> ink; // a8 coverage per character
};

void kernelLine(benchmark::State& state) {
    if (!startKernel()) {
        state.SkipWithError("the kernel did not start");
        return;
    }
    BenchFont font(static_cast<int32_t>(state.range(0)));
    grafmap map{};
    map.width = targetWidth;
    map.height = targetHeight;
    map.bitsPerPixel = 24;
    map.unitX = map.unitY = map.planes = 1;
    InitBitmap(1, &map);
    // One fill from the first row covers the bitmap, padding included, with the same 0x20 bytes
    // that pixmanLine starts from.
    std::memset(map.rows[0], 0x20, size_t{map.rowBytes} * map.height);
    grafport port;
    InitPort(&port);
    SetPortBitmap(&map);
    port.portRect = port.clipRect = {0, 0, targetWidth, targetHeight};
    SetFont(asFontRecord(font.record.data()), static_cast<uint32_t>(font.record.size()));
    TextFace(textFaceOwnWidths);
    TextAlign(0, 3);
    PenColor(textColour);
    RasterOp(16);
    for (auto _ : state) {
        // The pen returns to the left edge on each pass, so every pass draws over the same pixels.
        MoveTo(0, 0);
        DrawText(line, 0, 80);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 80);
    CloseBitmap(&map);
}

// The kernel is started here too, because BenchFont takes its glyphs from defaultFont.
void pixmanLine(benchmark::State& state, bool combinedMask) {
    if (!startKernel()) {
        state.SkipWithError("the kernel did not start");
        return;
    }
    BenchFont font(static_cast<int32_t>(state.range(0)));
    // Whole words keep the pixels aligned for pixman: 1024 * 32 * 3 / 4 = 24576 of them, with a
    // row of 3072 bytes being a multiple of four.
    std::vector<uint32_t> pixels(size_t{targetWidth} * targetHeight * 3 / 4, 0x20202020);
    pixman_image_t* target =
        pixman_image_create_bits(PIXMAN_r8g8b8, targetWidth, targetHeight, pixels.data(), targetWidth * 3);
    const pixman_color_t colour = {0xF0F0, 0xE0E0, 0xC0C0, 0xFFFF};
    pixman_image_t* solid = pixman_image_create_solid_fill(&colour);

    // One a8 image per character in the cache; the strides are whole words.
    const int32_t stride = (font.width + 3) / 4 * 4;
    std::vector<std::vector<uint8_t>> masks;
    pixman_glyph_cache_t* cache = pixman_glyph_cache_create();
    // pixman accepts inserts only while the cache is frozen, and the cache must be thawed again
    // before it is destroyed.
    pixman_glyph_cache_freeze(cache);
    for (size_t index = 0; index < font.ink.size(); ++index) {
        // Rows are padded to the stride, 8 bytes for width 5 and 12 for width 10, hence the
        // row-by-row copy.
        std::vector<uint8_t> mask(size_t(stride) * font.height, 0);
        for (int32_t y = 0; y < font.height; ++y)
            std::memcpy(&mask[y * stride], &font.ink[index][y * font.width], font.width);
        pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8, font.width, font.height,
                                                         reinterpret_cast<uint32_t*>(mask.data()), stride);
        // The target's address serves as the font key and index + 1 as the glyph key, never null
        // even for the first glyph; the lookup below must use the same pair.
        pixman_glyph_cache_insert(cache, target, reinterpret_cast<void*>(index + 1), 0, 0, image);
        pixman_image_unref(image);
        masks.push_back(std::move(mask));
    }
    pixman_glyph_cache_thaw(cache);
    std::vector<pixman_glyph_t> glyphs;
    for (int32_t i = 0; i < 80; ++i) {
        // The cast keeps a character from turning negative before the subtraction; 'M' is 77, so
        // its index is 77 - font.first.
        const size_t index = static_cast<uint8_t>(line[i]) - font.first;
        glyphs.push_back({i * font.width, 0,
                          pixman_glyph_cache_lookup(cache, target, reinterpret_cast<void*>(index + 1))});
    }

    for (auto _ : state) {
        // With the combined mask, pixman gathers the glyphs into one a8 mask of the target's size
        // and composites the colour through it once; otherwise each glyph is composited straight
        // onto the target.
        if (combinedMask)
            pixman_composite_glyphs(PIXMAN_OP_OVER, solid, target, PIXMAN_a8, 0, 0, 0, 0, 0, 0, targetWidth,
                                    targetHeight, cache, 80, glyphs.data());
        else
            pixman_composite_glyphs_no_mask(PIXMAN_OP_OVER, solid, target, 0, 0, 0, 0, cache, 80,
                                            glyphs.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 80);
    // The glyph list points into the cache, so the cache goes only after the last composite.
    pixman_glyph_cache_destroy(cache);
    pixman_image_unref(solid);
    pixman_image_unref(target);
}

void pixmanGlyphs(benchmark::State& state) {
    pixmanLine(state, false);
}
void pixmanMaskedGlyphs(benchmark::State& state) {
    pixmanLine(state, true);
}

// Scale 1 is the built-in 5 x 8 font, scale 2 the same glyphs at 10 x 16.
BENCHMARK(kernelLine)->Arg(1)->Arg(2);
BENCHMARK(pixmanGlyphs)->Arg(1)->Arg(2);
BENCHMARK(pixmanMaskedGlyphs)->Arg(1)->Arg(2);

} // namespace

int main(int argc, char** argv) {
    initializeInterleaved(&argc, argv);
    RatioReporter reporter;
    // The suffixes are the ones the benchmark library appends for Arg(1) and Arg(2), so each scale
    // is compared with its own counterpart.
    for (const std::string scale : {"/1", "/2"}) {
        reporter.compare("kernelLine" + scale, "pixmanGlyphs" + scale);
        reporter.compare("kernelLine" + scale, "pixmanMaskedGlyphs" + scale);
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
