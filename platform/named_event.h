// Named events as the game and the communication library share them: an
// auto-reset event, not signalled when created, backed by an eventfd.
#pragma once

#include <cstdint>

namespace platform {

// An event's handle; 0 is no event. It passes between the client and the
// communication library as a plain integer.
using EventHandle = intptr_t;

// The event of that name, created not signalled on first use; a later call
// with the same name answers the same event, as named events do. 0 on failure.
EventHandle createNamedEvent(const char* name);

// 1 when the event is signalled, which also resets it; 0 when it is not or the
// handle is no event. Never waits.
int32_t isEventSet(EventHandle event);

// Resets the event.
void clearEvent(EventHandle event);

// Signals the event; safe from any thread.
void setEvent(EventHandle event);

} // namespace platform
