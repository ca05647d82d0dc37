#pragma once
// The days of the week a repeating time-of-day alarm rings on, and the next occurrence of its time
// over those days. The days are a set of seven bits, Monday first; every day is the set an alarm
// has unless the user chose others.
//
// In a timer line the days are one item after the 13 of the record, a list a person can read:
// "mon,tue,wed,thu,fri". A line without that item rings every day; so does a copy of the program
// that reads only the 13 items, as `Kurikaesi` stays "1" for every repeating alarm.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "timer/CTime.h"

namespace timer {

using WeekDays = std::uint8_t;
// Bit 0 Monday ... bit 6 Sunday.
constexpr WeekDays Monday = 1, Sunday = 1 << 6;
constexpr WeekDays EveryDay = 0x7F;

// The weekday of a time-base second: 0 Monday ... 6 Sunday (1899-12-30, day 0, was a Saturday).
int WeekdayOf(Sec s);

// "mon,tue,wed" in the week's order, Monday first; empty for every day (the item is then left out).
std::string DaysItem(WeekDays days);

// Reads a days list: names "mon" ... "sun" in lower case, ranges "mon-fri" (one that passes Sunday
// wraps round: "fri-mon" is Friday to Monday), joined by commas. nullopt, with why in *error, for an
// empty list, an unknown or repeated name, a name in another case, or an empty element.
std::optional<WeekDays> ParseDays(std::string_view text, std::string* error = nullptr);

// The days item of a file: what ParseDays reads, and every day for anything else, so a damaged item
// never makes an alarm ring on fewer days than it was set for.
WeekDays DaysOfItem(std::string_view item);

// The days for a caption, in the user's language, Monday first; three or more days in a row as a
// range: "月-金", "月,水,金", "Sat,Sun". Empty for every day.
std::string DaysCaption(WeekDays days, bool english);

// Seconds from `now` to the next occurrence of the time of day t (seconds since midnight) on one of
// `days`, the local clock reading now, its date `today` (00:00:00) and time of day `timeOfDay`. Today
// counts when t is not earlier than timeOfDay, or later than it when `later` is set (an alarm that
// ends in the very second it rang aims at its next day). Times of day mean the local clock, so
// daylight-saving changes move nothing. No days (an empty set) counts as every day.
Sec NextOccurrenceOnDays(Sec now, Sec today, Sec timeOfDay, Sec t, WeekDays days, bool later = false);

}  // namespace timer
