// The delayed clear of a readout's shown change.
#include "character/delayed_clear.h"

#include "toolkit/event_manager.h"

void ChangeClear::drop(ChangeClear*& pending) {
    if (!pending)
        return;
    pending->detach();
    if (eventManager)
        eventManager->removeIdleTask(pending);
    delete pending;
    pending = nullptr;
}
