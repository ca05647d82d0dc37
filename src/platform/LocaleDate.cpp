#include "platform/LocaleDate.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>
#include <unicode/ures.h>
#include <unicode/uvernum.h>

#include <link.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/AnswerCache.h"
#include "platform/CivilDate.h"
#include "platform/LocaleDateText.h"
#include "platform/UserFolders.h"

namespace platform {

namespace {

using namespace localedate;

std::string envLocale()
{
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* v = std::getenv(name);
        if (v != nullptr && *v != '\0') return v;
    }
    return {};
}

// How the date part is written for a locale.
enum class DateStyle {
    Era,    // Japanese: era, era year, yyyy/mm/dd
    Local,  // the locale's own short date
    Iso,    // C and POSIX: yyyy-mm-dd
};

// One formatter gives the locale's parts at once, joined by '|' (not a pattern letter, so
// it stays literal): "G|yy|EEE" for the era style, "<short date>|EEE" for the local style.
struct LocaleParts {
    std::string localeId;
    // The style and the formatter are made when a day first needs them: most Japanese days are
    // written from the table of eras without either.
    bool resolved = false;
    DateStyle style = DateStyle::Iso;
    std::unique_ptr<icu::SimpleDateFormat> format;
    // The parts of the last day formatted: the status bar asks every second, and they change
    // only with the date.
    std::int64_t day = INT64_MIN;
    std::string date, weekday;
};

std::mutex partsMutex;
LocaleParts parts;

bool isJapanese(const icu::Locale& loc) { return std::string(loc.getLanguage()) == "ja"; }

bool isPosix(const std::string& id, const icu::Locale& loc)
{
    return id == "C" || id == "POSIX" || std::string(loc.getVariant()) == "POSIX";
}

icu::Locale calendarLocale(const std::string& id)
{
    icu::Locale loc(id.c_str());
    // Japanese users read the imperial era; the locale's default calendar is the Gregorian one.
    if (isJapanese(loc)) {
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

std::unique_ptr<icu::SimpleDateFormat> makeFormat(DateStyle style, const icu::Locale& loc)
{
    icu::UnicodeString pattern;
    if (style == DateStyle::Era) {
        pattern = u"G|yy|EEE";
    } else {
        std::unique_ptr<icu::DateFormat> shortDate(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, loc));
        auto* simple = dynamic_cast<icu::SimpleDateFormat*>(shortDate.get());
        if (simple == nullptr) return nullptr;
        simple->toPattern(pattern);
        pattern += u"|EEE";
    }
    UErrorCode status = U_ZERO_ERROR;
    auto f = std::make_unique<icu::SimpleDateFormat>(pattern, loc, status);
    if (U_FAILURE(status)) return nullptr;
    // The date is given as local civil fields; formatting them as UTC keeps every field as it
    // is, whatever the time zone.
    f->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString(u"Etc/UTC")));
    return f;
}

// Whether this system's calendar data knows an era after the last one of the table: then
// the table is out of date and the formatter writes the date. Asked from the small
// supplemental data only.
bool askCalendarData()
{
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle* res = ures_openDirect(nullptr, "supplementalData", &status);
    for (const char* key : {"calendarData", "japanese", "eras"}) {
        UResourceBundle* next = ures_getByKey(res, key, nullptr, &status);
        ures_close(res);
        res = next;
    }
    const bool known = U_SUCCESS(status) && ures_getSize(res) > LastModernEraIndex + 1;
    ures_close(res);
    return known;
}

// The calendar data comes with ICU's data library: its file (device, inode, size, time of
// change) tells one copy of the data from another. Empty where the data may
// come from elsewhere ($ICU_DATA) or the library is not found.
std::string calendarDataIdentity()
{
    if (const char* folder = std::getenv("ICU_DATA"); folder != nullptr && *folder != '\0') return {};
    std::string path;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            if (info->dlpi_name == nullptr || std::strstr(info->dlpi_name, "/libicudata.so") == nullptr) return 0;
            *static_cast<std::string*>(found) = info->dlpi_name;
            return 1;
        },
        &path);
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
    return path + " " + std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + " " +
           std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec) + " ICU " U_ICU_VERSION;
}

// Asked once per process, and once per copy of the data: opening the data for this one answer
// would keep a megabyte of ICU in memory all day.
bool calendarKnowsLaterEra()
{
    static const bool later = [] {
        const std::string folder = userCacheFolder();
        return cachedAnswer(folder.empty() ? folder : folder + "plovenix/calendar-eras", calendarDataIdentity(),
                            askCalendarData);
    }();
    return later;
}

std::string utf8(const icu::UnicodeString& s)
{
    std::string out;
    s.toUTF8String(out);
    return out;
}

// The date part in the formatter's style, and the weekday into weekday; "" when the formatter
// gave nothing usable.
std::string formattedDate(const icu::SimpleDateFormat& format, DateStyle style, std::int64_t day,
                          const LocalDateTime& t, std::string& weekday)
{
    const double ms =
        (static_cast<double>(day - 25569) * 86400.0 + t.hour * 3600.0 + t.minute * 60.0 + t.second) * 1000.0;
    icu::UnicodeString out;
    format.format(ms, out);
    const int32_t lastBar = out.lastIndexOf(u'|');
    if (lastBar < 0) return {};
    weekday = utf8(out.tempSubString(lastBar + 1));
    const icu::UnicodeString front = out.tempSubString(0, lastBar);
    if (style != DateStyle::Era) return utf8(front);
    // The era's first character (one code point) and the era year, then the Gregorian date in
    // digits.
    const int32_t bar = front.indexOf(u'|');
    if (bar < 0) return {};
    const icu::UnicodeString era = front.tempSubString(0, bar);
    std::string eraChar;
    if (!era.isEmpty()) eraChar = utf8(era.tempSubString(0, U16_LENGTH(era.char32At(0))));
    char ymd[48];
    std::snprintf(ymd, sizeof ymd, "%04d/%02d/%02d", t.year, t.month, t.day);
    return eraChar + utf8(front.tempSubString(bar + 1)) + "  " + ymd;
}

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

    // Filled from the locale; whatever stays empty falls back to ISO 8601 and English.
    std::string date, weekday;
    {
        std::lock_guard lock(partsMutex);
        if (parts.localeId != id) {
            parts.localeId = id;
            parts.resolved = false;
            parts.format.reset();
            parts.day = INT64_MIN;
        }
        if (parts.day == day) {
            date = parts.date;
            weekday = parts.weekday;
        } else {
            date = modernEraDate(id, t, calendarKnowsLaterEra);
            if (!date.empty()) {
                weekday = JapaneseWeekdays[weekdayOf(day)];
            } else {
                if (!parts.resolved) {
                    const icu::Locale loc = calendarLocale(id);
                    parts.style = isPosix(id, loc) ? DateStyle::Iso
                                  : isJapanese(loc) ? DateStyle::Era
                                                    : DateStyle::Local;
                    parts.format = parts.style == DateStyle::Iso ? nullptr : makeFormat(parts.style, loc);
                    parts.resolved = true;
                }
                if (parts.format) date = formattedDate(*parts.format, parts.style, day, t, weekday);
            }
            if (date.empty()) weekday.clear();
            parts.day = day;
            parts.date = date;
            parts.weekday = weekday;
        }
    }
    return joinStatusText(date, weekday, t);
}

}  // namespace platform
