// The commands on the panel of the selected timer: adjust buttons, mode switch, start and
// stop in both modes, the alarm lists and the title.
#include <QLineEdit>
#include <QPalette>

#include "EditFixture.h"
#include "platform/qt/controls/Fonts.h"
#include "platform/qt/desktop/WindowTimer.h"

using timer::Sec;
using timer::TTimerRec;

namespace {

// One row of the step-button table: the record set up before the click, the button clicked, and
// what the record must hold afterwards. Remaining is checked only when wantRemainingZero is true.
struct AdjustCase {
    const char* name;
    int state;     // the timer before: 0 new, 1 running, 2 stopped
    Sec duration;  // its length
    Sec elapsed;   // seconds it has run (running only)
    const char* button;
    int wantState;
    Sec wantDuration;
    bool wantRemainingZero;
};

// Worked rows: 600 s run for 590 s, minus one minute, gives 540 and keeps running, because the end
// comes at the next tick. 30 s minus one minute goes below zero and stops at once with length 0. A
// stopped 300 s timer given +10 restarts with 10, not 310.
const AdjustCase adjustCases[] = {
    {"NewMinutePlus5StartsAtOnce", 0, 0, 0, "SpeedButton4", 1, 300, false},
    {"NewHourPlus10", 0, 0, 0, "SpeedButton17", 1, 36000, false},
    {"NewSecondsPlus30", 0, 0, 0, "SpeedButton8", 1, 30, false},
    {"RunningMinutePlus1Lengthens", 1, 300, 10, "SpeedButton5", 1, 360, false},
    {"RunningHourPlus5Lengthens", 1, 300, 10, "SpeedButton18", 1, 18300, false},
    {"RunningMinuteMinus1", 1, 600, 590, "SpeedButton7", 1, 540, false},
    {"RunningMinuteMinus1BelowZeroStops", 1, 30, 5, "SpeedButton7", 2, 0, true},
    {"RunningSecondsMinus10ToExactlyZeroStops", 1, 10, 2, "SpeedButton12", 2, 0, true},
    {"RunningHour00Stops", 1, 7200, 100, "SpeedButton20", 2, 0, true},
    {"RunningMinute00Stops", 1, 600, 100, "SpeedButton6", 2, 0, true},
    {"StoppedSecondsMinus10ClearsAndStaysStopped", 2, 300, 0, "SpeedButton12", 2, 0, true},
    {"StoppedHourMinus1ClearsAndStaysStopped", 2, 300, 0, "SpeedButton21", 2, 0, true},
    {"NewSeconds00StaysNew", 0, 0, 0, "SpeedButton11", 0, 0, true},
    {"StoppedPlus10RestartsWithTheStepAsLength", 2, 300, 0, "SpeedButton9", 1, 10, false},
};

// Each row of adjustCases is handed to the test through GetParam().
class AdjustTest : public EditTest, public ::testing::WithParamInterface<AdjustCase> {};

}  // namespace

TEST_P(AdjustTest, StepChangesTheSelectedTimer)
{
    const AdjustCase& c = GetParam();
    const Sec now = w().TimerList->TickNow;
    // The record is always built as a running countdown and only its state is overwritten. A new
    // or stopped row therefore still carries a start time and a remaining value.
    TTimerRec before = runningCountdown(now, c.duration, c.elapsed);
    before.TimerState = c.state;
    before.Title = "kept";
    setRecord(0, before);
    // One tick at the same engine second, so the click acts on the record as the window has taken
    // it in.
    w().Timer1Timer();

    click(c.button);

    const TTimerRec after = record(0);
    EXPECT_EQ(after.TimerState, c.wantState);
    EXPECT_EQ(after.Duration, c.wantDuration);
    // For the other rows Remaining depends on the elapsed seconds, so it is left unchecked.
    if (c.wantRemainingZero) {
        EXPECT_EQ(after.Remaining, 0);
    }
    // No step switches the timer to time-of-day mode or touches its title.
    EXPECT_FALSE(after.Mezamasi);
    EXPECT_EQ(after.Title, "kept");
    // A timer started by the step begins at the engine's current second.
    if (c.state != 1 && c.wantState == 1) {
        EXPECT_EQ(after.StartTime, now);
        EXPECT_EQ(after.AlarmState, 0);
        // The start button shows as pressed once the step has started the timer.
        EXPECT_TRUE(w().SpB_TimerStart->down());
    }
}

// The rows' names become the test names, so each must be unique and made only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Buttons, AdjustTest, ::testing::ValuesIn(adjustCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditTest, PlusFiveThenPlusOneRunsSixMinutesAndCountsDown)
{
    // +5 minutes gives 300 and +1 minute gives 360. Ten seconds later 350 remain, which the tab
    // shows as 00:05:50.
    click("SpeedButton4");
    EXPECT_EQ(record(0).Duration, 300);
    click("SpeedButton5");
    EXPECT_EQ(record(0).Duration, 360);
    nextSecond(10);
    EXPECT_EQ(record(0).Remaining, 350);
    EXPECT_EQ(w().TabControl1->tabText(0), QStringLiteral("[T] 動作 00:05:50"));
}

TEST_F(EditTest, ShortenedBelowTheTimeRunItEndsAtTheNextSecond)
{
    // 600 s long and 590 s run: minus one minute leaves 540, already passed. It stays running
    // until the next second ends it in state 3, unlike the below-zero rows, which stop in state 2.
    setRecord(0, runningCountdown(w().TimerList->TickNow, 600, 590));
    click("SpeedButton7");  // minutes "-1"
    EXPECT_EQ(record(0).TimerState, 1);
    nextSecond();
    EXPECT_EQ(record(0).TimerState, 3);
}

TEST_F(EditTest, ModeSwitchWhileRunningIsRefusedWithTheTickGoingOn)
{
    // A known window position, so the box position can be checked as an offset from it.
    w().move(100, 50);
    // Started by "start all": the mode panel is still enabled until the next refresh.
    TTimerRec stopped = runningCountdown(w().TimerList->TickNow, 600);
    stopped.TimerState = 2;
    setRecord(0, stopped);
    w().ShowTimer();
    click("SpB_TimerAllStart");
    ASSERT_EQ(record(0).TimerState, 1);
    ASSERT_TRUE(w().SpB_Mezamasi->isEnabled());
    const TTimerRec before = record(0);
    // The seconds go on behind the box.
    bool tickWentOn = false;
    // Records whether the window tick is still enabled while the box is open.
    boxes.whileOpen = [&](const platform::ShownBox&) { tickWentOn = w().Timer1->enabled(); };
    boxes.answer(platform::BoxAnswer::Ok);

    click("SpB_Mezamasi");

    ASSERT_EQ(boxes.shown().size(), 1u);
    const platform::ShownBox& box = boxes.shown()[0];
    EXPECT_EQ(box.kind, platform::BoxKind::Warning);
    EXPECT_EQ(box.text, QStringLiteral("タイマー動作中は、押せません。"));
    EXPECT_EQ(box.buttonSet, platform::BoxButtons::Ok);
    ASSERT_TRUE(box.position.has_value());
    // The refusal box is placed 25 px right of and 192 px below the window's top-left corner.
    EXPECT_EQ(*box.position, QPoint(w().x() + 25, w().y() + 192));
    EXPECT_TRUE(tickWentOn);
    EXPECT_TRUE(w().Timer1->enabled());
    // The refused switch leaves the record and both mode buttons as they were.
    EXPECT_EQ(record(0), before);
    EXPECT_TRUE(w().SpB_Timer->down());
    EXPECT_FALSE(w().SpB_Mezamasi->down());
}

TEST_F(EditTest, ModeSwitchRefusalSpeaksEnglishInEnglishMode)
{
    // Tag 1 selects English, as the expected text shows.
    w().MM_Language->setTag(1);
    TTimerRec rec = runningCountdown(w().TimerList->TickNow, 600);
    rec.Mezamasi = true;
    setRecord(0, rec);
    w().ShowTimerSettings();
    click("SpB_Timer");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("The button under timer operation cannot be pushed."));
    EXPECT_TRUE(w().SpB_Mezamasi->down());
    EXPECT_TRUE(record(0).Mezamasi);
}

TEST_F(EditTest, ModeSwitchOnAStoppedTimerKeepsItsOtherValues)
{
    TTimerRec rec = runningCountdown(w().TimerList->TickNow, 600);
    rec.TimerState = 2;
    setRecord(0, rec);
    click("SpB_Mezamasi");
    EXPECT_TRUE(boxes.shown().empty());
    TTimerRec want = rec;
    want.Mezamasi = true;
    EXPECT_EQ(record(0), want);
    EXPECT_TRUE(w().Panel_Mezamasi->isEnabled());
    EXPECT_FALSE(w().Panel_Timer->isEnabled());

    // Switching back gives the exact record that was set, so nothing else was lost on the way.
    click("SpB_Timer");
    EXPECT_EQ(record(0), rec);
    EXPECT_TRUE(w().Panel_Timer->isEnabled());
}

TEST_F(EditTest, StartRunsTheFullLengthAgainFromTheStoppedStates)
{
    // States 2, 3 and 4, with state 3 also carrying a sounding alarm.
    for (int state : {2, 3, 4}) {
        SCOPED_TRACE(state);
        // Started 280 s ago with 120 s left. Start resets the start time to now, so two seconds
        // later 298 remain, counted from the full 300 rather than from 120.
        TTimerRec rec = runningCountdown(w().TimerList->TickNow - 100, 300, 180);
        rec.TimerState = state;
        rec.AlarmState = state == 3 ? 1 : 0;
        setRecord(0, rec);
        click("SpB_TimerStart");
        EXPECT_EQ(record(0).TimerState, 1);
        EXPECT_EQ(record(0).StartTime, w().TimerList->TickNow);
        EXPECT_EQ(record(0).AlarmState, 0);
        nextSecond(2);
        EXPECT_EQ(record(0).Remaining, 298);
    }
}

TEST_F(EditTest, StartLeavesNewAndRunningTimersAlone)
{
    // A new timer is not started and a running one is not restarted: the record stays unchanged in
    // both.
    for (int state : {0, 1}) {
        SCOPED_TRACE(state);
        TTimerRec rec = runningCountdown(w().TimerList->TickNow - 10, 300, 10);
        rec.TimerState = state;
        setRecord(0, rec);
        click("SpB_TimerStart");
        EXPECT_EQ(record(0), rec);
        EXPECT_EQ(w().SpB_TimerStart->down(), state == 1);
    }
}

TEST_F(EditTest, StopSilencesAnyAlarmAndStopsThisTimer)
{
    // Timer 1 sounds; timer 0 has ended and is the one shown.
    makeTimers(2);
    // A 1 s countdown, so the next second ends it and its alarm sounds.
    setRecord(1, runningCountdown(w().TimerList->TickNow, 1));
    TTimerRec ended;
    ended.TimerState = 4;
    ended.AlarmState = 2;
    setRecord(0, ended);
    nextSecond();
    ASSERT_TRUE(soundOn());
    w().TabControl1->setTabIndex(0);
    w().ShowTimerSettings();

    // Stop on timer 0 silences the alarm of timer 1 as well and puts timer 0 into state 2.
    click("SpB_TimerStop");

    EXPECT_TRUE(soundEnds());
    EXPECT_EQ(record(0).TimerState, 2);
    EXPECT_EQ(record(0).AlarmState, 0);
}

namespace {

struct MezamasiCase {
    // The engine clock when start is pressed, the hour and minute items picked, and the expected
    // set time and length.
    int hour, minute, second;  // the clock when the start is pressed
    const char* hourItem;
    const char* minuteItem;
    Sec wantSetTime;
    Sec wantDuration;
};

class MezamasiStartTest : public EditTest, public ::testing::WithParamInterface<MezamasiCase> {};

}  // namespace

TEST_P(MezamasiStartTest, ArmsForTheNextOccurrence)
{
    const MezamasiCase& c = GetParam();
    // The tick after setting the clock makes the engine's current second follow it.
    clock.set(2026, 12, 16, c.hour, c.minute, c.second);
    w().Timer1Timer();
    click("SpB_Mezamasi");
    auto* hours = control<platform::DropDownList>("Comb_Hour");
    auto* minutes = control<platform::DropDownList>("Comb_Min");
    hours->pickByUser(hours->indexOf(QString::fromLatin1(c.hourItem)));
    minutes->pickByUser(minutes->indexOf(QString::fromLatin1(c.minuteItem)));

    click("SpB_MezamasiStart");

    const TTimerRec rec = record(0);
    EXPECT_TRUE(rec.Mezamasi);
    EXPECT_EQ(rec.TimerState, 1);
    EXPECT_EQ(rec.SetTime, c.wantSetTime);
    EXPECT_EQ(rec.Duration, c.wantDuration);
    EXPECT_EQ(rec.StartTime, w().TimerList->TickNow);
}

// SetTime is hour * 3600 + minute * 60. From 06:59:30 to 07:00 is 30 s, and from 07:00:30 it is
// 86400 - 30 = 86370. Exactly 07:00:00 gives 0, not a whole day. 23:59:59 to midnight is 1 s, and
// 00:00:01 to 23:55 is 86100 - 1 = 86099.
INSTANTIATE_TEST_SUITE_P(Times, MezamasiStartTest,
                         ::testing::Values(MezamasiCase{6, 59, 30, "07", "00", 25200, 30},
                                           MezamasiCase{7, 0, 30, "07", "00", 25200, 86370},
                                           MezamasiCase{7, 0, 0, "07", "00", 25200, 0},
                                           MezamasiCase{23, 59, 59, "00", "00", 0, 1},
                                           MezamasiCase{0, 0, 1, "23", "55", 86100, 86099}));

TEST_F(EditTest, MezamasiStartTakesTheRepeatButtonAndReArmsOnASecondClick)
{
    clock.set(2026, 12, 16, 6, 0, 0);
    w().Timer1Timer();
    click("SpB_Mezamasi");
    click("SpB_Mezamasi_Kurikaesi");
    EXPECT_TRUE(record(0).Kurikaesi);
    auto* hours = control<platform::DropDownList>("Comb_Hour");
    hours->pickByUser(hours->indexOf(QStringLiteral("07")));
    click("SpB_MezamasiStart");
    // From 06:00 to 07:00 is 3600 s.
    EXPECT_EQ(record(0).Duration, 3600);
    EXPECT_TRUE(record(0).Kurikaesi);

    // Already down: the click arms again with the lists' new values.
    hours->pickByUser(hours->indexOf(QStringLiteral("08")));
    nextSecond(10);
    click("SpB_MezamasiStart");
    EXPECT_EQ(record(0).SetTime, 8 * 3600);
    // Ten seconds after 06:00, aiming at 08:00 leaves 7200 - 10 = 7190.
    EXPECT_EQ(record(0).Duration, 2 * 3600 - 10);

    // The repeat button toggles the flag without stopping the running alarm.
    click("SpB_Mezamasi_Kurikaesi");
    EXPECT_FALSE(record(0).Kurikaesi);
    EXPECT_EQ(record(0).TimerState, 1);
}

TEST_F(EditTest, MezamasiStopStopsAndSilences)
{
    // Two seconds before 07:00, so after two ticks the timer is in state 3 and sounding.
    clock.set(2026, 12, 16, 6, 59, 58);
    w().Timer1Timer();
    click("SpB_Mezamasi");
    auto* hours = control<platform::DropDownList>("Comb_Hour");
    hours->pickByUser(hours->indexOf(QStringLiteral("07")));
    click("SpB_MezamasiStart");
    nextSecond(2);
    ASSERT_EQ(record(0).TimerState, 3);
    ASSERT_TRUE(soundOn());

    click("SpB_MezamasiStop");
    EXPECT_TRUE(soundEnds());
    EXPECT_EQ(record(0).TimerState, 2);
    EXPECT_EQ(record(0).AlarmState, 0);
}

TEST_F(EditTest, AlarmListsAreStoredIntoTheSelectedTimer)
{
    auto* sound = control<platform::DropDownList>("Comb_Alam");
    auto* length = control<platform::DropDownList>("Comb_AlamStopTime");
    // Picking by user stores into the record at once, with no tab change needed.
    sound->pickByUser(9);
    length->pickByUser(length->indexOf(QStringLiteral("600")));
    EXPECT_EQ(record(0).AlarmType, 9);
    EXPECT_EQ(record(0).AlarmTime, 600);
}

TEST_F(EditTest, AlarmLengthChangedDuringTheAlarmChangesThatPeriod)
{
    setRecord(0, runningCountdown(w().TimerList->TickNow, 1));
    nextSecond();
    ASSERT_EQ(record(0).AlarmState, 1);
    nextSecond(5);
    auto* length = control<platform::DropDownList>("Comb_AlamStopTime");
    // The alarm started five seconds ago. With the length changed to 10 it still sounds at 9 s and
    // ends at 10 s, so the new length counts from the alarm's start.
    length->pickByUser(length->indexOf(QStringLiteral("10")));
    nextSecond(4);
    EXPECT_EQ(record(0).AlarmState, 1);
    nextSecond();
    EXPECT_EQ(record(0).AlarmState, 2);
    EXPECT_EQ(record(0).TimerState, 4);
}

TEST_F(EditTest, TitleEditingEndsWithEnterAndTheTabShowsIt)
{
    QLineEdit* title = w().Ed_Title;
    EXPECT_TRUE(title->isReadOnly());
    EXPECT_EQ(title->palette().color(QPalette::Base), platform::colors::PaleGreen);

    click("SpB_Title_Edit");
    EXPECT_FALSE(title->isReadOnly());
    EXPECT_EQ(title->palette().color(QPalette::Base), platform::colors::White);
    // Quotes and a comma are stored verbatim and shown in brackets at the start of the tab
    // caption.
    title->setText(QStringLiteral("紅茶 \"strong\", 3分"));
    QTest::keyClick(title, Qt::Key_Return);

    EXPECT_TRUE(title->isReadOnly());
    EXPECT_FALSE(w().SpB_Title_Edit->down());
    EXPECT_EQ(title->palette().color(QPalette::Base), platform::colors::PaleGreen);
    EXPECT_EQ(record(0).Title, "紅茶 \"strong\", 3分");
    nextSecond();
    EXPECT_TRUE(w().TabControl1->tabText(0).startsWith(QStringLiteral("[紅茶 \"strong\", 3分] ")));
}

TEST_F(EditTest, SelectingAnotherTabStoresThePanelAndEndsTheEditing)
{
    makeTimers(2);
    w().TabControl1->setTabIndex(1);
    w().TabControl1Change();
    click("SpB_Title_Edit");
    w().Ed_Title->setText(QStringLiteral("second"));
    // setItemIndex does not store by itself; the tab change below is what stores it.
    control<platform::DropDownList>("Comb_Alam")->setItemIndex(5);  // set, not picked: no store yet

    ASSERT_TRUE(w().TabControl1->selectByUser(0));

    EXPECT_EQ(record(1).Title, "second");
    EXPECT_EQ(record(1).AlarmType, 5);
    EXPECT_FALSE(w().SpB_Title_Edit->down());
    EXPECT_TRUE(w().Ed_Title->isReadOnly());
    // The panel now shows the first timer.
    EXPECT_EQ(w().Ed_Title->text(), QString());
    EXPECT_EQ(w().Comb_Alam->itemIndex(), 2);
    EXPECT_EQ(record(0).Title, "");
}

// A hand-edited list can hold an alarm type the list has no item for: that timer shows no item
// and keeps its own value; no other timer's type is shown for it or stored into it.
TEST_F(EditTest, AnAlarmTypeWithoutAnItemShowsNoneAndIsKeptWhenLeavingTheTab)
{
    // makeTimers(2) adds only while there are fewer than two timers, so later rounds reuse the
    // same two timers and rewrite both records.
    for (int unknown : {12, 99, -1}) {
        SCOPED_TRACE(unknown);
        makeTimers(2);
        timer::TTimerRec other = record(0);
        other.AlarmType = 7;
        setRecord(0, other);
        timer::TTimerRec odd = record(1);
        odd.AlarmType = unknown;
        setRecord(1, odd);
        w().TabControl1->setTabIndex(0);
        w().TabControl1Change();
        // Type 7 shows as item 7.
        ASSERT_EQ(w().Comb_Alam->itemIndex(), 7);

        ASSERT_TRUE(w().TabControl1->selectByUser(1));
        // With no item for the type the list shows index -1 and no text.
        EXPECT_EQ(w().Comb_Alam->itemIndex(), -1);
        EXPECT_EQ(w().Comb_Alam->currentText(), QString());
        // The alarm length is stored as usual; the type stays the timer's own.
        w().Comb_AlamStopTime->pickByUser(0);
        EXPECT_EQ(record(1).AlarmType, unknown);

        ASSERT_TRUE(w().TabControl1->selectByUser(0));
        EXPECT_EQ(record(1).AlarmType, unknown);
        EXPECT_EQ(record(0).AlarmType, 7);
        EXPECT_EQ(w().Comb_Alam->itemIndex(), 7);
        // Picking an item for it afterwards stores that one.
        ASSERT_TRUE(w().TabControl1->selectByUser(1));
        // Once an item is picked, its index becomes the stored type.
        w().Comb_Alam->pickByUser(3);
        EXPECT_EQ(record(1).AlarmType, 3);
    }
}
