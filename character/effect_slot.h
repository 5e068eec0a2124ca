// One slot of the row of active effects beside the status panel: the
// effect's "DISC" icon, with a running overlay while the effect is strong.
#pragma once

#include "toolkit/callback.h"
#include "toolkit/vx_widget.h"

#include <cstdint>

template <typename Target> class MemberCallback;

class EffectSlot final : public VXWidget {
  public:
    static constexpr int32_t slotSize = 32;
    static constexpr uint16_t firstOverlay = 2050;
    static constexpr int32_t lastFrame = 6;
    static constexpr uint32_t ticksPerFrame = 16;

    EffectSlot();
    ~EffectSlot() override;

    // icon 0 empties the slot; an emptied slot that shows moves to the end
    // of its row.
    void set(uint16_t icon, int32_t animate);
    void draw(const Rect& area) override;
    void tick();
    // The next frame of the overlay.
    int32_t frameDue(int32_t now) const { return ticksUntil(lastTick + ticksPerFrame, now); }

    uint16_t icon() const { return currentIcon; }
    int32_t frame() const { return currentFrame; }
    bool animating() const { return animation != nullptr; }

  private:
    uint16_t currentIcon = 0;
    int32_t animate = 0;
    MemberCallback<EffectSlot>* animation = nullptr;
    int32_t currentFrame = 0;
    int32_t step = 1;
    uint32_t lastTick = 0;
};

// The effects with a name and an icon; every other effect number has none.
struct EffectEntry {
    uint8_t effect;
    const char* name;
    uint16_t icon;
};
const EffectEntry* findEffect(int32_t effect);
