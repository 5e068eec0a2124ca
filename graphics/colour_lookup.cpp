// The colour table, its sorted index, and colours turned into pixel values.
#include "graphics/colour_lookup.h"

#include "frontend/services/palette.h"

#include <algorithm>

// Keeps the palette and turns colours into pixel values for each depth. WritePalette rebuilds a
// sorted index of the distinct colours, which ColorToIndex searches by halving. Both rely on one
// key order, blue highest and red lowest, whether the key comes from a colour value or a table
// entry.
colorEntry colorTable[colorTableSize] = {};
sortedColorIndex colorIndex = {{}, 0, noRememberedKey, 0};

namespace {

// Swaps the outer bytes: 0x112233 becomes 0x332211.
uint32_t keyOfColor(uint32_t colour) {
    return (colour & 0xFFu) << 16 | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

uint32_t keyOfEntry(int32_t paletteIndex) {
    const colorEntry& entry = colorTable[paletteIndex];
    return static_cast<uint32_t>(entry.blue) << 16 | static_cast<uint32_t>(entry.green) << 8 | entry.red;
}

uint32_t keyAt(int32_t position) {
    return keyOfEntry(colorIndex.entries[position]);
}

} // namespace

uint8_t ColorToIndex(uint32_t colour) {
    const uint32_t key = keyOfColor(colour);
    if (key == colorIndex.rememberedKey)
        return colorIndex.rememberedIndex;
    if (colorIndex.count <= 0)
        return 0;
    int32_t low = 0;
    int32_t high = colorIndex.count - 1;
    for (;;) {
        const int32_t middle = low + (high - low) / 2;
        // Both ends are tested with the middle, so nothing is left untested once they are
        // neighbours.
        for (const int32_t position : {middle, low, high}) {
            if (keyAt(position) == key) {
                colorIndex.rememberedKey = key;
                colorIndex.rememberedIndex = colorIndex.entries[position];
                return colorIndex.rememberedIndex;
            }
        }
        if (key < keyAt(middle))
            high = middle;
        else
            low = middle;
        // A colour not in the index answers 0 and is not remembered.
        if (high == low || high - 1 == low)
            return 0;
    }
}

void IndexToColor(int32_t index, uint8_t* out) {
    if (index < 0 || index >= colorTableSize)
        return;
    out[0] = colorTable[index].red;
    out[1] = colorTable[index].green;
    out[2] = colorTable[index].blue;
}

uint16_t ColorTo16(uint32_t colour) {
    // Keeps each channel's top five bits: 0xFF8040 becomes 0x7E08.
    return static_cast<uint16_t>((colour >> 9 & 0x7C00u) | (colour >> 6 & 0x03E0u) | (colour >> 3 & 0x001Fu));
}

uint32_t QuantizeColor(uint32_t colour) {
    // Gives what a trip through 16 bits would leave: 0x123456 becomes 0x103050.
    return colour & 0xF8F8F8u;
}

void WritePalette(int32_t, int32_t first, int32_t last, const uint16_t* table) {
    const int32_t count = last - first + 1;
    BXISetPalette(first, count, table);

    // Each distinct colour once, at its first palette index, ascending by key.
    colorIndex.count = 0;
    for (int32_t paletteIndex = 0; paletteIndex < std::min(count, colorTableSize); ++paletteIndex) {
        const uint32_t key = keyOfEntry(paletteIndex);
        int32_t position = 0;
        while (position < colorIndex.count && keyAt(position) < key)
            ++position;
        if (position < colorIndex.count && keyAt(position) == key)
            continue;
        // Moves the larger keys up one place, from the end because the ranges overlap.
        std::copy_backward(colorIndex.entries + position, colorIndex.entries + colorIndex.count,
                           colorIndex.entries + colorIndex.count + 1);
        colorIndex.entries[position] = static_cast<uint8_t>(paletteIndex);
        ++colorIndex.count;
    }
    // The remembered answer may belong to the old palette, and ColorToIndex would return it
    // without searching.
    colorIndex.rememberedKey = noRememberedKey;
    colorIndex.rememberedIndex = 0;
}

bool isPixelDepth(int32_t bitsPerPixel) {
    return bitsPerPixel == 8 || bitsPerPixel == 16 || bitsPerPixel == 24;
}

uint32_t pixelOfColor(uint32_t colour, int32_t bitsPerPixel) {
    switch (bitsPerPixel) {
    case 8:
        return ColorToIndex(colour);
    case 16:
        return ColorTo16(colour);
    // Other depths take the colour unchanged; isPixelDepth tells which are supported.
    default:
        return colour;
    }
}
