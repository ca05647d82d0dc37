// Managing the set of timers: add, delete, initialise, move, start all, stop all and delete
// all. Tab i always shows timer i: every command changes the engine's lines and the tabs
// together, so both have the same count (at least one) and the selected index is valid.
#include "mainwindow/Captions.h"
#include "mainwindow/Timer.h"
#include "mainwindow/TimerModal.h"
#include "platform/qt/SpeedButton.h"
#include "platform/qt/TabControl.h"
#include "platform/qt/WindowTimer.h"
#include "sound/BeepAlarm.h"

using timer::TTimerRec;

namespace {

// The text of a tab until the next refresh writes its caption.
QString newTabText() { return QStringLiteral("[T]新規 00:00:00"); }

}  // namespace

void TF_Timer::SpB_TimerAddClick()
{
    const int index = TabControl1->tabIndex();
    TimerList->TimerL.InsertRec(index, TTimerRec{});
    // The timer that was selected and those after it move one place to the right.
    TabControl1->insertTab(index, newTabText());
    TabControl1->setTabIndex(index);
    ShowTimerSettings();
    FixHeight();
    InitializeTimer();
}

void TF_Timer::SpB_TimerDeleteClick()
{
    // The last timer stays. No question; a sounding alarm of the deleted timer goes on.
    if (TimerList->TimerL.Count() <= 1) return;
    const int index = TabControl1->tabIndex();
    TimerList->TimerL.Delete(index);
    TabControl1->deleteTab(index);
    TabControl1->setTabIndex(index > 0 ? index - 1 : 0);
    FixHeight();
    ShowTimerSettings();
}

void TF_Timer::SpB_TimerInitializeClick() { InitializeTimer(); }

namespace {

// Moves the selected timer by one place (-1 left, +1 right) with its tab following it; the
// captions follow their timers at the refresh. The timer keeps its identity.
template <typename Refresh>
void moveSelected(timer::TTimerL& list, platform::TabControl& tabs, int by, Refresh refresh)
{
    if (list.Count() <= 1) return;
    const int index = tabs.tabIndex();
    const int to = index + by;
    if (to < 0 || to >= list.Count()) return;
    list.Move(index, to);
    tabs.setTabIndex(to);
    refresh();
}

}  // namespace

void TF_Timer::SpB_Tab_Move_LeftClick()
{
    moveSelected(TimerList->TimerL, *TabControl1, -1, [this] { ShowTimer(); });
}

void TF_Timer::SpB_Tab_Move_RightClick()
{
    moveSelected(TimerList->TimerL, *TabControl1, +1, [this] { ShowTimer(); });
}

void TF_Timer::SpB_TimerAllStartClick()
{
    // Only stopped timers; countdowns run their full length again, time-of-day alarms aim at
    // their next occurrence.
    timer::TTimerL& list = TimerList->TimerL;
    for (int i = 0; i < list.Count(); ++i) {
        TTimerRec rec;
        list.ReadRec(i, rec);
        if (rec.TimerState != 2) continue;
        rec.TimerState = 1;
        rec.StartTime = TimerList->TickNow;
        if (rec.Mezamasi) rec.Duration = TimerList->NextOccurrenceOf(rec);
        rec.AlarmState = 0;
        list.WriteRec(i, rec);
    }
    ShowTimerSettings();
}

void TF_Timer::SpB_TimerAllStopClick()
{
    // The sound stops whatever the answer.
    BeepAlarm->StopSound();
    // The timers asked about: those there now. The seconds go on behind the question, so the answer
    // acts on these by identity, whatever tab a time-up selects meanwhile.
    std::vector<timer::TimerId> asked;
    for (int i = 0; i < TimerList->TimerL.Count(); ++i) asked.push_back(TimerList->TimerL.IdOf(i));
    // The button's place is relative to its panel.
    const QPoint at(SpB_TimerAllStop->x() + x() - 30, SpB_TimerAllStop->y() + y());
    const platform::BoxAnswer answer =
        platform::messageBox(this, platform::BoxKind::Warning,
                             QString::fromUtf8(captions::Text(captions::TText::AllStopQuestion, IsEnglish())),
                             platform::BoxButtons::YesNo, at);
    if (answer != platform::BoxAnswer::Yes) return;
    timer::TTimerL& list = TimerList->TimerL;
    bool silenced = false;
    for (timer::TimerId id : asked) {
        const int i = list.IndexOf(id);
        if (i < 0) continue;
        TTimerRec rec;
        list.ReadRec(i, rec);
        if (rec.TimerState <= 0) continue;
        if (rec.AlarmState == 1) {
            // Timed up while the question was open: stopped as asked, with its alarm.
            if (!silenced) BeepAlarm->StopSound();
            silenced = true;
            Core->Stop(id);
            continue;
        }
        rec.TimerState = 2;
        rec.AlarmState = 0;
        list.WriteRec(i, rec);
    }
    ShowTimerSettings();
}

void TF_Timer::MM_DeleteAll_TimerListClick()
{
    // No question; the alarm player is not stopped.
    TimerList->Reset();
    TabControl1->clearTabs();
    TabControl1->insertTab(0, newTabText());
    TabControl1->setTabIndex(0);
    InitializeTimer();
    FixHeight();
}
