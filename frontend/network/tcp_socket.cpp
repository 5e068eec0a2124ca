// TCP routines over POSIX sockets, with poll for every wait.
#include "frontend/network/tcp_socket.h"

#include "frontend/services/front_trace.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

// The three bounds start from the defaults of NetworkTimeouts and are atomic, so worker threads
// read them without a lock. Each is stored on its own: a reader during setNetworkTimeouts may see
// new and old values side by side.
std::atomic<int32_t> connectBound{NetworkTimeouts{}.connectMilliseconds};
std::atomic<int32_t> receiveBound{NetworkTimeouts{}.receiveMilliseconds};
std::atomic<int32_t> requestBound{NetworkTimeouts{}.requestMilliseconds};

// The host-name cache: filled from the first entry on, never replaced.
constexpr int hostCacheEntries = 10;
// Counts the terminating zero, so names of up to 259 characters are remembered; longer ones are
// resolved each time.
constexpr size_t hostNameSize = 260;
struct HostEntry {
    // Entries in use stand without gaps at the front of hostCache, so a search may stop at the
    // first free one.
    bool inUse;
    char name[hostNameSize];
    uint32_t address;
};
std::mutex hostCacheLock;
HostEntry hostCache[hostCacheEntries] = {};
std::atomic<HostResolver> hostResolver{nullptr};

// Takes the first IPv4 address found. Asking for AF_INET alone is what makes the cast to
// sockaddr_in valid.
uint32_t systemResolve(const char* host) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &found) != 0 || !found)
        return 0;
    // Copied out before freeaddrinfo releases the list it lies in.
    const uint32_t address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(found);
    return address;
}

// The shorter of bound and the time left: with 3000 ms left and a bound of 10000 it answers 3000.
// A passed deadline gives 0, not a negative number, which poll would take as a wait without end.
int millisecondsUntil(NetworkClock::time_point deadline, int32_t bound) {
    if (deadline == noDeadline)
        return bound;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - NetworkClock::now()).count();
    if (left <= 0)
        return 0;
    return left < bound ? static_cast<int>(left) : bound;
}

// 1 when events came, 0 after milliseconds, -1 on error.
int waitFor(BXISocket socket, short events, int milliseconds) {
    pollfd entry{socket, events, 0};
    for (;;) {
        // poll also reports a hang-up or an error that was not asked for, so 1 does not promise
        // success; the receive or the SO_ERROR query that follows finds out.
        const int ready = ::poll(&entry, 1, milliseconds);
        if (ready < 0 && errno == EINTR)
            continue;
        return ready < 0 ? -1 : (ready > 0 ? 1 : 0);
    }
}

bool setBlocking(BXISocket socket, bool blocking) {
    const int flags = ::fcntl(socket, F_GETFL);
    if (flags < 0)
        return false;
    // Only O_NONBLOCK changes; the other flags are written back as read.
    return ::fcntl(socket, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK) == 0;
}

// Connects within the connect time-out: a connect that would block is
// finished by waiting for the socket to become writable.
bool connectWithin(BXISocket socket, const sockaddr_in& address, NetworkClock::time_point deadline) {
    if (!setBlocking(socket, false))
        return false;
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS)
            return false;
        const int bound = millisecondsUntil(deadline, connectBound.load());
        // A deadline already passed fails here without a wait. errno is set for the trace in
        // BXIConnect, as a wait that runs out sets none.
        if (bound <= 0 || waitFor(socket, POLLOUT, bound) != 1) {
            errno = ETIMEDOUT;
            return false;
        }
        // The socket also becomes writable when the connect has failed; SO_ERROR tells the two
        // apart.
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
            errno = error;
            return false;
        }
    }
    // The sends and receives that follow expect a blocking socket. On the failure paths the mode
    // may stay changed, as BXIConnect closes the socket then.
    return setBlocking(socket, true);
}

} // namespace

NetworkTimeouts networkTimeouts() {
    return {connectBound.load(), receiveBound.load(), requestBound.load()};
}

void setNetworkTimeouts(const NetworkTimeouts& timeouts) {
    connectBound.store(timeouts.connectMilliseconds);
    receiveBound.store(timeouts.receiveMilliseconds);
    requestBound.store(timeouts.requestMilliseconds);
}

void setHostResolver(HostResolver resolver) {
    hostResolver.store(resolver);
}

void forgetResolvedHosts() {
    std::lock_guard<std::mutex> guard(hostCacheLock);
    // Clears inUse in all entries at once, so the next search finds the first one free.
    std::memset(hostCache, 0, sizeof hostCache);
}

uint32_t BXIResolveHost(const char* host) {
    if (!host)
        return 0;
    // Held through the resolving as well: two threads asking for the same new name resolve it
    // once, but a slow lookup also keeps others from reading the cache. A resolver set by
    // setHostResolver must not call back into this function or forgetResolvedHosts, as the mutex
    // is not recursive.
    std::lock_guard<std::mutex> guard(hostCacheLock);
    HostEntry* freeEntry = nullptr;
    for (HostEntry& entry : hostCache) {
        if (!entry.inUse) {
            freeEntry = &entry;
            break;
        }
        // The comparison regards case, so "Shop" and "shop" take an entry each.
        if (std::strcmp(entry.name, host) == 0)
            return entry.address;
    }
    HostResolver resolver = hostResolver.load();
    const uint32_t address = resolver ? resolver(host) : systemResolve(host);
    // Failures are not remembered; the next call tries the name again.
    if (address == 0) {
        frontTrace("** Can't RESOLVE Address (gethostbyname) ** %s", host);
        return 0;
    }
    // With the cache full freeEntry is null, and the address is answered without being stored.
    if (freeEntry && std::strlen(host) < hostNameSize) {
        std::strcpy(freeEntry->name, host);
        freeEntry->address = address;
        freeEntry->inUse = true;
    }
    return address;
}

BXISocket BXIConnect(const char* host, uint16_t port, NetworkClock::time_point deadline) {
    if (!host || port == 0)
        return noSocket;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    // Numeric hosts are tried first, so they take up no cache entry and need no resolver.
    if (::inet_pton(AF_INET, host, &address.sin_addr) != 1) {
        address.sin_addr.s_addr = BXIResolveHost(host);
        if (address.sin_addr.s_addr == 0) {
            frontTrace("* Resolve Error *");
            return noSocket;
        }
    }
    const BXISocket socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return noSocket;
    // Taken after the resolving, so the traced seconds cover the connect alone.
    const auto start = NetworkClock::now();
    auto seconds = [&] {
        return static_cast<int>(
            std::chrono::duration_cast<std::chrono::seconds>(NetworkClock::now() - start).count());
    };
    if (!connectWithin(socket, address, deadline)) {
        // Traced before the close, which may change errno.
        frontTrace("Connect Error: %X (%d)", errno, errno);
        ::close(socket);
        frontTrace("Connect Time: %d secs (failure)", seconds());
        return noSocket;
    }
    frontTrace("connect() - Time: %d secs (success)", seconds());
    const int on = 1;
    if (::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0) {
        frontTrace("** Can't set TCP_NODELAY **");
        ::close(socket);
        return noSocket;
    }
    // A peer that stops reading cannot hold a send for longer than a receive.
    const int32_t bound = receiveBound.load();
    // Whole seconds and the rest in microseconds: 2500 ms becomes 2 and 500000. The value is fixed
    // at connect time, so a later setNetworkTimeouts does not reach the sends of this socket.
    timeval sendLimit{bound / 1000, (bound % 1000) * 1000};
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
    return socket;
}

void BXICloseSocket(BXISocket socket) {
    // noSocket is negative and is ignored, so a failed connect's result may be passed here.
    if (socket >= 0)
        ::close(socket);
}

int32_t BXISendAll(BXISocket socket, const void* buffer, int32_t length) {
    const char* bytes = static_cast<const char*>(buffer);
    for (int32_t sent = 0; sent < length;) {
        // The socket's send limit bounds each call, not the whole buffer. A send that times out
        // with nothing written answers -1 and ends as 0; a partial one is carried on from sent
        // after a pause that lets the peer catch up.
        const ssize_t count = ::send(socket, bytes + sent, static_cast<size_t>(length - sent), MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return 0;
        sent += static_cast<int32_t>(count);
        if (sent < length)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 1;
}

int32_t BXISendFormat(BXISocket socket, const char* format, ...) {
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (length < 0)
        return 0;
    // vsnprintf answers the length the full text would have had: for 300 characters, the 255 that
    // fit are sent. The terminating zero is not sent.
    return BXISendAll(socket, text, length < int(sizeof text) ? length : int(sizeof text) - 1);
}

int32_t BXIWaitReadable(BXISocket socket, NetworkClock::time_point deadline) {
    // A deadline that has passed is a time-out, even with bytes waiting: a
    // peer that keeps sending must not hold the request past its bound.
    if (deadline != noDeadline && NetworkClock::now() >= deadline)
        return 0;
    return waitFor(socket, POLLIN, millisecondsUntil(deadline, receiveBound.load()));
}

int32_t BXIPollReadable(BXISocket socket) {
    return waitFor(socket, POLLIN, 0);
}

// Reading byte by byte leaves whatever follows the line in the socket for the next receive. The
// receive time-out starts anew with each byte; only the deadline bounds the whole line. After a 0
// the buffer may hold part of a line.
int32_t BXIRecvLine(BXISocket socket, char* buffer, int32_t size, NetworkClock::time_point deadline) {
    int32_t stored = 0;
    while (stored < size) {
        const int32_t ready = BXIWaitReadable(socket, deadline);
        if (ready != 1) {
            errno = ready == 0 ? ETIMEDOUT : errno;
            return 0;
        }
        char byte;
        const ssize_t got = ::recv(socket, &byte, 1, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // A close makes recv answer 0 without setting errno, so one is supplied here.
            errno = got == 0 ? ECONNRESET : errno;
            return 0;
        }
        buffer[stored++] = byte;
        // With size 4, "ab\n" is followed by a zero, while "abc\n" fills the buffer and has none.
        if (stored < size)
            buffer[stored] = 0;
        if (byte == '\n')
            break;
    }
    return stored;
}

int32_t BXIRecv(BXISocket socket, void* buffer, int32_t size) {
    // Polling first keeps the receive from blocking. A closed connection counts as readable, and
    // its empty receive becomes -1, which sets it apart from 0 for nothing waiting.
    const int32_t ready = BXIPollReadable(socket);
    if (ready <= 0)
        return ready;
    ssize_t got;
    do
        got = ::recv(socket, buffer, static_cast<size_t>(size), 0);
    while (got < 0 && errno == EINTR);
    return got <= 0 ? -1 : static_cast<int32_t>(got);
}

namespace {

int32_t receiveAll(BXISocket socket, void* buffer, int32_t size, NetworkClock::time_point deadline) {
    char* bytes = static_cast<char*>(buffer);
    int32_t stored = 0;
    ssize_t last = 0;
    while (stored < size) {
        if (BXIWaitReadable(socket, deadline) != 1)
            return 0;
        last = ::recv(socket, bytes + stored, static_cast<size_t>(size - stored), 0);
        if (last < 0 && errno == EINTR)
            continue;
        if (last <= 0)
            return 0;
        stored += static_cast<int32_t>(last);
    }
    // The last count, not the total: 1000 bytes that come as 600 and 400 answer 400. Callers can
    // only tell zero from nonzero, and a size of 0 answers 0 as a failure does.
    return static_cast<int32_t>(last);
}

} // namespace

int32_t BXIRecvAll(BXISocket socket, void* buffer, int32_t size) {
    // Without a deadline each wait is still bounded by the receive time-out, but the whole is not.
    return receiveAll(socket, buffer, size, noDeadline);
}

int32_t BXIRecvWait(BXISocket socket, void* buffer, int32_t size, int32_t seconds) {
    // The deadline is worked out once, so bytes that arrive do not extend it.
    return receiveAll(socket, buffer, size, NetworkClock::now() + std::chrono::seconds(seconds));
}
