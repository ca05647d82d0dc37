/*
 * Turns the seven-bit day sets of repeating alarms into file items and captions and back, and
 * finds the next day an alarm rings on. ParseDays reads what DaysItem writes, and DaysOfItem falls
 * back to every day when that reading fails. The functions that take a set first mask off any bit
 * above Sunday, and each of them treats an empty set like every day.
 */
#include "timer/WeekDays.h"

#include <array>

namespace timer {

namespace {

constexpr std::array<std::string_view, 7> Names = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
constexpr std::array<const char*, 7> Japanese = {"月", "火", "水", "木", "金", "土", "日"};
constexpr std::array<const char*, 7> English = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// Exact, case-sensitive match against the lower-case names, so "Mon" or "MON" is an unknown day.
std::optional<int> dayIndex(std::string_view name)
{
    for (int i = 0; i < 7; ++i)
        if (Names[static_cast<std::size_t>(i)] == name) return i;
    return std::nullopt;
}

// Tests bit `day` of the set, with day 0 as Monday; every caller passes 0 to 6.
bool has(WeekDays days, int day) { return (days >> day) & 1; }

}  // namespace

int WeekdayOf(Sec s)
{
    // Floor division, so seconds before day 0 fall on the day before it: s = -1 gives day -1 and
    // weekday ((-1 + 5) % 7 + 7) % 7 = 4, a Friday.
    Sec day = s / SecPerDay;
    if (s % SecPerDay < 0) --day;
    // Day 0 is a Saturday: 5 with Monday as 0.
    return static_cast<int>(((day + 5) % 7 + 7) % 7);
}

std::string DaysItem(WeekDays days)
{
    days &= EveryDay;
    if (days == EveryDay || days == 0) return {};
    std::string out;
    for (int i = 0; i < 7; ++i) {
        if (!has(days, i)) continue;
        if (!out.empty()) out += ',';
        out += Names[static_cast<std::size_t>(i)];
    }
    return out;
}

std::optional<WeekDays> ParseDays(std::string_view text, std::string* error)
{
    const auto fail = [&](const std::string& why) -> std::optional<WeekDays> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (text.empty()) return fail("no days given");
    WeekDays days = 0;
    std::size_t p = 0;
    while (true) {
        const std::size_t comma = text.find(',', p);
        const std::string_view element = text.substr(p, comma == std::string_view::npos ? text.npos : comma - p);
        if (element.empty()) return fail("an empty day in \"" + std::string(text) + "\"");
        const std::size_t dash = element.find('-');
        const std::string_view firstName = element.substr(0, dash);
        // Without a dash the element is a range from a day to itself; "mon-" leaves an empty last
        // name, which fails as an unknown day.
        const std::string_view lastName = dash == std::string_view::npos ? firstName : element.substr(dash + 1);
        const std::optional<int> first = dayIndex(firstName);
        const std::optional<int> last = dayIndex(lastName);
        if (!first || !last)
            return fail("unknown day \"" + std::string(first ? lastName : firstName) + "\"");
        // Walks from first to last and wraps after Sunday: "fri-mon" sets 4, 5, 6 and 0. A day
        // that is already set fails, so overlaps such as "mon-wed,tue" are errors.
        for (int d = *first;; d = (d + 1) % 7) {
            if (has(days, d))
                return fail("day \"" + std::string(Names[static_cast<std::size_t>(d)]) + "\" given twice");
            days = static_cast<WeekDays>(days | (1 << d));
            if (d == *last) break;
        }
        if (comma == std::string_view::npos) break;
        p = comma + 1;
    }
    return days;
}

WeekDays DaysOfItem(std::string_view item) { return ParseDays(item).value_or(EveryDay); }

std::string DaysCaption(WeekDays days, bool english)
{
    days &= EveryDay;
    if (days == EveryDay || days == 0) return {};
    const auto& names = english ? English : Japanese;
    std::string out;
    for (int i = 0; i < 7;) {
        if (!has(days, i)) {
            ++i;
            continue;
        }
        // j ends the run of set days that starts at i; runs never wrap, so Saturday, Sunday and
        // Monday read "Mon,Sat,Sun".
        int j = i;
        while (j + 1 < 7 && has(days, j + 1)) ++j;
        if (!out.empty()) out += ',';
        out += names[static_cast<std::size_t>(i)];
        if (j - i >= 2) {
            out += '-';
            out += names[static_cast<std::size_t>(j)];
        } else if (j == i + 1) {
            out += ',';
            out += names[static_cast<std::size_t>(j)];
        }
        i = j + 1;
    }
    return out;
}

Sec NextOccurrenceOnDays(Sec now, Sec today, Sec timeOfDay, Sec t, WeekDays days, bool later)
{
    days &= EveryDay;
    if (days == 0) days = EveryDay;
    const bool todayCounts = later ? t > timeOfDay : t >= timeOfDay;
    const int weekday = WeekdayOf(today);
    // At most seven steps, since the set is not empty. Friday 10:00 with t at 07:00 and mon-fri:
    // today does not count, Saturday and Sunday are skipped, and k = 3 gives 3 × 86400 + 25200 −
    // 36000 = 248400 seconds.
    for (int k = todayCounts ? 0 : 1;; ++k)
        if (has(days, (weekday + k) % 7)) return today + k * SecPerDay + t - now;
}

}  // namespace timer
