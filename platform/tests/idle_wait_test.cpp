// The idle wait: a number of ticks of the clock (or no end), cut short by a
// wake-up from another thread or by a watched event, which it leaves
// signalled; what its poll found quiet is not worth a read.
#include "platform/idle_wait.h"

#include "platform/named_event.h"
#include "platform/tick_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(IdleWait, WithNothingToWakeItLastsAtMostOneTick) {
    platform::idleWaitUntilNextTick(); // takes a wake-up an earlier test left
    // Each wait ends at the clock's next tick, never before it. A thread
    // starved on a loaded machine may come back a tick or more late, pass
    // after pass, so the test waits for one pass that comes back at the next
    // tick: a wait that lasts a tick more never does, however long it goes on.
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    int32_t passes = 0;
    bool atTheNextTick = false;
    while (!atTheNextTick && std::chrono::steady_clock::now() < giveUp) {
        const int32_t before = platform::tickCount();
        ASSERT_FALSE(platform::idleWaitUntilNextTick());
        const int32_t ticks = platform::tickCount() - before;
        ASSERT_GE(ticks, 1) << "a wait ended before the next tick";
        atTheNextTick = ticks == 1;
        ++passes;
    }
    EXPECT_TRUE(atTheNextTick) << "no wait of " << passes << " ended at the next tick";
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
