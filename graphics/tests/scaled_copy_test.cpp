// Scaled copy: pixel repetition when enlarging, majority values when shrinking.
#include "graphics/scaled_copy.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An 8-bit grafmap over its own memory, with a port at its origin.
struct EightBitCanvas {
    EightBitCanvas(int16_t width, int16_t height)
        : pixels(static_cast<size_t>(width) * height), rows(height) {
        map.width = static_cast<uint16_t>(width);
        map.height = static_cast<uint16_t>(height);
        map.rowBytes = static_cast<uint16_t>(width);
        map.bitsPerPixel = 8;
        map.planes = 1;
        map.flags = grafmapInitialised;
        for (int16_t y = 0; y < height; ++y)
            rows[static_cast<size_t>(y)] = pixels.data() + static_cast<size_t>(y) * width;
        map.rows = rows.data();
        port.map = &map;
        port.portRect = {0, 0, width, height};
        port.clipRect = port.portRect;
    }
    uint8_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * map.width + static_cast<size_t>(x)]; }

    std::vector<uint8_t> pixels;
    std::vector<uint8_t*> rows;
    grafmap map{};
    grafport port{};
};

TEST(ScaledCopy, EnlargingFourByFourToEightByEightRepeatsEachPixelAsABlock) {
    EightBitCanvas source(4, 4), target(8, 8);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            source.at(x, y) = static_cast<uint8_t>(10 + y * 4 + x);
    const rect from = {0, 0, 4, 4}, to = {0, 0, 8, 8};
    CopyBlitScaled(&source.port, &target.port, &from, &to);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(target.at(x, y), 10 + (y / 2) * 4 + x / 2) << x << "," << y;
}

struct MajorityCase {
    std::vector<uint8_t> row;
    int16_t rasterOp;
    uint32_t backColor;
    std::vector<uint8_t> expected;
};

TEST(ScaledCopy, ShrinkingTakesTheMostFrequentValueOfEachCell) {
    const MajorityCase cases[] = {
        // A tie goes to the lower value; op 2 leaves nothing out.
        {{5, 7, 7, 7, 2, 2, 9, 9}, 2, 0, {7, 2}},
        // Op 0 leaves the back colour out; a cell of only back colour answers it.
        {{4, 4, 4, 6, 4, 4, 4, 4}, 0, 4, {6, 4}},
        // Value 0 winning answers 0 when nothing is transparent.
        {{0, 0, 0, 3, 1, 1, 2, 2}, 2, 9, {0, 1}},
    };
    for (const MajorityCase& c : cases) {
        EightBitCanvas source(8, 1), target(2, 1);
        for (int x = 0; x < 8; ++x)
            source.at(x, 0) = c.row[static_cast<size_t>(x)];
        source.port.rasterOp = c.rasterOp;
        source.port.backColor = c.backColor;
        const rect from = {0, 0, 8, 1}, to = {0, 0, 2, 1};
        CopyBlitScaled(&source.port, &target.port, &from, &to);
        EXPECT_EQ(target.at(0, 0), c.expected[0]);
        EXPECT_EQ(target.at(1, 0), c.expected[1]);
    }
}

TEST(ScaledCopy, MajorityCountersDoNotWrapInLargeCells) {
    // 300 pixels of value 5 against 200 of value 6 in one cell: 5 must win.
    EightBitCanvas source(500, 1), target(1, 1);
    for (int x = 0; x < 500; ++x)
        source.at(x, 0) = x < 300 ? 5 : 6;
    source.port.rasterOp = 2;
    const rect from = {0, 0, 500, 1}, to = {0, 0, 1, 1};
    CopyBlitScaled(&source.port, &target.port, &from, &to);
    EXPECT_EQ(target.at(0, 0), 5);
}

TEST(ScaledCopy, NarrowedDestinationReceivesTheWholeSourceSqueezed) {
    EightBitCanvas source(4, 1), target(8, 1);
    for (int x = 0; x < 4; ++x)
        source.at(x, 0) = static_cast<uint8_t>(x + 1);
    source.port.rasterOp = 2;
    target.port.clipRect = {0, 0, 2, 1};
    const rect from = {0, 0, 4, 1}, to = {0, 0, 8, 1};
    CopyBlitScaled(&source.port, &target.port, &from, &to);
    EXPECT_EQ(target.at(0, 0), 1); // cells {1, 2} and {3, 4}, ties to the lower
    EXPECT_EQ(target.at(1, 0), 3);
    EXPECT_EQ(target.at(2, 0), 0);
}

TEST(ScaledCopy, DrawsNothingWithAClipRegionOrOnOtherDepths) {
    EightBitCanvas source(2, 2), target(4, 4);
    source.at(0, 0) = 7;
    const rect from = {0, 0, 2, 2}, to = {0, 0, 4, 4};
    target.port.portFlags = portClipRegionOn;
    CopyBlitScaled(&source.port, &target.port, &from, &to);
    EXPECT_EQ(target.at(0, 0), 0);

    target.port.portFlags = 0;
    target.map.bitsPerPixel = 24;
    CopyBlitScaled(&source.port, &target.port, &from, &to);
    EXPECT_EQ(target.at(0, 0), 0);
}

TEST(ScaledCopy, DestinationBeyondItsGrafmapIsCutAtTheEdge) {
    // The port's clip allows more than the grafmap holds: nothing past it is written.
    EightBitCanvas source(2, 2), target(4, 4);
    source.at(0, 0) = source.at(1, 0) = source.at(0, 1) = source.at(1, 1) = 9;
    target.port.clipRect = {0, 0, 100, 100};
    const rect from = {0, 0, 2, 2}, to = {2, 2, 8, 8};
    CopyBlitScaled(&source.port, &target.port, &from, &to);
    EXPECT_EQ(target.at(3, 3), 9);
    EXPECT_EQ(target.at(1, 1), 0);
}

} // namespace
