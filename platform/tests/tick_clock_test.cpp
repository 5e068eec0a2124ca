// The tick clock moves forward and can be frozen by tests.
#include "platform/tick_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using steadyClock = std::chrono::steady_clock;

int64_t hundredthsBetween(steadyClock::time_point from, steadyClock::time_point to) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count() / 10;
}

} // namespace

TEST(TickClock, CountsHundredthsOfASecondAndCanBeFrozen) {
    // The ticks counted lie between the time that surely passed between the
    // two reads and the time that may have: a clock of milliseconds or of
    // seconds falls outside however long the machine makes the sleep.
    const auto outerStart = steadyClock::now();
    const int32_t before = platform::tickCount();
    const auto innerStart = steadyClock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto innerEnd = steadyClock::now();
    const int32_t after = platform::tickCount();
    const auto outerEnd = steadyClock::now();
    EXPECT_GE(after - before, hundredthsBetween(innerStart, innerEnd) - 1);
    EXPECT_LE(after - before, hundredthsBetween(outerStart, outerEnd) + 1);

    platform::setTickCount(1234);
    EXPECT_EQ(platform::tickCount(), 1234);
    platform::resumeTickClock();
    EXPECT_GE(platform::tickCount(), after);
}
