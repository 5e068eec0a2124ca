// The surface palette and the kernel's colour table it keeps in step.
#include "frontend/services/palette.h"

#include <gtest/gtest.h>

#include <array>

TEST(Palette, LoadsEntriesAsBlueGreenRedIntoTheKernelTable) {
    std::array<uint8_t, 1024> table{};
    table[7 * 4 + 0] = 0x11; // entry 7 keeps what the kernel holds
    table[7 * 4 + 1] = 0x22;
    table[7 * 4 + 2] = 0x33;
    attachKernelColorTable(table.data());

    // Entries 2 and 3: red, green, blue with the channel in the high byte.
    const uint16_t colours[6] = {0xAB00, 0xCD00, 0xEF00, 0x1234, 0x5678, 0x9ABC};
    BXISetPalette(2, 2, colours);

    EXPECT_EQ(table[2 * 4 + 0], 0xEF);
    EXPECT_EQ(table[2 * 4 + 1], 0xCD);
    EXPECT_EQ(table[2 * 4 + 2], 0xAB);
    EXPECT_EQ(table[3 * 4 + 0], 0x9A);
    EXPECT_EQ(table[3 * 4 + 1], 0x56);
    EXPECT_EQ(table[3 * 4 + 2], 0x12);

    const uint8_t* surface = surfacePalette();
    EXPECT_EQ(surface[2 * 3 + 0], 0xAB);
    EXPECT_EQ(surface[7 * 3 + 0], 0x33);
    EXPECT_EQ(surface[7 * 3 + 2], 0x11);
    attachKernelColorTable(nullptr);
}

TEST(Palette, NullColoursChangeNothingAndGetPaletteLeavesTheBuffer) {
    std::array<uint8_t, 1024> table{};
    table[0] = 9;
    attachKernelColorTable(table.data());
    BXISetPalette(0, 256, nullptr);
    EXPECT_EQ(table[0], 9);

    uint16_t buffer[3] = {1, 2, 3};
    BXIGetPalette(0, 1, buffer);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[2], 3);
    attachKernelColorTable(nullptr);
}
