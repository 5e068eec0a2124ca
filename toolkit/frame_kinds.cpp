// FrameDragArea's outline drag and the plain frame.
#include "toolkit/frame_kinds.h"

#include "toolkit/input_event.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/widget_support.h"

// Turns a left press into an outline drag that moves the window only at release. From press to
// release hitTest answers with the area itself, whatever lies under the pointer, and motion only
// updates the outline. The release compares the outline with the area's own screen position and
// passes a changed position to the frame.
FrameDragArea::FrameDragArea(int32_t width, int32_t height, uint8_t border) {
    borderWidth = border;
    setSize(width + 2 * border, height + 2 * border);
}

FrameDragArea::~FrameDragArea() {
    if (dragging)
        OutlineDrag::release(*this);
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

int32_t FrameDragArea::handleEvent(const InputEvent& event) {
    if (event.isKey())
        return 1;
    if (leftPress(event)) {
        dragging = 1;
        drag.begin(*this, event);
        return 0;
    }
    if (event.isMotion()) {
        if (dragging)
            drag.follow(event);
        return 0;
    }
    if (leftRelease(event)) {
        if (!dragging)
            return 0;
        drag.end(*this);
        refresh();
        Rect current = boundsRect;
        rectLocalToGlobal(current);
        dragging = 0;
        const Rect outline = drag.rect();
        VXShell* shell = getShell();
        // An outline dropped where it started skips moveTo and with it the new regions and
        // repaints.
        if ((current.left != outline.left || current.top != outline.top) && shell && shell->frame())
            shell->frame()->moveTo(outline.left, outline.top);
        return 0;
    }
    return VXWidget::handleEvent(event);
}

PlainFrame::PlainFrame(VXShell* client, int32_t width, int32_t height) : FrameShell(client) {
    auto* bodyArea = new FrameDragArea(width, height, 0);
    setBody(bodyArea);
    // With border 0 the outer area has exactly the body's size, and the frame reaches the body
    // through it.
    auto* outer = new FrameDragArea(width, height, 0);
    outer->add(bodyArea);
    add(outer);
}
