#include <gtest/gtest.h>

#include "platform/testing/FakeClock.h"
#include "timer/CTime.h"

using namespace timer;

TEST(CTime, WorkedValuesOfTheScale)
{
    platform::FakeClock clock;
    clock.set(2013, 6, 10, 0, 0, 0);
    EXPECT_EQ(NowSec(), 3579984000);
    clock.set(2013, 6, 10, 12, 0, 0);
    EXPECT_EQ(NowSec(), 3580027200);
    EXPECT_EQ(DateSec(), 3579984000);
    EXPECT_EQ(TimeSec(), 43200);
    EXPECT_EQ(DateTimeText(SecToDateTime(3580027400)), "2013/06/10 12:03:20");
    EXPECT_EQ(DateTimeText(SecToDateTime(0)), "1899/12/30 00:00:00");
}

TEST(CTime, RoundingAtTheHalfSecond)
{
    platform::FakeClock clock;
    struct Case {
        int ms;
        Sec now, timeOfDay;
    } cases[] = {{400, 3580027200, 43200}, {600, 3580027201, 43201}, {0, 3580027200, 43200}};
    for (const Case& c : cases) {
        clock.set(2013, 6, 10, 12, 0, 0, c.ms);
        EXPECT_EQ(NowSec(), c.now) << c.ms;
        EXPECT_EQ(TimeSec(), c.timeOfDay) << c.ms;
    }
    // The last half second of a day reads 86400 as the time of day, while the date stays.
    clock.set(2013, 6, 10, 23, 59, 59, 700);
    EXPECT_EQ(TimeSec(), 86400);
    EXPECT_EQ(DateSec(), 3579984000);
    EXPECT_EQ(NowSec(), 3579984000 + 86400);
}

TEST(CTime, DateTimeToSecHalfToEven)
{
    // Values exactly representable so the half really is a half.
    // d * 86400 is exactly x.5 for these binary fractions: 337.5, 1012.5, 1687.5.
    EXPECT_EQ(DateTimeToSec(1.0 / 256), 338);
    EXPECT_EQ(DateTimeToSec(3.0 / 256), 1012);
    EXPECT_EQ(DateTimeToSec(5.0 / 256), 1688);
    EXPECT_EQ(DateTimeToSec((43200 + 0.4) / 86400), 43200);
    EXPECT_EQ(DateTimeToSec((43200 + 0.6) / 86400), 43201);
    EXPECT_EQ(DateTimeToSec(SecToDateTime(3580027200)), 3580027200);
    EXPECT_EQ(DateTimeToSec(SecToDateTime(-86399)), -86399);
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
        clock.set(c.y, c.m, c.d, 0, 0, 0);
        EXPECT_EQ(DateText(NowSec()), c.text);
        EXPECT_EQ(DateText(DateSec() + 86399), c.text);
        EXPECT_EQ(NowSec() % 86400, 0);
    }
}
