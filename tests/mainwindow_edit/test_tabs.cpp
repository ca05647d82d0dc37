// Managing the set of timers: tabs and timer lines stay one to one whatever the commands do.
#include <random>

#include "EditFixture.h"
#include "platform/qt/controls/Panels.h"
#include "platform/qt/desktop/WindowTimer.h"

using timer::Sec;
using timer::TTimerRec;

namespace {

TTimerRec titled(const char* title, int state = 0)
{
    TTimerRec r;
    r.Title = title;
    r.TimerState = state;
    r.AlarmType = 2;
    r.AlarmTime = 30;
    return r;
}

}  // namespace

class TabsTest : public EditTest {
public:
    // Timers titled "a", "b", "c", ... in tab order, tab `selected` shown.
    void makeTitled(int n, int selected)
    {
        makeTimers(n);
        // Titles follow tab order from "a", so after makeTitled(3, …) the titles() string reads
        // "abc" and each later check shows where timers moved.
        for (int i = 0; i < n; ++i) setRecord(i, titled(std::string(1, char('a' + i)).c_str()));
        select(selected);
    }
    void select(int index)
    {
        // Sets the tab index and then runs the window's tab-change handler itself, so the window
        // shows the timer at that index before the next command.
        w().TabControl1->setTabIndex(index);
        w().TabControl1Change();
    }
    std::string titles() const
    {
        std::string t;
        // An untitled timer shows as "_", so "a_bc" means a new timer sits at index 1.
        for (int i = 0; i < count(); ++i) t += record(i).Title.empty() ? "_" : record(i).Title;
        return t;
    }
    // The invariant every command keeps.
    void expectOneToOne()
    {
        // There is always at least one timer, one tab per timer, and the selected tab index lies
        // within 0..count()-1.
        ASSERT_GE(count(), 1);
        EXPECT_EQ(w().TabControl1->count(), count());
        EXPECT_GE(w().TabControl1->tabIndex(), 0);
        EXPECT_LT(w().TabControl1->tabIndex(), count());
    }
};

TEST_F(TabsTest, AddPutsANewTimerAtTheSelectedPlace)
{
    makeTitled(3, 1);
    // With tab 1 ("b") selected, the new timer goes in at index 1, pushing "b" and "c" right, and
    // becomes the selected tab with the new timer's defaults shown.
    click("SpB_TimerAdd");
    EXPECT_EQ(titles(), "a_bc");
    EXPECT_EQ(w().TabControl1->tabIndex(), 1);
    EXPECT_EQ(w().TabControl1->tabText(1), QStringLiteral("[T] 新規 00:00:00"));
    EXPECT_EQ(w().Comb_Alam->itemIndex(), 2);
    EXPECT_EQ(w().Comb_AlamStopTime->selectedText(), QStringLiteral("30"));
    EXPECT_EQ(record(1).AlarmType, 2);
    EXPECT_EQ(record(1).AlarmTime, 30);
    expectOneToOne();
}

TEST_F(TabsTest, DeleteSelectsTheTimerBefore)
{
    const struct {
        int selected;
        const char* wantTitles;
        int wantIndex;
    } cases[] = {{0, "b", 0}, {1, "a", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        makeTitled(2, c.selected);
        click("SpB_TimerDelete");
        EXPECT_EQ(titles(), c.wantTitles);
        EXPECT_EQ(w().TabControl1->tabIndex(), c.wantIndex);
        EXPECT_EQ(w().Ed_Title->text().toStdString(), c.wantTitles);
        expectOneToOne();
    }
    // The last timer cannot be deleted.
    click("SpB_TimerDelete");
    // Here the one timer left from the last case is still present, so the delete click above was
    // refused.
    EXPECT_EQ(count(), 1);
    expectOneToOne();
}

TEST_F(TabsTest, MovingLeftTakesTheTimerWithItsStateToTheFront)
{
    makeTitled(3, 2);
    // The 300-second countdown runs 5 seconds before the move, so its tab reads 300 − 5 = 295 s,
    // shown as 00:04:55.
    TTimerRec moving = runningCountdown(w().TimerList->TickNow, 300);
    moving.Title = "m";
    setRecord(2, moving);
    nextSecond(5);
    const TTimerRec before = record(2);

    // Each click swaps the selected timer with its left neighbour: "abm" becomes "amb", then
    // "mab", and the selection follows it.
    click("SpB_Tab_Move_Left");
    EXPECT_EQ(titles(), "amb");
    click("SpB_Tab_Move_Left");
    EXPECT_EQ(titles(), "mab");
    EXPECT_EQ(w().TabControl1->tabIndex(), 0);
    // The whole record moves unchanged, start time included, so the countdown keeps counting
    // across the move.
    EXPECT_EQ(record(0), before);
    EXPECT_EQ(w().TabControl1->tabText(0), QStringLiteral("[m] 動作 00:04:55"));
    EXPECT_EQ(w().TabControl1->tabText(2), QStringLiteral("[b] 新規 00:00:00"));
    EXPECT_TRUE(w().Timer1->enabled());

    click("SpB_Tab_Move_Left");  // already first
    EXPECT_EQ(titles(), "mab");
    EXPECT_TRUE(w().Timer1->enabled());
}

TEST_F(TabsTest, MovingRightStopsAtTheLastTab)
{
    makeTitled(3, 0);
    // From index 0, "abc" becomes "bac", then "bca". A third click at the last index changes
    // nothing.
    click("SpB_Tab_Move_Right");
    click("SpB_Tab_Move_Right");
    EXPECT_EQ(titles(), "bca");
    EXPECT_EQ(w().TabControl1->tabIndex(), 2);
    click("SpB_Tab_Move_Right");
    EXPECT_EQ(titles(), "bca");
    EXPECT_EQ(w().TabControl1->tabIndex(), 2);
    EXPECT_TRUE(w().Timer1->enabled());
}

TEST_F(TabsTest, AnySequenceOfCommandsKeepsTabsAndTimersOneToOne)
{
    const char* commands[] = {"SpB_TimerAdd",       "SpB_TimerDelete",   "SpB_TimerInitialize", "SpB_Tab_Move_Left",
                              "SpB_Tab_Move_Right", "SpB_TimerAllStart", "SpB_TimerAllStop",    "SpeedButton4"};
    // A fixed seed makes the 300 steps the same on every run, so a failure can be replayed.
    std::mt19937 random(12345);
    for (int step = 0; step < 300; ++step) {
        // The pick ranges over the 8 buttons plus two extra actions: pick 8 deletes all timers and
        // pick 9 selects a random tab the way a user would.
        const int pick = static_cast<int>(random() % (std::size(commands) + 2));
        if (pick == static_cast<int>(std::size(commands))) {
            w().MM_DeleteAll_TimerList->trigger();
        } else if (pick == static_cast<int>(std::size(commands)) + 1) {
            w().TabControl1->selectByUser(static_cast<int>(random() % count()));
        } else {
            if (std::string(commands[pick]) == "SpB_TimerAllStop")
                boxes.answer(random() % 2 ? platform::BoxAnswer::Yes : platform::BoxAnswer::No);
            click(commands[pick]);
        }
        // Every seventh step advances the clock a second, so running timers count down and may
        // ring between commands.
        if (step % 7 == 0) nextSecond();
        SCOPED_TRACE(commands[pick % std::size(commands)]);
        expectOneToOne();
        // Each tab shows its own timer.
        w().ShowTimer();
        for (int i = 0; i < count(); ++i)
            ASSERT_EQ(w().TabControl1->tabText(i), TF_Timer::TabCaption(record(i), false)) << "step " << step;
        // Ending at the first fatal failure keeps one bad step from being reported on every step
        // after it.
        if (HasFatalFailure()) return;
    }
}

TEST_F(TabsTest, StartAllRestartsOnlyStoppedTimers)
{
    makeTimers(4);
    const Sec now = w().TimerList->TickNow;
    TTimerRec stopped = runningCountdown(now - 180, 300, 180);
    stopped.TimerState = 2;
    TTimerRec running = runningCountdown(now - 10, 300, 10);
    TTimerRec alarm;  // a stopped daily alarm for 07:40 (it is 07:31:11)
    alarm.Mezamasi = true;
    alarm.TimerState = 2;
    alarm.SetTime = 7 * 3600 + 40 * 60;
    alarm.Duration = 5;
    setRecord(0, stopped);
    setRecord(1, titled("new"));
    setRecord(2, running);
    setRecord(3, alarm);

    click("SpB_TimerAllStart");

    EXPECT_EQ(record(0).TimerState, 1);
    // The stopped timer starts again from now, keeping its Duration of 300.
    EXPECT_EQ(record(0).StartTime, now);
    EXPECT_EQ(record(0).Duration, 300);
    // The new timer and the running one are left exactly as they were.
    EXPECT_EQ(record(1), titled("new"));
    EXPECT_EQ(record(2), running);
    EXPECT_EQ(record(3).TimerState, 1);
    // The alarm at 07:40:00 is 8 min 49 s after 07:31:11, so it counts 529 seconds.
    EXPECT_EQ(record(3).Duration, 8 * 60 + 49);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(TabsTest, StopAllAnsweredNoOnlySilencesTheAlarm)
{
    // The window's position is part of the expected position of the question box checked below.
    w().move(40, 30);
    makeTimers(2);
    setRecord(0, runningCountdown(w().TimerList->TickNow, 1));
    setRecord(1, runningCountdown(w().TimerList->TickNow, 500));
    nextSecond();
    ASSERT_TRUE(soundOn());
    const TTimerRec first = record(0), second = record(1);
    bool soundStoppedBeforeTheQuestion = false, tickOn = false;
    // This runs while the question is open, recording whether the sound was already stopped and
    // whether the tick still runs behind the box.
    boxes.whileOpen = [&](const platform::ShownBox&) {
        soundStoppedBeforeTheQuestion = !w().BeepAlarm->StartRequest && !w().BeepAlarm->Playing;
        tickOn = w().Timer1->enabled();
    };
    boxes.answer(platform::BoxAnswer::No);

    click("SpB_TimerAllStop");

    ASSERT_EQ(boxes.shown().size(), 1u);
    const platform::ShownBox& box = boxes.shown()[0];
    EXPECT_EQ(box.text, QStringLiteral("すべてのタイマーを停止します。"));
    EXPECT_EQ(box.kind, platform::BoxKind::Warning);
    EXPECT_EQ(box.buttonSet, platform::BoxButtons::YesNo);
    EXPECT_EQ(box.position, QPoint(w().SpB_TimerAllStop->x() + 40 - 30, w().SpB_TimerAllStop->y() + 30));
    EXPECT_TRUE(soundStoppedBeforeTheQuestion);
    EXPECT_TRUE(tickOn) << "the seconds go on behind the question";
    EXPECT_TRUE(w().Timer1->enabled());
    EXPECT_TRUE(soundEnds());
    EXPECT_EQ(record(0), first);
    EXPECT_EQ(record(1), second);
}

TEST_F(TabsTest, StopAllAnsweredYesStopsEveryTimerThatWasStarted)
{
    // Language tag 1 selects the English texts, hence the English message.
    w().MM_Language->setTag(1);
    makeTimers(3);
    setRecord(0, runningCountdown(w().TimerList->TickNow, 100));
    // An ended timer (state 4) whose alarm state is 2 goes to stopped (state 2) with alarm state
    // 0. The untouched new timer stays at state 0.
    TTimerRec ended = titled("ended", 4);
    ended.AlarmState = 2;
    setRecord(2, ended);
    boxes.answer(platform::BoxAnswer::Yes);

    click("SpB_TimerAllStop");

    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("All the timers are suspended."));
    EXPECT_EQ(record(0).TimerState, 2);
    EXPECT_EQ(record(1).TimerState, 0);
    EXPECT_EQ(record(2).TimerState, 2);
    EXPECT_EQ(record(2).AlarmState, 0);
}

TEST_F(TabsTest, DeleteAllLeavesOneNewTimerAndThePanelHeight)
{
    makeTitled(5, 3);
    // Long titles: the five tabs need several rows.
    for (int i = 0; i < 5; ++i) setRecord(i, titled("a title long enough to fill a row"));
    nextSecond();
    ASSERT_GT(w().TabControl1->rowCount(), 1);

    w().MM_DeleteAll_TimerList->trigger();
    EXPECT_EQ(count(), 1);
    expectOneToOne();
    EXPECT_EQ(w().TabControl1->tabText(0), QStringLiteral("[T] 新規 00:00:00"));
    EXPECT_EQ(record(0).AlarmType, 2);
    EXPECT_EQ(record(0).AlarmTime, 30);
    EXPECT_EQ(w().Panel_Gamen->height(), TF_Timer::PanelGamenHeight);
    EXPECT_EQ(w().TabControl1->rowCount(), 1);
    EXPECT_TRUE(w().Timer1->enabled());
}

TEST_F(TabsTest, InitialiseTurnsARunningDailyAlarmIntoANewCountdown)
{
    TTimerRec alarm = titled("wake", 1);
    alarm.Mezamasi = true;
    alarm.Kurikaesi = true;
    alarm.SetTime = 8 * 3600;
    alarm.Duration = 1000;
    alarm.StartTime = w().TimerList->TickNow;
    alarm.AlarmType = 9;
    setRecord(0, alarm);
    // The panel is refreshed so the repeat button shows the daily alarm before the reset.
    w().ShowTimerSettings();
    ASSERT_TRUE(w().SpB_Mezamasi_Kurikaesi->down());

    click("SpB_TimerInitialize");

    // The whole record, mode, repeat, time and alarm type included, becomes that of a fresh
    // untitled timer, and the panel switches back to countdown mode.
    EXPECT_EQ(record(0), titled(""));
    EXPECT_EQ(w().Ed_Title->text(), QString());
    EXPECT_FALSE(w().SpB_Mezamasi_Kurikaesi->down());
    EXPECT_TRUE(w().SpB_Timer->down());
}
