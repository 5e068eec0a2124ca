// A library the tests preload into the host probe: it stands before libxcb's
// entry points that write to an X connection or read from it, and records in
// the file MORVANE_XCB_RECORD each call made on a thread other than the
// process's main thread (the window thread), with the thread's name, and the
// first call made on the main thread, which shows that the calls are seen.
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<bool> mainThreadSeen{false};
std::atomic<int> otherCalls{0};
constexpr int recordedCallsAtMost = 200;

void record(const char* line) {
    const char* path = std::getenv("MORVANE_XCB_RECORD");
    if (!path)
        return;
    const int file = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (file < 0)
        return;
    size_t length = 0;
    while (line[length])
        ++length;
    [[maybe_unused]] const ssize_t written = ::write(file, line, length);
    ::close(file);
}

void note(const char* call) {
    char line[160];
    if (::syscall(SYS_gettid) == ::getpid()) {
        if (!mainThreadSeen.exchange(true)) {
            std::snprintf(line, sizeof line, "window thread: %s\n", call);
            record(line);
        }
        return;
    }
    if (otherCalls.fetch_add(1) >= recordedCallsAtMost)
        return;
    char name[32] = "?";
    pthread_getname_np(pthread_self(), name, sizeof name);
    std::snprintf(line, sizeof line, "other thread %ld (%s): %s\n", static_cast<long>(::syscall(SYS_gettid)),
                  name, call);
    record(line);
}

template <typename Call> Call next(const char* name) {
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

} // namespace

// Each entry point notes its call and goes on to libxcb's own.
#define FORWARD(result, name, parameters, arguments)                                                         \
    extern "C" result name parameters {                                                                      \
        note(#name);                                                                                         \
        static const auto call = next<result(*) parameters>(#name);                                          \
        return call arguments;                                                                               \
    }

FORWARD(int, xcb_flush, (xcb_connection_t * c), (c))
FORWARD(int, xcb_writev, (xcb_connection_t * c, struct iovec* vector, int count, uint64_t requests),
        (c, vector, count, requests))
FORWARD(unsigned int, xcb_send_request,
        (xcb_connection_t * c, int flags, struct iovec* vector, const xcb_protocol_request_t* request),
        (c, flags, vector, request))
FORWARD(uint64_t, xcb_send_request64,
        (xcb_connection_t * c, int flags, struct iovec* vector, const xcb_protocol_request_t* request),
        (c, flags, vector, request))
FORWARD(unsigned int, xcb_send_request_with_fds,
        (xcb_connection_t * c, int flags, struct iovec* vector, const xcb_protocol_request_t* request,
         unsigned int num_fds, int* fds),
        (c, flags, vector, request, num_fds, fds))
FORWARD(uint64_t, xcb_send_request_with_fds64,
        (xcb_connection_t * c, int flags, struct iovec* vector, const xcb_protocol_request_t* request,
         unsigned int num_fds, int* fds),
        (c, flags, vector, request, num_fds, fds))
FORWARD(int, xcb_take_socket,
        (xcb_connection_t * c, void (*return_socket)(void* closure), void* closure, int flags,
         uint64_t* sent),
        (c, return_socket, closure, flags, sent))
FORWARD(xcb_generic_event_t*, xcb_poll_for_event, (xcb_connection_t * c), (c))
FORWARD(xcb_generic_event_t*, xcb_wait_for_event, (xcb_connection_t * c), (c))
FORWARD(void*, xcb_wait_for_reply, (xcb_connection_t * c, unsigned int request, xcb_generic_error_t** e),
        (c, request, e))
FORWARD(void*, xcb_wait_for_reply64, (xcb_connection_t * c, uint64_t request, xcb_generic_error_t** e),
        (c, request, e))
