// The frame kinds and the invisible drag area that every one is built from:
// an outer drag area that drags the whole window, and a body drag area of the
// client's size that marks where the client lies.
#pragma once

#include "toolkit/drag_handle.h"
#include "toolkit/frame_shell.h"
#include "toolkit/vx_constraint.h"

class FrameDragArea : public VXConstraint {
  public:
    // (width + 2 x border) by (height + 2 x border).
    FrameDragArea(int32_t width, int32_t height, uint8_t border);
    // A drag under way ends with the area: tracking back on, grab released.
    ~FrameDragArea() override;
    void draw(const Rect& area) override { VXComposite::draw(area); }
    // The area itself while dragging and over the frame's body.
    VXWidget* hitTest(Point p) override;
    // Left press starts an outline drag, motion moves it, release moves the window.
    int32_t handleEvent(const InputEvent& event) override;

    bool isDragging() const { return dragging != 0; }
    Rect outlineRect() const { return drag.rect(); }

  private:
    int32_t dragging = 0;
    OutlineDrag drag;
};

// No decoration: the outer drag area holds the body directly.
class PlainFrame : public FrameShell {
  public:
    PlainFrame(VXShell* client, int32_t width, int32_t height);
};
