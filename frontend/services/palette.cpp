// Palette of the surface, kept in step with the kernel's colour table.
#include "frontend/services/palette.h"

#include <cstring>

namespace {

// Keeps the surface's 256 colours as red, green, blue bytes and mirrors loaded entries into an
// attached table of four-byte blue, green, red entries. Each load first refreshes the surface from
// that table, then lays the new range over both. The table is borrowed, not copied, so it must
// outlive its use here; with none attached, entries outside the range keep their earlier surface
// colours.
uint8_t* kernelColorTable = nullptr;
uint8_t surfaceColours[256 * 3] = {};
uint16_t savedPaletteColours[256 * 3] = {};

} // namespace

void attachKernelColorTable(uint8_t* table) {
    kernelColorTable = table;
}

const uint8_t* surfacePalette() {
    return surfaceColours;
}

void clearSurfacePalette() {
    std::memset(surfaceColours, 0, sizeof surfaceColours);
    std::memset(savedPaletteColours, 0, sizeof savedPaletteColours);
}

void BXISetPalette(int32_t first, int32_t count, const uint16_t* colours) {
    if (!colours)
        return;
    // Start from what the kernel holds; entries outside the range keep it.
    for (int index = 0; index < 256; ++index) {
        if (kernelColorTable) {
            surfaceColours[index * 3 + 0] = kernelColorTable[index * 4 + 2];
            surfaceColours[index * 3 + 1] = kernelColorTable[index * 4 + 1];
            surfaceColours[index * 3 + 2] = kernelColorTable[index * 4 + 0];
        }
    }
    for (int index = first < 0 ? 0 : first; index < first + count && index < 256; ++index) {
        // The source index counts from first even when that is negative: with first -2 and count
        // 5, entry 0 takes the third colour given and entries 0 to 2 are loaded.
        const uint16_t* entry = colours + (index - first) * 3;
        const uint8_t red = static_cast<uint8_t>(entry[0] >> 8);
        const uint8_t green = static_cast<uint8_t>(entry[1] >> 8);
        const uint8_t blue = static_cast<uint8_t>(entry[2] >> 8);
        std::memcpy(&savedPaletteColours[index * 3], entry, 3 * sizeof(uint16_t));
        surfaceColours[index * 3 + 0] = red;
        surfaceColours[index * 3 + 1] = green;
        surfaceColours[index * 3 + 2] = blue;
        if (kernelColorTable) {
            kernelColorTable[index * 4 + 0] = blue;
            kernelColorTable[index * 4 + 1] = green;
            kernelColorTable[index * 4 + 2] = red;
        }
    }
}

void BXIGetPalette(int32_t, int32_t, uint16_t*) {}
