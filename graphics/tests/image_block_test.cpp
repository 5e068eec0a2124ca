// Image blocks: their size, reading and writing them between depths, clipping
// and the screen marking of what they draw.
#include "graphics/image_block.h"

#include "graphics/colour_lookup.h"
#include "graphics/regions.h"
#include "graphics/tests/canvas_fixture.h"
#include "graphics/tests/region_test_support.h"
#include "platform/little_endian.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using kernel_test::Canvas;
using Presented = std::vector<platform::PresentedRect>;

// Checks blocks by round trips: a test paints known pixels, has ReadImage copy a rect into a byte
// vector, wipes or replaces the destination, then has PutImage draw the block and compares pixels.
// A block is a 12-byte header of little-endian words followed by the pixel rows. ImageSize takes
// its depth from the current port, so a Canvas, which becomes the drawing target when it is
// created, has to exist before its block is sized.
class ImageBlocks : public kernel_test::ScreenKernel {};

uint16_t word(const std::vector<uint8_t>& block, size_t at) {
    return loadU16(&block[at]);
}

// A distinct value per pixel, within the depth's pixel width.
uint32_t sample(int32_t x, int32_t y, int16_t depth) {
    // sample(1, 0, 24) is 38 * 0x010203 = 0x264C72; depth 16 keeps 0x4C72 of it and depth 8 keeps
    // 0x72. Far out on the 800 by 600 screen the product passes 32 bits, and the unsigned
    // arithmetic wraps.
    const uint32_t value = static_cast<uint32_t>(x * 37 + y * 101 + 1) * 0x010203u;
    return depth == 8 ? value & 0xFF : depth == 16 ? value & 0x7FFF : value & 0xFFFFFF;
}

void paintSamples(Canvas& canvas) {
    for (int32_t y = 0; y < canvas.map.height; ++y)
        for (int32_t x = 0; x < canvas.map.width; ++x)
            canvas.set(x, y, sample(x, y, canvas.map.bitsPerPixel));
}

struct SizeCase {
    int16_t depth;
    rect r;
    int32_t size;
};

TEST_F(ImageBlocks, ImageSizeCountsRowsOfAnEvenNumberOfPixels) {
    // The size is 12 header bytes plus the rows, each padded to an even pixel count: 3 pixels take
    // 4 * 3 = 12 bytes at 24 bits, 8 at 16 bits and 4 at 8 bits. The last rect ends before it
    // starts, so it has no rows and only the header counts.
    const SizeCase cases[] = {
        {24, {0, 0, 3, 2}, 12 + 12 * 2}, {24, {5, 5, 9, 6}, 12 + 12}, {16, {0, 0, 3, 2}, 12 + 8 * 2},
        {8, {0, 0, 3, 2}, 12 + 4 * 2},   {24, {4, 4, 2, 2}, 12},
    };
    for (const SizeCase& c : cases) {
        Canvas canvas(4, 4, c.depth);
        EXPECT_EQ(ImageSize(&c.r), c.size) << c.depth;
    }
    EXPECT_EQ(QueryColors(), 255);
}

TEST_F(ImageBlocks, ReadThenPutRestoresThePixelsAtEveryDepth) {
    for (const int16_t depth : {24, 16, 8}) {
        Canvas canvas(12, 9, depth);
        paintSamples(canvas);
        const std::vector<uint32_t> before = canvas.pixels();
        const rect r = {2, 1, 9, 8};
        std::vector<uint8_t> block(static_cast<size_t>(ImageSize(&r)));
        ReadImage(&r, block.data());
        // The words at 0 and 2 are the width and height, 9 - 2 and 8 - 1. Seven pixels pad to
        // eight, so the row length at 6 is 24, 16 or 8 bytes.
        EXPECT_EQ(word(block, 0), 7);
        EXPECT_EQ(word(block, 2), 7);
        EXPECT_EQ(block[4], 0);
        EXPECT_EQ(block[5], 0);
        EXPECT_EQ(word(block, 6), 8 * depth / 8);
        EXPECT_EQ(word(block, 8), depth);
        EXPECT_EQ(word(block, 10), 1);
        canvas.clear(0);
        PutImage(&r, block.data());
        const std::vector<uint32_t> after = canvas.pixels();
        for (size_t i = 0; i < after.size(); ++i) {
            const int32_t x = static_cast<int32_t>(i % 12), y = static_cast<int32_t>(i / 12);
            const bool inside = x >= 2 && x < 9 && y >= 1 && y < 8;
            ASSERT_EQ(after[i], inside ? before[i] : 0u) << x << "," << y << " depth " << depth;
        }
    }
}

// A grey ramp palette: entry i is the colour (i, i, i).
void loadGreyPalette() {
    std::vector<uint16_t> entries;
    for (int32_t i = 0; i < 256; ++i)
        entries.insert(entries.end(), 3, static_cast<uint16_t>(i << 8));
    WritePalette(0, 0, 255, entries.data());
}

struct ConversionCase {
    int16_t from, to;
    uint32_t source, expected; // a pixel of each depth
};

TEST_F(ImageBlocks, PutImageConvertsBetweenDepthsThroughTheBlitters) {
    loadGreyPalette();
    // A 16-bit pixel has five bits per channel: 0xFF8000 gives 31, 16 and 0, packed as 31 << 10 |
    // 16 << 5 = 0x7E00. The way back shifts each channel up by 3 and leaves the low bits clear, so
    // 0xFF returns as 0xF8.
    const ConversionCase cases[] = {
        {24, 16, 0xFF8000, 0x7E00}, {16, 24, 0x7E00, 0xF88000}, {8, 24, 0x40, 0x404040},
        {24, 8, 0x404040, 0x40},    {24, 8, 0x404041, 0}, // missing from the palette
        {8, 16, 0x40, 0x1234},                            // no converter: nothing is drawn
        {16, 8, 0x7E00, 0x12},
    };
    for (const ConversionCase& c : cases) {
        Canvas from(4, 3, c.from);
        from.clear(c.source);
        const rect r = {0, 0, 4, 3};
        std::vector<uint8_t> block(static_cast<size_t>(ImageSize(&r)));
        ReadImage(&r, block.data());
        Canvas to(4, 3, c.to);
        // The earlier value is not 0, so the two outcomes stay apart: a colour missing from the
        // palette is written as 0, while a pair that draws nothing, 8 to 16 or 16 to 8, leaves
        // this value standing.
        const uint32_t before = c.to == 8 ? 0x12 : 0x1234;
        to.clear(before);
        PutImage(&r, block.data());
        EXPECT_EQ(to.at(0, 0), c.expected) << c.from << " to " << c.to;
        EXPECT_EQ(to.at(3, 2), c.expected) << c.from << " to " << c.to;
    }
}

TEST_F(ImageBlocks, TransparentPutLeavesTheDestinationUnderZeroPixels) {
    Canvas canvas(4, 1, 24);
    canvas.set(1, 0, 0xABCDEF);
    canvas.set(3, 0, 0x010203);
    const rect r = {0, 0, 4, 1};
    std::vector<uint8_t> block(static_cast<size_t>(ImageSize(&r)));
    ReadImage(&r, block.data());
    canvas.clear(0x555555);
    RasterOp(16);
    PutImage(&r, block.data());
    EXPECT_EQ(canvas.at(0, 0), 0x555555u);
    EXPECT_EQ(canvas.at(1, 0), 0xABCDEFu);
    EXPECT_EQ(canvas.at(2, 0), 0x555555u);
    EXPECT_EQ(canvas.at(3, 0), 0x010203u);
}

TEST_F(ImageBlocks, PutImageWithAClipRegionWritesAndMarksOnlyItsPieces) {
    kernel_test::OwnedRegion clip = kernel_test::regionOf({{102, 51, 104, 53}, {110, 56, 112, 58}});
    std::vector<uint8_t> block(imageHeaderSize + 20 * 3 * 10, 0xFF);
    const uint8_t header[] = {20, 0, 10, 0, 0, 0, 60, 0, 24, 0, 1, 0};
    std::copy(std::begin(header), std::end(header), block.begin());
    grafport port;
    InitPort(&port);
    MovePortTo(100, 50);
    // The region is in screen coordinates but r is local to the port: moved to (100, 50), r covers
    // x 100 to 120 and y 50 to 60. Both 2 by 2 pieces lie inside it, which gives 4 + 4 = 8 pixels.
    ClipRegion(clip.get());
    const rect r = {0, 0, 20, 10};
    PutImage(&r, block.data());
    int32_t drawn = 0;
    for (int32_t y = 40; y < 70; ++y)
        for (int32_t x = 90; x < 130; ++x)
            drawn += GetPixelRaw(&port, x, y) != 0;
    EXPECT_EQ(drawn, 8);
    EXPECT_EQ(GetPixelRaw(&port, 102, 51), 0xFFFFFFu);
    EXPECT_EQ(GetPixelRaw(&port, 111, 57), 0xFFFFFFu);
    // One bracket: the union of the two pieces, not of the whole rectangle.
    EXPECT_EQ(presenter.presented, (Presented{{102, 51, 112, 58}}));
}

TEST_F(ImageBlocks, ReadImageClippedByThePortKeepsEveryPixelAtItsPlaceInTheRect) {
    Canvas canvas(12, 9, 24);
    paintSamples(canvas);
    canvas.port.clipRect = {4, 3, 12, 9};
    const rect r = {2, 1, 9, 8};
    std::vector<uint8_t> block(static_cast<size_t>(ImageSize(&r)), 0xEE);
    ReadImage(&r, block.data());
    EXPECT_EQ(word(block, 0), 7);
    EXPECT_EQ(word(block, 2), 7);
    EXPECT_EQ(word(block, 6), 24);
    const auto blockPixel = [&](int32_t x, int32_t y) {
        const size_t at = imageHeaderSize + static_cast<size_t>(y * 24 + x * 3);
        return uint32_t{block[at]} | uint32_t{block[at + 1]} << 8 | uint32_t{block[at + 2]} << 16;
    };
    // Block pixel (x, y) stands for canvas pixel (x + 2, y + 1) whatever the clip. So (2, 2) is
    // canvas (4, 3), the clip's first pixel, while (1, 2) and (2, 1) are canvas (3, 3) and (4, 2),
    // just left of the clip and just above it.
    EXPECT_EQ(blockPixel(2, 2), sample(4, 3, 24));
    EXPECT_EQ(blockPixel(6, 6), sample(8, 7, 24));
    EXPECT_EQ(blockPixel(1, 2), 0xEEEEEEu) << "outside the clip: what the block held";
    EXPECT_EQ(blockPixel(2, 1), 0xEEEEEEu);
}

struct EdgeCase {
    const char* name;
    int16_t left, top; // of a 64 by 64 rect on the 800 by 600 screen
};

// Over each edge and corner of the screen, and inside it.
const EdgeCase edgeCases[] = {
    {"inside", 300, 200},   {"left", -20, 200},       {"right", 770, 200},
    {"top", 300, -40},      {"bottom", 300, 570},     {"topLeft", -33, -1},
    {"topRight", 737, -63}, {"bottomLeft", -63, 599}, {"bottomRight", 799, 540},
};

TEST_F(ImageBlocks, ReadThenPutOfARectOverTheScreensEdgeRestoresEveryPixel) {
    SetPort(screenPort);
    const auto screenSample = [](int32_t x, int32_t y) { return sample(x, y, 24) ^ 0x800000; };
    for (const EdgeCase& c : edgeCases) {
        for (int32_t y = 0; y < 600; ++y)
            for (int32_t x = 0; x < 800; ++x)
                PutPixelRaw(screenPort, x, y, screenSample(x, y));
        // As little as one pixel may be on the screen: bottomLeft at (-63, 599) shows only (0,
        // 599). The block must still span 64 by 64, or putting it back at the same rect would
        // shift its pixels.
        const rect r = {c.left, c.top, static_cast<int16_t>(c.left + 64), static_cast<int16_t>(c.top + 64)};
        std::vector<uint8_t> block(static_cast<size_t>(ImageSize(&r)));
        ReadImage(&r, block.data());
        EXPECT_EQ(word(block, 0), 64) << c.name << ": the block is the rect whole";
        EXPECT_EQ(word(block, 2), 64) << c.name;
        for (int32_t y = 0; y < 600; ++y)
            std::fill_n(screenGrafmap->rows[y], 800 * 3, 0);
        PutImage(&r, block.data());
        int32_t wrong = 0;
        for (int32_t y = 0; y < 600; ++y)
            for (int32_t x = 0; x < 800; ++x)
                wrong += GetPixelRaw(screenPort, x, y) !=
                         (kernel_test::pixelInRect(r, x, y) ? screenSample(x, y) : 0);
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

TEST_F(ImageBlocks, BlocksOfAMovedPortComeFromAndGoToItsGrafmapPoints) {
    Canvas canvas(20, 20, 24);
    paintSamples(canvas);
    canvas.port.position = {10, 5};
    const rect r = {0, 0, 3, 2};
    std::vector<uint8_t> block(static_cast<size_t>(ImageSize(&r)));
    ReadImage(&r, block.data());
    // Back at the origin, the same local rect now names map (0, 0) instead of (10, 5), so the put
    // moves the pixels.
    canvas.port.position = {0, 0};
    PutImage(&r, block.data());
    EXPECT_EQ(canvas.at(0, 0), sample(10, 5, 24));
    EXPECT_EQ(canvas.at(2, 1), sample(12, 6, 24));
}

TEST_F(ImageBlocks, PutImageReadsNoMorePixelsThanTheBlockHolds) {
    Canvas canvas(16, 16, 24);
    canvas.clear(0x111111);
    // A block of 3 x 2 pixels, its rows starting one pixel in.
    std::vector<uint8_t> block = {4, 0, 2, 0, 1, 0, 12, 0, 24, 0, 1, 0};
    // Pixel i is 0x8080ii in rows of four, and the word at 4 in the header skips the first of each
    // row. Canvas (0, 0) therefore takes i = 1 and (2, 1) takes i = 4 + 1 + 2 = 7; the rest of the
    // larger rect stays untouched.
    for (int32_t i = 0; i < 2 * 4; ++i)
        block.insert(block.end(), {static_cast<uint8_t>(i), 0x80, 0x80});
    const rect r = {0, 0, 16, 16};
    PutImage(&r, block.data());
    EXPECT_EQ(canvas.at(0, 0), 0x808001u);
    EXPECT_EQ(canvas.at(2, 1), 0x808007u);
    EXPECT_EQ(canvas.at(3, 0), 0x111111u);
    EXPECT_EQ(canvas.at(0, 2), 0x111111u);
}

} // namespace
