// The platform's state that tests change: the registry file in use, the tick
// clock and the name before the lines on standard error. Every test starts as
// the program did: the default registry file of its own settings folder,
// found at first use, the running clock and the name "morvane".
#include "platform/diagnostic.h"
#include "platform/registry.h"
#include "platform/tick_clock.h"
#include "testing/shared_state.h"

namespace {

const bool platformKept = test_support::keepSharedState([] {
    return [] {
        platform::setRegistryFile("");
        platform::resumeTickClock();
        platform::setDiagnosticProgramName("morvane");
    };
});

} // namespace
