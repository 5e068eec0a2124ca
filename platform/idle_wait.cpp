// The idle wait on poll: an eventfd of its own for the input writers' wake-up
// and the watched events' eventfds, with the time left to the next tick.
#include "platform/idle_wait.h"

#include "platform/tick_clock.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <mutex>
#include <vector>

namespace platform {
namespace {

int wakeDescriptor() {
    static const int descriptor = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return descriptor;
}

std::mutex watchedLock;
std::vector<EventHandle>& watchedEvents() {
    static std::vector<EventHandle> events;
    return events;
}

} // namespace

void wakeIdleWait() {
    if (wakeDescriptor() >= 0)
        while (::eventfd_write(wakeDescriptor(), 1) != 0 && errno == EINTR) {
        }
}

bool idleWaitUntilNextTick() {
    std::vector<pollfd> descriptors;
    descriptors.push_back({wakeDescriptor(), POLLIN, 0});
    {
        std::lock_guard<std::mutex> guard(watchedLock);
        for (EventHandle event : watchedEvents())
            descriptors.push_back({static_cast<int>(event - 1), POLLIN, 0});
    }
    const auto left = timeToNextTick();
    const timespec timeout{static_cast<time_t>(left.count() / 1000000000),
                           static_cast<long>(left.count() % 1000000000)};
    int ready;
    while ((ready = ::ppoll(descriptors.data(), descriptors.size(), &timeout, nullptr)) < 0 &&
           errno == EINTR) {
    }
    if (ready <= 0)
        return false;
    if (descriptors[0].revents & POLLIN) {
        eventfd_t count = 0;
        ::eventfd_read(wakeDescriptor(), &count);
    }
    return true;
}

void watchInIdleWait(EventHandle event) {
    if (event <= 0)
        return;
    std::lock_guard<std::mutex> guard(watchedLock);
    std::vector<EventHandle>& events = watchedEvents();
    if (std::find(events.begin(), events.end(), event) == events.end())
        events.push_back(event);
}

void unwatchInIdleWait(EventHandle event) {
    std::lock_guard<std::mutex> guard(watchedLock);
    std::vector<EventHandle>& events = watchedEvents();
    events.erase(std::remove(events.begin(), events.end(), event), events.end());
}

} // namespace platform
