// String settings under the maker's key (the registry file of the platform),
// and the front end's home folder and version read from them.
#pragma once

#include <cstdint>

// Every caller's buffer for a value holds 500 bytes, the terminating zero
// included; a longer value is refused.
constexpr int32_t registryBufferSize = 500;
// The home and version texts are kept in 260-byte caches.
constexpr int32_t frontendCacheSize = 260;

// 0 when written, -1 when it cannot be.
int32_t BXISetRegStr(const char* section, const char* name, const char* text);
// 0 and the value in buffer (500 bytes), -1 when the value is missing or does
// not fit; on failure the buffer is left as it was.
int32_t BXIGetRegStr(const char* section, const char* name, char* buffer);

// The value "home" of section. For "FRONTEND" (any case) the first successful
// read is kept for the rest of the run and the buffer holds 260 bytes; a value
// of 260 bytes or more is refused there. Other sections are read every time.
int32_t BXIGetHomePath(const char* section, char* buffer);
// The same for the value "version".
int32_t BXIGetFrontendVersion(const char* section, char* buffer);

// Tests: forget the kept home and version.
void forgetFrontendCaches();
