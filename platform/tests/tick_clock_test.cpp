// The tick clock moves forward and can be frozen by tests.
#include "platform/tick_clock.h"

#include <gtest/gtest.h>

#include <thread>

TEST(TickClock, CountsHundredthsOfASecondAndCanBeFrozen) {
    int32_t before = platform::tickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    int32_t after = platform::tickCount();
    EXPECT_GE(after - before, 4);
    EXPECT_LE(after - before, 100);

    platform::setTickCount(1234);
    EXPECT_EQ(platform::tickCount(), 1234);
    platform::resumeTickClock();
    EXPECT_GE(platform::tickCount(), after);
}
