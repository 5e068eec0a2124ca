// Shared state that a test may change and must not hand on to the next test:
// each subsystem names its globals once (in its tests/shared_state folder),
// and the test programs' main saves them before every test and puts them
// back after it, whatever the test did.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <iterator>
#include <tuple>
#include <utility>

namespace test_support {

// Takes a snapshot of some state and answers the function that puts it back.
using StateSnapshot = std::function<std::function<void()>()>;

// Adds a snapshot to those taken before every test; answers true, so that a
// namespace-scope constant can register it.
bool keepSharedState(StateSnapshot snapshot);

// Keeps each global by value: its value before the test is assigned back.
template <typename... Globals> bool keepValues(Globals&... globals) {
    return keepSharedState([&globals...] {
        return [&globals..., saved = std::make_tuple(globals...)]() mutable {
            std::tie(globals...) = std::move(saved);
        };
    });
}

// Keeps a table by its entries, which keepValues cannot assign.
template <typename Entry, std::size_t count> bool keepArray(Entry (&table)[count]) {
    return keepSharedState([&table] {
        std::array<Entry, count> saved;
        std::copy(std::begin(table), std::end(table), saved.begin());
        return [&table, saved] { std::copy(saved.begin(), saved.end(), std::begin(table)); };
    });
}

// The snapshots taken, put back in the reverse order of their registration.
void saveSharedState();
void restoreSharedState();

} // namespace test_support
