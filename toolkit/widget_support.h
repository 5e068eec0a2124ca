// Small helpers of the controls: edge arithmetic that moves the edges as told
// without ordering them (Rect::set orders them, so a box of no text would not
// measure its margins), the surface and cursor brackets, the left-button
// tests and the redraw of a showing widget.
#pragma once

#include "toolkit/rect.h"

class VXWidget;
struct InputEvent;

#include <cstdint>

// Grown by left, top, right and bottom (negative values shrink).
inline Rect grownBy(Rect r, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    r.left = static_cast<int16_t>(r.left - left);
    r.top = static_cast<int16_t>(r.top - top);
    r.right = static_cast<int16_t>(r.right + right);
    r.bottom = static_cast<int16_t>(r.bottom + bottom);
    return r;
}

inline Rect grownBy(const Rect& r, int32_t each) {
    return grownBy(r, each, each, each, each);
}

// Locks the presented surface for the life of the object.
struct SurfaceLock {
    SurfaceLock();
    ~SurfaceLock();
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;
};

// Protects r from the software pointer for the life of the object.
struct CursorGuard {
    explicit CursorGuard(const Rect& r);
    ~CursorGuard();
    CursorGuard(const CursorGuard&) = delete;
    CursorGuard& operator=(const CursorGuard&) = delete;
};

bool leftPress(const InputEvent& event);
bool leftRelease(const InputEvent& event);
// The whole widget drawn through its own window's port, when it is showing.
void redrawIfShowing(VXWidget& widget);
