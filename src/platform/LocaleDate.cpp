#include "platform/LocaleDate.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/CivilDate.h"

namespace platform {

namespace {

std::string envLocale()
{
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* v = std::getenv(name);
        if (v != nullptr && *v != '\0') return v;
    }
    return {};
}

// The formatter of the parts that come from the locale: era, era year and weekday, joined
// by '|' so that one formatter serves all three.
struct LocaleParts {
    std::string localeId;
    std::unique_ptr<icu::SimpleDateFormat> format;
    // The parts of the last day formatted: the status bar asks every second, and they change
    // only with the date.
    std::int64_t day = INT64_MIN;
    std::string era, eraYear, weekday;
};

std::mutex partsMutex;
LocaleParts parts;

icu::Locale calendarLocale(const std::string& id)
{
    icu::Locale loc(id.c_str());
    // Japanese users read the imperial era; the locale's default calendar is the Gregorian one.
    if (std::string(loc.getLanguage()) == "ja") {
        UErrorCode status = U_ZERO_ERROR;
        char calendar[32] = {};
        const int32_t len = loc.getKeywordValue("calendar", calendar, sizeof calendar, status);
        if (U_FAILURE(status) || len == 0) {
            status = U_ZERO_ERROR;
            loc.setKeywordValue("calendar", "japanese", status);
        }
    }
    return loc;
}

const char* const EnglishWeekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

}  // namespace

std::string userDateLocale()
{
    std::string v = envLocale();
    // "ja_JP.UTF-8@modifier": drop the code set and the modifier.
    const auto cut = v.find_first_of(".@");
    if (cut != std::string::npos) v.erase(cut);
    if (v.empty() || v == "C" || v == "POSIX") return "en_US_POSIX";
    return v;
}

std::string StatusDateTimeText(const LocalDateTime& t, const std::string& localeId)
{
    const std::string id = localeId.empty() ? userDateLocale() : localeId;
    const std::int64_t day = daysFromCivil(t.year, t.month, t.day);

    std::string era, eraYear, weekday;
    {
        std::lock_guard lock(partsMutex);
        if (!parts.format || parts.localeId != id) {
            UErrorCode status = U_ZERO_ERROR;
            auto f =
                std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(u"G|yy|EEE"), calendarLocale(id), status);
            if (U_SUCCESS(status)) {
                // The date is given as local civil fields; formatting them as UTC keeps every
                // field as it is, whatever the time zone.
                f->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString(u"Etc/UTC")));
                parts.format = std::move(f);
            } else {
                parts.format.reset();
            }
            parts.localeId = id;
            parts.day = INT64_MIN;
        }
        if (parts.format && parts.day == day) {
            era = parts.era;
            eraYear = parts.eraYear;
            weekday = parts.weekday;
        } else if (parts.format) {
            const double ms =
                (static_cast<double>(day - 25569) * 86400.0 + t.hour * 3600.0 + t.minute * 60.0 + t.second) * 1000.0;
            icu::UnicodeString out;
            parts.format->format(ms, out);
            std::string text;
            out.toUTF8String(text);
            const auto a = text.find('|');
            const auto b = a == std::string::npos ? std::string::npos : text.find('|', a + 1);
            if (b != std::string::npos) {
                const icu::UnicodeString eraName = out.tempSubString(0, out.indexOf(u'|'));
                if (!eraName.isEmpty()) eraName.tempSubString(0, U16_LENGTH(eraName.char32At(0))).toUTF8String(era);
                eraYear = text.substr(a + 1, b - a - 1);
                weekday = text.substr(b + 1);
            }
            parts.day = day;
            parts.era = era;
            parts.eraYear = eraYear;
            parts.weekday = weekday;
        }
    }
    if (weekday.empty()) weekday = EnglishWeekdays[floorMod(day + 6, 7)];  // day 0 was a Saturday

    char digits[48];
    std::snprintf(digits, sizeof digits, "%04d/%02d/%02d  %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return era + eraYear + "  " + digits + "  " + weekday;
}

}  // namespace platform
