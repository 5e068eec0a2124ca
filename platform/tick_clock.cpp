// Monotonic 100 Hz clock with a test override.
#include "platform/tick_clock.h"

#include <atomic>
#include <chrono>

namespace platform {
namespace {

// Counts 10 ms ticks from a start instant fixed at first use, unless a test has stored a count to
// be answered instead.
std::atomic<bool> frozen{false};
std::atomic<int32_t> frozenTicks{0};

std::chrono::steady_clock::time_point clockStart() {
    static const auto start = std::chrono::steady_clock::now();
    return start;
}

} // namespace

int32_t tickCount() {
    if (frozen.load())
        return frozenTicks.load();
    auto elapsed = std::chrono::steady_clock::now() - clockStart();
    return static_cast<int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() / 10);
}

std::chrono::nanoseconds timeToNextTick() {
    constexpr std::chrono::nanoseconds tick = std::chrono::milliseconds(10);
    const auto elapsed = std::chrono::steady_clock::now() - clockStart();
    // The remainder is below a tick, so the answer is never zero: 23 ms gives 7 ms, 20 ms a full
    // 10.
    return tick - std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed) % tick;
}

void setTickCount(int32_t ticks) {
    // Stored before the flag, so a reader that finds the clock frozen does not get an older count.
    frozenTicks.store(ticks);
    frozen.store(true);
}

void resumeTickClock() {
    frozen.store(false);
}

} // namespace platform
