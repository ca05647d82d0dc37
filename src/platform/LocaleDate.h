#pragma once
// Dates written in the user's locale, for the main window's status bar.
#include <string>

#include "platform/Clock.h"

namespace platform {

// The locale the user reads dates in: $LC_ALL, else $LC_TIME, else $LANG, as an ICU locale
// id ("ja_JP.UTF-8" gives "ja_JP"); "en_US_POSIX" for C, POSIX or nothing set.
std::string userDateLocale();

// t as era, era year, date, time and weekday: the era name cut to its first character, the
// two-digit year of the era, two blanks, yyyy/mm/dd, two blanks, hh:nn:ss (00 to 23), two
// blanks, the abbreviated weekday name. In a Japanese locale the era is the imperial one:
// "令08  2026/12/16  07:31:11  水". Elsewhere the locale's own calendar names the era
// ("A26  2026/12/16  07:31:11  Wed" in English). The digits never depend on the locale.
// localeId empty means userDateLocale(). Where the locale data cannot be had, the era part
// is empty and the weekday is the English abbreviation. The formatters are made on first
// use and kept for the last locale asked for.
std::string StatusDateTimeText(const LocalDateTime& t, const std::string& localeId = {});

}  // namespace platform
