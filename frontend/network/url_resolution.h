// The resolution of an advertisement's link: a worker thread asks the link's
// host for its path and reads only the reply's header lines, which may
// redirect it once and may carry a "VA-QUILNPrefix:" under which the final
// address is wrapped. One resolution runs at a time, beside a download.
//
// The caller (the advertisement panel) starts BXIRequestURLResolution(null,
// host, path), polls BXICheckURLResolution(request, buffer, 255) from the game
// thread until it answers non-zero, and with 1 hands the address in buffer to
// BXILaunchDefaultBrowser. The address is "PREFIX?HOSTPATH" when the reply
// carried a prefix, else "HOSTPATH"; it has a scheme only when the prefix has.
#pragma once

#include "frontend/network/ad_request.h"

#include <cstdint>

// How many requests one resolution makes at most: the link's and one redirect.
constexpr int urlAttemptLimit = 2;

// A running request, or null when host or path holds a control byte or is
// over 259 characters, when another resolution runs, or when no thread can be
// started. userAgent (may be null) replaces the whole User-Agent line.
AdRequest* BXIRequestURLResolution(const char* userAgent, const char* host, const char* path);
// As BXICheckAdvertisement: 0 while running; a negative status (-1 the host
// cannot be reached or the header broke off, -7 the header or the address
// over its limit, -8 timed out), or 1 with the address in buffer; either frees it.
int32_t BXICheckURLResolution(AdRequest* request, char* buffer, int32_t size);
// Lets go of a resolution that will not be polled again (its view is gone):
// a running one ends at once and its worker frees it; one that has ended is
// freed here.
void BXICancelURLResolution(AdRequest* request);
