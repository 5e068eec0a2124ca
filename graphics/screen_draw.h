// The bracket around every drawing primitive of the kernel, the report of
// what was drawn on the screen grafmap, and the overlay kept on top of it.
#pragma once

#include "graphics/rect.h"

#include <cstdint>

// LockSurface of the front end.
void BeginScreenDraw();
// UnlockSurface(0) of the front end.
void EndScreenDraw();
// Reports r (screen-grafmap coordinates) as drawn.
void MarkScreenRect(const rect* r);

// What the layer above keeps on top of everything else on the screen (the
// picture of an item being dragged). It comes off before a primitive writes
// or reads the part of the screen it covers and goes back on top when the
// outermost screen bracket closes, so no output paints over it and no saved
// copy of the screen takes it along.
class ScreenOverlay {
  public:
    // The overlay is on the screen and meets area (screen-grafmap
    // coordinates; null: wherever it lies), which is about to be drawn or
    // read. Asked before every such output: it draws nothing.
    virtual bool liesIn(const rect* area) = 0;
    // Takes it off the screen.
    virtual void takeOff() = 0;
    // Puts it back on top of the screen.
    virtual void putBack() = 0;

  protected:
    ~ScreenOverlay() = default;
};

// Null removes it.
void SetScreenOverlay(ScreenOverlay* overlay);

// Set while an overlay is installed, on the screen and not drawing itself:
// only then does output ask it to come off.
extern bool screenOverlayWatching;

// Output that is about to change area (screen-grafmap coordinates; null:
// anywhere), inside a screen bracket: takes the overlay off when it lies
// there; answers whether it came off now.
bool TakeScreenOverlayOff(const rect* area);

// Every primitive calls this inside its screen bracket before it writes or
// reads r (screen-grafmap coordinates) on the screen grafmap.
inline void ScreenAreaAhead(const rect* r) {
    if (screenOverlayWatching)
        TakeScreenOverlayOff(r);
}

// The overlay's own drawing (its moves, its save-under) runs while one of
// these lives: no output takes the overlay off meanwhile.
class ScreenOverlayDrawing {
  public:
    ScreenOverlayDrawing();
    ~ScreenOverlayDrawing();
    ScreenOverlayDrawing(const ScreenOverlayDrawing&) = delete;
    ScreenOverlayDrawing& operator=(const ScreenOverlayDrawing&) = delete;
};
