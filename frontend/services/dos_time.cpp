// DOS date and time fields from the local time.
#include "frontend/services/dos_time.h"

#include "frontend/services/process_exit.h"

namespace {

// Packs a time stamp's local time into 16-bit DOS fields and reports the daylight-saving state.
// dosTimeOf and dosDateOf apply the same range tests, so a clamped date gets a matching time:
// midnight at the low end, 23:59:58 at the high end.
std::tm localTimeOf(std::time_t when) {
    std::tm local{};
    ::localtime_r(&when, &local);
    return local;
}

// The DOS range: 1980 to 2107.
bool beforeRange(const std::tm& local) {
    return local.tm_year < 80;
}
bool afterRange(const std::tm& local) {
    return local.tm_year > 207;
}

} // namespace

uint16_t dosTimeOf(std::time_t when) {
    std::tm local = localTimeOf(when);
    if (beforeRange(local))
        return 0;
    if (afterRange(local))
        return static_cast<uint16_t>((23 << 11) | (59 << 5) | 29);
    // Five bits cannot hold 59, hence the halved seconds: 13:45:31 gives 26624 + 1440 + 15 =
    // 28079.
    return static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
}

uint16_t dosDateOf(std::time_t when) {
    std::tm local = localTimeOf(when);
    if (beforeRange(local))
        return static_cast<uint16_t>((0 << 9) | (1 << 5) | 1);
    if (afterRange(local))
        return static_cast<uint16_t>((127 << 9) | (12 << 5) | 31);
    // tm_year counts from 1900 and tm_mon from 0: 15 March 2024 gives 44, 3 and 15, packed as
    // 22639.
    return static_cast<uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
}

int32_t BXIIsDaylightTime() {
    traceServiceDuringShutdown("BXIIsDaylightTime()");
    std::tm local = localTimeOf(std::time(nullptr));
    if (local.tm_isdst < 0)
        return -1;
    return local.tm_isdst > 0 ? 1 : 0;
}
