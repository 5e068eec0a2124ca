// DragHandle, a container by which the user moves its window: a left press
// starts an outline of the handle on the screen that follows the pointer,
// and the release moves the window by as much as the outline moved.
#pragma once

#include "toolkit/vx_constraint.h"

#include <cstdint>

// The outline that follows the pointer while a window is dragged: the
// dragging widget's bounds framed on the screen by exclusive or (so framing
// twice takes it away), under a pointer grab with the pointer tracking off.
class OutlineDrag {
  public:
    // Grabs the pointer for widget, frames its bounds and keeps where in them
    // the press fell.
    void begin(VXWidget& widget, const InputEvent& press);
    // Moves the outline with the pointer; nothing when it stays in place.
    void follow(const InputEvent& motion);
    // Tracking back on and widget's grab released; the outline stays.
    static void release(VXWidget& widget);
    // Releases and erases the outline.
    void end(VXWidget& widget);
    Rect rect() const { return outline; }

  private:
    void frame() const;

    Rect outline;
    int16_t grabX = 0;
    int16_t grabY = 0;
};

class DragHandle : public VXConstraint {
  public:
    // (width + 2 x border) by (height + 2 x border).
    DragHandle(int32_t width, int32_t height, uint8_t border);
    // A drag under way ends: outline erased, grab released, window left.
    ~DragHandle() override;

    void draw(const Rect& area) override { VXComposite::draw(area); }
    // The handle itself for every point while it tracks.
    VXWidget* hitTest(Point p) override;
    int32_t handleEvent(const InputEvent& event) override;
    // The window closed under the drag: the outline goes, the window stays.
    void cancelGrab() override;

    bool isTracking() const { return tracking != 0; }
    Rect outlineRect() const { return drag.rect(); }

  private:
    void endDrag(bool moveWindow);

    uint32_t tracking = 0;
    OutlineDrag drag;
};
