// DragHandle, a container by which the user moves its window: a left press
// starts an outline of the handle on the screen that follows the pointer,
// and the release moves the window by as much as the outline moved.
#pragma once

#include "toolkit/vx_constraint.h"

#include <cstdint>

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
    Rect outlineRect() const { return outline; }

  private:
    // Frames the outline by exclusive or on the screen port, so a second
    // call takes it away; the current port comes back.
    void frameOutline();
    void endDrag(bool moveWindow);

    uint32_t tracking = 0;
    Rect outline;
    int16_t grabX = 0;
    int16_t grabY = 0;
};
