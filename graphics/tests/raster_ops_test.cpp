// The plain combiner of transfer modes 0 to 15 at every pixel width.
#include "graphics/raster_ops.h"

#include <gtest/gtest.h>

namespace {

// S = 1100 and D = 1010 in every nibble: each mode's result nibble is its
// truth table over the four (S, D) combinations.
constexpr uint32_t sourceBits = 0xCCCCCCCCu;
constexpr uint32_t destinationBits = 0xAAAAAAAAu;

struct OpCase {
    int32_t op;
    uint32_t nibble;
};

constexpr OpCase truthTables[] = {
    {0, 0xC}, {1, 0xE}, {2, 0x6},  {3, 0x2},  {4, 0x3},  {5, 0xB},  {6, 0x9},  {7, 0x8},
    {8, 0x0}, {9, 0xD}, {10, 0xA}, {11, 0x4}, {12, 0xF}, {13, 0x7}, {14, 0x5}, {15, 0x1},
};

TEST(RasterCombine, EveryModeAtEveryPixelWidth) {
    for (const int32_t depth : {8, 16, 24}) {
        const uint32_t mask = pixelMask(depth);
        for (const OpCase c : truthTables) {
            const uint32_t expected = (c.nibble * 0x11111111u) & mask;
            EXPECT_EQ(rasterCombine(c.op, sourceBits & mask, destinationBits & mask, mask), expected)
                << "op " << c.op << " at " << depth << " bits";
        }
    }
}

TEST(RasterCombine, ResultNeverLeavesThePixelWidth) {
    EXPECT_EQ(rasterCombine(4, 0, 0, pixelMask(24)), 0xFFFFFFu);
    EXPECT_EQ(rasterCombine(12, 0, 0, pixelMask(16)), 0xFFFFu);
    EXPECT_EQ(rasterCombine(14, 0x0F, 0x0F, pixelMask(8)), 0xF0u);
}

TEST(RasterCombine, UnknownModesCopyTheSource) {
    for (const int32_t op : {16, 24, 31, 37, -1})
        EXPECT_EQ(rasterCombine(op, 0x123456, 0xABCDEF, 0xFFFFFF), 0x123456u) << op;
}

TEST(PixelMask, FollowsTheDepth) {
    EXPECT_EQ(pixelMask(8), 0xFFu);
    EXPECT_EQ(pixelMask(16), 0xFFFFu);
    EXPECT_EQ(pixelMask(24), 0xFFFFFFu);
}

} // namespace
