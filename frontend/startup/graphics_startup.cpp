// Graphics start-up: InitGraphics once, then the identity-palette setting.
#include "frontend/startup/graphics_startup.h"

#include "core/services/game_memory.h"
#include "frontend/services/front_services.h"
#include "frontend/services/palette.h"
#include "frontend/startup/input_startup.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool graphicsStarted = false;
int32_t identityPaletteOn = 0;

} // namespace

void BXIUseIdentity(int32_t on) { identityPaletteOn = on != 0 ? 1 : 0; }
int32_t identityPaletteInUse() { return identityPaletteOn; }

int32_t BXIGraphicsStartup(int32_t) {
    if (graphicsStarted)
        return 0;
    clearSurfacePalette();
    frontScreenBitmap = grafmap{};
    int32_t code = InitGraphics();
    if (code != 0) {
        char text[48];
        std::snprintf(text, sizeof text, "Init Graphics Error: %d", code);
        gameLog(text);
        return -1;
    }
    graphicsStarted = true;
    char setting[registryBufferSize];
    if (BXIGetRegStr("FRONTEND", "IDENTITY_PALETTE", setting) == 0)
        BXIUseIdentity(std::atoi(setting));
    return 0;
}

int32_t BXIInitBitmap(int32_t device, grafmap* map) { return InitBitmap(device, map); }
