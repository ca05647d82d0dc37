// The first status bar panel's date: era, era year, date, time and weekday in the user's locale.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>
#include <string>

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "platform/CivilDate.h"
#include "platform/LocaleDate.h"
#include "StatusDateCases.h"

using platform::LocalDateTime;
using platform::StatusDateTimeText;

namespace {

using statusdate::DateCase;

class StatusDate : public ::testing::TestWithParam<DateCase> {};

}  // namespace

TEST_P(StatusDate, Formats)
{
    const DateCase& c = GetParam();
    EXPECT_EQ(StatusDateTimeText(c.t, c.locale), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, StatusDate,
    ::testing::Values(
        DateCase{"ja_JP@calendar=gregorian", {2026, 12, 16, 7, 31, 11, 0}, "西26  2026/12/16  07:31:11  水"},
        // Elsewhere the locale's own short date and weekday, never a bare era letter.
        DateCase{"en_US", {2026, 12, 16, 23, 0, 5, 0}, "12/16/26  23:00:05  Wed"},
        DateCase{"en_GB", {2026, 12, 16, 23, 0, 5, 0}, "16/12/2026  23:00:05  Wed"},
        DateCase{"de_DE", {2026, 12, 13, 1, 2, 3, 0}, "13.12.26  01:02:03  So."},
        DateCase{"fr_FR", {2026, 1, 5, 9, 8, 7, 0}, "05/01/2026  09:08:07  lun."}));
// The Japanese era and ISO 8601 cases every system's source writes alike.
INSTANTIATE_TEST_SUITE_P(EverySystem, StatusDate, ::testing::ValuesIn(statusdate::EveryCase));

TEST(StatusDate, AlternatingLocalesUseTheRightFormatter)
{
    const LocalDateTime t{2026, 12, 16, 7, 31, 11, 0};
    EXPECT_EQ(StatusDateTimeText(t, "ja_JP"), "令08  2026/12/16  07:31:11  水");
    EXPECT_EQ(StatusDateTimeText(t, "en_US"), "12/16/26  07:31:11  Wed");
    EXPECT_EQ(StatusDateTimeText(t, "ja_JP"), "令08  2026/12/16  07:31:11  水");
    EXPECT_EQ(StatusDateTimeText(t, "en_US_POSIX"), "2026-12-16  07:31:11  Wed");
    EXPECT_EQ(StatusDateTimeText(t, "de_DE"), "16.12.26  07:31:11  Mi.");
}

namespace {

// Sets or clears the three locale variables for one test and puts them back afterwards.
class LocaleEnv {
public:
    LocaleEnv(const char* all, const char* time, const char* lang)
    {
        for (int i = 0; i < 3; ++i) {
            const char* v = ::getenv(Names[i]);
            saved_[i] = v ? std::optional<std::string>(v) : std::nullopt;
        }
        set(0, all);
        set(1, time);
        set(2, lang);
    }
    ~LocaleEnv()
    {
        for (int i = 0; i < 3; ++i) set(i, saved_[i] ? saved_[i]->c_str() : nullptr);
    }

private:
    static void set(int i, const char* v)
    {
        if (v)
            ::setenv(Names[i], v, 1);
        else
            ::unsetenv(Names[i]);
    }
    static constexpr const char* Names[3] = {"LC_ALL", "LC_TIME", "LANG"};
    std::optional<std::string> saved_[3];
};

struct EnvCase {
    const char* all;
    const char* time;
    const char* lang;
    const char* expected;
};

class UserLocale : public ::testing::TestWithParam<EnvCase> {};

}  // namespace

TEST_P(UserLocale, ComesFromTheEnvironment)
{
    const EnvCase& c = GetParam();
    LocaleEnv env(c.all, c.time, c.lang);
    EXPECT_EQ(platform::userDateLocale(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Variables, UserLocale,
                         ::testing::Values(EnvCase{nullptr, nullptr, "ja_JP.UTF-8", "ja_JP"},
                                           EnvCase{nullptr, "ja_JP.eucJP", "en_US.UTF-8", "ja_JP"},
                                           EnvCase{"de_DE.UTF-8@euro", "ja_JP.UTF-8", "en_US", "de_DE"},
                                           EnvCase{"", "", "ja_JP", "ja_JP"},
                                           EnvCase{"C.UTF-8", "ja_JP.UTF-8", nullptr, "en_US_POSIX"},
                                           EnvCase{nullptr, nullptr, "POSIX", "en_US_POSIX"},
                                           EnvCase{nullptr, nullptr, nullptr, "en_US_POSIX"}));

TEST(StatusDate, UsesTheUsersLocaleWhenNoneIsGiven)
{
    const struct {
        const char* all;
        const char* time;
        const char* lang;
        const char* expected;
    } cases[] = {
        {nullptr, "ja_JP.UTF-8", nullptr, "令08  2026/12/16  07:31:11  水"},
        {nullptr, nullptr, "de_DE.UTF-8", "16.12.26  07:31:11  Mi."},
        {"C", nullptr, "ja_JP.UTF-8", "2026-12-16  07:31:11  Wed"},
        {"C.UTF-8", nullptr, nullptr, "2026-12-16  07:31:11  Wed"},
        {nullptr, nullptr, nullptr, "2026-12-16  07:31:11  Wed"},
    };
    for (const auto& c : cases) {
        LocaleEnv env(c.all, c.time, c.lang);
        EXPECT_EQ(StatusDateTimeText({2026, 12, 16, 7, 31, 11, 0}), c.expected)
            << (c.all ? c.all : "-") << " " << (c.time ? c.time : "-") << " " << (c.lang ? c.lang : "-");
    }
}

namespace {

// What the calendar data itself writes for a date: the era's first character, the two-digit
// era year and the weekday, through the full date formatter.
std::string formatterEraAndWeekday(int year, int month, int day)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale loc("ja_JP@calendar=japanese");
    icu::SimpleDateFormat f(icu::UnicodeString(u"G|yy|EEE"), loc, status);
    f.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString(u"Etc/UTC")));
    const double ms = static_cast<double>(platform::daysFromCivil(year, month, day) - 25569) * 86400000.0 + 43200000.0;
    icu::UnicodeString out;
    f.format(ms, out);
    std::string text;
    out.toUTF8String(text);
    // "令和|08|水" -> "令08 水"
    const auto bar = text.find('|');
    const auto bar2 = text.find('|', bar + 1);
    std::string eraName = text.substr(0, bar);
    // The first character of the era: one UTF-8 sequence.
    size_t len = 1;
    while (len < eraName.size() && (static_cast<unsigned char>(eraName[len]) & 0xC0) == 0x80) ++len;
    return eraName.substr(0, len) + text.substr(bar + 1, bar2 - bar - 1) + " " + text.substr(bar2 + 1);
}

}  // namespace

// The era of a Japanese date is written without the date formatter where the program knows the
// era; every first day of an era, the day before it, and a day well inside must read as the
// calendar data writes them.
TEST(StatusDate, JapaneseErasMatchTheCalendarData)
{
    const struct {
        int year, month, day;
    } days[] = {{1868, 9, 7},  {1868, 9, 8},   {1900, 1, 1},  {1912, 7, 29}, {1912, 7, 30}, {1926, 12, 24},
                {1926, 12, 25}, {1970, 6, 15}, {1989, 1, 7},  {1989, 1, 8},  {1989, 12, 31}, {2019, 4, 30},
                {2019, 5, 1},   {2020, 1, 1},  {2026, 12, 16}, {2099, 12, 31}};
    for (const auto& d : days) {
        const std::string text = StatusDateTimeText({d.year, d.month, d.day, 12, 0, 0, 0}, "ja_JP");
        // "令08  2026/12/16  12:00:00  水" -> "令08 水"
        const auto firstBlank = text.find("  ");
        const std::string shown = text.substr(0, firstBlank) + " " + text.substr(text.rfind("  ") + 2);
        EXPECT_EQ(shown, formatterEraAndWeekday(d.year, d.month, d.day)) << d.year << "-" << d.month << "-" << d.day;
    }
}

// Whether the calendar data knows an era later than the table's is asked once per copy of the
// data and kept in the user's cache folder, so a later start leaves ICU's data unread.
TEST(StatusDate, TheCalendarDataAnswerIsKeptForTheNextStart)
{
    const LocalDateTime t{2026, 12, 16, 7, 31, 11, 0};
    EXPECT_EQ(StatusDateTimeText(t, "ja_JP"), "令08  2026/12/16  07:31:11  水");
    const char* cache = ::getenv("XDG_CACHE_HOME");
    ASSERT_NE(cache, nullptr) << "the tests run with a cache folder of their own";
    std::ifstream in(std::string(cache) + "/plovenix/calendar-eras");
    std::string identity, answer, more;
    ASSERT_TRUE(std::getline(in, identity));
    ASSERT_TRUE(std::getline(in, answer));
    // This system's data ends with the table's last era, and the data is told by its library's file.
    EXPECT_EQ(answer, "no");
    EXPECT_NE(identity.find("/libicudata.so"), std::string::npos) << identity;
    EXPECT_FALSE(std::getline(in, more));
}
