// DOS-encoded local times and dates, and the daylight-saving state.
#pragma once

#include <cstdint>
#include <ctime>

// Bits 15-11 hours, 10-5 minutes, 4-0 seconds / 2 of when, in local time.
uint16_t dosTimeOf(std::time_t when);
// Bits 15-9 years since 1980, 8-5 month, 4-0 day of when, in local time;
// dates before 1980 give 1 January 1980, after 2107 31 December 2107.
uint16_t dosDateOf(std::time_t when);

// 1 while local time is daylight-saving time, 0 while it is standard time,
// -1 when that is not known.
int32_t BXIIsDaylightTime();
