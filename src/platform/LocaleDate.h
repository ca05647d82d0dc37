#pragma once
// Dates written in the user's locale, for the main window's status bar.
#include <string>

#include "platform/Clock.h"

namespace platform {

// The locale the user reads dates in: $LC_ALL, else $LC_TIME, else $LANG, as an ICU locale
// id ("ja_JP.UTF-8" gives "ja_JP"); "en_US_POSIX" for C, POSIX or nothing set. On Windows, the
// user's locale of the system in the same form ("ja-JP" gives "ja_JP").
std::string userDateLocale();

// t as the status bar shows it: a date, two blanks, hh:nn:ss (00 to 23), two blanks, the
// abbreviated weekday name. The date depends on the locale:
// - Japanese: the imperial era cut to its first character, the two-digit year of the era,
//   two blanks, yyyy/mm/dd: "令08  2026/12/16  07:31:11  水".
// - C and POSIX ("en_US_POSIX"): ISO 8601 with the English weekday:
//   "2026-12-16  07:31:11  Wed".
// - any other: the locale's own short date and weekday: "12/16/26  07:31:11  Wed" (en_US),
//   "16.12.26  07:31:11  Mi." (de_DE).
// The time never depends on the locale, so the text keeps its width from second to second.
// localeId empty means userDateLocale(). Where the locale data cannot be had, the date is
// ISO 8601 and the weekday English. On Windows the other locales get the system's short date
// (GetDateFormatEx) and abbreviated weekday, and a Japanese date before 1868-09-08 or in
// another calendar is written that way too. The formatters are made on first use and kept for the
// last locale asked for.
std::string StatusDateTimeText(const LocalDateTime& t, const std::string& localeId = {});

}  // namespace platform
