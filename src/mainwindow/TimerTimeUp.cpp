// Time-up handling and the forced display: a timer that ends brings the window to the front,
// selects its tab and sounds its alarm; the window stays above the others until the user
// presses the alarm-stop button (or hides the window, or opens one of the other windows).
#include <QApplication>
#include <QEvent>
#include <QRect>
#include <algorithm>
#include <QWindow>

#include "mainwindow/Timer.h"
#include "platform/qt/desktop/Accessible.h"
#include "platform/qt/controls/Fonts.h"
#include "platform/qt/controls/MessageBox.h"
#include "platform/qt/controls/SpeedButton.h"
#include "platform/qt/desktop/StayOnTop.h"
#include "platform/qt/controls/TabControl.h"
#include "platform/qt/desktop/QuietShow.h"
#include "sound/BeepAlarm.h"
#include "windows/Debug.h"

platform::ToneOutput* TF_Timer::ToneOutputForNextWindow = nullptr;

namespace {

void logLine(const QString& text)
{
    if (F_Debug) F_Debug->DebugLog(text);
}

void logValue(const char* label, std::int64_t value, const char* suffix = "")
{
    if (F_Debug)
        F_Debug->DebugLogValue(QString::fromUtf8(label), static_cast<std::int32_t>(value), QString::fromUtf8(suffix));
}

QString dateTimeText(timer::Sec s) { return QString::fromStdString(timer::DateText(s) + ' ' + timer::TimeText(s)); }

}  // namespace

void TF_Timer::showTimeUp(int index, const timer::TTimerRec& rec)
{
    // Two timers ending in the same second: the window is made top-most once, the later
    // timer's tab wins. Coming forward never waits for a box and never takes the keyboard.
    if (!StayOnTopFlag) StayOnTop();
    Core->ForcedDisplay = true;
    const timer::TimerId id = TimerList->TimerL.IdOf(index);
    if (platform::anyModalBoxOpen() || QApplication::activeModalWidget() != nullptr) {
        // A box of the window waits for an answer about the tab shown now: the tab follows once it
        // is closed (secondProcessed).
        PendingTimeUpTab = id;
    } else {
        PendingTimeUpTab = timer::NoTimer;
        SelectTimer(id);
    }

    // The engine writes the record back after this call, so the log shows the timer as it
    // was before this second (state 1, no alarm yet).
    const QString separator = QStringLiteral("----------------");
    const timer::Sec now = timer::NowSec();
    const QRect frame = frameGeometry();
    logLine(separator);
    logLine(dateTimeText(now) + QLatin1Char(' ') + QString::fromStdString(rec.Title) + QStringLiteral(" TimeUp"));
    logValue("Left=", frame.left());
    logValue("Top=", frame.top());
    logValue("Width=", frame.width());
    logValue("Height=", frame.height());
    logLine(QStringLiteral("Timer_Start_DateTime=") + dateTimeText(rec.StartTime));
    logLine(QStringLiteral("Timer_End_Time=") + dateTimeText(rec.Duration));
    logValue("TimerState=", rec.TimerState);
    logValue("AlarmState=", rec.AlarmState);
    logValue("AlarmType=", rec.AlarmType);
    logValue("AlarmTime=", rec.AlarmTime, " sec");
    logLine(separator);
    RaiseTimeUpAlert(rec);
}

void TF_Timer::SelectTimer(timer::TimerId id)
{
    const int index = TimerList->TimerL.IndexOf(id);
    if (index < 0 || index >= TabControl1->count()) return;
    // From code: no tab-change events, so nothing is stored for the tab selected before.
    TabControl1->setTabIndex(index);
    // Also when it was selected already and the user scrolled its row out of sight.
    TabControl1->showSelected();
    ShowTimerSettings();
}

timer::TimerId TF_Timer::SelectedId() const
{
    const int index = TabControl1->tabIndex();
    if (index < 0 || index >= TimerList->TimerL.Count()) return timer::NoTimer;
    return TimerList->TimerL.IdOf(index);
}

void TF_Timer::playSound(int soundType, bool timeUp)
{
    // Whether it sounds is known once the player has tried a step after this start ("無音",
    // sound 0, is silent by choice). Counted before the start: the player may be quick.
    if (timeUp) ++TimeUpSerial;
    if (timeUp && soundType != 0 && Tones != nullptr) TimeUpSoundSteps = Tones->fault().steps;
    StartAlarmSound(soundType);
}

void TF_Timer::silence()
{
    if (BeepAlarm) BeepAlarm->StopSound();
}

void TF_Timer::alarmsOver() { EndStayOnTop(); }

void TF_Timer::log(const QString& text) { logLine(text); }

int TF_Timer::soundCount() const { return AddSoundFileIndex(); }

int TF_Timer::placeForNewTimer()
{
    // What the user was typing as a title belongs to the tab shown now.
    if (SpB_Title_Edit->down()) {
        bool allow = true;
        TabControl1Changing(allow);
    }
    return std::max(TabControl1->tabIndex(), 0);
}

void TF_Timer::timerInserted(int index)
{
    // As "新規追加": the new tab goes at the selected place and is selected.
    TabControl1->insertTab(index, QStringLiteral("[T]新規 00:00:00"));
    TabControl1->setTabIndex(index);
    ShowTimerSettings();
    FixHeight();
    ShowTimer();
}

void TF_Timer::timerRemoved(int index)
{
    const int selected = TabControl1->tabIndex();
    TabControl1->deleteTab(index);
    const int count = TimerList->TimerL.Count();
    int now = selected > index ? selected - 1 : selected;
    if (selected == index) now = index > 0 ? index - 1 : 0;
    TabControl1->setTabIndex(std::clamp(now, 0, count - 1));
    FixHeight();
    ShowTimerSettings();
    ShowTimer();
}

void TF_Timer::StayOnTop(bool takeFocus)
{
    // A time-up shows the window without taking the keyboard from the program in use: keys typed
    // there (a Ctrl+L, a Ctrl+S, an Esc, a "z") must never reach the timers. The window manager is
    // told that the window takes no keys until the user clicks it (or the display ends), so that no
    // way of showing it, and no focus policy, can hand it the keyboard; a window the user is typing
    // into already keeps it.
    const bool quiet = !takeFocus;
    setAttribute(Qt::WA_ShowWithoutActivating, quiet);
    if (QWindow* handle = windowHandle()) {
        handle->setProperty("_q_showWithoutActivating", quiet);
        // Sees the user's click on the window before any control does.
        handle->installEventFilter(this);
    }
    if (quiet != platform::refusesKeys(*this) && !(quiet && isActiveWindow())) platform::setRefusesKeys(*this, quiet);
    // Back from the tray, from minimised or from another workspace, where the user left it; the
    // restore event clears the hidden flag and refreshes the display.
    RestoreFromTray(quiet);
    if (!isVisible()) show();
    // On the window as it is: it keeps its id and its task-bar entry.
    platform::setStaysOnTop(*this, true);
    raise();
    // The user's own acts (a click on the tray icon, Ctrl+Alt, a menu command) may take the keys.
    if (takeFocus) activateWindow();
    update();
    StayOnTopFlag = true;
    SpB_Stop->setFontColor(platform::colors::Red);
    SpB_Stop->setFontBold(true);
}

bool TF_Timer::eventFilter(QObject* watched, QEvent* event)
{
    // A click anywhere on the window while it refuses the keys: the user turned to it, so it takes
    // them as any window would.
    if (event->type() == QEvent::MouseButtonPress && watched == windowHandle() && platform::refusesKeys(*this)) {
        platform::setRefusesKeys(*this, false);
        activateWindow();
    }
    return QWidget::eventFilter(watched, event);
}

void TF_Timer::EndStayOnTop()
{
    if (Core) Core->ForcedDisplay = false;
    // Cleared whatever the flag says, so no path can leave the window stuck on top. The window is
    // neither hidden nor shown by it: one going to the tray stays out of sight, a shown one stays.
    platform::setStaysOnTop(*this, false);
    if (platform::refusesKeys(*this)) platform::setRefusesKeys(*this, false);
    StayOnTopFlag = false;
    if (TimeUpAlert) TimeUpAlert->withdraw();
    SpB_Stop->setFontColor(platform::colors::windowText());
    SpB_Stop->setFontBold(false);
}

void TF_Timer::SpB_StopClick()
{
    logLine(dateTimeText(timer::NowSec()) + QStringLiteral("アラーム停止、解除ボタン"));
    // Every alarm that sounds ends now (the bus hears of each), the notices close, the display ends.
    Core->StopAlarm();
    EndStayOnTop();
}
