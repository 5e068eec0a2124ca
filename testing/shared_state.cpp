// The registered snapshots of shared state and those taken for the running test.
#include "testing/shared_state.h"

#include <vector>

namespace test_support {

namespace {

// Function statics: the keepers register during static initialisation.
std::vector<StateSnapshot>& snapshots() {
    static std::vector<StateSnapshot> registered;
    return registered;
}

std::vector<std::function<void()>>& restorers() {
    static std::vector<std::function<void()>> taken;
    return taken;
}

} // namespace

bool keepSharedState(StateSnapshot snapshot) {
    snapshots().push_back(std::move(snapshot));
    return true;
}

void saveSharedState() {
    restorers().clear();
    for (const StateSnapshot& snapshot : snapshots())
        restorers().push_back(snapshot());
}

void restoreSharedState() {
    for (auto restorer = restorers().rbegin(); restorer != restorers().rend(); ++restorer)
        (*restorer)();
    restorers().clear();
}

} // namespace test_support
