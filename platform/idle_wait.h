// The game loop's idle wait: a pass that found nothing to do sleeps until the
// next thing is due (a number of ticks of the 100 Hz clock, or no end), or
// less when input or host bytes arrive. The input writers wake it; the events
// it watches (the host's arrival event) wake it while they are signalled,
// without being reset by it.
#pragma once

#include "platform/named_event.h"

#include <cstdint>
#include <limits>

namespace platform {

// A wait without an end: only a wake-up or a watched event ends it.
constexpr int32_t idleWaitWithoutEnd = std::numeric_limits<int32_t>::max();

// Any thread: the next (or the current) idle wait ends at once.
void wakeIdleWait();

// Waits until the clock has counted ticks more ticks (at least its next one;
// a frozen clock's waits still last real time), a wake-up since the last
// wait, or a watched event signalled. True when woken before the end.
bool idleWaitTicks(int32_t ticks);
inline bool idleWaitUntilNextTick() {
    return idleWaitTicks(1);
}

// The event wakes the idle wait while it is signalled; its reader resets it.
void watchInIdleWait(EventHandle event);
void unwatchInIdleWait(EventHandle event);

// False when the event is watched and the last idle wait's poll found it not
// signalled, so a read of it now would find nothing; true otherwise.
bool idleWaitAnnounced(EventHandle event);

} // namespace platform
