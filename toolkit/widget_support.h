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

// The left-button steps of the press protocol that every clickable control
// takes alike: a press grabs the pointer for the widget and arms it; a
// release while armed lets the grab go and disarms it.
enum class PressStep {
    other,           // not a left press or release: the widget's own handling
    pressed,         // grabbed and armed
    released,        // was armed: grab released
    releasedUnarmed, // a release that found the widget unarmed
};
PressStep pressStep(VXWidget& widget, const InputEvent& event, uint32_t& armed);
PressStep pressStep(VXWidget& widget, const InputEvent& event, uint8_t& armed);

// The step, then onPress after a press and onRelease after a release that
// found the widget armed. False for an event that is not a left press or
// release, which the caller handles its own way.
template <class Flag, class Press, class Release>
bool pressProtocol(VXWidget& widget, const InputEvent& event, Flag& armed, Press onPress, Release onRelease) {
    switch (pressStep(widget, event, armed)) {
    case PressStep::pressed:
        onPress();
        return true;
    case PressStep::released:
        onRelease();
        return true;
    case PressStep::releasedUnarmed:
        return true;
    case PressStep::other:
        break;
    }
    return false;
}
// The whole widget drawn through its own window's port, when it is showing.
void redrawIfShowing(VXWidget& widget);
