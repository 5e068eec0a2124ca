// The communication library: one TCP connection to the host, a receive thread
// that queues what arrives and signals the client's event, and a send thread
// that writes what the client queued, whole and in order, so that the caller
// never waits on the network.
#include "platform/bxicom/bxicom.h"

#include "platform/diagnostic.h"
#include "platform/named_event.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#define BXICOM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The receive thread stops reading while this much waits unread, so that a
// client that does not read holds the host back instead of filling memory.
constexpr size_t queueLimit = 4u << 20;
// Sends wait for the host in their own queue; a host that lets more than this
// pile up is not reading, and the connection is closed.
constexpr size_t sendQueueLimit = 4u << 20;
// At disconnection, what is still queued gets this long to go out.
constexpr auto sendDrainBound = std::chrono::milliseconds(1000);
constexpr int connectTimeoutMilliseconds = 5000;

void reportConnectFailure(const std::string& address, const std::string& reason) {
    platform::diagnostic("bxicom: cannot connect to the host at %s: %s", address.c_str(), reason.c_str());
}

// Splits "host:port" (or "[v6 address]:port"); false when it has no port or
// the port is above 65535.
bool splitAddress(const std::string& address, std::string& host, std::string& port) {
    const size_t colon = address.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == address.size())
        return false;
    host = address.substr(0, colon);
    port = address.substr(colon + 1);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    if (host.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
        return false;
    return std::stoul(port) <= 65535;
}

// A connect that gives up after the timeout; answers the socket or -1 with errno set.
int connectWithTimeout(const addrinfo& candidate) {
    const int descriptor =
        ::socket(candidate.ai_family, candidate.ai_socktype | SOCK_CLOEXEC, candidate.ai_protocol);
    if (descriptor < 0)
        return -1;
    const int flags = ::fcntl(descriptor, F_GETFL);
    ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK);
    int result = ::connect(descriptor, candidate.ai_addr, candidate.ai_addrlen);
    if (result != 0 && errno == EINPROGRESS) {
        pollfd waiting{descriptor, POLLOUT, 0};
        int ready;
        while ((ready = ::poll(&waiting, 1, connectTimeoutMilliseconds)) < 0 && errno == EINTR) {
        }
        int error = ETIMEDOUT;
        socklen_t size = sizeof error;
        if (ready > 0)
            ::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &size);
        result = error == 0 ? 0 : -1;
        errno = error;
    }
    if (result != 0) {
        const int error = errno;
        ::close(descriptor);
        errno = error;
        return -1;
    }
    ::fcntl(descriptor, F_SETFL, flags);
    const int on = 1;
    // Commands are a few bytes each: send them at once.
    ::setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return descriptor;
}

class HostLink {
  public:
    ~HostLink() { disconnect(); }

    int32_t connect() {
        disconnect();
        const char* setting = std::getenv(bxiCommAddressVariable);
        const std::string address = setting && *setting ? setting : bxiCommDefaultAddress;
        std::string host, port;
        if (!splitAddress(address, host, port)) {
            reportConnectFailure(address, std::string("not of the form host:port (set ") +
                                              bxiCommAddressVariable + ")");
            return -1;
        }
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_NUMERICSERV;
        addrinfo* found = nullptr;
        if (const int failure = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found)) {
            reportConnectFailure(address, ::gai_strerror(failure));
            return -1;
        }
        int descriptor = -1;
        int error = 0;
        for (addrinfo* candidate = found; candidate && descriptor < 0; candidate = candidate->ai_next) {
            descriptor = connectWithTimeout(*candidate);
            if (descriptor < 0)
                error = errno;
        }
        ::freeaddrinfo(found);
        if (descriptor < 0) {
            reportConnectFailure(address, std::strerror(error));
            return -1;
        }
        socket = descriptor;
        closed = false;
        stopping = false;
        sendStopping = false;
        overflowReported = false;
        receiver = std::thread([this] { receive(); });
        sender = std::thread([this] { sendQueued(); });
        return 0;
    }

    int32_t take(char* buffer, int32_t maximum) {
        if (!buffer || maximum <= 0)
            return 0;
        size_t count;
        bool more;
        {
            std::lock_guard<std::mutex> guard(lock);
            count = std::min(static_cast<size_t>(maximum), queue.size() - head);
            if (count > 0)
                std::memcpy(buffer, queue.data() + head, count);
            head += count;
            if (head == queue.size()) {
                queue.clear();
                head = 0;
            } else if (head >= 65536 && head * 2 >= queue.size()) {
                queue.erase(queue.begin(), queue.begin() + static_cast<ptrdiff_t>(head));
                head = 0;
            }
            more = head < queue.size();
        }
        if (count > 0)
            roomFreed.notify_one();
        // What is left would otherwise wait for the next arrival.
        if (more)
            platform::setEvent(event.load());
        return static_cast<int32_t>(count);
    }

    // Queues the bytes for the send thread; never waits on the network.
    void send(const char* bytes, size_t count) {
        {
            std::lock_guard<std::mutex> guard(sendLock);
            if (socket < 0 || closed.load())
                return;
            if (outgoing.size() + count > sendQueueLimit) {
                closed = true;
                if (!overflowReported)
                    platform::diagnostic("bxicom: the host reads nothing: over %zu bytes wait to be sent; "
                                         "the connection is closed",
                                         sendQueueLimit);
                overflowReported = true;
                outgoing.clear();
                // Wakes the send and receive threads out of their waits on the socket.
                ::shutdown(socket, SHUT_RDWR);
            } else {
                outgoing.append(bytes, count);
            }
        }
        sendWaiting.notify_one();
    }

    void notify(platform::EventHandle handle) {
        event = handle;
        bool waiting;
        {
            std::lock_guard<std::mutex> guard(lock);
            waiting = head < queue.size();
        }
        if (waiting)
            platform::setEvent(handle);
    }

  private:
    // The send thread: takes everything queued and writes it, until stopped.
    void sendQueued() {
        std::string writing;
        for (;;) {
            {
                std::unique_lock<std::mutex> guard(sendLock);
                writingCount = 0;
                sendDrained.notify_all();
                sendWaiting.wait(guard, [this] { return sendStopping || !outgoing.empty(); });
                if (outgoing.empty())
                    return;
                writing.swap(outgoing);
                outgoing.clear();
                writingCount = writing.size();
            }
            const char* bytes = writing.data();
            size_t count = writing.size();
            while (count > 0) {
                const ssize_t sent = ::send(socket, bytes, count, MSG_NOSIGNAL);
                if (sent < 0) {
                    if (errno == EINTR)
                        continue;
                    closed = true;
                    break;
                }
                bytes += sent;
                count -= static_cast<size_t>(sent);
            }
            if (closed.load()) {
                std::lock_guard<std::mutex> guard(sendLock);
                outgoing.clear();
            }
        }
    }

    void receive() {
        std::vector<char> chunk(16384);
        for (;;) {
            const ssize_t received = ::recv(socket, chunk.data(), chunk.size(), 0);
            if (received < 0 && errno == EINTR)
                continue;
            if (received <= 0)
                break;
            {
                std::unique_lock<std::mutex> guard(lock);
                roomFreed.wait(guard, [this] { return stopping || queue.size() - head < queueLimit; });
                if (stopping)
                    break;
                queue.insert(queue.end(), chunk.data(), chunk.data() + received);
            }
            platform::setEvent(event.load());
        }
        closed = true;
    }

    void disconnect() {
        if (socket < 0)
            return;
        {
            // What the client sent last (its goodbye) still goes out, within a bound.
            std::unique_lock<std::mutex> guard(sendLock);
            sendDrained.wait_for(guard, sendDrainBound,
                                 [this] { return closed.load() || (outgoing.empty() && writingCount == 0); });
            sendStopping = true;
            outgoing.clear();
        }
        sendWaiting.notify_all();
        {
            std::lock_guard<std::mutex> guard(lock);
            stopping = true;
        }
        roomFreed.notify_all();
        ::shutdown(socket, SHUT_RDWR);
        receiver.join();
        sender.join();
        {
            std::lock_guard<std::mutex> guard(sendLock);
            ::close(socket);
            socket = -1;
        }
        std::lock_guard<std::mutex> guard(lock);
        queue.clear();
        head = 0;
    }

    std::mutex lock; // guards queue, head and stopping
    std::condition_variable roomFreed;
    std::vector<char> queue;
    size_t head = 0;
    bool stopping = false;
    std::atomic<platform::EventHandle> event{0};
    std::atomic<bool> closed{true};
    std::mutex sendLock; // guards outgoing, writingCount, sendStopping and the socket's close
    std::condition_variable sendWaiting;
    std::condition_variable sendDrained;
    std::string outgoing;
    size_t writingCount = 0; // bytes the send thread has taken and not yet written
    bool sendStopping = false;
    bool overflowReported = false;
    int socket = -1;
    std::thread receiver;
    std::thread sender;
};

HostLink& hostLink() {
    static HostLink link;
    return link;
}

} // namespace

BXICOM_EXPORT int32_t _BXICommInitialize() {
    return hostLink().connect();
}

BXICOM_EXPORT int32_t _BXICommGetBuffer(char* buffer, int32_t maximum) {
    return hostLink().take(buffer, maximum);
}

BXICOM_EXPORT int32_t _BXICommSendByte(int32_t byte) {
    const char value = static_cast<char>(byte & 0xff);
    hostLink().send(&value, 1);
    return 0;
}

BXICOM_EXPORT int32_t _BXICommSendString(const char* text) {
    if (text)
        hostLink().send(text, std::strlen(text));
    return 0;
}

BXICOM_EXPORT int32_t _BXICommSetNotifyEvent(intptr_t event) {
    hostLink().notify(event);
    return 0;
}
