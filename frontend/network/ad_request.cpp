// The request record's making, hand-over and polling.
#include "frontend/network/ad_request.h"

#include "frontend/services/front_trace.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <system_error>
#include <thread>

bool isRequestText(const char* text) {
    if (!text)
        return false;
    size_t length = 0;
    for (const unsigned char* byte = reinterpret_cast<const unsigned char*>(text); *byte; ++byte, ++length)
        if (*byte < 0x20 || *byte == 0x7f || length >= adTextSize - 1)
            return false;
    return true;
}

AdRequest* startAdRequest(AdWorker& worker, const char* userAgent, const char* host, const char* path,
                          uint32_t flags, void (*work)(AdRequest*)) {
    if (!isRequestText(host) || !isRequestText(path) || (userAgent && std::strlen(userAgent) >= adTextSize))
        return nullptr;
    if (worker.running.exchange(true))
        return nullptr;
    AdRequest* request = new AdRequest;
    std::strcpy(request->host, host);
    std::strcpy(request->path, path);
    if (userAgent)
        std::strcpy(request->userAgent, userAgent);
    request->flags = flags;
    request->startTime = std::time(nullptr);
    worker.current.store(request);
    try {
        std::thread(work, request).detach();
    } catch (const std::system_error&) {
        frontTrace("Could not launch thread for Add");
        worker.current.store(nullptr);
        delete request;
        worker.running.store(false);
        return nullptr;
    }
    return request;
}

bool adRequestCancelled(const AdRequest* request) {
    return request->status.load(std::memory_order_acquire) != adStatusRunning;
}

namespace {

// A cancelled request belongs to its worker, which removes its file. The
// canceller may still hold the lock: it is taken once before the record goes.
void freeCancelled(AdRequest* request) {
    frontTrace("Exiting Thread...");
    if (request->tempName[0])
        ::unlink(request->tempName);
    { std::lock_guard<std::mutex> canceller(request->socketLock); }
    delete request;
}

} // namespace

void endAdRequest(AdWorker& worker, AdRequest* request, int32_t status) {
    if (adRequestCancelled(request)) {
        freeCancelled(request);
        worker.running.store(false);
        return;
    }
    // A new request may start as soon as the status shows.
    worker.running.store(false);
    int32_t running = adStatusRunning;
    if (!request->status.compare_exchange_strong(running, status, std::memory_order_release,
                                                 std::memory_order_acquire))
        freeCancelled(request);
}

void cancelAdRequest(AdRequest* request) {
    if (!request)
        return;
    bool ended;
    {
        // Under the lock: a worker that sees the cancel takes the lock before
        // it frees the record. The socket is shut, not closed: the worker owns it.
        std::lock_guard<std::mutex> guard(request->socketLock);
        int32_t running = adStatusRunning;
        ended = !request->status.compare_exchange_strong(running, adStatusConnectFailed);
        if (!ended && request->socket != noSocket)
            ::shutdown(request->socket, SHUT_RDWR);
    }
    // Its worker has let it go already, and nobody polls it any more.
    if (ended)
        delete request;
}

int32_t checkAdRequest(AdRequest* request, char* buffer, int32_t size, const char* timeTrace) {
    if (!request)
        return 0;
    const int32_t status = request->status.load(std::memory_order_acquire);
    if (status == adStatusRunning)
        return 0;
    int32_t answer = 1;
    if (status < 0) {
        answer = status;
    } else {
        const size_t length = std::strlen(request->result);
        if (!buffer || size <= 0 || length >= static_cast<size_t>(size)) {
            answer = adStatusRefused;
        } else {
            std::memcpy(buffer, request->result, length + 1);
            frontTrace(timeTrace, static_cast<int>(std::time(nullptr) - request->startTime));
        }
    }
    delete request;
    return answer;
}
