// The palette of the presented surface and its link to the kernel's colour
// table (256 entries of blue, green, red and a spare byte).
#pragma once

#include <cstdint>

// The kernel hands its colour table over once at start-up, so that the
// palette calls can read and write it without the front end knowing the kernel.
void attachKernelColorTable(uint8_t* table);

// Loads entries first .. first + count - 1 from colours (red, green, blue as
// 16-bit values whose high byte is the channel); the other entries keep the
// kernel's colours. The surface's palette becomes the resulting 256 colours
// and the loaded entries go into the kernel's colour table. Null changes nothing.
void BXISetPalette(int32_t first, int32_t count, const uint16_t* colours);
// Answers at once and leaves the buffer as it was.
void BXIGetPalette(int32_t first, int32_t count, uint16_t* buffer);

// Forgets the colours of every earlier BXISetPalette (graphics start-up).
void clearSurfacePalette();

// The surface's current palette, 256 entries of red, green, blue.
const uint8_t* surfacePalette();
