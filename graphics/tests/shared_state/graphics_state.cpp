// The kernel's state that tests change: the current and screen ports and
// grafmaps, the pens, fonts and colours, the pointer and the input state.
#include "graphics/blitters.h"
#include "graphics/colour_lookup.h"
#include "graphics/event_queue.h"
#include "graphics/grafmap.h"
#include "graphics/grafport.h"
#include "graphics/pen.h"
#include "graphics/pointer.h"
#include "testing/shared_state.h"

#include <mutex>

namespace {

const bool portsKept = test_support::keepValues(theGrafPort, defaultGrafPort, screenPort, screenGrafmap,
                                                currentGrafmap, currentFont, defaultFont, currentPatternSet,
                                                currentDashTable, defaultPatternSet, outlineCutSide);

const bool coloursKept = test_support::keepArray(colorTable) && test_support::keepValues(colorIndex);
const bool dashesKept = test_support::keepArray(builtinDashTable);

// The pointer and the input state record, under the queue's lock; the queue
// itself is stopped, as it stood at the program's start, so that no record
// of a test waits in it for the next.
const bool inputKept = test_support::keepSharedState([] {
    std::lock_guard guard(eventQueueLock());
    return [pointer = pointerStateLocked(), state = eventStateLocked()] {
        StopEvent();
        std::lock_guard guard(eventQueueLock());
        pointerStateLocked() = pointer;
        eventStateLocked() = state;
    };
});

} // namespace
