// The game's own vertical scroll bar beside a pile list: an up arrow, a
// trough with a thumb of segment pictures and a down arrow in one column.
// Only the arrows scroll; a press on the thumb holds the pointer until the
// release.
#pragma once

#include "containers/pile_object.h"
#include "toolkit/vx_composite.h"

#include <array>
#include <cstdint>
#include <memory>

class GameButton;
class OffscreenComposite;
class SafePicture;

class ScrollStrip : public VXComposite {
  public:
    static constexpr uint16_t troughPictureId = 40055;
    static constexpr uint16_t upPictureId = 40056;
    static constexpr uint16_t downPictureId = 40058;
    static constexpr uint16_t segmentPictureId = 40060;
    // Where the thumb's segments stand in the trough.
    static constexpr int32_t thumbLeft = 8;

    // list: scrolled, not owned; maxPosition: the largest position.
    ScrollStrip(PileList* list, int32_t maxPosition);
    ~ScrollStrip() override;

    // A new count of entries: back at the top, the thumb sized for it.
    void setCount(int32_t n);
    // The arrows' callbacks: one entry up or down.
    void scrollUp();
    void scrollDown();
    void draw(const Rect& area) override;
    int32_t handleEvent(const InputEvent& event) override;

    int32_t position() const { return shownPosition; }
    int32_t count() const { return shownCount; }
    const ScrollGeometry& geometry() const { return thumb; }
    int32_t thumbTop() const { return thumbStart; }
    int32_t thumbBottom() const { return thumbEnd; }
    bool isDragging() const { return dragging; }
    GameButton* upArrow() const { return upButton; }
    GameButton* downArrow() const { return downButton; }
    OffscreenComposite* trough() const { return troughPanel; }

  private:
    // The strip drawn again at once when it shows.
    void redraw(const Rect& area);
    Rect thumbRect() const;

    PileList* list; // not owned
    int32_t maxPosition;
    int32_t shownPosition = 0;
    int32_t shownCount = 0;
    std::unique_ptr<SafePicture> troughPicture;
    std::array<std::unique_ptr<SafePicture>, 8> thumbSegments;
    int32_t segmentWidth = 0;
    int32_t segmentHeight = 0;
    int32_t troughHeight = 0;
    ScrollGeometry thumb;
    int32_t thumbStart = 0;
    int32_t thumbEnd = 0;
    bool dragging = false;
    // Children, owned through the widget tree.
    OffscreenComposite* troughPanel;
    GameButton* upButton;
    GameButton* downButton;
};
