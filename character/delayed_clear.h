// The delayed clear of a readout's shown change: once its deadline passes it
// hands the readout back its plain look.
#pragma once

#include "character/delayed_action.h"

// What a readout does when its shown change is cleared.
class ChangeClearTarget {
  public:
    virtual ~ChangeClearTarget() = default;
    virtual void clearChange() = 0;
};

class ChangeClear final : public DelayedAction {
  public:
    ChangeClear(ChangeClearTarget* readout, int32_t delay) : DelayedAction(delay), target(readout) {}
    // The clear's work; a readout that goes first detaches it.
    ~ChangeClear() override {
        if (target)
            target->clearChange();
    }
    void detach() { target = nullptr; }
    // A readout that goes with its clear still waiting drops it undone.
    static void drop(ChangeClear*& pending);

  private:
    ChangeClearTarget* target; // not owned
};
