#pragma once
// The parts of the status bar's date text that do not depend on the system's locale data: the
// table of the modern Japanese eras, the weekday names and the joining of date, time and
// weekday. Used by the sources of LocaleDate on every system.
#include <cstdint>
#include <string>

#include "platform/Clock.h"

namespace platform::localedate {

extern const char* const EnglishWeekdays[7];
extern const char* const JapaneseWeekdays[7];

// The index of the last era of the table in the list of Japanese eras since 645 (Taika = 0):
// a system that knows more eras knows one the table does not.
constexpr int LastModernEraIndex = 236;

// The weekday of a day number (daysFromCivil: 1899-12-30 is day 0), 0 = Sunday.
int weekdayOf(std::int64_t day);

// The part of a locale id before the country, script or keywords: "ja" of "ja_JP@calendar=japanese"
// and of "ja-JP".
std::string languageOf(const std::string& id);

// The value of the calendar keyword in a locale id, or "".
std::string calendarKeyword(const std::string& id);

// The era date of a Japanese locale ("令08  2026/12/16") from the table, or "" when the table
// cannot say: not a Japanese locale, a date before 1868-09-08, another calendar asked for.
// laterEraKnown() is asked only for a date the table could write, and "" is returned when it
// says the system knows an era after the last one of the table.
std::string modernEraDate(const std::string& id, const LocalDateTime& t, bool (*laterEraKnown)());

// date, two blanks, hh:nn:ss, two blanks, weekday; an empty date is written as ISO 8601 and an
// empty weekday in English.
std::string joinStatusText(std::string date, std::string weekday, const LocalDateTime& t);

}  // namespace platform::localedate
