// Screen bracket: the front end's surface lock and dirty rectangle, and the
// overlay that output takes off the screen and the outermost unlock puts back.
#include "graphics/screen_draw.h"

#include "frontend/services/surface.h"

bool screenOverlayWatching = false;

namespace {

ScreenOverlay* overlay = nullptr;
// Off the screen since a primitive of the open bracket asked.
bool overlayOff = false;
// The overlay's own drawing is running.
int32_t overlayDrawings = 0;

void updateWatching() {
    screenOverlayWatching = overlay && !overlayOff && overlayDrawings == 0;
}

void putOverlayBack() {
    if (!overlayOff)
        return;
    {
        const ScreenOverlayDrawing own;
        if (overlay)
            overlay->putBack();
    }
    overlayOff = false;
    updateWatching();
}

} // namespace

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

void SetScreenOverlay(ScreenOverlay* installed) {
    overlay = installed;
    overlayOff = false;
    updateWatching();
}

bool TakeScreenOverlayOff(const rect* area) {
    // Outside a bracket no unlock would put it back.
    if (!screenOverlayWatching || surfaceLockDepth == 0)
        return false;
    if (!overlay->liesIn(area))
        return false;
    {
        const ScreenOverlayDrawing own;
        overlay->takeOff();
    }
    overlayOff = true;
    updateWatching();
    runAtOutermostUnlock(putOverlayBack);
    return true;
}

ScreenOverlayDrawing::ScreenOverlayDrawing() {
    ++overlayDrawings;
    updateWatching();
}

ScreenOverlayDrawing::~ScreenOverlayDrawing() {
    --overlayDrawings;
    updateWatching();
}
