// FrameDragArea's outline drag and the plain frame.
#include "toolkit/frame_kinds.h"

#include "toolkit/drawing.h"
#include "toolkit/event_manager.h"
#include "toolkit/input_event.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"

FrameDragArea::FrameDragArea(int32_t width, int32_t height, uint8_t border) {
    borderWidth = border;
    setSize(width + 2 * border, height + 2 * border);
}

FrameDragArea::~FrameDragArea() {
    if (dragging && eventManager) {
        setWordMember(eventManager, 1);
        eventManager->releasePointer(this);
    }
}

VXWidget* FrameDragArea::hitTest(Point p) {
    if (dragging)
        return this;
    VXWidget* hit = VXComposite::hitTest(p);
    VXShell* shell = getShell();
    if (hit && shell && shell->frame() && hit == shell->frame()->body())
        return this;
    return hit;
}

void FrameDragArea::frameOutline() {
    xorScreenOutline(outline);
}

int32_t FrameDragArea::handleEvent(const InputEvent& event) {
    if (event.isKey())
        return 1;
    if (event.isButton() && event.leftPressed()) {
        eventManager->grabPointer(this);
        setWordMember(eventManager, 0);
        dragging = 1;
        refresh();
        outline = boundsRect;
        rectLocalToGlobal(outline);
        frameOutline();
        grabOffsetX = static_cast<int16_t>(event.x - outline.left);
        grabOffsetY = static_cast<int16_t>(event.y - outline.top);
        return 0;
    }
    if (event.isMotion()) {
        const int32_t x = event.x - grabOffsetX;
        const int32_t y = event.y - grabOffsetY;
        if (dragging && (x != outline.left || y != outline.top)) {
            frameOutline();
            outline.moveTo(x, y);
            frameOutline();
        }
        return 0;
    }
    if (event.isButton() && event.leftReleased()) {
        if (!dragging)
            return 0;
        setWordMember(eventManager, 1);
        eventManager->releasePointer(this);
        frameOutline();
        refresh();
        Rect current = boundsRect;
        rectLocalToGlobal(current);
        dragging = 0;
        VXShell* shell = getShell();
        if ((current.left != outline.left || current.top != outline.top) && shell && shell->frame())
            shell->frame()->moveTo(outline.left, outline.top);
        return 0;
    }
    return VXWidget::handleEvent(event);
}

PlainFrame::PlainFrame(VXShell* client, int32_t width, int32_t height) : FrameShell(client) {
    auto* bodyArea = new FrameDragArea(width, height, 0);
    setBody(bodyArea);
    auto* outer = new FrameDragArea(width, height, 0);
    outer->add(bodyArea);
    add(outer);
}
