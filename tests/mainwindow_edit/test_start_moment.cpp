// A start comes at any moment within a second: every way the window starts a countdown lets it
// last its whole length from that moment, and a time of day rings in its own second. The window's
// tick is run as the aligned window timer runs it, a few milliseconds into each second.
#include <functional>

#include "mainwindow_edit/EditFixture.h"
#include "platform/qt/controls/DropDownList.h"
#include "timer/CTime.h"

using timer::TTimerRec;

namespace {

class StartMomentTest : public EditTest {
public:
    // The tick of the wall clock's second `second` (time-base), TickAtMs into it.
    void tickAt(timer::Sec second)
    {
        clock.setSeconds(second, TF_Timer::TickAtMs);
        w().Timer1Timer();
    }
};

TTimerRec stoppedCountdown(timer::Sec duration)
{
    TTimerRec r;
    r.TimerState = 2;
    r.Duration = duration;
    r.AlarmType = 2;
    r.AlarmTime = 30;
    return r;
}

}  // namespace

TEST_F(StartMomentTest, EveryCountdownStartLastsItsWholeLengthFromTheClick)
{
    struct Path {
        const char* name;
        std::function<void()> start;  // starts timer 0 as a 10-second countdown
    };
    const Path paths[] = {
        {"seconds \"+10\"", [this] { click("SpeedButton9"); }},
        {"\"開始\" after a stop",
         [this] {
             setRecord(0, stoppedCountdown(10));
             click("SpB_TimerStart");
         }},
        {"\"全開始\"",
         [this] {
             setRecord(0, stoppedCountdown(10));
             click("SpB_TimerAllStart");
         }},
    };
    for (const Path& p : paths) {
        for (const int ms : {270, 730, 990}) {
            SCOPED_TRACE(std::string(p.name) + " at ." + std::to_string(ms));
            click("SpB_Stop");
            ASSERT_TRUE(soundEnds());
            TTimerRec fresh = stoppedCountdown(0);  // as a new timer is made: alarm type 2, 30 s
            fresh.TimerState = 0;
            setRecord(0, fresh);
            const timer::Sec clicked = timer::NowSec() + 5;
            tickAt(clicked);
            clock.setSeconds(clicked, ms);
            p.start();
            ASSERT_EQ(record(0).TimerState, 1);

            // At the tick of second clicked + 10 only 10 s less the part of a second have passed.
            tickAt(clicked + 1);
            EXPECT_EQ(w().TabControl1->tabText(0), QStringLiteral("[T] 動作 00:00:10"));
            tickAt(clicked + 10);
            EXPECT_EQ(record(0).TimerState, 1) << "early";
            EXPECT_FALSE(soundOn());
            EXPECT_EQ(w().TabControl1->tabText(0), QStringLiteral("[T] 動作 00:00:01"));
            tickAt(clicked + 11);
            EXPECT_EQ(record(0).TimerState, 3);
            EXPECT_TRUE(soundOn());
        }
    }
}

TEST_F(StartMomentTest, ATimeOfDayRingsInItsOwnSecond)
{
    // Two minutes ahead, set late in a second.
    tickAt(timer::DateSec() + 7 * 3600 + 33 * 60);
    clock.setSeconds(timer::DateSec() + 7 * 3600 + 33 * 60, 870);
    click("SpB_Mezamasi");
    auto* hours = control<platform::DropDownList>("Comb_Hour");
    auto* minutes = control<platform::DropDownList>("Comb_Min");
    hours->pickByUser(hours->indexOf(QStringLiteral("07")));
    minutes->pickByUser(minutes->indexOf(QStringLiteral("35")));
    click("SpB_MezamasiStart");

    const timer::Sec due = timer::DateSec() + 7 * 3600 + 35 * 60;
    tickAt(due - 1);
    clock.setSeconds(due - 1, 999);
    w().Timer1Timer();
    EXPECT_EQ(record(0).TimerState, 1);
    EXPECT_FALSE(soundOn());
    tickAt(due);
    EXPECT_EQ(record(0).TimerState, 3);
    EXPECT_TRUE(soundOn());
}
