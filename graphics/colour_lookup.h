// The kernel's colour table, its sorted index and the conversion of colours
// (0xRRGGBB) into pixel values of 8, 16 and 24 bits.
#pragma once

#include <cstdint>

// One palette entry as the front end writes it and the 8-to-24 blitters copy
// it (its first three bytes are a 24-bit pixel).
struct colorEntry {
    uint8_t blue, green, red, spare;
};
static_assert(sizeof(colorEntry) == 4);

constexpr int32_t colorTableSize = 256;
extern colorEntry colorTable[colorTableSize];

// The palette indices of the distinct colours of colorTable (each colour's
// first index), ascending by key 0xBBGGRR, and ColorToIndex's last match.
struct sortedColorIndex {
    uint8_t entries[colorTableSize];
    int32_t count;
    uint32_t rememberedKey;
    uint8_t rememberedIndex;
};
// Keys are 24 bits: this one matches nothing.
constexpr uint32_t noRememberedKey = 0xFFFFFFFFu;
extern sortedColorIndex colorIndex;

// Palette index of an exact match of colour, 0 when the palette lacks it.
uint8_t ColorToIndex(uint32_t colour);
// Writes the entry's red, green and blue into out[0..2].
void IndexToColor(int32_t index, uint8_t* out);
// Five bits per channel, red highest, bit 15 clear.
uint16_t ColorTo16(uint32_t colour);
// The colour with the three low bits of each channel cleared.
uint32_t QuantizeColor(uint32_t colour);
// Loads entries first..last from table (red, green, blue as 16-bit values whose
// high byte is the channel) through the front end, then rebuilds the sorted
// index and forgets ColorToIndex's remembered pair. Device is not used.
void WritePalette(int32_t device, int32_t first, int32_t last, const uint16_t* table);

// The pixel value of colour in a grafmap of bitsPerPixel: a palette index at
// 8, ColorTo16 at 16, the colour itself at 24. Other depths have no pixel
// value: isPixelDepth tells them apart, and the colour comes back unchanged.
bool isPixelDepth(int32_t bitsPerPixel);
uint32_t pixelOfColor(uint32_t colour, int32_t bitsPerPixel);
