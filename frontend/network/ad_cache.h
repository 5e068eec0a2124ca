// The advertisement cache: "<home>/ads", one file per host and path, cleaned
// by age and total size before every new entry. Limits come from the
// settings "Cache Limit" (units of 102400 bytes, 5 to 999) and "Cache
// Expiration" (days, 1 to 99) of "FRONTEND".
#pragma once

#include "frontend/network/ad_request.h"

#include <cstdint>
#include <string>

// The cache name of host and path: "_" then host and path with every "/" as
// "_", every "." as "-" and every ":" as "I". 1 after writing it, 0 (nothing
// written) when host and path together plus 10 exceed size.
int32_t BXIAdCacheName(const char* host, const char* path, char* buffer, int32_t size);
// 1 when the cache holds host and path; refused (0) for 245 characters or
// more together.
int32_t BXIIsAdInCache(const char* host, const char* path);
// 1 when the request's host and path are cached: with adHandOutCacheFile the
// result becomes the cache file's path, else the cache file is copied over
// fileName. 0 when not cached, or for 250 characters or more together.
int32_t BXIGetAdFromCache(AdRequest* request, const char* fileName);
// Cleans the cache and copies the downloaded file into it. 0 when it cannot:
// then a failed copy leaves the download in "<home>/temp/_dummy.ad", whose
// name replaces fileName (adTextSize bytes). With adHandOutCacheFile the
// download is deleted and the result becomes the cache file's path.
int32_t BXIPlaceAdInCache(AdRequest* request, char* fileName);
// Deletes every cached file older than the expiration, then the oldest ones
// while the cache is over its limit. 0 when another clean-up runs.
int32_t BXICleanAdCache();
// Bytes of every file in folder and its sub-folders (no link is followed).
int64_t BXICacheSize(const char* folder);

// Keep and write a new limit or expiration, unless it is the kept one.
void BXISetCacheLimit(uint16_t units);
void BXISetCacheExpiration(uint16_t days);

// The cache folder and the temporary folder of the home, or empty when the
// home is unknown or the path would not fit in 260 bytes.
std::string adCacheFolder();
std::string adTempFolder();
// Tests: read the limits again on the next clean-up.
void forgetAdCacheLimits();
