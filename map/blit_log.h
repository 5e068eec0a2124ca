// For the redraw bench: every copy of pixels the map makes can be kept as a
// call that repeats it with the same arguments, into the same port.
#pragma once

#include <functional>
#include <utility>
#include <vector>

struct MapBlitLog {
    std::vector<std::function<void()>> calls;
};

// Null except while a bench records.
extern MapBlitLog* mapBlitLog;

template <typename Call> inline void logBlit(Call&& call) {
    if (mapBlitLog)
        mapBlitLog->calls.emplace_back(std::forward<Call>(call));
}
