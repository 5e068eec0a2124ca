#include "core/draw_bracket.h"

#include "graphics/screen_draw.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/vx_widget.h"

HoldingsDragSource* holdingsDragSource = nullptr;
DraggedItem* dragSourceAtDraw = nullptr;
uint32_t dragPictureHidden = 0;

namespace {

// Brackets open at once: only the outermost endDraw puts the picture back,
// or an inner one would draw it under the outer caller's later output.
int32_t openBrackets = 0;

} // namespace

int32_t beginDraw(const Rect& area) {
    // The whole bracket is one presentation, so the hidden picture never shows.
    BeginScreenDraw();
    ++openBrackets;
    dragSourceAtDraw = holdingsDragSource ? holdingsDragSource->currentDragSource() : nullptr;
    if (!dragSourceAtDraw)
        return 0;
    // Hidden already: the screen shows what lies under the picture, and the
    // saved copy would put stale pixels over what the outer caller drew.
    if (dragPictureHidden)
        return 0;
    if (area != Rect::empty() && !dragSourceAtDraw->overlapsDragPicture(area))
        return 0;
    dragPictureHidden = 1;
    dragSourceAtDraw->hideDragPicture();
    return 1;
}

void endDraw() {
    if (openBrackets > 0)
        --openBrackets;
    if (!dragSourceAtDraw) {
        dragPictureHidden = 0;
    } else if (dragPictureHidden && openBrackets == 0) {
        dragSourceAtDraw->showDragPicture();
        dragPictureHidden = 0;
    }
    EndScreenDraw();
}

void forgetDragSourceAtDraw(const DraggedItem* going) {
    if (going && dragSourceAtDraw == going) {
        dragSourceAtDraw = nullptr;
        dragPictureHidden = 0;
    }
}

Rect screenAreaOf(VXWidget& widget, const Rect& r) {
    grafport* previous = currentPort();
    widget.refresh();
    Rect area = r;
    rectLocalToGlobal(area);
    selectPort(previous);
    return area;
}
