// Waiting in the tests for a state that another thread or process brings
// about: the state is asked for again and again until it holds or the bound
// passes. The bounds are generous, so that a loaded machine still gets
// there; a test that passes waits only as long as the state takes.
#pragma once

#include <chrono>
#include <thread>

namespace test_support {

// Long enough for a loaded machine, short enough to fail a stuck test soon.
constexpr std::chrono::milliseconds loadedMachineBound = std::chrono::seconds(30);

// Whether state() held within bound; it is asked once more after the bound.
template <typename State>
bool waitUntil(State state, std::chrono::milliseconds bound = loadedMachineBound,
               std::chrono::milliseconds poll = std::chrono::milliseconds(5)) {
    const auto until = std::chrono::steady_clock::now() + bound;
    for (;;) {
        if (state())
            return true;
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(poll);
    }
}

} // namespace test_support
