// UTC offsets from the Windows time-zone settings, with the year's own rules where the zone's
// rules changed over the years (dynamic daylight saving).
#include <windows.h>

#include "platform/TimeZone.h"

namespace platform {

namespace {

constexpr std::int64_t kTicksPerSecond = 10000000;
constexpr std::int64_t k1601To1970 = 11644473600LL;

bool toSystemTime(std::int64_t seconds, SYSTEMTIME& st)
{
    // FILETIME covers 1601 to 30827; outside it nothing is known about the zone anyway.
    if (seconds < -k1601To1970 || seconds > 900000000000LL) return false;
    const auto ticks = static_cast<std::uint64_t>((seconds + k1601To1970) * kTicksPerSecond);
    FILETIME ft{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
    return ::FileTimeToSystemTime(&ft, &st) != 0;
}

bool toSeconds(const SYSTEMTIME& st, std::int64_t& seconds)
{
    FILETIME ft{};
    if (!::SystemTimeToFileTime(&st, &ft)) return false;
    const auto ticks = (static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    seconds = static_cast<std::int64_t>(ticks / kTicksPerSecond) - k1601To1970;
    return true;
}

}  // namespace

std::int64_t utcOffsetAtInstant(std::int64_t utc)
{
    SYSTEMTIME st{};
    if (!toSystemTime(utc, st)) return 0;
    DYNAMIC_TIME_ZONE_INFORMATION zone{};
    if (::GetDynamicTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID) return 0;
    SYSTEMTIME local{};
    std::int64_t localSeconds = 0;
    if (!::SystemTimeToTzSpecificLocalTimeEx(&zone, &st, &local) || !toSeconds(local, localSeconds)) {
        // No rules for that year: the zone's standard offset.
        return -static_cast<std::int64_t>(zone.Bias + zone.StandardBias) * 60;
    }
    return localSeconds - utc;
}

}  // namespace platform
