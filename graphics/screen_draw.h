// The bracket around every drawing primitive of the kernel and the report of
// what was drawn on the screen grafmap.
#pragma once

#include "graphics/rect.h"

// LockSurface of the front end.
void BeginScreenDraw();
// UnlockSurface(0) of the front end.
void EndScreenDraw();
// Reports r (screen-grafmap coordinates) as drawn.
void MarkScreenRect(const rect* r);
