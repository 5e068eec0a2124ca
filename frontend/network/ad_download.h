// The advertisement download: a worker thread fetches one advertisement by
// host and path over HTTP/1.1, follows "Location:" redirects and leaves the
// reply (status line, header, blank line and body) in a file whose name the
// caller collects by polling. One download runs at a time.
//
// The caller (the advertisement panel) starts BXIRequestAdvertisement(null,
// host, path, adUseCache | adHandOutCacheFile) and polls
// BXICheckAdvertisement(request, buffer, 255) from the game thread until it
// answers non-zero: 1 and the file's path in buffer, or a negative AdStatus.
// After any non-zero answer the request is gone. The body follows the first
// "\r\n\r\n" of the file.
#pragma once

#include "frontend/network/ad_request.h"

#include <cstdint>

// How many redirects one download follows, and how many times a reply cut
// before its end is asked for again.
constexpr int adRedirectLimit = 5;
constexpr int adCutReplyLimit = 5;

// A running request, or null when host or path holds a control byte or is
// over 259 characters, when another download runs, or when no thread can be
// started. userAgent (may be null) replaces the whole User-Agent line. Flag
// adHandOutCacheFile counts only with adUseCache.
AdRequest* BXIRequestAdvertisement(const char* userAgent, const char* host, const char* path, uint32_t flags);
// 0 while running (and for a null request); a negative status, or 1 with the
// file's path copied into buffer (size bytes, zero-terminated); either frees
// the request.
int32_t BXICheckAdvertisement(AdRequest* request, char* buffer, int32_t size);
// Lets go of a download that will not be polled again: a running one ends
// with status -1 and its worker removes its file and frees the request; one
// that has ended is freed here.
void BXICancelAdvertisement(AdRequest* request);
