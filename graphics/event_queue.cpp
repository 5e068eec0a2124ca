// The event ring, its lock, mask and state record, and the queue's readers.
#include "graphics/event_queue.h"

#include "frontend/services/memory_hooks.h"
#include "graphics/grafmap.h"
#include "platform/idle_wait.h"
#include "platform/tick_clock.h"

#include <chrono>
#include <condition_variable>
#include <limits>
#include <thread>

namespace {

// Empty when both indices are equal; one slot always stays free, so a ring
// of capacity records holds capacity - 1.
struct eventRing {
    eventRecord* records = nullptr; // from BXIMemAlloc
    int32_t capacity = 0;
    int32_t writeIndex = 0;
    int32_t readIndex = 0;
};

eventRing ring;
bool queueOn = false;
uint16_t eventMask = 0;
eventRecord stateRecord{};

uint16_t timeStamp() {
    return static_cast<uint16_t>(platform::tickCount() / platform::ticksPerSecond);
}

int32_t pendingLocked() {
    if (!ring.records)
        return 0;
    const int32_t pending = ring.writeIndex - ring.readIndex;
    return pending < 0 ? pending + ring.capacity : pending;
}

// A new empty ring of capacity records, or false (the old one kept) when it
// cannot be allocated.
bool replaceRingLocked(int32_t capacity) {
    if (capacity <= 0 || capacity > std::numeric_limits<int32_t>::max() / int32_t{sizeof(eventRecord)})
        return false;
    auto* records = static_cast<eventRecord*>(BXIMemAlloc(capacity * int32_t{sizeof(eventRecord)}));
    if (!records)
        return false;
    BXIMemFree(ring.records);
    ring = eventRing{records, capacity, 0, 0};
    return true;
}

// Signalled by every stored record; waited on with eventQueueLock() held.
// Never destroyed, like the lock.
std::condition_variable& eventArrival() {
    static auto* arrival = new std::condition_variable;
    return *arrival;
}

void copyStateLocked(eventRecord* out) {
    *out = stateRecord;
    out->time = timeStamp();
}

} // namespace

std::mutex& eventQueueLock() {
    // Never destroyed: the window thread may still post while the process ends.
    static std::mutex* lock = new std::mutex;
    return *lock;
}

bool eventQueueTakes(eventKind kind) {
    return queueOn && (eventMask & kind) != 0;
}

int32_t storeEventLocked(const eventRecord& record) {
    if (!ring.records)
        return 0;
    const int32_t next = (ring.writeIndex + 1) % ring.capacity;
    if (next == ring.readIndex)
        return 0;
    eventRecord& slot = ring.records[ring.writeIndex];
    slot = record;
    slot.time = timeStamp();
    ring.writeIndex = next;
    eventArrival().notify_all();
    platform::wakeIdleWait();
    return 1;
}

eventRecord& eventStateLocked() {
    return stateRecord;
}

void EventQueue(int32_t on) {
    GrafTrace("EventQueue Called - (%d)", on);
    std::lock_guard guard(eventQueueLock());
    queueOn = on != 0;
    if (queueOn && !ring.records && replaceRingLocked(defaultEventRingSize))
        eventMask = defaultEventMask;
}

void GrafQueue(int32_t size) {
    GrafTrace("GrafQueue Called - (%d)", size);
    std::lock_guard guard(eventQueueLock());
    if (!queueOn)
        replaceRingLocked(size);
}

void SetEventMask(uint16_t mask) {
    std::lock_guard guard(eventQueueLock());
    eventMask = mask;
}

int32_t StoreEvent(const eventRecord* record) {
    if (!record)
        return -1;
    std::lock_guard guard(eventQueueLock());
    return storeEventLocked(*record);
}

int32_t KeyEvent(int32_t wait, eventRecord* out) {
    if (!out)
        return -1;
    for (;;) {
        {
            std::lock_guard guard(eventQueueLock());
            if (pendingLocked() > 0) {
                *out = ring.records[ring.readIndex];
                ring.readIndex = (ring.readIndex + 1) % ring.capacity;
                return 1;
            }
            if (wait == 0) {
                copyStateLocked(out);
                return 0;
            }
        }
        // The lock is free between looks, so the writers can fill the ring.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

int32_t PeekEvent(int32_t n, eventRecord* out) {
    if (!out)
        return -1;
    std::lock_guard guard(eventQueueLock());
    if (n >= 1 && pendingLocked() >= n) {
        *out = ring.records[(ring.readIndex + n - 1) % ring.capacity];
        return 1;
    }
    copyStateLocked(out);
    out->kind = 0;
    return 0;
}

void StopEvent() {
    GrafTrace("StopEvent Called");
    std::lock_guard guard(eventQueueLock());
    queueOn = false;
    BXIMemFree(ring.records);
    ring = eventRing{};
}

int32_t WaitEvent(int32_t milliseconds) {
    std::unique_lock lock(eventQueueLock());
    eventArrival().wait_for(lock, std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds),
                            [] { return pendingLocked() > 0; });
    return pendingLocked() > 0 ? 1 : 0;
}
