// What the draw bracket asks of the containers, which lie above the core: the
// item cell whose drag is running, and that cell's dragged picture. The
// containers implement it; the application wires it.
#pragma once

#include "toolkit/rect.h"

// The picture of an item being dragged under the pointer, over the saved
// screen beneath it.
class DraggedItem {
  public:
    // The area (screen) meets the picture at its current place.
    virtual bool overlapsDragPicture(const Rect& area) const = 0;
    // Puts the saved screen back over the picture (the saved copy stays).
    virtual void hideDragPicture() = 0;
    // Saves the screen under the picture's place again and draws it there.
    virtual void showDragPicture() = 0;

  protected:
    ~DraggedItem() = default;
};

class HoldingsDragSource {
  public:
    virtual ~HoldingsDragSource() = default;
    // The cell whose drag is running; null when none runs.
    virtual DraggedItem* currentDragSource() = 0;
};
