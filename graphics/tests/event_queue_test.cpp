// The event ring, its readers, the mask and the state record, and the input
// writers' records.
#include "graphics/event_queue.h"

#include "graphics/pointer.h"
#include "graphics/tests/input_fixture.h"
#include "platform/tick_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kernel_test::applicationMessage;
using kernel_test::everyEventKind;
using EventRing = kernel_test::InputTest;
using kernel_test::takeAll;

std::vector<uint32_t> dataOf(const std::vector<eventRecord>& records) {
    std::vector<uint32_t> values;
    for (const eventRecord& record : records)
        values.push_back(record.data);
    return values;
}

// Stores messages first..last - 1 and answers how many the ring took.
int32_t storeMessages(uint32_t first, uint32_t last) {
    // StoreEvent answers 1 for a record it took and 0 for one it dropped, so the sum is the number
    // stored. Storing goes on after a drop.
    int32_t stored = 0;
    for (uint32_t value = first; value < last; ++value) {
        const eventRecord message = applicationMessage(value);
        stored += StoreEvent(&message);
    }
    return stored;
}

TEST_F(EventRing, RingOf200_Holds199AndDropsNewRecordsUntilOneIsRead) {
    EXPECT_EQ(storeMessages(0, 199), 199);
    const eventRecord extra = applicationMessage(199);
    EXPECT_EQ(StoreEvent(&extra), 0);

    eventRecord oldest{};
    ASSERT_EQ(KeyEvent(0, &oldest), 1);
    EXPECT_EQ(oldest.data, 0u);
    const eventRecord after = applicationMessage(200);
    EXPECT_EQ(StoreEvent(&after), 1);

    // Records 0 to 198 went in, 199 was dropped, 0 was read and 200 took the freed place. That
    // leaves 1 to 198 followed by 200, again 199 records, with 198 at position 197.
    const std::vector<uint32_t> values = dataOf(takeAll());
    ASSERT_EQ(values.size(), 199u);
    EXPECT_EQ(values.front(), 1u);
    EXPECT_EQ(values[197], 198u);
    EXPECT_EQ(values.back(), 200u) << "the dropped record never entered the ring";
}

TEST_F(EventRing, Readers_TakeOldestFirstAndPeekWithoutTaking) {
    storeMessages(10, 13);

    eventRecord record{};
    // Positions count from 1 at the oldest record, so position 2 of 10, 11, 12 is 11. A position
    // past the last pending record answers 0 and fills in a record of kind 0.
    ASSERT_EQ(PeekEvent(2, &record), 1);
    EXPECT_EQ(record.data, 11u);
    ASSERT_EQ(PeekEvent(3, &record), 1) << "the last of the three pending";
    EXPECT_EQ(record.data, 12u);
    EXPECT_EQ(PeekEvent(4, &record), 0) << "only three are pending";
    EXPECT_EQ(record.kind, 0);
    ASSERT_EQ(PeekEvent(1, &record), 1);
    EXPECT_EQ(record.data, 10u);

    EXPECT_EQ(dataOf(takeAll()), (std::vector<uint32_t>{10, 11, 12}));
}

TEST_F(EventRing, EmptyRing_ReadersAnswerTheStateRecord) {
    SetEventMask(everyEventKind);
    MovePointer(30, 40, 1);
    PostKeyEvent(keyDownEvent, 0x1d, 0, 4);
    // Empties the ring so that the readers fall back on the state record, which still carries the
    // position and button of the move and the modifiers of the key.
    takeAll();

    eventRecord peeked{};
    EXPECT_EQ(PeekEvent(1, &peeked), 0);
    EXPECT_EQ(peeked.kind, 0);
    EXPECT_EQ(peeked.x, 30);
    EXPECT_EQ(peeked.y, 40);
    EXPECT_EQ(peeked.buttons, 1);
    EXPECT_EQ(peeked.modifiers, 4);

    eventRecord taken{};
    EXPECT_EQ(KeyEvent(0, &taken), 0);
    EXPECT_EQ(taken.x, 30);
    EXPECT_EQ(taken.modifiers, 4);
}

TEST_F(EventRing, StoreEvent_StampsTheClockSecondsLow16Bits) {
    // 123456 seconds do not fit in 16 bits, so the stamp is 123456 - 65536 = 57920. The 99 ticks
    // on top are part of a second and must not show.
    platform::setTickCount(123456 * platform::ticksPerSecond + 99);
    const eventRecord message = applicationMessage(7);
    StoreEvent(&message);
    eventRecord state{};
    // One record is pending, so position 2 gives the state record. It has to be read while the
    // clock is still held; the stored record is read after the clock runs again and must keep the
    // time of storing.
    PeekEvent(2, &state);
    platform::resumeTickClock();

    eventRecord taken{};
    ASSERT_EQ(KeyEvent(0, &taken), 1);
    EXPECT_EQ(taken.time, 123456 & 0xFFFF);
    EXPECT_EQ(state.time, 123456 & 0xFFFF) << "the state record is stamped when it is read";
}

TEST_F(EventRing, MaskWithoutMotion_QueuesNoMotionYetTheStateFollows) {
    EXPECT_EQ(MovePointer(100, 200, 2), 0);
    eventRecord record{};
    EXPECT_EQ(PeekEvent(1, &record), 0);

    int16_t x = 0, y = 0;
    uint16_t buttons = 0;
    GetPointerState(&x, &y, nullptr, &buttons);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);
    EXPECT_EQ(buttons, 2);
}

TEST_F(EventRing, MovePointer_ClampsToTheLimitsWithBothEdgesAllowed) {
    struct Case {
        int16_t x, y;
        int16_t expectedX, expectedY;
    };
    // The limits belong to the allowed area: x = 110 stays and 111 becomes 110, while 10 stays and
    // 5 becomes 10.
    const Case cases[] = {
        {50, 60, 50, 60},   {5, 60, 10, 60},      {111, 60, 110, 60},   {50, 19, 50, 20},
        {50, 221, 50, 220}, {110, 220, 110, 220}, {-300, 900, 10, 220}, {10, 20, 10, 20},
    };
    // Motion has to be in the mask, since the test counts the motion records that each move
    // queues.
    SetEventMask(everyEventKind);
    // Given corner to corner the wrong way round: the limits are ordered.
    LimitPointer(110, 220, 10, 20);
    for (const Case& c : cases) {
        MovePointer(0, 0, 0); // clamps to (10, 20)
        takeAll();
        MovePointer(c.x, c.y, 0);
        int16_t x = 0, y = 0;
        GetPointerState(&x, &y, nullptr, nullptr);
        EXPECT_EQ(x, c.expectedX) << c.x << ", " << c.y;
        EXPECT_EQ(y, c.expectedY) << c.x << ", " << c.y;
        const std::vector<eventRecord> queued = takeAll();
        // A move whose clamped target is the starting corner (10, 20) changes nothing and queues
        // no record, as in the last case.
        const bool moved = c.expectedX != 10 || c.expectedY != 20;
        ASSERT_EQ(queued.size(), moved ? 1u : 0u) << c.x << ", " << c.y;
        if (moved) {
            EXPECT_EQ(queued[0].kind, pointerMotionEvent);
            EXPECT_EQ(queued[0].x, c.expectedX);
            EXPECT_EQ(queued[0].y, c.expectedY);
        }
    }
}

// Each writer passes on part of a record, and the rest comes from what earlier input left behind.
// The button press has position (5, 6) from the move and modifiers 3 from the key before it, and
// the final key release has button 1 from the second move.
TEST_F(EventRing, InputWriters_FillTheirRecordsFromThePointerState) {
    SetEventMask(everyEventKind);
    MovePointer(5, 6, 0);
    PostKeyEvent(keyDownEvent, 0x2a, 0, 3);
    PostButtonEvent(buttonDownEvent, 1);
    MovePointer(7, 6, 1);
    PostKeyEvent(keyUpEvent, 0x1e, 'a', 0);

    const std::vector<eventRecord> queued = takeAll();
    ASSERT_EQ(queued.size(), 5u);
    EXPECT_EQ(queued[0].kind, pointerMotionEvent);
    EXPECT_EQ(queued[0].modifiers, 0);

    EXPECT_EQ(queued[1].kind, keyDownEvent);
    EXPECT_EQ(queued[1].scanCode, 0x2a);
    EXPECT_EQ(queued[1].modifiers, 3);
    EXPECT_EQ(queued[1].buttons, 0);

    EXPECT_EQ(queued[2].kind, buttonDownEvent);
    EXPECT_EQ(queued[2].buttons, 1);
    EXPECT_EQ(queued[2].x, 5);
    EXPECT_EQ(queued[2].y, 6);
    EXPECT_EQ(queued[2].modifiers, 3);

    EXPECT_EQ(queued[3].kind, pointerMotionEvent);
    EXPECT_EQ(queued[3].x, 7);
    EXPECT_EQ(queued[3].buttons, 1);
    EXPECT_EQ(queued[3].modifiers, 3);

    EXPECT_EQ(queued[4].kind, keyUpEvent);
    EXPECT_EQ(queued[4].key, 'a');
    EXPECT_EQ(queued[4].buttons, 1);
}

TEST_F(EventRing, MovePointer_ToTheLastPositionQueuesNothing) {
    SetEventMask(everyEventKind);
    EXPECT_EQ(MovePointer(40, 40, 0), 1);
    // The position decides whether motion is queued; a changed button state alone does not.
    // Clamping comes before that comparison, so (90, 31) counts as the same place as (50, 50) once
    // both end at (30, 30).
    EXPECT_EQ(MovePointer(40, 40, 1), 0);
    LimitPointer(0, 0, 30, 30);
    EXPECT_EQ(MovePointer(50, 50, 0), 1) << "clamped to (30, 30)";
    EXPECT_EQ(MovePointer(90, 31, 0), 0) << "clamped to (30, 30) again";
}

TEST_F(EventRing, TrackingOff_PointerInputIsNotTakenUntilTrackingReturns) {
    SetEventMask(everyEventKind);
    MovePointer(20, 20, 0);
    takeAll();
    TrackCursor(0);
    EXPECT_EQ(MovePointer(60, 70, 0), 0);
    EXPECT_EQ(PostButtonEvent(buttonDownEvent, 1), 0);

    int16_t x = 0, y = 0;
    // Starts at a value the call must overwrite, so that the 0 below is known to have been
    // written.
    uint16_t buttons = 9;
    GetPointerState(&x, &y, nullptr, &buttons);
    EXPECT_EQ(x, 20) << "no move is taken while not tracking";
    EXPECT_EQ(buttons, 0) << "no buttons are reported while not tracking";

    TrackCursor(1);
    GetPointerState(&x, &y, nullptr, &buttons);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(buttons, 1) << "the buttons were still recorded";
}

TEST_F(EventRing, QueueOff_InputIsNotQueuedButTheStateFollowsAndMessagesStillStore) {
    EventQueue(0);
    // Button presses pass the default mask, so the 0 here comes from the queue being off.
    // StoreEvent does not look at that switch, which is why the message further down is taken.
    EXPECT_EQ(PostButtonEvent(buttonDownEvent, 2), 0);
    EXPECT_EQ(PostKeyEvent(keyDownEvent, 0x1e, 'a', 0), 0);
    uint16_t buttons = 0;
    GetPointerState(nullptr, nullptr, nullptr, &buttons);
    EXPECT_EQ(buttons, 2);

    const eventRecord message = applicationMessage(5);
    EXPECT_EQ(StoreEvent(&message), 1);
    EventQueue(1);
    EXPECT_EQ(dataOf(takeAll()), (std::vector<uint32_t>{5}));
}

TEST_F(EventRing, GrafQueue_ReplacesTheRingOnlyWhileTheQueueIsOff) {
    GrafQueue(3);
    EXPECT_EQ(storeMessages(0, 5), 5) << "the queue is on: the ring of 200 stays";

    EventQueue(0);
    GrafQueue(3);
    EventQueue(1);
    EXPECT_EQ(takeAll().size(), 0u) << "the new ring starts empty";
    // A ring of 3 holds two records, one less than its size, as with the ring of 200.
    EXPECT_EQ(storeMessages(0, 5), 2);

    EventQueue(0);
    GrafQueue(0);
    // The two records from before still fill the ring. Had the call made a new one, it would start
    // empty and take some of these messages.
    EXPECT_EQ(storeMessages(0, 5), 0) << "a size of 0 keeps the full ring of 3";
    GrafQueue(INT32_MAX);
    EXPECT_EQ(storeMessages(0, 5), 0) << "a ring too large to allocate keeps the full ring of 3";
}

TEST_F(EventRing, StopEvent_ReleasesTheRingAndAQueueOnMakesTheDefaultOne) {
    storeMessages(0, 3);
    StopEvent();
    EXPECT_EQ(storeMessages(0, 1), 0);
    eventRecord record{};
    EXPECT_EQ(KeyEvent(0, &record), 0);

    EventQueue(1);
    // The attempt with 200 messages can reach the expected count only while defaultEventRingSize
    // is at most 201.
    EXPECT_EQ(storeMessages(0, 200), defaultEventRingSize - 1);
    // Makes room first, so that the 0 from the move below comes from the mask and not from a full
    // ring.
    takeAll();
    EXPECT_EQ(MovePointer(300, 300, 0), 0) << "the default mask leaves motion out";
    EXPECT_EQ(PostButtonEvent(buttonDownEvent, 1), 1);
}

// These calls run without the input fixture. The -1 keeps a missing record apart from 0, which
// stands for a dropped record or for nothing pending.
TEST(EventQueueArguments, MissingRecordsAnswerMinusOne) {
    EXPECT_EQ(StoreEvent(nullptr), -1);
    EXPECT_EQ(KeyEvent(0, nullptr), -1);
    EXPECT_EQ(PeekEvent(1, nullptr), -1);
}

} // namespace
