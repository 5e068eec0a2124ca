// The handle of one advertisement download or link resolution: made by the
// request function, run by a worker thread, polled from the game thread until
// its first non-zero answer, which frees it.
#pragma once

#include "frontend/network/tcp_socket.h"

#include <atomic>
#include <cstdint>
#include <ctime>
#include <mutex>

// Every text of a request holds 259 characters and its terminating zero.
constexpr int32_t adTextSize = 260;

// Outcomes of a request. The worker writes the result first and the status
// last; the status is the hand-over.
enum AdStatus : int32_t {
    adStatusRunning = 0,
    adStatusDone = 1,
    adStatusNotCached = 2,       // delivered, but not placed in the cache
    adStatusConnectFailed = -1,  // also: a link's reply broke off in its header
    adStatusTempFileFailed = -2, // the temporary file cannot be made or written
    adStatusReopenFailed = -3,   // the temporary file cannot be read back
    adStatusLocationWithoutSlashes = -4,
    adStatusLocationWithoutPath = -5,
    adStatusNotSuccess = -6,      // the final reply is not a 2xx
    adStatusRefused = -7,         // a line, address or body over its limit, or malformed
    adStatusTimedOut = -8,        // a receive or the whole request ran out of time
    adStatusTooManyAttempts = -9, // more redirects or cut replies than allowed
};

// Request flags of an advertisement.
constexpr uint32_t adUseCache = 1;
constexpr uint32_t adHandOutCacheFile = 2; // only together with adUseCache

struct AdRequest {
    std::mutex socketLock;       // held while the socket is set, cleared or shut by a cancel
    BXISocket socket = noSocket; // the connection of the current attempt
    uint32_t flags = 0;
    std::atomic<int32_t> status{adStatusRunning};
    char prefix[adTextSize] = {};    // a link's prefix from its reply
    char result[adTextSize] = {};    // the advertisement's file, or the resolved address
    char host[adTextSize] = {};      // of the current attempt, replaced by a redirect
    char path[adTextSize] = {};      // of the current attempt, replaced by a redirect
    char userAgent[adTextSize] = {}; // a whole User-Agent line in place of the default, or empty
    char tempName[adTextSize] = {};  // the temporary file of the current attempt
    std::time_t startTime = 0;
};

// Whether text may go into a request line: at most 259 bytes, none of them a
// control byte (no header can be slipped in).
bool isRequestText(const char* text);

// One kind of worker: whether it runs, and the one request it serves.
struct AdWorker {
    std::atomic<bool> running{false};
    std::atomic<AdRequest*> current{nullptr};
};
// A new record for host and path, served by work on a thread of its own; null
// when the worker already runs, when host or path is null or not request
// text, or when no thread can be started. The worker clears running before it
// sets the final status.
AdRequest* startAdRequest(AdWorker& worker, const char* userAgent, const char* host, const char* path,
                          uint32_t flags, void (*work)(AdRequest*));
// The worker's end: clears running and sets the final status, after which it
// touches the record no more; a cancelled request is freed here instead,
// with its temporary file.
void endAdRequest(AdWorker& worker, AdRequest* request, int32_t status);
// Whether the request was cancelled (its worker then owns it).
bool adRequestCancelled(const AdRequest* request);
// Lets go of a request that will not be polled again: a running one ends with
// status -1 (its socket shut) and its worker frees it; one that has already
// ended is freed here.
void cancelAdRequest(AdRequest* request);
// The polling answer shared by both kinds: 0 while running; a negative status
// after freeing the request; 1 after copying the result (zero-terminated; a
// result that does not fit is refused) and freeing the request.
int32_t checkAdRequest(AdRequest* request, char* buffer, int32_t size, const char* timeTrace);
