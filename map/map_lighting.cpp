// The map's lighting driver.
#include "map/map_lighting.h"

#include "core/preferences.h"
#include "map/map_view.h"
#include "platform/tick_clock.h"
#include "toolkit/callback.h"
#include "toolkit/event_manager.h"

#include <algorithm>
#include <cstring>

namespace {

// Shades map cells in the off-screen buffer and recomputes the light at intervals. applyLightData
// loads a block of light data, computes it and keeps a copy; relight later loads that copy again
// and redraws the map. The idle task from startLightTimer asks relightDue when to run. lightCell
// is called by drawCell after a cell's layers are painted.
constexpr uint16_t dynamicLighting = 0;
constexpr int32_t fullLight = 255 << 8;
constexpr int32_t mapBitsPerPixel = 24;

} // namespace

MapLightingDriver::MapLightingDriver(MapView& owner) : map(owner) {
    // Until light data arrive, everything is fully lit.
    lights.fill(fullLight);
    grafmap* buffer = map.offscreenBuffer();
    if (buffer->rows && buffer->bitsPerPixel == mapBitsPerPixel &&
        buffer->rowBytes == LightEngine::bufferRowBytes)
        lights.setPixelBase(buffer->rows[0]);
}

MapLightingDriver::~MapLightingDriver() {
    // The event manager was given a plain pointer to the task, so it must let go before the task
    // is destroyed.
    if (relightTask && eventManager)
        eventManager->removeIdleTask(relightTask.get());
}

void MapLightingDriver::lightCell(int32_t n) {
    if (!lightingOn || n < 0 || n >= LightEngine::columns * LightEngine::rows)
        return;
    grafmap* buffer = map.offscreenBuffer();
    if (!buffer->rows || buffer->bitsPerPixel != mapBitsPerPixel)
        return;
    // Shaded in place: the cell's square is both source and destination.
    uint8_t* square = buffer->rows[n / LightEngine::columns * 64] + size_t(n % LightEngine::columns) * 64 * 3;
    lights.shadeCell(n, square, buffer->rowBytes);
}

void MapLightingDriver::applyLightData(const uint8_t* data, int32_t size) {
    // A negative size becomes 0 and a large one is cut to lightBufferSize, so the copy below stays
    // within the buffer.
    const size_t bytes = std::min(size_t(std::max(size, 0)), lightBufferSize);
    lights.reset();
    lights.load(data, bytes);
    lights.compute();
    std::memcpy(lightBuffer.data(), data, bytes);
    lightBufferBytes = bytes;
    lightBufferFilled = 1;
}

void MapLightingDriver::startLightTimer() {
    // A second call does nothing, so the task is registered only once.
    if (relightTask || !eventManager)
        return;
    lastRelight = static_cast<uint32_t>(platform::tickCount());
    relightTask = std::make_unique<MemberCallback<MapLightingDriver>>(&MapLightingDriver::relight, this,
                                                                      &MapLightingDriver::relightDue);
    eventManager->addIdleTask(relightTask.get());
}

void MapLightingDriver::setRadiusLimit(bool on) {
    if (on)
        lights.setRadiusLimit();
    else
        lights.clearRadiusLimit();
}

int32_t MapLightingDriver::relightDue(int32_t now) const {
    if (!lightingOn || prefs.lightingMode != dynamicLighting || !lightBufferFilled)
        return idleNotDue;
    return ticksUntil(lastRelight + relightInterval, now);
}

void MapLightingDriver::relight() {
    // Repeats the test of relightDue, so a direct call does nothing either without dynamic
    // lighting and stored data.
    if (!lightingOn || prefs.lightingMode != dynamicLighting || !lightBufferFilled)
        return;
    const uint32_t now = static_cast<uint32_t>(platform::tickCount());
    if (now < lastRelight + relightInterval)
        return;
    lastRelight = now;
    lights.reset();
    lights.load(lightBuffer.data(), lightBufferBytes);
    lights.compute();
    map.redrawDirty(true);
}
