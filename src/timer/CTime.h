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

// The time-base second the date-time value d falls in. d is taken to the millisecond (the clock's
// resolution, so that a value meant as a whole second never lands a hair below it), then the whole
// seconds are counted: a second lasts from its full second on the wall clock to just before the next,
// as on every other clock of the desktop.
Sec DateTimeToSec(double d);

// The local date-time now as a date-time value (millisecond resolution).
double Now();

// Time-base milliseconds: the same scale read to the clock's resolution.
using Ms = std::int64_t;

// DateTimeToSec of now: the wall clock's second, stepping at its full second.
Sec NowSec();
// One reading of the clock: the moment to the millisecond, the second it falls in and the UTC offset
// in force (local time minus UTC, seconds).
struct NowReading {
    Ms ms = 0;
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
// Seconds since midnight, 0 to 86399.
Sec TimeSec();

// "yyyy/mm/dd hh:nn:ss" whatever the regional settings say.
std::string DateTimeText(double d);
// "yyyy/mm/dd" of time-base seconds.
std::string DateText(Sec s);
// "hh:nn:ss" of time-base seconds or a length; shows the value modulo 86400, so a
// length of a day or more wraps and a negative value counts back from 24:00:00.
std::string TimeText(Sec s);

}  // namespace timer
