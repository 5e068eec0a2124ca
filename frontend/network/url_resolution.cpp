// The link worker: at most two GETs, of which only the header lines are read.
#include "frontend/network/url_resolution.h"

#include "frontend/network/http_reply.h"
#include "frontend/network/http_request.h"
#include "frontend/services/front_trace.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

AdWorker resolutionWorker;

enum class Attempt { final, redirected };

// One request's header; a status to end with, or how the attempt went.
int32_t readHeader(AdRequest* request, BXISocket socket, NetworkClock::time_point deadline,
                   Attempt& outcome) {
    outcome = Attempt::final;
    // The header as a whole has the download's bound too: a peer that sends
    // lines without end is refused once they pass it.
    size_t headerBytes = 0;
    // A longer line comes as its first headerLineLimit characters and its
    // rest as further lines, of which none ends the header.
    bool insideLongLine = false;
    for (;;) {
        char line[headerLineLimit + 1];
        const int32_t got = BXIRecvLine(socket, line, headerLineLimit, deadline);
        if (got == 0)
            return errno == ETIMEDOUT ? adStatusTimedOut : adStatusConnectFailed;
        headerBytes += static_cast<size_t>(got);
        if (headerBytes > replyHeaderLimit)
            return adStatusRefused;
        line[got] = 0;
        const bool continued = insideLongLine;
        insideLongLine = line[got - 1] != '\n';
        if (!continued && (line[0] == '\n' || line[0] == '\r'))
            return adStatusDone;
        line[std::strcspn(line, "\r\n")] = 0;
        const std::string_view text(line);
        if (text.substr(0, 15) == "VA-QUILNPrefix:") {
            const size_t colon = text.find(": ");
            if (colon != std::string_view::npos) {
                const std::string prefix(text.substr(colon + 2));
                if (!isRequestText(prefix.c_str()))
                    return adStatusRefused;
                std::strcpy(request->prefix, prefix.c_str());
            }
        } else if (startsWithNoCase(text, "Location:")) {
            char host[adTextSize], path[adTextSize];
            switch (parseLocation(text, host, path)) {
            case LocationKind::refused:
                return adStatusRefused;
            case LocationKind::withoutSlashes:
                break; // not followed: the address stays
            case LocationKind::withoutPath:
                std::strcpy(request->host, host);
                request->path[0] = 0;
                break;
            case LocationKind::redirect:
                std::strcpy(request->host, host);
                std::strcpy(request->path, path);
                outcome = Attempt::redirected;
                break;
            }
            return adStatusDone;
        }
    }
}

int32_t resolve(AdRequest* request) {
    const auto deadline =
        NetworkClock::now() + std::chrono::milliseconds(networkTimeouts().requestMilliseconds);
    for (int attempt = 1;; ++attempt) {
        frontTrace("BXIResolveUrl: Address %s", request->host);
        const BXISocket socket = connectToHost(request->host, deadline);
        if (socket == noSocket) {
            return adStatusConnectFailed;
        }
        {
            // A cancel shuts it, so that the worker ends at once.
            std::lock_guard<std::mutex> guard(request->socketLock);
            request->socket = socket;
        }
        Attempt outcome = Attempt::final;
        const int32_t status = !adRequestCancelled(request) && sendRequestHeader(socket, *request)
                                   ? readHeader(request, socket, deadline, outcome)
                                   : adStatusConnectFailed;
        {
            std::lock_guard<std::mutex> guard(request->socketLock);
            request->socket = noSocket;
        }
        BXICloseSocket(socket);
        if (adRequestCancelled(request))
            return adStatusConnectFailed; // ignored: the request was cancelled
        if (status != adStatusDone)
            return status;
        if (outcome == Attempt::final || attempt == urlAttemptLimit)
            break;
        if (NetworkClock::now() >= deadline)
            return adStatusTimedOut;
    }
    char address[adTextSize];
    const int length =
        request->prefix[0]
            ? std::snprintf(address, sizeof address, "%s?%s%s", request->prefix, request->host, request->path)
            : std::snprintf(address, sizeof address, "%s%s", request->host, request->path);
    if (length < 0 || length >= static_cast<int>(sizeof address))
        return adStatusRefused;
    std::strcpy(request->result, address);
    return adStatusDone;
}

void resolveUrl(AdRequest* request) {
    endAdRequest(resolutionWorker, request, resolve(request));
}

} // namespace

AdRequest* BXIRequestURLResolution(const char* userAgent, const char* host, const char* path) {
    frontTrace("BXIRequestURLResolution: - Init");
    return startAdRequest(resolutionWorker, userAgent, host, path, 0, resolveUrl);
}

int32_t BXICheckURLResolution(AdRequest* request, char* buffer, int32_t size) {
    return checkAdRequest(request, buffer, size, "URL Resolution Time: %d Secs");
}

void BXICancelURLResolution(AdRequest* request) {
    cancelAdRequest(request);
}
