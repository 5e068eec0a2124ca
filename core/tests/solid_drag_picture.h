// A dragged picture for the tests of the draw bracket's callers: a solid
// square on the screen, with the screen under it saved and put back the way
// the item cells do it, so a test reads back whether output painted over it
// or a stale patch came back.
#pragma once

#include "core/draw_bracket.h"
#include "core/host_call_recorder.h"
#include "graphics/screen_draw.h"
#include "toolkit/drawing.h"
#include "toolkit/pixmap.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"

#include <cstdint>

namespace core_test {

class SolidDragPicture final : public DraggedItem, public HoldingsDragSource {
  public:
    SolidDragPicture(const Rect& place, uint32_t colour)
        : place(place), colour(colour), saved(Pixmap::allocate(place.width(), place.height())) {}
    ~SolidDragPicture() override {
        if (holdingsDragSource == this)
            holdingsDragSource = nullptr;
        forgetDragSourceAtDraw(this);
        saved.free();
    }
    SolidDragPicture(const SolidDragPicture&) = delete;
    SolidDragPicture& operator=(const SolidDragPicture&) = delete;

    // The drag starts: the picture goes on the screen.
    void start() {
        holdingsDragSource = this;
        const ScreenOverlayDrawing own;
        showDragPicture();
    }
    // The drop: the saved screen comes back.
    void drop() {
        const ScreenOverlayDrawing own;
        hideDragPicture();
        holdingsDragSource = nullptr;
    }

    bool overlapsDragPicture(const Rect& area) const override {
        return area.left < place.right && place.left < area.right && area.top < place.bottom &&
               place.top < area.bottom;
    }
    void hideDragPicture() override {
        grafport* previous = currentPort();
        selectPort(toolkitScreenPort);
        restoreScreenRect(place, saved);
        selectPort(previous);
    }
    void showDragPicture() override {
        grafport* previous = currentPort();
        selectPort(toolkitScreenPort);
        saveScreenRect(place, saved);
        eraseRectWhite(place, colour);
        selectPort(previous);
    }
    DraggedItem* currentDragSource() override { return this; }

    const Rect place;
    const uint32_t colour;

  private:
    Pixmap saved;
};

// The core's receiver of the host stream with the game's draw bracket, the
// rest recorded.
class CoreBracket final : public HostCallRecorder {
  public:
    void beginDraw(const Rect& area) override { ::beginDraw(area); }
    void endDraw() override { ::endDraw(); }
};

} // namespace core_test
