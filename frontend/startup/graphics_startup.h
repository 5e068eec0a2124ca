// The front end's start of the kernel's graphics device and off-screen grafmaps.
#pragma once

#include "graphics/grafmap.h"

#include <cstdint>

// The first call starts the kernel (InitGraphics) and applies the
// "IDENTITY_PALETTE" setting: 0, or -1 when the kernel fails; later calls 0.
int32_t BXIGraphicsStartup(int32_t displayMode);
// Set by the first call that started the kernel.
extern bool graphicsStarted;
// The kernel's InitBitmap for the toolkit's off-screen grafmaps.
int32_t BXIInitBitmap(int32_t device, grafmap* map);
// Identity palette mode (only meaningful on 256-colour displays).
void BXIUseIdentity(int32_t on);
int32_t identityPaletteInUse();
