// The idle wait: a number of ticks of the clock (or no end), cut short by a
// wake-up from another thread or by a watched event, which it leaves
// signalled; what its poll found quiet is not worth a read.
#include "platform/idle_wait.h"

#include "platform/named_event.h"
#include "platform/tick_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(IdleWait, WithNothingToWakeItLastsAtMostOneTick) {
    platform::idleWaitUntilNextTick(); // takes a wake-up an earlier test left
    // Each wait ends at the clock's next tick, never before it. A loaded
    // machine may wake it a tick late now and then, not on every pass; a
    // wait that lasted a tick more would never end within one tick.
    int32_t fewest = std::numeric_limits<int32_t>::max();
    for (int pass = 0; pass < 10; ++pass) {
        const int32_t before = platform::tickCount();
        EXPECT_FALSE(platform::idleWaitUntilNextTick());
        const int32_t ticks = platform::tickCount() - before;
        EXPECT_GE(ticks, 1);
        fewest = std::min(fewest, ticks);
    }
    EXPECT_EQ(fewest, 1);
}

TEST(IdleWait, AWakeUpFromAnotherThreadOrBeforeTheWaitEndsItAtOnce) {
    platform::wakeIdleWait();
    EXPECT_TRUE(platform::idleWaitUntilNextTick()) << "a wake-up that came before the wait";
    // Posted while the wait sleeps: many waits in a row, each woken.
    for (int pass = 0; pass < 20; ++pass) {
        std::thread waker([] {
            std::this_thread::sleep_for(2ms);
            platform::wakeIdleWait();
        });
        while (!platform::idleWaitUntilNextTick()) {
        }
        waker.join();
    }
}

TEST(IdleWait, AWatchedEventEndsEveryWaitUntilItsReaderResetsIt) {
    const platform::EventHandle event = platform::createNamedEvent(nullptr);
    platform::watchInIdleWait(event);
    platform::setEvent(event);
    EXPECT_TRUE(platform::idleWaitUntilNextTick());
    EXPECT_TRUE(platform::idleWaitUntilNextTick());
    EXPECT_EQ(platform::isEventSet(event), 1) << "the wait does not reset it";
    EXPECT_FALSE(platform::idleWaitUntilNextTick());
    platform::unwatchInIdleWait(event);
    platform::setEvent(event);
    EXPECT_FALSE(platform::idleWaitUntilNextTick()) << "no longer watched";
}

TEST(IdleWait, AWaitWithoutEndEndsOnAWakeUp) {
    platform::idleWaitUntilNextTick();
    platform::wakeIdleWait();
    EXPECT_TRUE(platform::idleWaitTicks(platform::idleWaitWithoutEnd));
}

TEST(IdleWait, AnEventThePollFoundQuietIsNotAnnouncedUntilAPollFindsItSignalled) {
    const platform::EventHandle event = platform::createNamedEvent(nullptr);
    EXPECT_TRUE(platform::idleWaitAnnounced(event)) << "an event no wait watches may always be read";
    platform::watchInIdleWait(event);
    EXPECT_TRUE(platform::idleWaitAnnounced(event)) << "not polled yet";
    platform::wakeIdleWait();
    platform::idleWaitUntilNextTick();
    EXPECT_FALSE(platform::idleWaitAnnounced(event));
    // Signalled after the poll: the next wait ends at once and announces it.
    platform::setEvent(event);
    EXPECT_FALSE(platform::idleWaitAnnounced(event));
    EXPECT_TRUE(platform::idleWaitTicks(platform::idleWaitWithoutEnd));
    EXPECT_TRUE(platform::idleWaitAnnounced(event));
    EXPECT_EQ(platform::isEventSet(event), 1);
    platform::unwatchInIdleWait(event);
    platform::clearEvent(event);
}

} // namespace
