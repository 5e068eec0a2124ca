// The toolkit's hold on the screen port and the screen's pixel depth, which
// every pixmap and off-screen grafmap of the toolkit copies.
#pragma once

#include "graphics/grafport.h"

#include <cstdint>

// The port that is current once the display has started (the kernel's port on
// the screen grafmap); null before. Set by the display start-up.
extern grafport* toolkitScreenPort;

// Bits per pixel of the screen grafmap: that of toolkitScreenPort's grafmap,
// else the kernel's screen grafmap, else 24.
int32_t screenBitsPerPixel();
