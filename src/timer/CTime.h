#pragma once
// The time base: whole seconds from 1899-12-30 00:00:00 local time, always 64-bit.
// A date-time value is the same instant as a double: days since 1899-12-30 with the
// time of day as the fraction.
#include <cstdint>
#include <string>

namespace timer {

using Sec = std::int64_t;

constexpr Sec SecPerDay = 86400;

// s / 86400, computed in extended precision.
double SecToDateTime(Sec s);

// d * 86400 rounded to the nearest integer, an exact half going to the even neighbour.
Sec DateTimeToSec(double d);

// The local date-time now as a date-time value (millisecond resolution).
double Now();

// DateTimeToSec of now; steps to the next second when the wall clock passes the half second.
Sec NowSec();
// NowSec and the UTC offset in force (local time minus UTC, seconds), from one reading of the clock.
struct NowReading {
    Sec now = 0;
    Sec utcOffset = 0;
};
NowReading NowWithOffset();

// The UTC offset in force when the local clock read the time-base second `local`, from the system's
// time-zone data. `notAfterUtc` (time-base seconds on the UTC scale) settles an hour that occurred twice:
// the later occurrence that is not after it.
Sec UtcOffsetAt(Sec local, Sec notAfterUtc);

// Today 00:00:00, a multiple of 86400.
Sec DateSec();
// Seconds since midnight, 0 to 86400 (86400 during the last half second of a day).
Sec TimeSec();

// "yyyy/mm/dd hh:nn:ss" whatever the regional settings say.
std::string DateTimeText(double d);
// "yyyy/mm/dd" of time-base seconds.
std::string DateText(Sec s);
// "hh:nn:ss" of time-base seconds or a length; shows the value modulo 86400, so a
// length of a day or more wraps and a negative value counts back from 24:00:00.
std::string TimeText(Sec s);

}  // namespace timer
