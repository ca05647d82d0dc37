/*
 * Drives the timer engine with a fake clock and records every callback it makes, in order. The
 * Engine fixture wires an Events recorder to a TTimerList and pins the clock to a fixed day at
 * 12:00:00.250. It also offers helpers that write records into the engine's list and run the
 * driving tick. Each test writes records through TimerL, ticks, then checks the decoded records,
 * the call log and the list's change count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/testing/FakeClock.h"
#include "timer/TimerList.h"
#include "timer/DrivenEngine.h"

using namespace timer;

namespace {

// Records the engine's calls, with the record each handler sees in the list.
struct Events : TimerEvents {
    // Filled in by the fixture constructor; the handlers dereference it, so it must be set before
    // the engine calls any of them.
    TTimerList* engine = nullptr;
    std::vector<std::string> calls;
    // One record per TimeUp, read from the list while the handler runs, so tests can see what the
    // list held at that moment.
    std::vector<TTimerRec> seen;

    void TimeUp(int index, int alarmType) override
    {
        calls.push_back("TimeUp " + std::to_string(index) + " " + std::to_string(alarmType) + " @" +
                        TimeText(engine->TickNow));
        TTimerRec r;
        // The record is read during the callback; OneSecondCountdownEndsInTheNextSecond shows it
        // still holds the state from before this second.
        engine->TimerL.ReadRec(index, r);
        seen.push_back(r);
    }
    void AlarmOver() override { calls.push_back("AlarmOver @" + TimeText(engine->TickNow)); }
    void Jihou() override { calls.push_back("Jihou @" + TimeText(engine->TickNow)); }
};

class Engine : public ::testing::Test {
protected:
    // Members are built in declaration order (clock, events, engine), so engine already holds
    // &events here; only the back pointer is left to set.
    Engine()
    {
        events.engine = &engine;
        at(12, 0, 0);
    }

    // The driving tick samples a quarter second into each half of a second.
    void at(int h, int m, int s) { clock.set(2013, 6, 10, h, m, s, 250); }

    // Runs the 500 ms driving tick for the given number of wall-clock seconds.
    void run(int seconds) { driveTicks(clock, engine, seconds); }

    TTimerRec rec(int i) const { return recordAt(engine, i); }

    int add(const TTimerRec& r) { return engine.TimerL.AddRec(r); }

    // Timer 0 becomes a running, daily-repeating time-of-day alarm armed at the current second.
    void armDailyAlarm(Sec setTime, Sec alarmTime, int alarmType)
    {
        TTimerRec r;
        r.Mezamasi = r.Kurikaesi = true;
        r.SetTime = setTime;
        r.TimerState = 1;
        r.StartTime = engine.TickNow;
        r.Duration = engine.NextOccurrence(setTime);
        r.AlarmTime = alarmTime;
        r.AlarmType = alarmType;
        engine.TimerL.WriteRec(0, r);
    }

    // StartTime is the last processed second, so callers tick first to make TickNow the current
    // second.
    TTimerRec countdown(Sec length, Sec alarmTime = 30, int alarmType = 2) const
    {
        TTimerRec r;
        r.TimerState = 1;
        r.StartTime = engine.TickNow;
        r.Duration = length;
        r.AlarmTime = alarmTime;
        r.AlarmType = alarmType;
        return r;
    }

    platform::FakeClock clock;
    Events events;
    TTimerList engine{&events};
};

}  // namespace

TEST_F(Engine, StartsWithOneClearedTimerAndResetsToOne)
{
    EXPECT_EQ(engine.TimerL.Count(), 1);
    EXPECT_EQ(rec(0), TTimerRec{});
    // Adds a second timer so that Reset has an extra record to drop.
    add(countdown(5));
    engine.Reset();
    EXPECT_EQ(engine.TimerL.Count(), 1);
    EXPECT_EQ(rec(0), TTimerRec{});
}

TEST_F(Engine, ProcessesEachSecondOnce)
{
    // The first tick processes 12:00:00; a repeat within the same second returns false.
    EXPECT_TRUE(engine.Tick());
    const auto lines = engine.TimerL.Lines;
    EXPECT_FALSE(engine.Tick());
    clock.advanceMs(200);
    EXPECT_FALSE(engine.Tick());
    // 250 + 200 + 549 = 999 ms.
    clock.advanceMs(549);  // 12:00:00.999, past the half second: still the same second
    EXPECT_FALSE(engine.Tick());
    clock.advanceMs(1);  // the full second: the next one
    EXPECT_TRUE(engine.Tick());
    // TickToday 3579984000 plus TickTimeOfDay 43201 (12 × 3600 + 1) gives TickNow 3580027201.
    EXPECT_EQ(engine.TickNow, 3580027201);
    EXPECT_EQ(engine.TickTimeOfDay, 43201);
    EXPECT_EQ(engine.TickToday, 3579984000);
}

TEST_F(Engine, OneSecondCountdownEndsInTheNextSecond)
{
    engine.Tick();
    const Sec t = engine.TickNow;
    // Index 1, because timer 0 is already in the list.
    const int i = add(countdown(1, 30, 5));
    run(1);
    const TTimerRec r = rec(i);
    EXPECT_EQ(r.Remaining, 0);
    EXPECT_EQ(r.TimerState, 3);
    EXPECT_EQ(r.AlarmState, 1);
    // The alarm starts in the second the countdown ran out and begins with its full 30 s.
    EXPECT_EQ(r.AlarmStart, t + 1);
    EXPECT_EQ(r.AlarmRemaining, 30);
    ASSERT_EQ(events.calls, std::vector<std::string>{"TimeUp 1 5 @12:00:01"});
    // The handler saw the record as it was before this second.
    EXPECT_EQ(events.seen[0].TimerState, 1);
    EXPECT_EQ(events.seen[0].AlarmState, 0);
}

TEST_F(Engine, StateTransitionsOfOnePass)
{
    struct Case {
        const char* name;
        TTimerRec before;
        std::vector<std::string> calls;
        int state, alarmState;
        Sec remaining, alarmRemaining;
    };
    engine.Tick();
    const Sec now = engine.TickNow;
    auto make = [&](int state, Sec start, Sec duration, Sec remaining, int alarmState, Sec alarmStart, Sec alarmTime,
                    Sec alarmRemaining) {
        TTimerRec r;
        r.TimerState = state;
        r.StartTime = start;
        r.Duration = duration;
        r.Remaining = remaining;
        r.AlarmState = alarmState;
        r.AlarmStart = alarmStart;
        r.AlarmTime = alarmTime;
        r.AlarmRemaining = alarmRemaining;
        r.AlarmType = 3;
        return r;
    };
    // Each case is ticked at now + 1. For "running", elapsed is 11, so 300 - 11 = 289. For "alarm
    // under way", 30 - 10 = 20. For "huge alarm time" the length is capped at 3600, giving 3600 -
    // 3001 = 599.
    const Case cases[] = {
        {"running", make(1, now - 10, 300, 0, 0, 0, 30, 0), {}, 1, 0, 289, 0},
        {"zero duration", make(1, now, 0, 0, 0, 0, 30, 0), {"TimeUp 0 3 @12:00:01"}, 3, 1, 0, 30},
        {"overdue", make(1, now - 1000, 10, 0, 0, 0, 30, 0), {"TimeUp 0 3 @12:00:01"}, 3, 1, 0, 30},
        // A damaged alarm length still gives an alarm that sounds and ends: 0 or less is 30 s, at most an hour.
        {"no alarm time", make(1, now, 1, 0, 0, 0, 0, 0), {"TimeUp 0 3 @12:00:01"}, 3, 1, 0, 30},
        {"negative alarm time", make(1, now, 1, 0, 0, 0, -5, 0), {"TimeUp 0 3 @12:00:01"}, 3, 1, 0, 30},
        {"no alarm time ending", make(3, now - 40, 10, 0, 1, now - 29, 0, 1), {"AlarmOver @12:00:01"}, 4, 2, 0, 0},
        {"huge alarm time", make(3, now - 4000, 10, 0, 1, now - 3000, timer::MaxSpan, 0), {}, 3, 1, 0, 599},
        {"huge alarm time ending", make(3, now - 4000, 10, 0, 1, now - 3599, timer::MaxSpan, 0), {"AlarmOver @12:00:01"}, 4, 2, 0, 0},
        {"alarm ending", make(3, now - 40, 10, 0, 1, now - 29, 30, 1), {"AlarmOver @12:00:01"}, 4, 2, 0, 0},
        {"alarm under way", make(3, now - 40, 10, 0, 1, now - 9, 30, 21), {}, 3, 1, 0, 20},
        {"stopped keeps", make(2, now - 50, 300, 123, 0, 0, 30, 7), {}, 2, 0, 123, 7},
        {"ended keeps", make(4, now - 50, 10, 0, 2, now - 40, 30, 0), {}, 4, 2, 0, 0},
    };
    for (const Case& c : cases) {
        engine.Reset();
        engine.TimerL.WriteRec(0, c.before);
        events.calls.clear();
        // Setting the clock to now + 1 and TickNow to now makes the next Tick process exactly one
        // new second per case.
        clock.setSeconds(now + 1);
        engine.TickNow = now;
        ASSERT_TRUE(engine.Tick());
        const TTimerRec r = rec(0);
        EXPECT_EQ(events.calls, c.calls) << c.name;
        EXPECT_EQ(r.TimerState, c.state) << c.name;
        EXPECT_EQ(r.AlarmState, c.alarmState) << c.name;
        EXPECT_EQ(r.Remaining, c.remaining) << c.name;
        EXPECT_EQ(r.AlarmRemaining, c.alarmRemaining) << c.name;
    }
}

TEST_F(Engine, NewTimersAreNotRewritten)
{
    // A hand-written state-0 line with blanks; the engine must leave it byte for byte as it is.
    engine.TimerL.Lines[0] = R"( "odd" , "0","0","0","0","0","0","0","0","0","0","0","0")";
    const std::string line = engine.TimerL.Lines[0];
    run(3);
    EXPECT_EQ(engine.TimerL.Lines[0], line);
}

TEST_F(Engine, NextOccurrence)
{
    struct Case {
        int h, m, s;
        Sec result;
    } cases[] = {{6, 59, 0, 60}, {7, 0, 0, 0}, {7, 0, 1, 86399}, {0, 0, 0, 25200}, {23, 59, 59, 25201}};
    for (const Case& c : cases) {
        at(c.h, c.m, c.s);
        engine.Tick();
        EXPECT_EQ(engine.NextOccurrence(25200), c.result) << c.h << ":" << c.m << ":" << c.s;
    }
}

TEST_F(Engine, DailyAlarmFiresAndRearms)
{
    at(6, 59, 0);
    engine.Tick();
    armDailyAlarm(25200, 30, 4);
    run(60);
    EXPECT_EQ(events.calls, std::vector<std::string>{"TimeUp 0 4 @07:00:00"});
    run(30);
    // The alarm runs for 30 s, so it is over at 07:00:30.
    EXPECT_EQ(events.calls.back(), "AlarmOver @07:00:30");
    const TTimerRec after = rec(0);
    EXPECT_EQ(after.TimerState, 1);
    EXPECT_EQ(after.AlarmState, 0);
    // Re-armed at 07:00:30, so 86400 - 30 = 86370 seconds to the next 07:00.
    EXPECT_EQ(after.Duration, 86370);
    EXPECT_EQ(after.StartTime, engine.TickNow);
}

TEST_F(Engine, TwoTimersDueInTheSameSecondAndOverlappingAlarms)
{
    engine.Tick();
    add(countdown(5, 10, 1));
    add(countdown(5, 20, 2));
    add(countdown(8, 5, 3));
    run(30);
    // Alarms end at due time plus alarm length, so the order is 8 + 5 = 13, then 5 + 10 = 15, then
    // 5 + 20 = 25.
    EXPECT_EQ(events.calls, (std::vector<std::string>{"TimeUp 1 1 @12:00:05", "TimeUp 2 2 @12:00:05",
                                                      "TimeUp 3 3 @12:00:08", "AlarmOver @12:00:13",
                                                      "AlarmOver @12:00:15", "AlarmOver @12:00:25"}));
    EXPECT_EQ(rec(1).TimerState, 4);
    EXPECT_EQ(rec(2).TimerState, 4);
    EXPECT_EQ(rec(3).TimerState, 4);
}

TEST_F(Engine, ClockSetBackAndMissedSeconds)
{
    engine.Tick();
    const int i = add(countdown(600));
    run(100);
    EXPECT_EQ(rec(i).Remaining, 500);
    clock.advance(-3600);
    EXPECT_TRUE(engine.Tick());
    // After 100 of 600 seconds, setting the clock back 3600 makes the elapsed time -3500, so 600 +
    // 3500 = 4100 remain.
    EXPECT_EQ(rec(i).Remaining, 4100);
    // Seconds nobody ticked are caught up by the arithmetic; the run ends at the first processed second.
    clock.advance(5000);
    EXPECT_TRUE(engine.Tick());
    EXPECT_EQ(rec(i).TimerState, 3);
    EXPECT_EQ(rec(i).AlarmStart, engine.TickNow);
    EXPECT_EQ(events.calls.size(), 1u);
}

TEST_F(Engine, TimeSignal)
{
    struct Case {
        int interval;
        int h, m, s;  // start of the window
        int seconds;   // its length
        std::vector<std::string> expected;
    };
    // The signal comes two seconds before each multiple of the interval. The 22:00 window, for
    // example, reaches midnight, giving 23:59:58.
    const Case cases[] = {
        {600, 9, 45, 0, 1500, {"Jihou @09:49:58", "Jihou @09:59:58", "Jihou @10:09:58"}},
        {3600, 8, 30, 0, 3600, {"Jihou @08:59:58"}},
        {21600, 4, 0, 0, 7200, {"Jihou @05:59:58"}},
        {21600, 22, 0, 0, 7200, {"Jihou @23:59:58"}},
        {60, 10, 0, 30, 179, {"Jihou @10:00:58", "Jihou @10:01:58", "Jihou @10:02:58"}},
    };
    for (const Case& c : cases) {
        events.calls.clear();
        at(c.h, c.m, c.s);
        engine.JihouOn = true;
        engine.JihouInterval = c.interval;
        engine.Tick();
        run(c.seconds);
        EXPECT_EQ(events.calls, c.expected) << c.interval;
    }
    events.calls.clear();
    engine.JihouOn = false;
    run(700);
    EXPECT_TRUE(events.calls.empty());
    engine.JihouOn = true;
    engine.JihouInterval = 0;  // never divides by zero
    // The test passes only if these ticks run without throwing.
    run(3);
}

TEST_F(Engine, ABadLineStopsThePassAtThatLine)
{
    engine.Tick();
    add(countdown(100));
    add(countdown(100));
    // A line with only two items fails to decode with EListError once the pass reaches it.
    engine.TimerL.Lines[2] = "\"x\",\"0\"";
    add(countdown(100));
    clock.advance(10);
    EXPECT_THROW(engine.Tick(), platform::EListError);
    // The line before the bad one was already counted down (100 - 10) when the pass threw.
    EXPECT_EQ(rec(1).Remaining, 90);
    EXPECT_EQ(rec(3).Remaining, 0) << "lines after the bad one are untouched";
    // The second is marked as processed even though its pass threw.
    EXPECT_FALSE(engine.Tick()) << "the second is not processed again";
}

// A repeating 07:00 alarm across several days, with the clock set back and forward by an
// hour, goes off exactly once a day.
TEST_F(Engine, DailyAlarmOverSeveralDaysWithClockChanges)
{
    at(20, 0, 0);
    engine.Tick();
    armDailyAlarm(25200, 60, 0);

    // Steps 500 ms per tick, two ticks per wall-clock second, instead of using driveTicks.
    auto runTicks = [&](int seconds) {
        for (int i = 0; i < seconds * 2; ++i) {
            clock.advanceMs(500);
            engine.Tick();
        }
    };
    std::vector<std::string> timeUps;
    auto collect = [&] {
        for (const std::string& c : events.calls)
            if (c.rfind("TimeUp", 0) == 0) timeUps.push_back(DateText(engine.TickToday) + " " + c);
        events.calls.clear();
    };
    runTicks(86400);  // to 20:00 on 06-11
    collect();
    // The clock is set back an hour, so the same hour of wall time passes twice before the next
    // 07:00.
    clock.advance(-3600);  // set back an hour at 20:00
    runTicks(86400);
    collect();
    clock.advance(3600);  // forward an hour
    runTicks(86400);
    collect();
    ASSERT_EQ(timeUps.size(), 3u);
    // Exactly three alarms over the three days, each at 07:00:00.
    for (const std::string& t : timeUps) EXPECT_NE(t.find("TimeUp 0 0 @07:00:00"), std::string::npos) << t;
    EXPECT_EQ(rec(0).TimerState, 1);
}

// A copy of the list (the restore file) follows the list's change count: the seconds in which
// a run or an alarm period only counts down change the lines but not the count; time-up, the
// end of an alarm period and a daily alarm re-armed count.
TEST_F(Engine, OnlyTheChangesOfStateOfAPassAreCounted)
{
    at(6, 59, 55);
    engine.Tick();
    // Fires at 07:00:00 and, after a three-second alarm, is re-armed for tomorrow at 07:00:03.
    armDailyAlarm(25200, 3, 4);  // 07:00:00, a three-second alarm, then tomorrow again
    add(countdown(8, 2));        // due 07:00:03, its alarm over at 07:00:05
    TTimerRec stopped = countdown(100);
    stopped.TimerState = 2;
    stopped.Remaining = 40;
    add(stopped);

    std::vector<std::string> counted;
    for (int i = 0; i < 20; ++i) {
        const std::uint64_t before = engine.TimerL.Changes();
        const std::vector<std::string> lines = engine.TimerL.Lines;
        run(1);
        // The running countdowns change their lines every second, though the stopped timer never
        // does.
        EXPECT_NE(engine.TimerL.Lines, lines) << "every second counts something down";
        if (engine.TimerL.Changes() != before)
            counted.push_back(TimeText(engine.TickNow) + " +" + std::to_string(engine.TimerL.Changes() - before));
    }
    // 07:00:03 counts twice: timer 0's alarm ends and it is re-armed, and timer 1 is due in the
    // same second.
    EXPECT_EQ(counted, (std::vector<std::string>{"07:00:00 +1", "07:00:03 +2", "07:00:05 +1"}));
    EXPECT_EQ(events.calls, (std::vector<std::string>{"TimeUp 0 4 @07:00:00", "AlarmOver @07:00:03",
                                                      "TimeUp 1 2 @07:00:03", "AlarmOver @07:00:05"}));
    EXPECT_EQ(rec(0).TimerState, 1);  // re-armed at 07:00:03
    // A stopped timer's line is never rewritten by the passes.
    EXPECT_EQ(rec(2), stopped);
}
