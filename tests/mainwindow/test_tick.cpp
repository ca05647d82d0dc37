// The 500 ms tick: the engine advances once per second and the display follows, except while
// the window is hidden; the stopwatches count on the engine's seconds.
#include "MainWindowFixture.h"
#include "platform/qt/controls/MessageBox.h"
#include "platform/qt/controls/SpeedButton.h"
#include "platform/qt/controls/StaticText.h"
#include "platform/qt/controls/StatusBar.h"
#include "timer/CTime.h"

using timer::TTimerRec;

namespace {

TTimerRec runningCountdown(timer::Sec start, timer::Sec duration)
{
    TTimerRec r;
    r.TimerState = 1;
    r.StartTime = start;
    r.Duration = duration;
    r.AlarmType = 2;
    r.AlarmTime = 30;
    return r;
}

}  // namespace

TEST_F(MainWindowTest, EachNewSecondRefreshesTheTabsAndPanel)
{
    w().TimerList->TimerL.WriteRec(0, runningCountdown(timer::NowSec(), 300));
    w().Timer1Timer();
    EXPECT_EQ(w().TabControl1->tabText(0), QStringLiteral("[T] 動作 00:05:00"));

    clock.advance(10);
    w().Timer1Timer();
    EXPECT_EQ(w().TabControl1->tabText(0), QStringLiteral("[T] 動作 00:04:50"));
    EXPECT_EQ(w().St_Sec->caption(), QStringLiteral("50"));
    EXPECT_EQ(w().StatusBar1->panelText(1), QStringLiteral(" 経過時間  00:00:10"));
}

TEST_F(MainWindowTest, ASecondAlreadyProcessedChangesNothingOnScreen)
{
    w().TimerList->TimerL.WriteRec(0, runningCountdown(timer::NowSec(), 300));
    w().Timer1Timer();
    w().TabControl1->setTabText(0, QStringLiteral("marker"));
    clock.advanceMs(400);  // the same second
    w().Timer1Timer();
    EXPECT_EQ(w().TabControl1->tabText(0), QStringLiteral("marker"));
}

TEST_F(MainWindowTest, HiddenWindowKeepsTheEngineRunningButNotTheDisplay)
{
    // Long enough not to end while hidden: a time-up would bring the window back.
    w().TimerList->TimerL.WriteRec(0, runningCountdown(timer::NowSec(), 10));
    w().Timer1Timer();
    w().HiddenFlag = true;
    w().StopWatchStart[1] = w().TimerList->TickNow;
    clock.advance(6);
    w().Timer1Timer();
    EXPECT_EQ(record(0).Remaining, 4);  // the engine went on
    EXPECT_EQ(w().TabControl1->tabText(0), QStringLiteral("[T] 動作 00:00:10"));
    EXPECT_EQ(w().SpB_StopWatch1->caption(), QStringLiteral("00:00:00"));

    w().HiddenFlag = false;
    clock.advance(1);
    w().Timer1Timer();
    EXPECT_EQ(w().TabControl1->tabText(0), QStringLiteral("[T] 動作 00:00:03"));
    EXPECT_EQ(w().SpB_StopWatch1->caption(), QStringLiteral("00:00:07"));
}

TEST_F(MainWindowTest, RunningStopwatchesShowTheirElapsedTime)
{
    w().Timer1Timer();
    w().StopWatchStart[2] = w().TimerList->TickNow;
    clock.advance(75);
    w().Timer1Timer();
    EXPECT_EQ(w().SpB_StopWatch2->caption(), QStringLiteral("00:01:15"));
    EXPECT_EQ(w().SpB_StopWatch1->caption(), QStringLiteral("00:00:00"));
    EXPECT_EQ(w().SpB_StopWatch3->caption(), QStringLiteral("00:00:00"));

    // Stopped: the caption keeps the last time shown.
    w().StopWatchStart[2] = 0;
    clock.advance(5);
    w().Timer1Timer();
    EXPECT_EQ(w().SpB_StopWatch2->caption(), QStringLiteral("00:01:15"));

    // After a day the hours wrap.
    w().StopWatchStart[3] = w().TimerList->TickNow;
    clock.advance(86400 + 3);
    w().Timer1Timer();
    EXPECT_EQ(w().SpB_StopWatch3->caption(), QStringLiteral("00:00:03"));
}

TEST_F(MainWindowTest, TheWindowTimerDrivesTheTick)
{
    w().TimerList->TimerL.WriteRec(0, runningCountdown(timer::NowSec(), 300));
    clock.advance(2);
    // The real 500 ms timer, not a direct call.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return w().TabControl1->tabText(0) == QStringLiteral("[T] 動作 00:04:58"); }, 2000));
}

// A timer line that cannot be decoded: the tick's error goes to the general error box and the
// program goes on; once the line is whole again the next second is shown.
TEST_F(MainWindowTest, AnErrorInTheTickIsReportedAndTheNextTickTriesAgain)
{
    platform::BoxSeam seam;
    seam.answer(platform::BoxAnswer::Ok);
    w().TimerList->TimerL.Lines[0] = "\"broken";
    clock.advance(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seam.shown().empty(); }, 3000));
    EXPECT_EQ(seam.shown().front().kind, platform::BoxKind::Warning);
    EXPECT_FALSE(seam.shown().front().text.isEmpty());

    w().TimerList->TimerL.WriteRec(0, runningCountdown(timer::NowSec() + 1, 60));
    clock.advance(1);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return w().TabControl1->tabText(0) == QStringLiteral("[T] 動作 00:01:00"); }, 3000));
}
