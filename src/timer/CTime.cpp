/*
 * Converts among the three forms of a moment used by the timer code: whole time-base seconds, the
 * double date-time value and the platform clock's broken-down local reading. It also renders these
 * as fixed-format text. Clock readings are turned into whole milliseconds through daysFromCivil
 * and msOfDay, so NowWithOffset, DateSec and TimeSec never pass through a double; only Now returns
 * one. The text helpers split a value into a day number and a second of the day, then format each
 * part with snprintf.
 */
#include "timer/CTime.h"

#include <cmath>
#include <cstdio>

#include "platform/CivilDate.h"
#include "platform/Clock.h"
#include "platform/TimeZone.h"

namespace timer {

namespace {

std::string twoDigits(const char* fmt, int a, int b, int c)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, fmt, a, b, c);
    return buf;
}

std::string dateOfDay(std::int64_t day)
{
    const platform::CivilDate d = platform::civilFromDays(day);
    return twoDigits("%04d/%02d/%02d", d.year, d.month, d.day);
}

std::string timeOfDay(Sec s)
{
    // floorMod keeps a negative value within 0 to 86399, so -1 becomes 86399 and is shown as
    // 23:59:59.
    const Sec t = platform::floorMod(s, SecPerDay);
    return twoDigits("%02d:%02d:%02d", static_cast<int>(t / 3600), static_cast<int>(t / 60 % 60),
                     static_cast<int>(t % 60));
}

}  // namespace

double SecToDateTime(Sec s) { return static_cast<double>(static_cast<long double>(s) / 86400.0L); }

Sec DateTimeToSec(double d)
{
    // The value is rounded to the nearest millisecond first, so a product landing a hair under a
    // whole second still reaches it. floorDiv then drops the milliseconds downward even for
    // negatives: -1 ms gives second -1.
    const auto ms = static_cast<Ms>(std::llroundl(static_cast<long double>(d) * 86400000.0L));
    return platform::floorDiv(ms, 1000);
}

namespace {

Ms msOfDay(const platform::LocalDateTime& t)
{
    return ((t.hour * 60LL + t.minute) * 60 + t.second) * 1000 + t.millisecond;
}

double dateTimeOf(const platform::LocalDateTime& t)
{
    const std::int64_t day = platform::daysFromCivil(t.year, t.month, t.day);
    return static_cast<double>(day) + static_cast<double>(msOfDay(t)) / 86400000.0;
}

}  // namespace

double Now() { return dateTimeOf(platform::clock().now()); }

Sec NowSec() { return NowWithOffset().now; }

NowReading NowWithOffset()
{
    // Counted in whole milliseconds, never through a double: the second is exact at every moment.
    const platform::LocalDateTime t = platform::clock().now();
    // For example, day 1 at 00:00:01.500 gives 86400000 + 1500 = 86401500 ms, which falls in
    // second 86401.
    const Ms ms = platform::daysFromCivil(t.year, t.month, t.day) * SecPerDay * 1000 + msOfDay(t);
    return NowReading{ms, platform::floorDiv(ms, 1000), t.utcOffset};
}

Sec UtcOffsetAt(Sec local, Sec notAfterUtc)
{
    return platform::clock().utcOffsetAtLocal(local - platform::kUnixEpochSeconds,
                                              notAfterUtc - platform::kUnixEpochSeconds);
}

Sec DateSec()
{
    const platform::LocalDateTime t = platform::clock().now();
    return platform::daysFromCivil(t.year, t.month, t.day) * SecPerDay;
}

Sec TimeSec() { return msOfDay(platform::clock().now()) / 1000; }

std::string DateTimeText(double d)
{
    // Broken down to the millisecond first, as the clock functions do, then truncated to seconds.
    const auto ms = static_cast<std::int64_t>(std::llround(d * 86400000.0));
    const std::int64_t day = platform::floorDiv(ms, 86400000);
    // ms - day * 86400000 lies in 0 to 86399999 after the floor division, so secOfDay stays within
    // one day even for a negative d.
    const Sec secOfDay = (ms - day * 86400000) / 1000;
    return dateOfDay(day) + " " + timeOfDay(secOfDay);
}

std::string DateText(Sec s) { return dateOfDay(platform::floorDiv(s, SecPerDay)); }

std::string TimeText(Sec s) { return timeOfDay(s); }

}  // namespace timer
