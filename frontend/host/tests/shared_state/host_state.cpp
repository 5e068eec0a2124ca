// The window host's state that tests change: the key queue, empty at every
// test's start as at the program's.
#include "frontend/host/input_handoff.h"
#include "testing/shared_state.h"

namespace {

const bool keysKept = test_support::keepSharedState([] { return [] { clearKeyQueue(); }; });

} // namespace
