// Registry settings over the platform's registry file; the FRONTEND home and
// version are read once and kept.
#include "frontend/services/registry_settings.h"

#include "frontend/services/process_exit.h"
#include "platform/registry.h"

#include <cstring>
#include <mutex>
#include <strings.h>

namespace {

// Fills and reads the caches; never held while a registry access of another
// kind waits on it, so it cannot deadlock.
std::mutex cacheLock;
// An empty text in either cache means that nothing is kept yet, so the value is read again at the
// next request.
char homePathCache[frontendCacheSize] = {};
char frontendVersionCache[frontendCacheSize] = {};

int32_t readInto(const char* section, const char* name, char* buffer, size_t capacity) {
    if (!section || !name || !buffer)
        return -1;
    auto value = platform::registryRead(section, name);
    // The extra byte is the terminating zero: 499 characters fit a capacity of 500, and 259 fit
    // one of 260.
    if (!value || value->size() + 1 > capacity)
        return -1;
    std::memcpy(buffer, value->c_str(), value->size() + 1);
    return 0;
}

// Only the section FRONTEND goes through the cache; others are read straight into the caller's
// buffer with the 500-byte limit.
int32_t readKept(const char* section, const char* name, char* cache, char* buffer) {
    if (!section || !buffer)
        return -1;
    if (::strcasecmp(section, "FRONTEND") != 0)
        return readInto(section, name, buffer, registryBufferSize);
    std::lock_guard<std::mutex> guard(cacheLock);
    // A failed read is not remembered, so a value written later in the run is still found.
    if (cache[0] == 0 && readInto(section, name, cache, frontendCacheSize) != 0) {
        cache[0] = 0;
        return -1;
    }
    // Copied while the lock is held, so forgetFrontendCaches cannot empty the cache halfway
    // through.
    std::memcpy(buffer, cache, std::strlen(cache) + 1);
    return 0;
}

} // namespace

int32_t BXISetRegStr(const char* section, const char* name, const char* text) {
    traceServiceDuringShutdown("BXISetRegStr()");
    if (!section || !name || !text)
        return -1;
    // A failed write is reported with the same -1 as a null argument.
    return platform::registryWrite(section, name, text) ? 0 : -1;
}

int32_t BXIGetRegStr(const char* section, const char* name, char* buffer) {
    traceServiceDuringShutdown("BXIGetRegStr()");
    return readInto(section, name, buffer, registryBufferSize);
}

int32_t BXIGetHomePath(const char* section, char* buffer) {
    traceServiceDuringShutdown("BXIGetHomePath()");
    return readKept(section, "home", homePathCache, buffer);
}

int32_t BXIGetFrontendVersion(const char* section, char* buffer) {
    traceServiceDuringShutdown("BXIGetFrontendVersion()");
    return readKept(section, "version", frontendVersionCache, buffer);
}

void forgetFrontendCaches() {
    // Both caches are emptied under one lock, so no reader comes between the two.
    std::lock_guard<std::mutex> guard(cacheLock);
    homePathCache[0] = 0;
    frontendVersionCache[0] = 0;
}
