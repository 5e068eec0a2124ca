// The front end's start-up state that tests change: whether the graphics and
// the input were started, the identity palette, the input record.
#include "frontend/startup/graphics_startup.h"
#include "frontend/startup/input_startup.h"
#include "testing/shared_state.h"

namespace {

const bool startKept = test_support::keepValues(graphicsStarted, inputRecord, frontScreenBitmap);

const bool armingKept = test_support::keepSharedState([] {
    return [ready = inputReady.load(), identity = identityPaletteInUse()] {
        inputReady.store(ready);
        BXIUseIdentity(identity);
    };
});

} // namespace
