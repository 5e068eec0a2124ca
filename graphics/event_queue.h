// The kernel's event queue: one ring of input and application records shared
// by the window thread, which writes input, and the game thread, which reads.
#pragma once

#include <cstdint>
#include <mutex>

using eventKind = uint8_t;
constexpr eventKind pointerMotionEvent = 1;
constexpr eventKind buttonDownEvent = 2;
constexpr eventKind buttonUpEvent = 4;
constexpr eventKind keyDownEvent = 8;
constexpr eventKind keyUpEvent = 16;
constexpr eventKind applicationEvent = 0x20;

// Fields a producer does not set are 0 in its records.
struct eventRecord {
    uint16_t time; // low 16 bits of the seconds of the tick clock
    eventKind kind;
    uint16_t key;
    uint16_t scanCode;
    uint16_t modifiers;
    uint16_t buttons;
    int16_t x; // screen (grafmap) coordinates
    int16_t y;
    uint32_t data; // the value of an application message
};

// The ring the queue makes when none exists, and the mask it starts with.
constexpr int32_t defaultEventRingSize = 150;
constexpr uint16_t defaultEventMask = 0x1E;

// On: the queue takes input (making the default ring when there is none).
// Off: it takes none; the ring and what it holds stay.
void EventQueue(int32_t on);
// While the queue is off: a new empty ring of size records (size - 1 usable).
void GrafQueue(int32_t size);
// The kinds that the input writers queue.
void SetEventMask(uint16_t mask);
// Stamps and queues a copy of record: 1, 0 when the ring is full (dropped), -1 for null.
int32_t StoreEvent(const eventRecord* record);
// Takes the oldest record into out: 1. With wait 0 and nothing pending, out
// gets the state record and the answer is 0; with wait set it waits for one.
int32_t KeyEvent(int32_t wait, eventRecord* out);
// Copies the n-th pending record (1 the oldest) without taking it: 1. When
// fewer are pending, out gets the state record with kind 0: 0.
int32_t PeekEvent(int32_t n, eventRecord* out);
// Queue off, the ring released.
void StopEvent();
// Waits until a record is pending or milliseconds have passed, whichever
// comes first: 1 when a record is pending, else 0. The writers wake it, so an
// idle reader sleeps without delaying input.
int32_t WaitEvent(int32_t milliseconds);

// Within the kernel. The one lock of the queue and of the pointer state; it
// lives as long as the process, so no thread can ever be inside a dead lock.
std::mutex& eventQueueLock();
// With the lock held: whether the queue is on and the mask holds kind.
bool eventQueueTakes(eventKind kind);
// With the lock held: StoreEvent.
int32_t storeEventLocked(const eventRecord& record);
// With the lock held: the record of the current modifiers, buttons and
// pointer position that the readers answer when nothing is pending.
eventRecord& eventStateLocked();
