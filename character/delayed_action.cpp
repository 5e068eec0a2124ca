// The deadline task of the status readouts.
#include "character/delayed_action.h"

#include "platform/tick_clock.h"
#include "toolkit/event_manager.h"

namespace {
uint32_t clockNow() {
    return static_cast<uint32_t>(platform::tickCount());
}
} // namespace

DelayedAction::DelayedAction(int32_t delay) {
    rearm(delay);
}

void DelayedAction::rearm(int32_t delay) {
    deadline = clockNow() + static_cast<uint32_t>(delay);
}

void DelayedAction::poll() {
    // The clock is compared unsigned, as its ticks are counted.
    if (clockNow() >= deadline)
        expire();
}

void DelayedAction::expire() {
    if (eventManager)
        eventManager->removeIdleTask(this);
    delete this;
}
