// The game loop's idle wait: a pass that found nothing to do sleeps until the
// next tick of the 100 Hz clock, or less when input or host bytes arrive. The
// input writers wake it; the events it watches (the host's arrival event) wake
// it while they are signalled, without being reset by it.
#pragma once

#include "platform/named_event.h"

namespace platform {

// Any thread: the next (or the current) idle wait ends at once.
void wakeIdleWait();

// Waits until the clock's next tick, a wake-up since the last wait, or a
// watched event signalled. True when woken before the tick.
bool idleWaitUntilNextTick();

// The event wakes the idle wait while it is signalled; its reader resets it.
void watchInIdleWait(EventHandle event);
void unwatchInIdleWait(EventHandle event);

} // namespace platform
