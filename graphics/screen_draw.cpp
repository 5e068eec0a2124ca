// Screen bracket: the front end's surface lock and dirty rectangle.
#include "graphics/screen_draw.h"

#include "frontend/services/surface.h"

void BeginScreenDraw() {
    LockSurface();
}

void EndScreenDraw() {
    UnlockSurface(0);
}

void MarkScreenRect(const rect* r) {
    const int32_t area[4] = {r->left, r->top, r->right, r->bottom};
    AddDirtyRect(area);
}
