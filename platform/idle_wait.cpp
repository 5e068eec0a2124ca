// The idle wait on poll: an eventfd of its own for the input writers' wake-up
// and the watched events' eventfds, with the time left to the wait's end. The
// poll list is built again only when the watched events change.
#include "platform/idle_wait.h"

#include "platform/tick_clock.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <mutex>
#include <vector>

namespace platform {
namespace {

int wakeDescriptor() {
    static const int descriptor = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return descriptor;
}

struct WatchedEvent {
    EventHandle event;
    // The last wait's poll found it not signalled.
    bool quiet;
};

std::mutex watchedLock;
std::vector<WatchedEvent> watched;
// Raised by every change of the watched events; the wait rebuilds its list then.
uint32_t watchedChanges = 0;

// The waiting thread's poll list: the wake-up first, then the watched events.
struct PollList {
    std::vector<pollfd> descriptors;
    std::vector<EventHandle> events;
    uint32_t builtAt = ~0u;
};

void rebuildIfChanged(PollList& list) {
    std::lock_guard<std::mutex> guard(watchedLock);
    if (list.builtAt == watchedChanges)
        return;
    list.descriptors.assign(1, pollfd{wakeDescriptor(), POLLIN, 0});
    list.events.clear();
    for (const WatchedEvent& entry : watched) {
        list.descriptors.push_back({static_cast<int>(entry.event - 1), POLLIN, 0});
        list.events.push_back(entry.event);
    }
    list.builtAt = watchedChanges;
}

void noteQuiet(const PollList& list, bool timedOut) {
    std::lock_guard<std::mutex> guard(watchedLock);
    for (size_t n = 0; n < list.events.size(); ++n)
        for (WatchedEvent& entry : watched)
            if (entry.event == list.events[n])
                entry.quiet = timedOut || !(list.descriptors[n + 1].revents & POLLIN);
}

} // namespace

void wakeIdleWait() {
    if (wakeDescriptor() >= 0)
        while (::eventfd_write(wakeDescriptor(), 1) != 0 && errno == EINTR) {
        }
}

bool idleWaitTicks(int32_t ticks) {
    static PollList list;
    rebuildIfChanged(list);
    timespec timeout{};
    const timespec* end = nullptr;
    if (ticks != idleWaitWithoutEnd) {
        const auto left = timeToNextTick() + tickLength * (std::max(ticks, 1) - 1);
        timeout = timespec{static_cast<time_t>(left.count() / 1000000000),
                           static_cast<long>(left.count() % 1000000000)};
        end = &timeout;
    }
    int ready;
    while ((ready = ::ppoll(list.descriptors.data(), list.descriptors.size(), end, nullptr)) < 0 &&
           errno == EINTR) {
    }
    // A failed poll tells nothing: the events stay as they were.
    if (ready >= 0)
        noteQuiet(list, ready == 0);
    if (ready <= 0)
        return false;
    if (list.descriptors[0].revents & POLLIN) {
        eventfd_t count = 0;
        ::eventfd_read(wakeDescriptor(), &count);
    }
    return true;
}

void watchInIdleWait(EventHandle event) {
    if (event <= 0)
        return;
    std::lock_guard<std::mutex> guard(watchedLock);
    const auto same = [event](const WatchedEvent& entry) { return entry.event == event; };
    if (std::find_if(watched.begin(), watched.end(), same) == watched.end()) {
        // Not yet polled: a read may find it signalled.
        watched.push_back({event, false});
        ++watchedChanges;
    }
}

void unwatchInIdleWait(EventHandle event) {
    std::lock_guard<std::mutex> guard(watchedLock);
    const auto same = [event](const WatchedEvent& entry) { return entry.event == event; };
    watched.erase(std::remove_if(watched.begin(), watched.end(), same), watched.end());
    ++watchedChanges;
}

bool idleWaitAnnounced(EventHandle event) {
    std::lock_guard<std::mutex> guard(watchedLock);
    for (const WatchedEvent& entry : watched)
        if (entry.event == event)
            return !entry.quiet;
    return true;
}

} // namespace platform
