// The bracket around output straight to the screen: while an item is
// dragged, its picture comes off the screen before output that may touch it
// and goes back on top after, so it is never painted over or left behind.
// The kernel does this for every primitive by itself (the picture is the
// screen's overlay); a caller that draws as beginDraw (the area about to
// change), its drawing, endDraw takes it off once for all its output and
// makes that output one presentation.
#pragma once

#include "core/holdings_drag_source.h"
#include "toolkit/rect.h"

#include <cstdint>

class VXWidget;

// Where beginDraw finds the running drag; the application sets it, null
// (tests, start-up) hides nothing.
extern HoldingsDragSource* holdingsDragSource;
// The drag source the last beginDraw found; null when no drag ran.
extern DraggedItem* dragSourceAtDraw;
// Set while beginDraw has hidden the picture and endDraw has not shown it.
extern uint32_t dragPictureHidden;

// area: screen coordinates; the empty Rect stands for the whole screen.
// Answers 1 when it hid the dragged picture.
int32_t beginDraw(const Rect& area);
void endDraw();
// A drag source that goes is forgotten, so no endDraw reaches it.
void forgetDragSourceAtDraw(const DraggedItem* going);

// beginDraw when made, endDraw when the scope ends.
class DrawBracket {
  public:
    explicit DrawBracket(const Rect& area) { beginDraw(area); }
    ~DrawBracket() { endDraw(); }
    DrawBracket(const DrawBracket&) = delete;
    DrawBracket& operator=(const DrawBracket&) = delete;
};

// r, in the coordinates of the widget's shell, on the screen; the current
// port stays as it was.
Rect screenAreaOf(VXWidget& widget, const Rect& r);
