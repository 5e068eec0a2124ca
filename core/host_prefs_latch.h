// The host's game-preference masks as they arrive in a status message: the
// first mask offered since the last reset is the one kept.
#pragma once

#include <cstdint>

class HostPrefsLatch {
  public:
    // Bits of the latched mask.
    static constexpr uint32_t pauseBeforeWater = 1u << 0;
    static constexpr uint32_t pauseBeforeFire = 1u << 1;
    static constexpr uint32_t pauseBeforeIce = 1u << 2;

    void reset() {
        latchedMask = 0;
        offerCount = 0;
    }
    void offer(uint32_t mask) {
        if (offerCount == 0)
            latchedMask = mask;
        ++offerCount;
    }
    uint32_t get() const { return latchedMask; }
    uint32_t offers() const { return offerCount; }

  private:
    uint32_t latchedMask = 0;
    uint32_t offerCount = 0;
};
