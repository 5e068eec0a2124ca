// Small helpers of the controls.
#include "toolkit/widget_support.h"

#include "frontend/services/surface.h"
#include "toolkit/event_manager.h"
#include "toolkit/input_event.h"
#include "toolkit/screen_cursor.h"
#include "toolkit/vx_widget.h"

// Ties surface locking and pointer protection to the lifetime of an object, and runs the
// left-button press protocol. Both pressStep overloads hand their flag by reference to one
// template, so the armed state lives in the caller's uint32_t or uint8_t between events.
SurfaceLock::SurfaceLock() {
    LockSurface();
}

SurfaceLock::~SurfaceLock() {
    UnlockSurface(0);
}

CursorGuard::CursorGuard(const Rect& r) {
    if (screenCursor)
        screenCursor->protect(r);
}

CursorGuard::~CursorGuard() {
    if (screenCursor)
        screenCursor->release();
}

bool leftPress(const InputEvent& event) {
    return event.isButton() && event.leftPressed();
}

bool leftRelease(const InputEvent& event) {
    return event.isButton() && event.leftReleased();
}

void redrawIfShowing(VXWidget& widget) {
    if (!widget.isShowing())
        return;
    // refresh makes the widget's port current and clips it, so it has to come before draw.
    widget.refresh();
    widget.draw(widget.bounds());
}

namespace {

template <class Flag> PressStep stepOf(VXWidget& widget, const InputEvent& event, Flag& armed) {
    if (leftPress(event)) {
        eventManager->grabPointer(&widget);
        armed = 1;
        return PressStep::pressed;
    }
    if (!leftRelease(event))
        return PressStep::other;
    // A release with no press before it leaves the pointer grab alone, because this widget did not
    // take one.
    if (!armed)
        return PressStep::releasedUnarmed;
    eventManager->releasePointer(&widget);
    armed = 0;
    return PressStep::released;
}

} // namespace

PressStep pressStep(VXWidget& widget, const InputEvent& event, uint32_t& armed) {
    return stepOf(widget, event, armed);
}

PressStep pressStep(VXWidget& widget, const InputEvent& event, uint8_t& armed) {
    return stepOf(widget, event, armed);
}
