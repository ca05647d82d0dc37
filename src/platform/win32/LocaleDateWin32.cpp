// The status bar's date on Windows: the Japanese era from the program's table, ISO 8601 for the
// C and POSIX locales, and the system's short date and abbreviated weekday for any other locale.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "platform/CivilDate.h"
#include "platform/LocaleDate.h"
#include "platform/LocaleDateText.h"
#include "platform/win32/Win32Text.h"

namespace platform {

namespace {

using namespace localedate;

bool isPosix(const std::string& id) { return id == "C" || id == "POSIX" || id.find("_POSIX") != std::string::npos; }

// The system's name of a locale: "de_DE.UTF-8@euro" gives "de-DE".
std::wstring windowsLocaleName(const std::string& id)
{
    std::string name = id.substr(0, id.find_first_of(".@"));
    std::replace(name.begin(), name.end(), '_', '-');
    return win32::widen(name);
}

// The table cannot know whether the system has a newer era; the date is written from it.
bool noLaterEra() { return false; }

// One date through GetDateFormatEx: the short date (format null) or a picture such as L"ddd";
// "" when the system cannot write it for this locale.
std::string systemDate(const std::wstring& locale, const SYSTEMTIME& st, const wchar_t* format)
{
    const DWORD flags = format == nullptr ? DATE_SHORTDATE : 0;
    wchar_t text[128];
    const int n = GetDateFormatEx(locale.c_str(), flags, &st, format, text, 128, nullptr);
    if (n <= 1) return {};
    return win32::narrow(std::wstring_view(text, static_cast<std::size_t>(n - 1)));
}

// The date and weekday of the last day asked for: the status bar asks every second, and they
// change only with the date or the locale.
struct LastDay {
    std::string localeId;
    std::int64_t day = INT64_MIN;
    std::string date, weekday;
};

std::mutex lastMutex;
LastDay last;

}  // namespace

std::string userDateLocale()
{
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) <= 1) return "en_US_POSIX";
    std::string id = win32::narrow(name);
    std::replace(id.begin(), id.end(), '-', '_');
    return id;
}

std::string StatusDateTimeText(const LocalDateTime& t, const std::string& localeId)
{
    const std::string id = localeId.empty() ? userDateLocale() : localeId;
    const std::int64_t day = daysFromCivil(t.year, t.month, t.day);

    std::lock_guard lock(lastMutex);
    if (last.localeId != id || last.day != day) {
        std::string date, weekday;
        if (!isPosix(id)) {
            date = modernEraDate(id, t, noLaterEra);
            if (!date.empty()) {
                weekday = JapaneseWeekdays[weekdayOf(day)];
            } else {
                SYSTEMTIME st = {};
                st.wYear = static_cast<WORD>(t.year);
                st.wMonth = static_cast<WORD>(t.month);
                st.wDay = static_cast<WORD>(t.day);
                st.wDayOfWeek = static_cast<WORD>(weekdayOf(day));
                const std::wstring name = windowsLocaleName(id);
                date = systemDate(name, st, nullptr);
                weekday = date.empty() ? std::string() : systemDate(name, st, L"ddd");
                if (weekday.empty()) date.clear();
            }
        }
        last = LastDay{id, day, date, weekday};
    }
    return joinStatusText(last.date, last.weekday, t);
}

}  // namespace platform
