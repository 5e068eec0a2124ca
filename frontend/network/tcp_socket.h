// Blocking TCP routines for the front end's worker threads: a small cache of
// resolved host names, a connect that switches off the Nagle delay, a send
// that insists until every byte is out, and receives of a line, of what is
// there or of a fixed count. Every wait is bounded by the network time-outs.
#pragma once

#include <chrono>
#include <cstdint>

using BXISocket = int;
constexpr BXISocket noSocket = -1;

// The bounds of every network wait; tests shorten them.
struct NetworkTimeouts {
    int32_t connectMilliseconds = 5000;
    int32_t receiveMilliseconds = 10000; // each wait for bytes, and each send
    int32_t requestMilliseconds = 30000; // a whole download or resolution
};
NetworkTimeouts networkTimeouts();
void setNetworkTimeouts(const NetworkTimeouts& timeouts);

using NetworkClock = std::chrono::steady_clock;
constexpr NetworkClock::time_point noDeadline = NetworkClock::time_point::max();

// IPv4 address in network byte order, 0 when the name cannot be resolved. The
// first ten names are remembered for the rest of the run, exactly as written.
uint32_t BXIResolveHost(const char* host);
// A connected TCP socket with TCP_NODELAY set, or noSocket. A numeric host is
// taken as an address; any other is resolved by name. The connect gives up
// after the connect time-out, or at the deadline when that comes first.
BXISocket BXIConnect(const char* host, uint16_t port, NetworkClock::time_point deadline = noDeadline);
void BXICloseSocket(BXISocket socket);

// 1 when all bytes were sent (also for 0 bytes), 0 on a send error. Never
// raises SIGPIPE.
int32_t BXISendAll(BXISocket socket, const void* buffer, int32_t length);
// Formats like printf into 256 bytes and sends it like BXISendAll.
int32_t BXISendFormat(BXISocket socket, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Receives one byte at a time up to and with a "\n", or until size bytes are
// stored (then without a terminating zero); answers the count. 0 when the
// connection ends, fails or times out first (errno ETIMEDOUT for a time-out).
int32_t BXIRecvLine(BXISocket socket, char* buffer, int32_t size,
                    NetworkClock::time_point deadline = noDeadline);
// 0 when nothing is waiting, -1 when the peer has closed or the receive
// fails, else the count received (at most size).
int32_t BXIRecv(BXISocket socket, void* buffer, int32_t size);
// Receive until size bytes are in: the count of the last receive, 0 on close,
// error or time-out. BXIRecvWait also gives up after seconds in all.
int32_t BXIRecvAll(BXISocket socket, void* buffer, int32_t size);
int32_t BXIRecvWait(BXISocket socket, void* buffer, int32_t size, int32_t seconds);

// 1 when the socket is readable (or closed, or in error), 0 when the receive
// time-out or the deadline came first (a passed deadline answers 0 at once,
// whatever is waiting), -1 on error.
int32_t BXIWaitReadable(BXISocket socket, NetworkClock::time_point deadline = noDeadline);
// The number of readable sockets (0 or 1) at once; -1 on error.
int32_t BXIPollReadable(BXISocket socket);

// Tests: the system resolver behind the cache (null: the system's own), and
// an empty cache.
using HostResolver = uint32_t (*)(const char* host);
void setHostResolver(HostResolver resolver);
void forgetResolvedHosts();
