// The map's lighting driver: takes in the host's light data for the map's
// lighting engine, shades each cell as it is drawn, and in the "Dynamic"
// lighting mode relights and redraws the map every 25 ticks so that the
// lights flicker.
#pragma once

#include "map/lighting.h"
#include "map/map_links.h"

#include <array>
#include <cstdint>
#include <memory>

class Callback;
class MapView;

class MapLightingDriver : public MapLighting {
  public:
    static constexpr int32_t relightInterval = 25;
    static constexpr size_t lightBufferSize = 3000;

    // The engine shades the map's off-screen buffer; every sample starts at
    // full light, so cells drawn before the host's first light data show as drawn.
    explicit MapLightingDriver(MapView& map);
    ~MapLightingDriver() override;

    void lightCell(int32_t n) override;
    void applyLightData(const uint8_t* data, int32_t size) override;
    void startLightTimer() override;
    void setRadiusLimit(bool on) override;
    // The relighting task's step, run on every idle pass once armed.
    void relight();
    // When relight next has work: every relightInterval ticks while the
    // dynamic lighting has data.
    int32_t relightDue(int32_t now) const;

    LightEngine& engine() { return lights; }
    bool relightArmed() const { return relightTask != nullptr; }

  private:
    MapView& map;
    LightEngine lights;
    std::array<uint8_t, lightBufferSize> lightBuffer{};
    size_t lightBufferBytes = 0;
    uint32_t lightBufferFilled = 0;
    uint32_t lightingOn = 1;
    std::unique_ptr<Callback> relightTask;
    uint32_t lastRelight = 0;
};
