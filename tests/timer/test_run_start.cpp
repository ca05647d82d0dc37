// When a run begins and when it is due, on the fake clock and the engine driven millisecond by
// millisecond: a countdown is never early and less than a second late whatever the moment of its
// start within a second, a time of day rings in its own second, and jumps of the clock neither
// bring a time-up early nor ring one twice or not at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/FakeClock.h"
#include "timer/RunStart.h"
#include "timer/TimerList.h"

using namespace timer;

namespace {

// Notes the clock's reading (time-base milliseconds) at every time-up.
struct TimeUps : TimerEvents {
    const platform::FakeClock* clock = nullptr;
    std::vector<Ms> at;
    void TimeUp(int, int) override { at.push_back(clock->milliseconds()); }
    void AlarmOver() override {}
    void Jihou() override {}
};

constexpr Ms kDay = SecPerDay * 1000;
// 2013-06-10 00:00:00 in time-base milliseconds.
constexpr Ms kToday = 3579984000LL * 1000;

Ms hms(int h, int m, int s, int ms = 0) { return ((h * 60LL + m) * 60 + s) * 1000 + ms; }

class RunStartTest : public ::testing::Test {
protected:
    RunStartTest() { calls.clock = &clock; }

    void setMs(Ms ms) { clock.setSeconds(ms / 1000, static_cast<int>(ms % 1000)); }

    // Drives the engine with a tick every stepMs for totalMs.
    void drive(Ms totalMs, Ms stepMs = 1)
    {
        for (Ms t = 0; t < totalMs; t += stepMs) {
            clock.advanceMs(stepMs);
            engine.Tick();
        }
    }

    // Starts timer 0 as the window's commands do: one reading of the clock, through StartRun.
    Ms start(TTimerRec r)
    {
        const Ms at = clock.milliseconds();
        StartRunNow(r);
        engine.TimerL.WriteRec(0, r);
        return at;
    }

    TTimerRec rec() const
    {
        TTimerRec r;
        engine.TimerL.ReadRec(0, r);
        return r;
    }

    platform::FakeClock clock;
    TimeUps calls;
    TTimerList engine{&calls};
};

TTimerRec countdown(Sec length)
{
    TTimerRec r;
    r.Duration = length;
    r.AlarmTime = 30;
    r.AlarmType = 2;
    return r;
}

TTimerRec timeOfDay(Sec setTime)
{
    TTimerRec r = countdown(0);
    r.Mezamasi = true;
    r.SetTime = setTime;
    return r;
}

}  // namespace

TEST(RunStartSec, TheFirstWholeSecondAtOrAfterTheMoment)
{
    platform::FakeClock clock;
    struct Case {
        int ms;
        Sec start;
    } cases[] = {{0, 100}, {1, 101}, {500, 101}, {999, 101}};
    for (const Case& c : cases) {
        clock.setSeconds(3580027200 + 100, c.ms);
        EXPECT_EQ(RunStartSec(NowWithOffset()) - 3580027200, c.start) << c.ms;
    }
}

TEST_F(RunStartTest, ACountdownEndsNoEarlierThanItsLengthAndLessThanASecondLater)
{
    struct Phase {
        const char* name;
        Ms start;  // the moment of the start, time of day
    };
    const Phase phases[] = {
        {".00", hms(12, 0, 1, 0)},
        {".27", hms(12, 0, 1, 270)},
        {".50", hms(12, 0, 1, 500)},
        {".73", hms(12, 0, 1, 730)},
        {".99", hms(12, 0, 1, 990)},
        {"23:59:59.73", hms(23, 59, 59, 730)},
        {"23:59:59.999", hms(23, 59, 59, 999)},
    };
    for (const Phase& p : phases) {
        for (const Sec length : {1, 10, 61}) {
            // The engine's last second: the one the start falls in (the tick came, as the adjust buttons
            // see it), or the one before (its tick is still to come, or was held by a box).
            for (const bool tickDue : {false, true}) {
                SCOPED_TRACE(std::string(p.name) + " " + std::to_string(length) + " s" +
                             (tickDue ? ", the tick of that second still to come" : ""));
                engine.Reset();
                calls.at.clear();
                setMs(kToday + p.start - (tickDue ? 1000 : 0));
                engine.Tick();
                setMs(kToday + p.start);
                const Ms started = start(countdown(length));

                // The first second processed after the start shows at most the whole length, never one more.
                while (!engine.Tick()) clock.advanceMs(1);
                if (calls.at.empty()) {
                    EXPECT_LE(rec().Remaining, length);
                    EXPECT_GE(rec().Remaining, length - 1);
                }

                drive(length * 1000 + 1100);
                ASSERT_EQ(calls.at.size(), 1u);
                EXPECT_GE(calls.at[0] - started, length * 1000) << "early";
                EXPECT_LT(calls.at[0] - started, length * 1000 + 1000) << "a second late or more";
            }
        }
    }
}

TEST_F(RunStartTest, ATimeOfDayIsDueInItsOwnSecond)
{
    struct Case {
        const char* name;
        Ms setAt;  // time of day of the start
        Sec setTime;
        Ms due;  // the start of the second it rings in, from today 00:00
    };
    const Case cases[] = {
        {"two minutes ahead", hms(6, 58, 0, 270), 7 * 3600, hms(7, 0, 0)},
        {"at the last moment before", hms(6, 59, 59, 990), 7 * 3600, hms(7, 0, 0)},
        // Not a day late: the last moments of a day are still that day.
        {"midnight, from the last half second of a day", hms(23, 59, 59, 700), 0, kDay},
        // Set within the very second it names: due at once, so it rings at the next processed second.
        {"within its own second", hms(7, 0, 0, 730), 7 * 3600, hms(7, 0, 1)},
        {"midnight, from its own second", hms(0, 0, 0, 500), 0, hms(0, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.Reset();
        calls.at.clear();
        // The window's tick has taken the second the start falls in, 5 ms after it began.
        setMs(kToday + c.setAt / 1000 * 1000 + 5);
        engine.Tick();
        setMs(kToday + c.setAt);
        start(timeOfDay(c.setTime));
        drive(c.due + 1000 - c.setAt);
        ASSERT_EQ(calls.at.size(), 1u);
        EXPECT_GE(calls.at[0], kToday + c.due);
        EXPECT_LT(calls.at[0], kToday + c.due + 1000);
    }
    // A time of day already past in the last moment of a day is tomorrow's.
    engine.Reset();
    setMs(kToday + hms(23, 59, 59, 999));
    engine.Tick();
    start(timeOfDay(23 * 3600 + 59 * 60));
    const TTimerRec r = rec();
    EXPECT_EQ(r.StartTime + r.Duration, (kToday + kDay) / 1000 + 23 * 3600 + 59 * 60);
}

// The clock changed by hand while timers run, as the ticking window meets it.
TEST_F(RunStartTest, ClockJumpsBringNoEarlyDoubleOrMissedTimeUp)
{
    struct Case {
        const char* name;
        TTimerRec timer;
        Ms startAt;      // time of day of the start
        Ms jumpAfter;    // real time from the start to the jump
        Ms jump;         // how far the clock moves
        Ms dueLocal;     // the wall clock's reading from which the time-up may come, from today 00:00
        Ms runFor;       // real time after the jump
        int timeUps;     // how many time-ups in all
        Ms latest;       // the first one at most this far on from the clock right after the jump
        int before = 0;  // how many of them before the jump
    };
    const Ms hour = 3600 * 1000;
    const Case cases[] = {
        {"countdown, clock set back 3 hours", countdown(600), hms(12, 0, 0, 300), 100000, -3 * hour,
         hms(12, 10, 0, 300), 3 * hour + 501000, 1, 3 * hour + 501000},
        {"countdown, clock set forward 3 hours", countdown(600), hms(12, 0, 0, 300), 100000, 3 * hour,
         hms(12, 10, 0, 300), 10000, 1, 1000},
        {"countdown, a leap of a day", countdown(600), hms(12, 0, 0, 300), 100000, kDay, hms(12, 10, 0, 300), 10000, 1,
         1000},
        {"time of day, clock set back 3 hours", timeOfDay(13 * 3600), hms(12, 0, 0, 300), 100000, -3 * hour,
         hms(13, 0, 0), 4 * hour, 1, 4 * hour},
        {"time of day, clock set forward past it", timeOfDay(13 * 3600), hms(12, 0, 0, 300), 100000, 3 * hour,
         hms(13, 0, 0), 10000, 1, 1000},
        // Rung at once for the day it missed, then again at 07:00 of the day it leapt to.
        {"daily time of day, a leap of a day",
         [] {
             TTimerRec r = timeOfDay(7 * 3600);
             r.Kurikaesi = true;
             return r;
         }(),
         hms(6, 0, 0, 300), 1000, kDay, hms(7, 0, 0), hour, 2, 1000},
        // Rung and over; the clock set back over it does not ring it again.
        {"time of day, rung, clock set back over it", timeOfDay(12 * 3600 + 120), hms(12, 0, 0, 300), 200000,
         -3600 * 1000, hms(12, 2, 0), 2 * hour, 1, hour, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.Reset();
        calls.at.clear();
        setMs(kToday + c.startAt);
        engine.Tick();
        const Ms started = start(c.timer);
        drive(c.jumpAfter, 250);
        EXPECT_EQ(static_cast<int>(calls.at.size()), c.before);
        clock.advanceMs(c.jump);
        const Ms jumpedAt = clock.milliseconds();
        drive(c.runFor, 250);
        ASSERT_EQ(static_cast<int>(calls.at.size()), c.timeUps);
        EXPECT_GE(calls.at[0], kToday + c.dueLocal) << "before the wall clock reached it";
        EXPECT_LE(calls.at[0] - jumpedAt, c.latest);
        EXPECT_GE(calls.at[0], started);
    }
}
