// The status bar's date on Windows: the Japanese era and ISO 8601 exactly, other locales from the
// system's short date.
#include <gtest/gtest.h>

#include <string>

#include "StatusDateCases.h"
#include "platform/LocaleDate.h"

using platform::LocalDateTime;
using platform::StatusDateTimeText;

TEST(StatusDateWin32, JapaneseEraAndIsoAreWrittenExactly)
{
    for (const statusdate::DateCase& c : statusdate::EveryCase) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(StatusDateTimeText(c.t, c.locale), c.expected);
    }
    // The system's spelling of a locale, and one the system does not know (ISO 8601 and English
    // rather than nothing).
    EXPECT_EQ(StatusDateTimeText({2013, 6, 10, 12, 3, 20, 0}, "ja-JP"), "平25  2013/06/10  12:03:20  月");
    EXPECT_EQ(StatusDateTimeText({2026, 12, 13, 1, 2, 3, 0}, "xx_NOWHERE"), "2026-12-13  01:02:03  Sun");
}

TEST(StatusDateWin32, OtherLocalesUseTheSystemsShortDate)
{
    const LocalDateTime t{2026, 12, 16, 23, 0, 5, 0};
    for (const char* locale : {"en_US", "de_DE", "fr_FR"}) {
        SCOPED_TRACE(locale);
        const std::string text = StatusDateTimeText(t, locale);
        // A date with the day in it, the fixed time and a weekday; not the ISO fallback.
        const auto time = text.find("  23:00:05  ");
        ASSERT_NE(time, std::string::npos) << text;
        const std::string date = text.substr(0, time);
        EXPECT_NE(date.find("16"), std::string::npos) << text;
        EXPECT_NE(date, "2026-12-16") << text;
        EXPECT_GT(text.size(), time + 12) << text;
    }
    // Switching locales back and forth gives each its own text.
    const LocalDateTime u{2026, 12, 16, 7, 31, 11, 0};
    EXPECT_EQ(StatusDateTimeText(u, "ja_JP"), "令08  2026/12/16  07:31:11  水");
    EXPECT_NE(StatusDateTimeText(u, "en_US"), "2026-12-16  07:31:11  Wed");
    EXPECT_EQ(StatusDateTimeText(u, "C"), "2026-12-16  07:31:11  Wed");
    EXPECT_EQ(StatusDateTimeText(u, "ja_JP"), "令08  2026/12/16  07:31:11  水");
}

TEST(StatusDateWin32, UserLocaleGivesADate)
{
    const std::string id = platform::userDateLocale();
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(id.find('-'), std::string::npos) << id;
    const std::string text = StatusDateTimeText({2026, 12, 16, 7, 31, 11, 0});
    EXPECT_NE(text.find("  07:31:11  "), std::string::npos) << text;
}
