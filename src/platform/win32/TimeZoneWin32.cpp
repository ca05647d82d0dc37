// UTC offsets from the Windows time-zone settings, with the year's own rules where the zone's
// rules changed over the years (dynamic daylight saving).
#include <windows.h>

#include <chrono>
#include <cstring>
#include <map>
#include <mutex>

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

// The zone's rules for a year (a zone's rules change over the years). The zone setting is read
// again at most once a second, so a change by the user is followed soon while the engine, which
// asks many times a tick, does not go to the registry each time.
TIME_ZONE_INFORMATION rulesForYear(WORD year)
{
    static std::mutex m;
    static std::chrono::steady_clock::time_point readAt;
    static bool read = false;
    static DYNAMIC_TIME_ZONE_INFORMATION zone{};
    static std::map<WORD, TIME_ZONE_INFORMATION> years;
    const std::lock_guard lock(m);
    const auto now = std::chrono::steady_clock::now();
    if (!read || now - readAt > std::chrono::seconds(1)) {
        DYNAMIC_TIME_ZONE_INFORMATION current{};
        if (::GetDynamicTimeZoneInformation(&current) == TIME_ZONE_ID_INVALID) current = {};
        if (!read || std::memcmp(&current, &zone, sizeof zone) != 0) years.clear();
        zone = current;
        readAt = now;
        read = true;
    }
    const auto known = years.find(year);
    if (known != years.end()) return known->second;
    TIME_ZONE_INFORMATION rules{};
    if (!::GetTimeZoneInformationForYear(year, &zone, &rules)) {
        rules.Bias = zone.Bias;
        rules.StandardBias = zone.StandardBias;
        rules.DaylightBias = zone.DaylightBias;
        rules.StandardDate = zone.StandardDate;
        rules.DaylightDate = zone.DaylightDate;
    }
    years.emplace(year, rules);
    return rules;
}

}  // namespace

std::int64_t utcOffsetAtInstant(std::int64_t utc)
{
    SYSTEMTIME st{};
    if (!toSystemTime(utc, st)) return 0;
    const TIME_ZONE_INFORMATION rules = rulesForYear(st.wYear);
    SYSTEMTIME local{};
    std::int64_t localSeconds = 0;
    if (!::SystemTimeToTzSpecificLocalTime(&rules, &st, &local) || !toSeconds(local, localSeconds))
        return -static_cast<std::int64_t>(rules.Bias + rules.StandardBias) * 60;
    return localSeconds - utc;
}

}  // namespace platform
