// The outline drag of the window drags and the drag handle.
#include "toolkit/drag_handle.h"

#include "toolkit/drawing.h"
#include "toolkit/event_manager.h"
#include "toolkit/frame_shell.h"
#include "toolkit/input_event.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"
#include "toolkit/widget_support.h"

void OutlineDrag::frame() const {
    xorScreenOutline(outline);
}

void OutlineDrag::begin(VXWidget& widget, const InputEvent& press) {
    eventManager->grabPointer(&widget);
    eventManager->setTrackPointer(0);
    widget.refresh();
    outline = widget.bounds();
    rectLocalToGlobal(outline);
    frame();
    grabX = static_cast<int16_t>(press.x - outline.left);
    grabY = static_cast<int16_t>(press.y - outline.top);
}

void OutlineDrag::follow(const InputEvent& motion) {
    const int32_t x = motion.x - grabX, y = motion.y - grabY;
    if (x == outline.left && y == outline.top)
        return;
    frame();
    outline.moveTo(x, y);
    frame();
}

void OutlineDrag::release(VXWidget& widget) {
    if (!eventManager)
        return;
    eventManager->setTrackPointer(1);
    eventManager->releasePointer(&widget);
}

void OutlineDrag::end(VXWidget& widget) {
    release(widget);
    frame();
}

DragHandle::DragHandle(int32_t width, int32_t height, uint8_t border) {
    borderWidth = border;
    setSize(width + 2 * border, height + 2 * border);
}

// Moving the window from a dying handle would repaint a tree being taken
// apart, so the drag ends without a move.
DragHandle::~DragHandle() {
    if (tracking)
        endDrag(false);
}

VXWidget* DragHandle::hitTest(Point p) {
    if (tracking)
        return this;
    return VXComposite::hitTest(p);
}

// The window moves by the outline's travel from the handle's place, so a
// handle inside the window does not pull the window's corner to it.
void DragHandle::endDrag(bool moveWindow) {
    tracking = 0;
    drag.end(*this);
    VXShell* shell = getShell();
    if (!moveWindow || !shell || !shell->frame())
        return;
    refresh();
    Rect r = boundsRect;
    rectLocalToGlobal(r);
    const int32_t dx = drag.rect().left - r.left, dy = drag.rect().top - r.top;
    if (dx == 0 && dy == 0)
        return;
    shell->frame()->moveTo(shell->windowX() + dx, shell->windowY() + dy);
}

void DragHandle::cancelGrab() {
    if (tracking)
        endDrag(false);
}

int32_t DragHandle::handleEvent(const InputEvent& event) {
    if (leftPress(event)) {
        tracking = 1;
        drag.begin(*this, event);
        return 0;
    }
    if (leftRelease(event)) {
        if (tracking)
            endDrag(true);
        return 0;
    }
    if (event.isButton())
        return VXWidget::handleEvent(event);
    if (event.isKey())
        return 1;
    if (event.isMotion()) {
        if (tracking)
            drag.follow(event);
        return 0;
    }
    return VXWidget::handleEvent(event);
}
