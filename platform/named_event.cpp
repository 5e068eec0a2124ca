// Named events on eventfd: the counter's read both tests and resets, which is
// the auto-reset wait of zero milliseconds.
#include "platform/named_event.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <string>

namespace platform {
namespace {

// A handle is the descriptor + 1, so that descriptor 0 still makes an event.
int descriptorOf(EventHandle event) {
    return static_cast<int>(event - 1);
}

std::mutex namesLock;

std::map<std::string, EventHandle>& eventsByName() {
    static std::map<std::string, EventHandle> events;
    return events;
}

} // namespace

EventHandle createNamedEvent(const char* name) {
    std::lock_guard<std::mutex> guard(namesLock);
    const std::string key = name ? name : "";
    if (!key.empty()) {
        auto found = eventsByName().find(key);
        if (found != eventsByName().end())
            return found->second;
    }
    const int descriptor = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (descriptor < 0)
        return 0;
    const EventHandle event = descriptor + 1;
    if (!key.empty())
        eventsByName()[key] = event;
    return event;
}

int32_t isEventSet(EventHandle event) {
    if (event <= 0)
        return 0;
    eventfd_t count = 0;
    while (::eventfd_read(descriptorOf(event), &count) != 0)
        if (errno != EINTR)
            return 0;
    return count > 0 ? 1 : 0;
}

void clearEvent(EventHandle event) {
    isEventSet(event);
}

void setEvent(EventHandle event) {
    if (event <= 0)
        return;
    // A full counter is still signalled; nothing else can fail here.
    while (::eventfd_write(descriptorOf(event), 1) != 0 && errno == EINTR) {
    }
}

} // namespace platform
