// The presented surface: its size, the nesting drawing bracket and the dirty
// rectangle that is presented when the outermost bracket closes.
#pragma once

#include "platform/presenter.h"

#include <cstdint>

// The logical screen size in pixels; the window host sets them first.
extern int32_t screenWidth;
extern int32_t screenHeight;

// Right and bottom exclusive; empty while left and right are both 0.
struct SurfaceRect {
    int16_t left, top, right, bottom;
};

extern int32_t surfaceLockDepth;
extern SurfaceRect dirtyRect;

// Opens one level of the bracket; the outermost level empties dirtyRect.
void LockSurface();
// Closes one level (all with force non-zero); at depth 0 presents dirtyRect.
void UnlockSurface(int32_t force);
// task runs once, at the next outermost UnlockSurface, before the
// presentation and with the lock still held, so what it draws goes out in
// the same presentation; a later call replaces a task that has not run.
void runAtOutermostUnlock(void (*task)());
// Grows dirtyRect by a rectangle {left, top, right, bottom} in surface
// coordinates; rectangles wholly off the surface are ignored.
void AddDirtyRect(const int32_t* area);

// Where presentation goes (the window, or a recorder in tests); null drops it.
void setSurfacePresenter(platform::Presenter* presenter);
// Whether the application is in the foreground: only then is a rectangle
// copied; in the background it is invalidated for the next paint.
void setApplicationActive(bool active);
