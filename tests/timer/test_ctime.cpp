/*
 * Checks the program's second scale, which counts seconds from 1899/12/30 00:00. The tests read it
 * from the fake clock through NowSec, DateSec and TimeSec, convert it to and from a day-fraction
 * double, and print it as date and time text. Each test sets the fake clock first, because the
 * time functions read it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/testing/FakeClock.h"
#include "timer/CTime.h"

using namespace timer;

TEST(CTime, WorkedValuesOfTheScale)
{
    platform::FakeClock clock;
    // 3579984000 / 86400 = 41435 whole days from day 0 to 2013/06/10, and noon adds 43200.
    clock.set(2013, 6, 10, 0, 0, 0);
    EXPECT_EQ(NowSec(), 3579984000);
    clock.set(2013, 6, 10, 12, 0, 0);
    EXPECT_EQ(NowSec(), 3580027200);
    EXPECT_EQ(DateSec(), 3579984000);
    EXPECT_EQ(TimeSec(), 43200);
    // 3580027400 is 200 s past noon, so the text shows 12:03:20.
    EXPECT_EQ(DateTimeText(SecToDateTime(3580027400)), "2013/06/10 12:03:20");
    EXPECT_EQ(DateTimeText(SecToDateTime(0)), "1899/12/30 00:00:00");
}

// The program's second is the wall clock's: it changes at the full second, never at the half.
TEST(CTime, TheSecondChangesAtTheFullSecond)
{
    platform::FakeClock clock;
    struct Case {
        int s, ms;
        Sec now, timeOfDay;
    } cases[] = {{0, 0, 3580027200, 43200},   {0, 400, 3580027200, 43200}, {0, 500, 3580027200, 43200},
                 {0, 600, 3580027200, 43200}, {0, 999, 3580027200, 43200}, {1, 0, 3580027201, 43201}};
    for (const Case& c : cases) {
        // Milliseconds are dropped from NowSec and TimeSec but kept by NowWithOffset. For example,
        // 12:00:00.600 gives 3580027200 * 1000 + 600.
        clock.set(2013, 6, 10, 12, 0, c.s, c.ms);
        EXPECT_EQ(NowSec(), c.now) << c.s << "." << c.ms;
        EXPECT_EQ(TimeSec(), c.timeOfDay) << c.s << "." << c.ms;
        EXPECT_EQ(NowWithOffset().ms, c.now * 1000 + c.ms);
    }
    // The last moments of a day are still that day: the time of day reads 0 to 86399, never 86400.
    clock.set(2013, 6, 10, 23, 59, 59, 700);
    EXPECT_EQ(TimeSec(), 86399);
    EXPECT_EQ(DateSec(), 3579984000);
    EXPECT_EQ(NowSec(), 3579984000 + 86399);
    // 300 ms more reaches midnight, so the time of day, the date and the second all move together.
    clock.advanceMs(300);
    EXPECT_EQ(TimeSec(), 0);
    EXPECT_EQ(DateSec(), 3579984000 + 86400);
    EXPECT_EQ(NowSec(), 3579984000 + 86400);
}

TEST(CTime, DateTimeToSecCountsWholeSeconds)
{
    struct Case {
        const char* name;
        double d;
        Sec s;
    } cases[] = {
        // d * 86400 is exactly 337.5, 1012.5 and 1687.5 for these binary fractions.
        {"an exact half", 1.0 / 256, 337},
        {"another exact half", 3.0 / 256, 1012},
        {"a third exact half", 5.0 / 256, 1687},
        {"12:00:00.4", (43200 + 0.4) / 86400, 43200},
        {"12:00:00.6", (43200 + 0.6) / 86400, 43200},
        {"12:00:00.999", (43200 + 0.999) / 86400, 43200},
        // Taken to the millisecond first: a value meant as a whole second is that second, even when the
        // double lands a hair below it.
        {"12:00:01 a hair low", std::nextafter((43200 + 1.0) / 86400, 0.0), 43201},
        {"a present-day second", SecToDateTime(3580027200), 3580027200},
        {"before day 0", SecToDateTime(-86399), -86399},
        {"half a second before day 0", -0.5 / 86400, -1},
    };
    // Exact halves and -0.5 s go down, to 337 and -1. So the count is floored, not rounded and not
    // cut toward zero.
    for (const Case& c : cases) EXPECT_EQ(DateTimeToSec(c.d), c.s) << c.name;
}

TEST(CTime, TextForms)
{
    struct Case {
        Sec s;
        const char* time;
        const char* date;
    } cases[] = {
        {0, "00:00:00", "1899/12/30"},
        {86399, "23:59:59", "1899/12/30"},
        {86400, "00:00:00", "1899/12/31"},
        {90061, "01:01:01", "1899/12/31"},
        {-1, "23:59:59", "1899/12/29"},
        {-86400 - 3600, "23:00:00", "1899/12/28"},
        {3580027400, "12:03:20", "2013/06/10"},
        {4006540800 + 27071, "07:31:11", "2026/12/16"},
    };
    // Negative seconds floor to the earlier day: -1 is 23:59:59 on 1899/12/29, and -90000 is 23:00
    // two days before day 0.
    for (const Case& c : cases) {
        EXPECT_EQ(TimeText(c.s), c.time) << c.s;
        EXPECT_EQ(DateText(c.s), c.date) << c.s;
    }
}

TEST(CTime, LeapDaysAndCenturies)
{
    platform::FakeClock clock;
    struct Case {
        int y, m, d;
        const char* text;
    } cases[] = {{2000, 2, 29, "2000/02/29"}, {2024, 2, 29, "2024/02/29"}, {2100, 3, 1, "2100/03/01"},
                 {1900, 3, 1, "1900/03/01"}, {2026, 12, 31, "2026/12/31"}};
    for (const Case& c : cases) {
        // 1900 and 2100 have no 29 February, so 1 March there shows whether the leap rule skips
        // century years.
        clock.set(c.y, c.m, c.d, 0, 0, 0);
        EXPECT_EQ(DateText(NowSec()), c.text);
        // DateSec() + 86399 is the day's last second and must still print the same date.
        EXPECT_EQ(DateText(DateSec() + 86399), c.text);
        EXPECT_EQ(NowSec() % 86400, 0);
    }
}
