// The platform's state that tests change: the registry file in use and the
// tick clock. Every test starts as the program did: the default registry
// file of its own settings folder, found at first use, and the running clock.
#include "platform/registry.h"
#include "platform/tick_clock.h"
#include "testing/shared_state.h"

namespace {

const bool platformKept = test_support::keepSharedState([] {
    return [] {
        platform::setRegistryFile("");
        platform::resumeTickClock();
    };
});

} // namespace
