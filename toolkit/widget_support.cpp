// Small helpers of the controls.
#include "toolkit/widget_support.h"

#include "frontend/services/surface.h"
#include "toolkit/input_event.h"
#include "toolkit/screen_cursor.h"
#include "toolkit/vx_widget.h"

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
    widget.refresh();
    widget.draw(widget.bounds());
}
