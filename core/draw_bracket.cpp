#include "core/draw_bracket.h"

#include "graphics/screen_draw.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/vx_widget.h"

HoldingsDragSource* holdingsDragSource = nullptr;
DraggedItem* dragSourceAtDraw = nullptr;
uint32_t dragPictureHidden = 0;

namespace {

// The dragged picture as the screen's overlay: the kernel asks it off before
// any primitive writes or reads its place, and puts it back when the
// outermost screen bracket closes, so output that forgets beginDraw still
// leaves it on top. The bracket's own begin asks the same way, earlier.
class DragPictureOverlay final : public ScreenOverlay {
  public:
    bool liesIn(const rect* area) override {
        dragSourceAtDraw = holdingsDragSource ? holdingsDragSource->currentDragSource() : nullptr;
        return dragSourceAtDraw && (!area || dragSourceAtDraw->overlapsDragPicture(Rect::fromKernel(*area)));
    }
    void takeOff() override {
        dragSourceAtDraw->hideDragPicture();
        dragPictureHidden = 1;
    }
    void putBack() override {
        if (dragSourceAtDraw && dragPictureHidden)
            dragSourceAtDraw->showDragPicture();
        dragPictureHidden = 0;
    }
};

DragPictureOverlay dragPictureOverlay;
// In place from the start, so every screen output of the program passes it.
[[maybe_unused]] const bool overlayInstalled = (SetScreenOverlay(&dragPictureOverlay), true);

} // namespace

int32_t beginDraw(const Rect& area) {
    // The whole bracket is one presentation, so the hidden picture never shows.
    BeginScreenDraw();
    // Once hidden, the picture stays off until the outermost bracket closes:
    // the screen shows what lies under it, and showing it earlier would put
    // it under the outer caller's later output.
    const rect k = area.toKernel();
    return TakeScreenOverlayOff(area == Rect::empty() ? nullptr : &k) ? 1 : 0;
}

void endDraw() {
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
