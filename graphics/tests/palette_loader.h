// Loads 256 colours (0xRRGGBB) as the kernel's palette, through WritePalette.
#pragma once

#include "graphics/colour_lookup.h"

#include <array>
#include <cstdint>

namespace kernel_test {

// One palette entry: 16-bit red, green and blue, each channel in the high byte.
inline void storePaletteColour(uint16_t* entry, uint32_t colour) {
    entry[0] = static_cast<uint16_t>((colour >> 16 & 0xFF) << 8);
    entry[1] = static_cast<uint16_t>((colour >> 8 & 0xFF) << 8);
    entry[2] = static_cast<uint16_t>((colour & 0xFF) << 8);
}

inline void loadPalette(const std::array<uint32_t, colorTableSize>& colours) {
    std::array<uint16_t, 3 * colorTableSize> table{};
    for (size_t i = 0; i < colours.size(); ++i)
        storePaletteColour(&table[3 * i], colours[i]);
    WritePalette(0, 0, colorTableSize - 1, table.data());
}

// Distinct colours, none black; entry 0 is a visible colour.
inline uint32_t scatteredColour(size_t i) {
    return static_cast<uint32_t>((i * 0x9E3779B1u) >> 8) | 0x000101u;
}

} // namespace kernel_test
