// The event queue shared by a posting window thread and a draining game thread.
#include "graphics/event_queue.h"

#include "graphics/pointer.h"
#include "graphics/tests/input_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using kernel_test::everyEventKind;
using EventQueueThreads = kernel_test::InputTest;

// Every posted record carries its sequence number: in the position of a
// motion, the buttons of a button event, the key of a key event, the data of
// an application message.
constexpr int32_t postedCount = 60000;
constexpr int16_t rowWidth = 1024;

int32_t post(int32_t sequence) {
    const auto low = static_cast<uint16_t>(sequence);
    switch (sequence % 4) {
    case 0:
        return MovePointer(static_cast<int16_t>(sequence % rowWidth),
                           static_cast<int16_t>(sequence / rowWidth), 0);
    case 1:
        return PostButtonEvent(sequence % 8 == 1 ? buttonDownEvent : buttonUpEvent, low);
    case 2:
        return PostKeyEvent(sequence % 8 == 2 ? keyDownEvent : keyUpEvent, 0x1e, low, 0);
    default: {
        eventRecord message{};
        message.kind = applicationEvent;
        message.data = static_cast<uint32_t>(sequence);
        return StoreEvent(&message);
    }
    }
}

int32_t sequenceOf(const eventRecord& record) {
    switch (record.kind) {
    case pointerMotionEvent:
        return record.y * rowWidth + record.x;
    case buttonDownEvent:
    case buttonUpEvent:
        return record.buttons;
    case keyDownEvent:
    case keyUpEvent:
        return record.key;
    default:
        return static_cast<int32_t>(record.data);
    }
}

TEST_F(EventQueueThreads, PostingAndDrainingThreads_LoseNothingButFullRingDrops) {
    static_assert(postedCount <= 0xFFFF, "sequence numbers travel in 16-bit fields");
    kernel_test::resetInput(64);
    SetEventMask(everyEventKind);
    LimitPointer(0, 0, rowWidth - 1, rowWidth - 1);

    std::vector<char> dropped(postedCount, 0);
    std::atomic<bool> firstDrop{false};
    std::atomic<bool> postingDone{false};

    std::thread window([&] {
        for (int32_t sequence = 0; sequence < postedCount; ++sequence) {
            if (post(sequence) == 1)
                continue;
            dropped[sequence] = 1;
            firstDrop.store(true);
        }
        postingDone.store(true);
    });

    // The game thread lets the ring fill once, so that the full rule is met.
    while (!firstDrop.load() && !postingDone.load())
        std::this_thread::yield();
    std::vector<int32_t> drained;
    for (;;) {
        const bool finished = postingDone.load();
        eventRecord peeked{};
        if (PeekEvent(1, &peeked) == 1) {
            // Only this thread takes records, so the one peeked is the one taken.
            eventRecord record{};
            EXPECT_EQ(KeyEvent(0, &record), 1);
            EXPECT_EQ(sequenceOf(record), sequenceOf(peeked));
            drained.push_back(sequenceOf(record));
        } else if (finished) {
            break;
        }
        int16_t x = 0, y = 0;
        GetPointerState(&x, &y, nullptr, nullptr);
    }
    window.join();

    std::vector<char> seen(postedCount, 0);
    int32_t previous = -1;
    for (int32_t sequence : drained) {
        ASSERT_LT(sequence, postedCount);
        ASSERT_GT(sequence, previous) << "records come out in the order they went in";
        ASSERT_FALSE(dropped[sequence]) << sequence << " was refused yet drained";
        seen[sequence] = 1;
        previous = sequence;
    }
    int32_t droppedCount = 0;
    for (int32_t sequence = 0; sequence < postedCount; ++sequence) {
        droppedCount += dropped[sequence];
        EXPECT_TRUE(seen[sequence] || dropped[sequence]) << sequence << " was lost";
    }
    EXPECT_GT(droppedCount, 0);
    EXPECT_EQ(static_cast<int32_t>(drained.size()) + droppedCount, postedCount);
}

TEST_F(EventQueueThreads, KeyEventWithWait_ReturnsTheRecordAnotherThreadPosts) {
    std::thread window([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PostKeyEvent(keyDownEvent, 0x1e, 'a', 0);
    });
    eventRecord record{};
    EXPECT_EQ(KeyEvent(1, &record), 1);
    window.join();
    EXPECT_EQ(record.kind, keyDownEvent);
    EXPECT_EQ(record.key, 'a');
}

// The idle reader's wait: nothing pending runs to the timeout; a record
// posted by another thread wakes it long before the timeout, and a wake-up
// always finds the record pending.
TEST_F(EventQueueThreads, WaitEvent_WakesOnAPostFromAnotherThreadAndTimesOutWithout) {
    using clock = std::chrono::steady_clock;
    auto start = clock::now();
    EXPECT_EQ(WaitEvent(20), 0);
    EXPECT_GE(clock::now() - start, std::chrono::milliseconds(20));

    constexpr int32_t rounds = 200;
    std::atomic<int32_t> taken{0};
    std::thread window([&] {
        for (int32_t round = 0; round < rounds; ++round) {
            while (taken.load() < round)
                std::this_thread::yield();
            PostKeyEvent(keyDownEvent, 0x1e, static_cast<uint16_t>(round), 0);
        }
    });
    start = clock::now();
    for (int32_t round = 0; round < rounds; ++round) {
        ASSERT_EQ(WaitEvent(10000), 1);
        eventRecord record{};
        ASSERT_EQ(KeyEvent(0, &record), 1);
        EXPECT_EQ(record.key, round);
        taken.store(round + 1);
    }
    window.join();
    EXPECT_LT(clock::now() - start, std::chrono::seconds(5)) << "every wait ended on its post";

    PostKeyEvent(keyDownEvent, 0x1e, 'a', 0);
    EXPECT_EQ(WaitEvent(0), 1) << "a pending record answers at once";
}

} // namespace
