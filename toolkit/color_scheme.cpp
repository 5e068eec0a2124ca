// The colour scheme and the display's start and stop.
#include "toolkit/color_scheme.h"

#include "core/services/game_memory.h"
#include "frontend/startup/graphics_startup.h"
#include "graphics/colour_lookup.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"

ColorScheme* colorScheme = nullptr;

namespace {

// The active title's text is black: white would not read on the active
// title's near-white background.
constexpr uint32_t schemeColours[ColorScheme::colourCount] = {
    0xAAAAAA, 0x888888, 0x000000, 0x589188, 0x78FFDD, 0x000000, 0x0DF03A, 0xE320AA, 0x3FDE5A, 0x000000,
    0xFFEEFF, 0xFFEE55, 0xFFEE00, 0x000000, 0x38FE5A, 0x38FEFF, 0x38FE00, 0xFFFFFF, 0x008800, 0x00FF00,
    0x004400, 0xFF8800, 0xFFFF00, 0xFF4400, 0x004444, 0x0056FF, 0x0000FF, 0x000044, 0x000088,
};

constexpr int32_t displayMode = 3;
constexpr int32_t paletteEntries = 256;

// A palette component of 8-bit value c as the start-up stores it.
constexpr uint16_t storedComponent(uint8_t c) {
    return static_cast<uint16_t>((c + 1) * 256 - 1);
}

} // namespace

ColorScheme::ColorScheme() {
    for (int32_t i = 0; i < colourCount; ++i)
        colours[i] = schemeColours[i];
    startDisplay();
}

ColorScheme::~ColorScheme() {
    stopDisplay();
}

uint32_t ColorScheme::colour(int32_t entry) const {
    return entry >= 1 && entry <= colourCount ? colours[entry - 1] : 0;
}

void startDisplay() {
    // A failure is traced by the front end; the start-up goes on regardless.
    BXIGraphicsStartup(displayMode);
    SetDisplay(256);
    uint16_t palette[paletteEntries * 3];
    for (uint16_t& component : palette)
        component = storedComponent(0);
    WritePalette(0, 0, paletteEntries - 1, palette);
    toolkitScreenPort = currentPort();
}

void stopDisplay() {
    SetDisplay(0);
    gameLog("after setdisplay");
    gameLog("after stopgraphics");
}
