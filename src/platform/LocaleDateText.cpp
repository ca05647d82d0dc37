#include "platform/LocaleDateText.h"

#include <cstdio>
#include <tuple>

#include "platform/CivilDate.h"

namespace platform::localedate {

const char* const EnglishWeekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const JapaneseWeekdays[7] = {"日", "月", "火", "水", "木", "金", "土"};

namespace {

// The modern imperial eras, from the day each began (as the calendar data gives it), with the
// first character of their names. A Japanese user's status bar shows one of these on every day
// since 1868, and writing it from this table spares the system's date formatter and its locale
// data for the most common case.
struct Era {
    int year, month, day;
    const char* firstChar;
};
constexpr Era ModernEras[] = {
    {1868, 9, 8, "明"}, {1912, 7, 30, "大"}, {1926, 12, 25, "昭"}, {1989, 1, 8, "平"}, {2019, 5, 1, "令"},
};

}  // namespace

int weekdayOf(std::int64_t day) { return static_cast<int>(floorMod(day + 6, 7)); }  // day 0 was a Saturday

std::string languageOf(const std::string& id) { return id.substr(0, id.find_first_of("_-@")); }

std::string calendarKeyword(const std::string& id)
{
    const auto at = id.find('@');
    if (at == std::string::npos) return {};
    const auto key = id.find("calendar=", at);
    if (key == std::string::npos) return {};
    const auto from = key + 9;
    return id.substr(from, id.find(';', from) - from);
}

std::string modernEraDate(const std::string& id, const LocalDateTime& t, bool (*laterEraKnown)())
{
    if (languageOf(id) != "ja") return {};
    const std::string calendar = calendarKeyword(id);
    if (!calendar.empty() && calendar != "japanese") return {};
    const Era* era = nullptr;
    for (const Era& e : ModernEras)
        if (std::tie(t.year, t.month, t.day) >= std::tie(e.year, e.month, e.day)) era = &e;
    if (era == nullptr || laterEraKnown()) return {};
    char text[64];
    std::snprintf(text, sizeof text, "%s%02d  %04d/%02d/%02d", era->firstChar, t.year - era->year + 1, t.year, t.month,
                  t.day);
    return text;
}

std::string joinStatusText(std::string date, std::string weekday, const LocalDateTime& t)
{
    if (date.empty()) {
        char iso[48];
        std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", t.year, t.month, t.day);
        date = iso;
    }
    if (weekday.empty()) weekday = EnglishWeekdays[weekdayOf(daysFromCivil(t.year, t.month, t.day))];
    // The time never depends on the locale, so the text keeps its width from second to second.
    char time[48];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return date + "  " + time + "  " + weekday;
}

}  // namespace platform::localedate
