// The palette's first and last entries: entry 0 and entry 255 take their
// colours like any other, and a range running past entry 255 stops there.
#include "frontend/services/palette.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(PaletteEnds, TheFirstAndLastEntriesTakeTheirColoursAndARangePastTheEndStops) {
    // The kernel's table and eight guard bytes after it.
    std::array<uint8_t, 1024 + 8> table{};
    table.fill(0x5A);
    attachKernelColorTable(table.data());
    const uint16_t first[3] = {0x0100, 0x0200, 0x0300};
    BXISetPalette(0, 1, first);
    EXPECT_EQ(table[0], 0x03);
    EXPECT_EQ(table[1], 0x02);
    EXPECT_EQ(table[2], 0x01);
    EXPECT_EQ(table[4], 0x5A); // entry 1 as the kernel held it

    // Entries 254 to 257 asked for: 254 and 255 change, nothing beyond.
    const uint16_t last[12] = {0x1000, 0x2000, 0x3000, 0x4000, 0x5000, 0x6000,
                               0x7000, 0x8000, 0x9000, 0xA000, 0xB000, 0xC000};
    BXISetPalette(254, 4, last);
    EXPECT_EQ(table[254 * 4 + 0], 0x30);
    EXPECT_EQ(table[254 * 4 + 2], 0x10);
    EXPECT_EQ(table[255 * 4 + 0], 0x60);
    EXPECT_EQ(table[255 * 4 + 1], 0x50);
    EXPECT_EQ(table[255 * 4 + 2], 0x40);
    for (size_t i = 1024; i < table.size(); ++i)
        EXPECT_EQ(table[i], 0x5A) << i;
    const uint8_t* surface = surfacePalette();
    EXPECT_EQ(surface[0], 0x01);
    EXPECT_EQ(surface[255 * 3 + 0], 0x40);
    EXPECT_EQ(surface[255 * 3 + 2], 0x60);
    attachKernelColorTable(nullptr);
}

} // namespace
