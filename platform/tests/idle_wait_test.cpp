// The idle wait: at most one tick of the clock, cut short by a wake-up from
// another thread or by a watched event, which it leaves signalled.
#include "platform/idle_wait.h"

#include "platform/named_event.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

TEST(IdleWait, WithNothingToWakeItLastsAtMostOneTick) {
    platform::idleWaitUntilNextTick(); // takes a wake-up an earlier test left
    for (int pass = 0; pass < 5; ++pass) {
        const auto before = Clock::now();
        EXPECT_FALSE(platform::idleWaitUntilNextTick());
        // One tick is 10 ms; the rest is room for a loaded machine.
        EXPECT_LT(Clock::now() - before, 40ms);
    }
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

} // namespace
