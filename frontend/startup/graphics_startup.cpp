// Graphics start-up: InitGraphics once, then the identity-palette setting.
#include "frontend/startup/graphics_startup.h"

#include "frontend/services/front_trace.h"
#include "frontend/services/palette.h"
#include "frontend/services/registry_settings.h"
#include "frontend/startup/input_startup.h"

#include <cstdlib>

// Starts the kernel's graphics through InitGraphics and then takes the identity-palette mode from
// the registry. A successful start sets graphicsStarted, which turns later calls into a plain 0.
bool graphicsStarted = false;

namespace {

int32_t identityPaletteOn = 0;

} // namespace

void BXIUseIdentity(int32_t on) {
    identityPaletteOn = on != 0 ? 1 : 0;
}
int32_t identityPaletteInUse() {
    return identityPaletteOn;
}

int32_t BXIGraphicsStartup(int32_t) {
    if (graphicsStarted)
        return 0;
    clearSurfacePalette();
    frontScreenBitmap = grafmap{};
    int32_t code = InitGraphics();
    if (code != 0) {
        frontDiagnostic("Init Graphics Error: %d", code);
        return -1;
    }
    // Set after success alone, so a failed start can be tried again.
    graphicsStarted = true;
    char setting[registryBufferSize];
    // Without the setting the mode stays as it was; text without a leading number reads as 0.
    if (BXIGetRegStr("FRONTEND", "IDENTITY_PALETTE", setting) == 0)
        BXIUseIdentity(std::atoi(setting));
    return 0;
}

int32_t BXIInitBitmap(int32_t device, grafmap* map) {
    return InitBitmap(device, map);
}
