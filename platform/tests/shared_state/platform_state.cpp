// The platform's state that tests change: the registry file in use, the tick
// clock, the name before the lines on standard error and their filter. Every
// test starts as the program did: the default registry file of its own
// settings folder, found at first use, the running clock, the name "morvane"
// and every line written.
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
        platform::setDiagnosticFilter(nullptr);
    };
});

} // namespace
