// The engine in zones with daylight saving and with a half-hour offset: countdowns, alarm periods and
// elapsed times last what they say across the changes; times of day keep meaning the local clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/TimeZone.h"
#include "platform/testing/FakeClock.h"
#include "timer/DrivenEngine.h"
#include "timer/RunStart.h"
#include "timer/TimerList.h"

using namespace timer;

namespace {

// 2026 in New York: clocks go from 02:00 EST to 03:00 EDT on 8 March (07:00 UTC) and from 02:00 EDT
// back to 01:00 EST on 1 November (06:00 UTC).
constexpr const char* kNewYork = "America/New_York";
constexpr const char* kIndia = "Asia/Kolkata";  // +05:30 all year

#ifdef _WIN32
// Windows reads its zone once, at the start of the process: the zone is set for the whole run
// (TZ through Wine) and each test checks that it runs in the zone it is about.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone)
    {
        const char* tz = std::getenv("TZ");
        if (tz == nullptr || std::string(tz) != zone) ADD_FAILURE() << "run this test with TZ=" << zone;
    }
};
#else
// Sets TZ for the life of the object and puts the old value back.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone)
    {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        hadTz_ = std::getenv("TZ") != nullptr;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ZoneScope()
    {
        if (hadTz_) {
            ::setenv("TZ", saved_.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    std::string saved_;
    bool hadTz_ = false;
};
#endif

struct Events : TimerEvents {
    TTimerList* engine = nullptr;
    std::vector<std::string> calls;
    void TimeUp(int index, int) override { calls.push_back("TimeUp " + std::to_string(index) + " @" + stamp()); }
    void AlarmOver() override { calls.push_back("AlarmOver @" + stamp()); }
    void Jihou() override {}
    std::string stamp() const { return DateText(engine->TickNow) + " " + TimeText(engine->TickNow); }
};

class ZonedEngine : public ::testing::Test {
protected:
    explicit ZonedEngine(const char* zone = kNewYork) : zone_(zone)
    {
        events.engine = &engine;
        clock.followSystemZone();
    }

    // Local time, first occurrence; a quarter second in, away from the rounding edge.
    void at(int mo, int d, int h, int mi, int s) { clock.set(2026, mo, d, h, mi, s, 250); }

    // The 500 ms driving tick for `seconds` seconds of real time.
    void run(int seconds) { driveTicks(clock, engine, seconds); }

    TTimerRec rec(int i) const { return recordAt(engine, i); }

    // Started as the window starts it, at the clock's moment: a quarter second into a second, the run
    // counts from the next one.
    void startCountdown(Sec length, Sec alarmTime = 30)
    {
        TTimerRec r;
        r.Duration = length;
        r.AlarmTime = alarmTime;
        r.AlarmType = 2;
        StartRunNow(r);
        engine.TimerL.WriteRec(0, r);
    }

    void armDailyAlarm(Sec setTime)
    {
        TTimerRec r;
        r.Mezamasi = r.Kurikaesi = true;
        r.SetTime = setTime;
        r.AlarmTime = 30;
        r.AlarmType = 2;
        StartRunNow(r);
        engine.TimerL.WriteRec(0, r);
    }

    ZoneScope zone_;
    platform::FakeClock clock;
    Events events;
    TTimerList engine{&events};
};

}  // namespace

TEST(TimeZoneData, OffsetsOfInstantsAndOfLocalTimes)
{
    ZoneScope zone(kNewYork);
    // 2026-03-08 07:00 UTC and 2026-11-01 06:00 UTC: the two changes.
    constexpr std::int64_t spring = 1772953200, autumn = 1793512800;
    EXPECT_EQ(platform::utcOffsetAtInstant(spring - 1), -5 * 3600);
    EXPECT_EQ(platform::utcOffsetAtInstant(spring), -4 * 3600);
    EXPECT_EQ(platform::utcOffsetAtInstant(autumn - 1), -4 * 3600);
    EXPECT_EQ(platform::utcOffsetAtInstant(autumn), -5 * 3600);

    struct Case {
        const char* name;
        std::int64_t local;  // seconds since 1970 on the local clock
        std::int64_t notAfterUtc;
        std::int64_t offset;
    };
    const std::int64_t springDay = spring - 7 * 3600;  // 2026-03-08 00:00 local
    const std::int64_t autumnDay = autumn - 6 * 3600;  // 2026-11-01 00:00 local
    const Case cases[] = {
        {"before spring change", springDay + 3600, spring + 3600, -5 * 3600},
        {"after spring change", springDay + 4 * 3600, spring + 3600, -4 * 3600},
        {"skipped 02:30 takes the offset before", springDay + 9000, spring + 3600, -5 * 3600},
        {"repeated 01:30, now in the first pass", autumnDay + 5400, autumn - 60, -4 * 3600},
        {"repeated 01:30, now well after", autumnDay + 5400, autumn + 7200, -5 * 3600},
        {"repeated 01:30, now between its two instants", autumnDay + 5400, autumn + 60, -4 * 3600},
        {"after autumn change", autumnDay + 3 * 3600, autumn + 7200, -5 * 3600},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::utcOffsetAtLocal(c.local, c.notAfterUtc), c.offset) << c.name;
}

TEST_F(ZonedEngine, ACountdownLastsItsRealLengthAcrossBothChanges)
{
    struct Case {
        const char* name;
        int month, day, h, m, s;  // local start
        Sec length;
        int runFor;                  // real seconds until just before the end
        const char* expectedTimeUp;  // local date and time of the time-up
    };
    // Each starts a quarter second into its second and counts from the next one.
    const Case cases[] = {
        {"spring, 5 minutes from 01:59:40", 3, 8, 1, 59, 40, 300, 300, "TimeUp 0 @2026/03/08 03:04:41"},
        {"autumn, 5 minutes from 01:58:00 EDT", 11, 1, 1, 58, 0, 300, 300, "TimeUp 0 @2026/11/01 01:03:01"},
        {"autumn, 2 hours from 00:30", 11, 1, 0, 30, 0, 7200, 7200, "TimeUp 0 @2026/11/01 01:30:01"},
        // Started in the last second before the clocks change: the next second is the first after it.
        {"spring, 10 seconds from 01:59:59", 3, 8, 1, 59, 59, 10, 10, "TimeUp 0 @2026/03/08 03:00:10"},
        {"autumn, 10 seconds from 01:59:59 EDT", 11, 1, 1, 59, 59, 10, 10, "TimeUp 0 @2026/11/01 01:00:10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.calls.clear();
        engine.Reset();
        at(c.month, c.day, c.h, c.m, c.s);
        engine.Tick();
        startCountdown(c.length);
        run(c.runFor);
        EXPECT_TRUE(events.calls.empty());
        EXPECT_EQ(rec(0).Remaining, 1);
        run(1);
        EXPECT_EQ(events.calls, std::vector<std::string>{c.expectedTimeUp});
    }
}

TEST_F(ZonedEngine, TheAlarmPeriodLastsItsRealLengthAcrossBothChanges)
{
    struct Case {
        int month, day;
        const char* expected[2];
    };
    const Case cases[] = {
        {3, 8, {"TimeUp 0 @2026/03/08 01:59:51", "AlarmOver @2026/03/08 03:00:51"}},
        {11, 1, {"TimeUp 0 @2026/11/01 01:59:51", "AlarmOver @2026/11/01 01:00:51"}},
    };
    for (const Case& c : cases) {
        events.calls.clear();
        engine.Reset();
        at(c.month, c.day, 1, 59, 40);
        engine.Tick();
        startCountdown(10, 60);
        run(70);
        EXPECT_EQ(events.calls.size(), 1u) << c.month;
        EXPECT_EQ(rec(0).AlarmRemaining, 1) << c.month;
        run(1);
        EXPECT_EQ(events.calls, (std::vector<std::string>{c.expected[0], c.expected[1]})) << c.month;
    }
}

TEST_F(ZonedEngine, DailyAlarmsKeepTheLocalTimeOfDayOnBothNights)
{
    struct Case {
        const char* name;
        int month, day;  // the evening before, at 22:00
        Sec setTime;
        const char* expected;
    };
    const Case cases[] = {
        {"07:00 spring", 3, 7, 7 * 3600, "TimeUp 0 @2026/03/08 07:00:00"},
        {"07:00 autumn", 10, 31, 7 * 3600, "TimeUp 0 @2026/11/01 07:00:00"},
        // 02:30 does not exist that night: it rings at the first second after it.
        {"02:30 spring", 3, 7, 9000, "TimeUp 0 @2026/03/08 03:00:00"},
        // 02:30 comes once, after the repeated hour.
        {"02:30 autumn", 10, 31, 9000, "TimeUp 0 @2026/11/01 02:30:00"},
        // 01:30 comes twice: it rings at the first and is then armed for the next day.
        {"01:30 autumn", 10, 31, 5400, "TimeUp 0 @2026/11/01 01:30:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.calls.clear();
        engine.Reset();
        at(c.month, c.day, 22, 0, 0);
        engine.Tick();
        armDailyAlarm(c.setTime);
        run(12 * 3600);  // to 09:00 or 10:00 the next morning
        ASSERT_FALSE(events.calls.empty());
        EXPECT_EQ(events.calls.front(), c.expected);
        EXPECT_EQ(std::count_if(events.calls.begin(), events.calls.end(),
                                [](const std::string& s) { return s.rfind("TimeUp", 0) == 0; }),
                  1);
        EXPECT_EQ(rec(0).TimerState, 1) << "armed for the next day";
    }
}

// Alarms on chosen days over the weekend of each change (both changes fall on a Sunday night): a
// Sunday-only alarm in the skipped or the repeated hour rings once, a workday alarm rings on Monday at
// 07:00 local time, and each then aims at its next chosen day at the same local time.
TEST_F(ZonedEngine, WeekdayAlarmsOverTheWeekendOfEachChange)
{
    struct Case {
        const char* name;
        int month, day;  // Saturday, 20:00
        Sec sundayTime;
        std::vector<std::string> expected;
        int nextSunday, nextMonday;  // days of month the two aim at afterwards
    };
    const Case cases[] = {
        {"spring",
         3,
         7,
         9000,
         {"TimeUp 1 @2026/03/08 03:00:00", "TimeUp 0 @2026/03/09 07:00:00"},
         15,
         10},
        {"autumn",
         10,
         31,
         5400,
         {"TimeUp 1 @2026/11/01 01:30:00", "TimeUp 0 @2026/11/02 07:00:00"},
         8,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.calls.clear();
        engine.Reset();
        at(c.month, c.day, 20, 0, 0);
        engine.Tick();
        const auto arm = [&](int index, Sec setTime, WeekDays days) {
            TTimerRec r;
            r.Mezamasi = r.Kurikaesi = true;
            r.SetTime = setTime;
            r.Days = days;
            r.TimerState = 1;
            r.StartTime = engine.TickNow;
            r.Duration = engine.NextOccurrenceOf(r);
            r.AlarmTime = 30;
            if (index == 0) {
                engine.TimerL.WriteRec(0, r);
            } else {
                engine.TimerL.AddRec(r);
            }
        };
        arm(0, 7 * 3600, 0x1F);        // Monday to Friday
        arm(1, c.sundayTime, 1 << 6);  // Sunday
        run(37 * 3600);                // to Monday 08:00 (autumn) or 10:00 (spring)
        std::vector<std::string> timeUps;
        for (const std::string& call : events.calls)
            if (call.rfind("TimeUp", 0) == 0) timeUps.push_back(call);
        EXPECT_EQ(timeUps, c.expected);
        const auto aim = [&](int index) {
            const TTimerRec r = rec(index);
            return DateText(r.StartTime + r.Duration) + " " + TimeText(r.StartTime + r.Duration);
        };
        const auto day = [&](int month, int d, Sec t) {
            char text[32];
            std::snprintf(text, sizeof text, "2026/%02d/%02d ", month, d);
            return text + TimeText(t);
        };
        const int nextMonth = c.month == 10 ? 11 : c.month;
        EXPECT_EQ(aim(0), day(nextMonth, c.nextMonday, 7 * 3600));
        EXPECT_EQ(aim(1), day(nextMonth, c.nextSunday, c.sundayTime));
    }
}

// What a stopwatch shows: asked every second, as the display does.
TEST_F(ZonedEngine, ElapsedTimeIsRealAcrossTheChangesButFollowsAClockSetByHand)
{
    const auto watch = [&](Sec start, int seconds) {
        for (int i = 0; i < seconds * 2; ++i) {
            clock.advanceMs(500);
            if (engine.Tick()) engine.Elapsed(start);
        }
        return engine.Elapsed(start);
    };
    struct Case {
        const char* name;
        int month, day, h, m;
    };
    const Case cases[] = {
        {"spring, from 01:30", 3, 8, 1, 30},
        {"autumn, from 01:30 EDT", 11, 1, 1, 30},
        {"spring, from 01:59", 3, 8, 1, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.Reset();
        at(c.month, c.day, c.h, c.m, 0);
        engine.Tick();
        const Sec start = engine.TickNow;
        EXPECT_EQ(engine.Elapsed(start), 0);
        EXPECT_EQ(watch(start, 3600), 3600);  // across the change: the local clock moved 0 or 2 hours
        EXPECT_NE(engine.TickNow - start, 3600);
        // The clock set back an hour by hand: that hour is taken back, as on a clock without a zone.
        clock.advance(-3600);
        EXPECT_EQ(watch(start, 1), 1);
    }
    // Started in the repeated hour's second occurrence (01:10 EST): a 5-minute countdown lasts 5 minutes.
    engine.Reset();
    events.calls.clear();
    clock.setUtc(2026, 11, 1, 6, 10, 0, 250);
    engine.Tick();
    startCountdown(300);
    run(300);
    EXPECT_TRUE(events.calls.empty());
    run(1);
    EXPECT_EQ(events.calls, std::vector<std::string>{"TimeUp 0 @2026/11/01 01:15:01"});
}

namespace {

class ThreeDays : public ::testing::TestWithParam<const char*> {};

}  // namespace

// A repeating 07:00 alarm for three days across the spring change (and in a +05:30 zone), with the clock
// set back and forward by an hour by hand: it goes off once a day at 07:00 local time.
TEST_P(ThreeDays, DailyAlarmOverSeveralDaysWithClockChanges)
{
    ZoneScope zone(GetParam());
    platform::FakeClock clock;
    clock.followSystemZone();
    Events events;
    TTimerList engine{&events};
    events.engine = &engine;
    clock.set(2026, 3, 6, 20, 0, 0, 250);
    engine.Tick();
    TTimerRec r;
    r.Mezamasi = r.Kurikaesi = true;
    r.SetTime = 25200;
    r.TimerState = 1;
    r.StartTime = engine.TickNow;
    r.Duration = engine.NextOccurrence(25200);
    r.AlarmTime = 60;
    engine.TimerL.WriteRec(0, r);

    auto runTicks = [&](int seconds) {
        for (int i = 0; i < seconds * 2; ++i) {
            clock.advanceMs(500);
            engine.Tick();
        }
    };
    runTicks(86400);
    clock.advance(-3600);
    runTicks(86400);
    clock.advance(3600);
    runTicks(86400);
    std::vector<std::string> timeUps;
    for (const std::string& c : events.calls)
        if (c.rfind("TimeUp", 0) == 0) timeUps.push_back(c);
    EXPECT_EQ(timeUps, (std::vector<std::string>{"TimeUp 0 @2026/03/07 07:00:00", "TimeUp 0 @2026/03/08 07:00:00",
                                                 "TimeUp 0 @2026/03/09 07:00:00"}));
    engine.TimerL.ReadRec(0, r);
    EXPECT_EQ(r.TimerState, 1);
}

INSTANTIATE_TEST_SUITE_P(Zones, ThreeDays, ::testing::Values(kNewYork, kIndia),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param == kNewYork ? "NewYork" : "Kolkata");
                         });
