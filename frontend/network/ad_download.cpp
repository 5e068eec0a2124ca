// The advertisement worker: attempts of a GET each into a temporary file of
// "<home>/temp", redirects followed, and the cache consulted for ".gif" paths.
#include "frontend/network/ad_download.h"

#include "frontend/network/ad_cache.h"
#include "frontend/network/file_copy.h"
#include "frontend/network/http_reply.h"
#include "frontend/network/http_request.h"
#include "frontend/services/front_trace.h"

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

namespace {

// Runs an advertisement download on a worker thread that makes one attempt after another until one
// yields a final status. An attempt takes the advertisement from the cache or fetches it into a
// fresh temporary file, and a redirect or cut reply leads to the next attempt. The AdRequest
// carries host, path, flags and file name between the attempts and the polling side. A cancel
// shows through its status and reaches a blocked receive through its socket. endAdRequest must be
// the worker's last use of the record.
AdWorker downloadWorker;

bool cancelled(const AdRequest* request) {
    return adRequestCancelled(request);
}

// One attempt's outcome: a status to end with, or go on with another attempt.
constexpr int32_t nextAttempt = 100;

// Returns nextAttempt or a final status. The caller owns both counters, so they add up over all
// attempts: with five redirects and five cut replies allowed, a download makes at most eleven
// attempts.
int32_t attempt(AdRequest* request, NetworkClock::time_point deadline, int& redirects, int& cuts) {
    std::string tempName;
    const int file = makeTempFile(adTempFolder(), tempName);
    if (file < 0) {
        frontTrace("Failed to open file name");
        return adStatusTempFileFailed;
    }
    // Fits because makeTempFile refuses names over 259 characters, which leaves room for the zero.
    std::strcpy(request->tempName, tempName.c_str());
    // ".gif" may stand anywhere in the path, so "/a.gif?x=1" is looked up too. The temporary file
    // must exist by now, as a hit may be copied over it.
    if ((request->flags & adUseCache) && std::strstr(request->path, ".gif") &&
        BXIGetAdFromCache(request, request->tempName)) {
        frontTrace("** Using CACHED AD! **");
        ::close(file);
        if (request->flags & adHandOutCacheFile)
            ::unlink(request->tempName);
        else
            std::strcpy(request->result, request->tempName);
        // An empty tempName keeps freeCancelled from unlinking a file that is already delivered or
        // gone.
        request->tempName[0] = 0;
        return adStatusDone;
    }
    auto dropFile = [&] {
        ::close(file);
        ::unlink(request->tempName);
        request->tempName[0] = 0;
    };

    frontTrace("BXIGetAdvertisement: Address %s", request->host);
    const BXISocket socket = connectToHost(request->host, deadline);
    if (socket == noSocket) {
        dropFile();
        return adStatusConnectFailed;
    }
    {
        // A cancel that comes before this finds no socket to shut, so the status is checked again
        // before sending.
        std::lock_guard<std::mutex> guard(request->socketLock);
        request->socket = socket;
    }
    HttpReply reply;
    if (!cancelled(request) && sendRequestHeader(socket, *request))
        reply = readReply(socket, deadline);
    {
        // Cleared before the close, so that a cancel cannot shut a descriptor number already
        // reused for something else.
        std::lock_guard<std::mutex> guard(request->socketLock);
        request->socket = noSocket;
    }
    BXICloseSocket(socket);
    frontTrace("I Wrote %zu bytes.", reply.header.size() + reply.body.size());
    if (cancelled(request)) {
        ::close(file);
        // tempName stays set on purpose: endAdRequest sees the cancel and unlinks the file by that
        // name.
        return adStatusConnectFailed; // ignored: the request was cancelled
    }

    switch (reply.end) {
    case HttpReply::End::redirect:
        dropFile();
        switch (parseLocation(reply.location, request->host, request->path)) {
        case LocationKind::redirect:
            frontTrace("Final Address: %s, Data: %s", request->host, request->path);
            // The fifth redirect still gets its attempt; the sixth ends the download.
            return ++redirects > adRedirectLimit ? adStatusTooManyAttempts : nextAttempt;
        case LocationKind::withoutSlashes:
            return adStatusLocationWithoutSlashes;
        case LocationKind::withoutPath:
            return adStatusLocationWithoutPath;
        case LocationKind::refused:
            return adStatusRefused;
        }
        return adStatusRefused;
    case HttpReply::End::cut:
        dropFile();
        // Host and path are unchanged here, so the same address is asked for again.
        return ++cuts > adCutReplyLimit ? adStatusTooManyAttempts : nextAttempt;
    case HttpReply::End::timedOut:
        dropFile();
        return adStatusTimedOut;
    case HttpReply::End::refused:
        dropFile();
        return adStatusRefused;
    case HttpReply::End::complete:
        break;
    }
    if (reply.statusCode < 200 || reply.statusCode > 299) {
        dropFile();
        return adStatusNotSuccess;
    }
    const bool written = writeAll(file, reply.header.data(), reply.header.size()) &&
                         writeAll(file, reply.body.data(), reply.body.size());
    // The close comes first in the condition so that it also happens after a failed write.
    if (::close(file) != 0 || !written) {
        ::unlink(request->tempName);
        request->tempName[0] = 0;
        return adStatusTempFileFailed;
    }
    frontTrace("Final Address: %s, Data: %s", request->host, request->path);
    int32_t status = adStatusDone;
    // A copy, because BXIPlaceAdInCache may put another name into it when it fails.
    char fileName[adTextSize];
    std::strcpy(fileName, request->tempName);
    if ((request->flags & adUseCache) && !BXIPlaceAdInCache(request, fileName)) {
        frontTrace("* Ad Not Placed in Cache *");
        // Still a positive status: checkAdRequest answers 1 and hands over the file named in
        // result.
        status = adStatusNotCached;
        std::strcpy(request->result, fileName);
    } else if (!(request->flags & adHandOutCacheFile)) {
        std::strcpy(request->result, fileName);
    }
    request->tempName[0] = 0;
    return status;
}

void getAdvertisement(AdRequest* request) {
    if (request->flags & adUseCache)
        frontTrace("AddInit: Cache Enabled");
    if (request->flags & adHandOutCacheFile)
        frontTrace("AddInit: Will pass real filename");
    // One deadline covers all attempts together, so redirects and repeats do not extend it.
    const auto deadline =
        NetworkClock::now() + std::chrono::milliseconds(networkTimeouts().requestMilliseconds);
    int redirects = 0, cuts = 0;
    int32_t status;
    do {
        if (NetworkClock::now() >= deadline)
            status = adStatusTimedOut;
        else
            status = cancelled(request) ? adStatusConnectFailed : attempt(request, deadline, redirects, cuts);
    } while (status == nextAttempt);
    if (status > 0)
        frontTrace("Exiting Thread!");
    // Once the status is set, the polling side may free the request, so nothing may touch it after
    // this call.
    endAdRequest(downloadWorker, request, status);
}

} // namespace

AdRequest* BXIRequestAdvertisement(const char* userAgent, const char* host, const char* path,
                                   uint32_t flags) {
    // Hand-out without the cache is dropped: flags 2 become 0, while 1 and 3 stay as they are.
    const uint32_t kept = (flags & adUseCache) ? flags & (adUseCache | adHandOutCacheFile) : 0;
    return startAdRequest(downloadWorker, userAgent, host, path, kept, getAdvertisement);
}

int32_t BXICheckAdvertisement(AdRequest* request, char* buffer, int32_t size) {
    return checkAdRequest(request, buffer, size, "Add Time: %d Secs");
}

// The caller must not use the request afterwards: either this call frees it or the worker does.
void BXICancelAdvertisement(AdRequest* request) {
    if (!request)
        return;
    frontTrace("* BXICancelAdvertisement is Called! *");
    cancelAdRequest(request);
}
