// The one tick clock of the client: 100 ticks a second, monotonic, as the
// original run-time's clock() counted wall time. Tests can set it.
#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

constexpr int32_t ticksPerSecond = 100;
constexpr std::chrono::nanoseconds tickLength{1000000000 / ticksPerSecond};

// Ticks since the clock's first use (or the value a test set).
int32_t tickCount();

// The time left until the running clock's next tick (a frozen clock's
// readers still wait real time).
std::chrono::nanoseconds timeToNextTick();

// Tests: freeze the clock at ticks until resumeTickClock().
void setTickCount(int32_t ticks);
void resumeTickClock();

} // namespace platform
