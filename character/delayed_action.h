// An idle task with a deadline in clock ticks: once the clock reaches it, the
// task leaves the idle list and is destroyed, and the subclass's destructor
// does the delayed work.
#pragma once

#include "toolkit/callback.h"

#include <cstdint>

class DelayedAction : public Callback {
  public:
    // The deadline is delay ticks from now; the creator adds the task to the
    // event manager's idle list.
    explicit DelayedAction(int32_t delay);
    ~DelayedAction() override = default;

    void invoke(VXWidget*, const InputEvent*) override { poll(); }
    // Nothing to do before the deadline.
    int32_t ticksUntilDue(int32_t now) const override { return ticksUntil(deadline, now); }
    void rearm(int32_t delay);
    virtual void poll();
    // Leaves the idle list and destroys the task: nothing of it may be
    // touched afterwards.
    virtual void expire();

    uint32_t deadline = 0;
};
