#pragma once
// Status bar texts that are the same on every system: the Japanese era from the program's table
// (including the days the eras changed) and ISO 8601 with the English weekday for C and POSIX.
#include "platform/Clock.h"

namespace statusdate {

struct DateCase {
    const char* locale;
    platform::LocalDateTime t;
    const char* expected;
};

inline const DateCase EveryCase[] = {
    {"ja_JP", {2026, 12, 16, 7, 31, 11, 0}, "令08  2026/12/16  07:31:11  水"},
    {"ja_JP", {2013, 6, 10, 12, 3, 20, 999}, "平25  2013/06/10  12:03:20  月"},
    // The days the eras changed, and the last second before each.
    {"ja_JP", {2019, 4, 30, 23, 59, 59, 0}, "平31  2019/04/30  23:59:59  火"},
    {"ja_JP", {2019, 5, 1, 0, 0, 0, 0}, "令01  2019/05/01  00:00:00  水"},
    {"ja_JP", {1989, 1, 7, 23, 59, 59, 0}, "昭64  1989/01/07  23:59:59  土"},
    {"ja", {1989, 1, 8, 0, 0, 0, 0}, "平01  1989/01/08  00:00:00  日"},
    {"ja_JP", {1926, 12, 25, 0, 0, 0, 0}, "昭01  1926/12/25  00:00:00  土"},
    {"ja_JP", {1868, 9, 8, 0, 0, 0, 0}, "明01  1868/09/08  00:00:00  火"},
    // C and POSIX: ISO 8601, English weekday.
    {"en_US_POSIX", {2000, 2, 29, 0, 0, 0, 0}, "2000-02-29  00:00:00  Tue"},
    {"C", {2026, 12, 16, 7, 31, 11, 0}, "2026-12-16  07:31:11  Wed"},
    {"POSIX", {1900, 3, 1, 23, 59, 59, 0}, "1900-03-01  23:59:59  Thu"},
};

}  // namespace statusdate
