// Alarms on chosen days of the week: the days list as files and the command line read it, the days
// item of a timer line (and of the restore file's line, after the snooze), and the engine aiming at
// the next chosen day across a week, an alarm that ends, and a restart after a missed morning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/FakeClock.h"
#include "timer/DrivenEngine.h"
#include "timer/TimerList.h"
#include "timer/WeekDays.h"

using namespace timer;

namespace {

constexpr WeekDays Mon = 1, Tue = 2, Wed = 4, Thu = 8, Fri = 16, Sat = 32, Sun = 64;
constexpr WeekDays Workdays = Mon | Tue | Wed | Thu | Fri;

// 2013-06-10 00:00, a Monday.
constexpr Sec Monday10 = 3580027200 - 43200;

TTimerRec weekdayAlarm(WeekDays days)
{
    TTimerRec r;
    r.Title = "Work";
    r.Mezamasi = r.Kurikaesi = true;
    r.SetTime = 7 * 3600;
    r.TimerState = 1;
    r.StartTime = Monday10 + 20 * 3600;
    r.Duration = 11 * 3600;
    r.AlarmTime = 30;
    r.AlarmType = 2;
    r.Days = days;
    return r;
}

}  // namespace

TEST(WeekDays, WeekdayOfKnownDates)
{
    struct Case {
        Sec s;
        int weekday;
    } cases[] = {
        {0, 5},                          // 1899-12-30, a Saturday
        {2 * SecPerDay, 0},              // 1900-01-01, a Monday
        {-1, 4},                         // 1899-12-29 23:59:59, a Friday
        {-7 * SecPerDay, 5},             // a week before day 0
        {Monday10, 0},                   // 2013-06-10
        {Monday10 + 6 * SecPerDay + 86399, 6},
        {MinTime, 0},                    // 0001-01-01 was a Monday
        {MaxTime, 4},                    // 9999-12-31 is a Friday
    };
    for (const Case& c : cases) EXPECT_EQ(WeekdayOf(c.s), c.weekday) << c.s;
}

TEST(WeekDays, ListsReadAndRejected)
{
    struct Case {
        const char* text;
        int days;  // -1: refused
    } cases[] = {
        {"mon", Mon},
        {"mon,tue,wed,thu,fri", Workdays},
        {"mon-fri", Workdays},
        {"sat,sun", Sat | Sun},
        {"fri-mon", Fri | Sat | Sun | Mon},  // wraps round Sunday
        {"mon-sun", EveryDay},
        {"mon-mon", Mon},
        {"tue,mon-sun", -1},  // Tuesday twice
        {"mon,mon", -1},
        {"", -1},
        {"xyz", -1},
        {"Mon", -1},
        {"MON-FRI", -1},
        {"mon,", -1},
        {",mon", -1},
        {"mon,,tue", -1},
        {"mon-", -1},
        {"-fri", -1},
        {"mon tue", -1},
        {" mon", -1},
        {"monday", -1},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<WeekDays> days = ParseDays(c.text, &error);
        if (c.days < 0) {
            EXPECT_FALSE(days) << c.text;
            EXPECT_FALSE(error.empty()) << c.text;
            EXPECT_EQ(DaysOfItem(c.text), EveryDay) << c.text;  // in a file: every day, never fewer
        } else {
            ASSERT_TRUE(days) << c.text << ": " << error;
            EXPECT_EQ(*days, c.days) << c.text;
            EXPECT_EQ(DaysOfItem(c.text), c.days) << c.text;
        }
    }
    std::string error;
    ParseDays("mon,xyz", &error);
    EXPECT_NE(error.find("xyz"), std::string::npos) << error;
    ParseDays("mon,wed-fri,thu", &error);
    EXPECT_NE(error.find("thu"), std::string::npos) << error;
}

TEST(WeekDays, EverySetWritesAListThatReadsBack)
{
    for (int d = 1; d < EveryDay; ++d) {
        const std::string item = DaysItem(static_cast<WeekDays>(d));
        ASSERT_FALSE(item.empty()) << d;
        EXPECT_EQ(ParseDays(item), d) << item;
    }
    EXPECT_EQ(DaysItem(EveryDay), "");
    EXPECT_EQ(DaysItem(0), "");
    EXPECT_EQ(DaysItem(Workdays), "mon,tue,wed,thu,fri");
    EXPECT_EQ(DaysItem(Sun | Mon), "mon,sun");
}

TEST(WeekDays, Captions)
{
    struct Case {
        WeekDays days;
        const char* japanese;
        const char* english;
    } cases[] = {
        {EveryDay, "", ""},
        {Workdays, "月-金", "Mon-Fri"},
        {Mon | Wed | Fri, "月,水,金", "Mon,Wed,Fri"},
        {Sat | Sun, "土,日", "Sat,Sun"},
        {Sun, "日", "Sun"},
        {Mon | Tue | Wed | Fri | Sat, "月-水,金,土", "Mon-Wed,Fri,Sat"},
        {static_cast<WeekDays>(EveryDay & ~Wed), "月,火,木-日", "Mon,Tue,Thu-Sun"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DaysCaption(c.days, false), c.japanese) << int(c.days);
        EXPECT_EQ(DaysCaption(c.days, true), c.english) << int(c.days);
    }
}

TEST(WeekDays, NextOccurrenceOverChosenDays)
{
    struct Case {
        const char* name;
        int dayOfWeek;  // of now: 0 Monday
        Sec timeOfDay;  // of now
        WeekDays days;
        bool later;
        Sec expected;  // seconds from now
    } cases[] = {
        {"a workday before its time", 0, 6 * 3600, Workdays, false, 3600},
        {"a workday at its second", 0, 7 * 3600, Workdays, false, 0},
        {"a workday at its second, later", 0, 7 * 3600, Workdays, true, 86400},
        {"a workday after its time", 0, 7 * 3600 + 1, Workdays, false, 86399},
        {"Friday after its time: Monday", 4, 8 * 3600, Workdays, false, 3 * 86400 - 3600},
        {"Saturday: Monday", 5, 0, Workdays, false, 2 * 86400 + 7 * 3600},
        {"Sunday night: Monday", 6, 23 * 3600 + 59 * 60 + 59, Workdays, false, 7 * 3600 + 1},
        {"Monday only, just after: a week on", 0, 7 * 3600 + 1, Mon, false, 7 * 86400 - 1},
        {"Monday only, ended in its second", 0, 7 * 3600, Mon, true, 7 * 86400},
        {"weekend, Sunday after: Saturday", 6, 8 * 3600, Sat | Sun, false, 6 * 86400 - 3600},
        {"no days counts as every day", 2, 8 * 3600, 0, false, 86400 - 3600},
        {"every day", 3, 8 * 3600, EveryDay, false, 86400 - 3600},
    };
    for (const Case& c : cases) {
        const Sec today = Monday10 + c.dayOfWeek * SecPerDay;
        const Sec now = today + c.timeOfDay;
        EXPECT_EQ(NextOccurrenceOnDays(now, today, c.timeOfDay, 7 * 3600, c.days, c.later), c.expected) << c.name;
    }
}

TEST(WeekDaysLine, TheDaysRideAfterThe13ItemsAndAnOlderReaderSeesADailyAlarm)
{
    const TTimerRec rec = weekdayAlarm(Workdays);
    const std::string line = EncodeTimerLine(rec);
    EXPECT_EQ(line, R"("Work","1","1","25200","3580056000","39600","0","1","0","30","0","2","0","mon,tue,wed,thu,fri")");
    TTimerRec back;
    DecodeTimerLine(line, back);
    EXPECT_EQ(back, rec);

    // The 13 items are those of the same alarm ringing every day, Kurikaesi "1" among them: a reader of
    // 13 items, which skips what follows, rings it every day.
    TTimerRec daily = rec;
    daily.Days = EveryDay;
    const std::string plain = EncodeTimerLine(daily);
    ASSERT_EQ(line.compare(0, plain.size() + 1, plain + ","), 0) << line;
    TTimerRec old;
    DecodeTimerLine(plain, old);
    EXPECT_TRUE(old.Mezamasi && old.Kurikaesi);
    EXPECT_EQ(old.Days, EveryDay);

    // Every day writes no item; a countdown keeps its days for when it becomes an alarm again.
    EXPECT_EQ(plain.find("mon"), std::string::npos);
    TTimerRec countdown = rec;
    countdown.Mezamasi = countdown.Kurikaesi = false;
    DecodeTimerLine(EncodeTimerLine(countdown), back);
    EXPECT_EQ(back.Days, Workdays);
}

TEST(WeekDaysLine, ADaysItemThatDoesNotReadIsEveryDay)
{
    const std::string plain = R"("Work","1","1","25200","3580056000","39600","0","1","0","30","0","2","0")";
    const struct {
        const char* item;
        WeekDays days;
    } cases[] = {
        {R"("")", EveryDay},
        {R"("xyz")", EveryDay},
        {R"("mon,mon")", EveryDay},
        {R"("Mon,Tue")", EveryDay},
        {R"("3580027200")", EveryDay},  // a snooze item of the restore file, copied into a timer file
        {R"("mon,tue","extra","items")", Mon | Tue},
        {R"(mon,tue)", Mon},  // unquoted, the comma ends the item
    };
    for (const auto& c : cases) {
        TTimerRec rec;
        DecodeTimerLine(plain + "," + c.item, rec);
        EXPECT_EQ(rec.Days, c.days) << c.item;
        EXPECT_TRUE(rec.Kurikaesi) << c.item;
    }
}

TEST(WeekDaysLine, RestoreLinesKeepTheSnoozeBeforeTheDays)
{
    const std::string plain = R"("Work","1","1","25200","3580056000","39600","0","1","0","30","0","2","0")";
    struct Case {
        const char* name;
        WeekDays days;
        std::optional<Sec> snooze;
        std::string line;
    } cases[] = {
        {"neither", EveryDay, std::nullopt, plain},
        {"a snooze, every day (as older copies write it)", EveryDay, 3580027500, plain + R"(,"3580027500")"},
        {"days, no snooze", Workdays, std::nullopt, plain + R"(,"","mon,tue,wed,thu,fri")"},
        {"both", Sat | Sun, 3580027500, plain + R"(,"3580027500","sat,sun")"},
    };
    for (const Case& c : cases) {
        const TTimerRec rec = weekdayAlarm(c.days);
        EXPECT_EQ(EncodeRestoreTimerLine(rec, c.snooze), c.line) << c.name;
        TTimerRec back;
        std::optional<Sec> snooze;
        DecodeRestoreTimerLine(c.line, back, snooze);
        EXPECT_EQ(back, rec) << c.name;
        EXPECT_EQ(snooze, c.snooze) << c.name;
    }
    // Damaged tails: no snooze, every day; the timer itself still reads.
    for (const char* tail : {R"(,"12x","mon")", R"(,"","")", R"(,"abc","xyz")", R"(,"+")"}) {
        TTimerRec back;
        std::optional<Sec> snooze;
        DecodeRestoreTimerLine(plain + tail, back, snooze);
        EXPECT_EQ(back.Days, std::string(tail).find("\"mon\"") != std::string::npos ? Mon : EveryDay) << tail;
        EXPECT_FALSE(snooze) << tail;
        EXPECT_EQ(back.SetTime, 25200) << tail;
    }
}

namespace {

struct Rings : TimerEvents {
    TTimerList* engine = nullptr;
    std::vector<std::string> timeUps;
    void TimeUp(int, int) override { timeUps.push_back(DateText(engine->TickNow) + " " + TimeText(engine->TickNow)); }
    void AlarmOver() override {}
    void Jihou() override {}
};

class WeekdayEngine : public ::testing::Test {
protected:
    WeekdayEngine() { rings.engine = &engine; }
    void at(int day, int h, int m, int s) { clock.set(2013, 6, day, h, m, s, 250); }
    void run(int seconds) { driveTicks(clock, engine, seconds); }

    void arm(WeekDays days, Sec setTime = 7 * 3600)
    {
        TTimerRec r = weekdayAlarm(days);
        r.SetTime = setTime;
        r.StartTime = engine.TickNow;
        r.Duration = engine.NextOccurrenceOf(r);
        engine.TimerL.WriteRec(0, r);
    }

    platform::FakeClock clock;
    Rings rings;
    TTimerList engine{&rings};
};

}  // namespace

// Driven second by second from Sunday evening through the next Sunday: a workday alarm rings on the
// five workdays at its second and on no other day; the time shown counts down to the next workday.
TEST_F(WeekdayEngine, AWorkdayAlarmRingsOnTheFiveWorkdaysOfAWeek)
{
    at(9, 20, 0, 0);  // Sunday
    engine.Tick();
    arm(Workdays);
    EXPECT_EQ(recordAt(engine, 0).Duration, 11 * 3600);
    run(5 * 86400 + 4 * 3600);  // to Saturday 00:00
    // Friday's alarm has ended: the next is Monday's, 2 days and 7 hours from Saturday midnight.
    EXPECT_EQ(recordAt(engine, 0).Remaining, 2 * 86400 + 7 * 3600);
    run(2 * 86400);
    EXPECT_EQ(rings.timeUps, (std::vector<std::string>{"2013/06/10 07:00:00", "2013/06/11 07:00:00",
                                                      "2013/06/12 07:00:00", "2013/06/13 07:00:00",
                                                      "2013/06/14 07:00:00"}));
    EXPECT_EQ(recordAt(engine, 0).TimerState, 1);
    EXPECT_EQ(recordAt(engine, 0).Days, Workdays);
}

// The program was not running on Wednesday morning; started at noon, the missed alarm rings at once
// (as a daily alarm does), and then aims at Thursday, not at the missed day's next week.
TEST_F(WeekdayEngine, AMorningMissedWhileOffRingsAtTheStartThenTheNextChosenDay)
{
    at(11, 20, 0, 0);  // Tuesday evening: armed for Wednesday and Friday
    engine.Tick();
    arm(Wed | Fri);
    const std::vector<std::string> saved = engine.TimerL.Lines;

    TTimerList restarted{&rings};
    rings.engine = &restarted;
    at(12, 12, 0, 0);  // Wednesday noon
    restarted.TimerL.SetLines(saved);
    restarted.Tick();
    EXPECT_EQ(rings.timeUps, std::vector<std::string>{"2013/06/12 12:00:00"});
    driveTicks(clock, restarted, 30);
    const TTimerRec after = recordAt(restarted, 0);
    EXPECT_EQ(after.TimerState, 1);
    EXPECT_EQ(after.StartTime + after.Duration, Monday10 + 4 * SecPerDay + 7 * 3600);  // Friday 07:00
}

// Stopped by the user in its alarm period, or ending by itself in the second it rang (no alarm time
// left to run), the alarm aims at its next chosen day, not at tomorrow.
TEST_F(WeekdayEngine, AnAlarmPeriodEndedEarlyAimsAtTheNextChosenDay)
{
    at(14, 6, 59, 0);  // Friday
    engine.Tick();
    arm(Mon | Fri);
    run(65);
    ASSERT_EQ(rings.timeUps.size(), 1u);
    TTimerRec r = recordAt(engine, 0);
    engine.EndAlarmPeriod(r);
    EXPECT_EQ(r.StartTime + r.Duration, Monday10 + 7 * SecPerDay + 7 * 3600);  // Monday 17th
    // At the very second it rang.
    at(14, 7, 0, 0);
    engine.Tick();
    r = recordAt(engine, 0);
    engine.EndAlarmPeriod(r);
    EXPECT_EQ(r.Duration, 3 * SecPerDay);
}
