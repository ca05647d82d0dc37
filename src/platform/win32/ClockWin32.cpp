// The system clock on Windows: UTC from the system, the local reading through the zone rules.
#include <windows.h>

#include "platform/CivilDate.h"
#include "platform/Clock.h"
#include "platform/TimeZone.h"

namespace platform {

LocalDateTime SystemClock::now() const
{
    FILETIME ft{};
    ::GetSystemTimePreciseAsFileTime(&ft);
    // 100 ns units since 1601-01-01 UTC.
    const std::int64_t ticks =
        static_cast<std::int64_t>((static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
    constexpr std::int64_t kTicksPerSecond = 10000000;
    constexpr std::int64_t k1601To1970 = 11644473600LL;
    // Whole seconds since 1970 UTC: ticks at 10^7 a second, less the seconds from 1601 to 1970.
    const std::int64_t utc = ticks / kTicksPerSecond - k1601To1970;
    // The offset, in seconds, is added to the instant before it is split into date and time of
    // day.
    const std::int64_t offset = utcOffsetAtInstant(utc);
    const std::int64_t local = utc + offset;
    const CivilDate d = civilFromDays(floorDiv(local, 86400) + kUnixEpochSeconds / 86400);
    const std::int64_t secs = floorMod(local, 86400);
    LocalDateTime t;
    t.year = d.year;
    t.month = d.month;
    t.day = d.day;
    // E.g. secs 45296 gives 12:34:56.
    t.hour = static_cast<int>(secs / 3600);
    t.minute = static_cast<int>(secs / 60 % 60);
    t.second = static_cast<int>(secs % 60);
    // From the sub-second ticks: a remainder of 1234567 ticks gives 123 ms.
    t.millisecond = static_cast<int>(ticks % kTicksPerSecond / 10000);
    t.utcOffset = offset;
    return t;
}

}  // namespace platform
