// Time-up handling and the forced display: a timer that ends brings the window to the front,
// selects its tab and sounds its alarm; the window stays above the others until the user
// presses the alarm-stop button (or hides the window, or opens one of the other windows).
#include <QEvent>
#include <QRect>
#include <QWindow>

#include "mainwindow/Timer.h"
#include "platform/qt/Accessible.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/QuietShow.h"
#include "platform/qt/SpeedButton.h"
#include "platform/qt/StayOnTop.h"
#include "platform/qt/TabControl.h"
#include "sound/BeepAlarm.h"
#include "windows/Debug.h"

platform::ToneOutput* TF_Timer::ToneOutputForNextWindow = nullptr;

namespace {

void log(const QString& text)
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

void TF_Timer::TimeUp(int index, int alarmType)
{
    // Two timers ending in the same second: the window is made top-most once, the later
    // timer's tab and sound win.
    if (!StayOnTopFlag) StayOnTop();
    // From code: no tab-change events, so nothing is stored for the tab selected before.
    TabControl1->setTabIndex(index);
    // Also when it was selected already and the user scrolled its row out of sight.
    TabControl1->showSelected();
    ShowTimerSettings();
    // Started once the second is over (PassDone): a later time-up of this second replaces it before a
    // step of it sounds, and another timer's alarm end in this second cannot silence it.
    PassSound = {PassSoundRequest::TimeUpSound, alarmType};

    // The engine writes the record back after this call, so the log shows the timer as it
    // was before this second (state 1, no alarm yet).
    timer::TTimerL& list = TimerList->TimerL;
    list.SelectRec(index);
    const timer::TTimerRec& rec = list.Current;
    const QString separator = QStringLiteral("----------------");
    const timer::Sec now = timer::NowSec();
    const QRect frame = frameGeometry();
    log(separator);
    log(dateTimeText(now) + QLatin1Char(' ') + QString::fromStdString(rec.Title) + QStringLiteral(" TimeUp"));
    logValue("Left=", frame.left());
    logValue("Top=", frame.top());
    logValue("Width=", frame.width());
    logValue("Height=", frame.height());
    log(QStringLiteral("Timer_Start_DateTime=") + dateTimeText(rec.StartTime));
    log(QStringLiteral("Timer_End_Time=") + dateTimeText(rec.Duration));
    logValue("TimerState=", rec.TimerState);
    logValue("AlarmState=", rec.AlarmState);
    logValue("AlarmType=", rec.AlarmType);
    logValue("AlarmTime=", rec.AlarmTime, " sec");
    log(separator);
    // Also beside the program in use, on another workspace or under a full-screen program: told once
    // the sound has started (PassDone), which must not wait for the session bus.
    LastTimeUp = rec;
    PendingTimeUpNotices.push_back(rec);
    RaiseTimeUpAlert(rec);
    emit timerTimeUp(index);
}

void TF_Timer::AlarmOverAt(int index) { emit timerAlarmEnded(index); }

void TF_Timer::AlarmOver()
{
    // Only the sound ends; the window stays top-most until the user acknowledges it. A time-up of this
    // same second keeps its sound: that alarm has only begun.
    if (PassSound.kind != PassSoundRequest::TimeUpSound) PassSound = {PassSoundRequest::Stop, 0};
}

void TF_Timer::PassDone()
{
    const PassSoundRequest request = PassSound;
    PassSound = {};
    switch (request.kind) {
        case PassSoundRequest::None:
            break;
        case PassSoundRequest::Stop:
            BeepAlarm->StopSound();
            break;
        case PassSoundRequest::Signal:
        case PassSoundRequest::TimeUpSound:
            // Whether it sounds is known once the player has tried a step after this start ("無音",
            // sound 0, is silent by choice). Counted before the start: the player may be quick.
            if (request.kind == PassSoundRequest::TimeUpSound) ++TimeUpSerial;
            if (request.kind == PassSoundRequest::TimeUpSound && request.soundType != 0 && Tones != nullptr)
                TimeUpSoundSteps = Tones->fault().steps;
            StartAlarmSound(request.soundType);
            break;
    }
    ReportToneFault();
    std::vector<timer::TTimerRec> notices;
    notices.swap(PendingTimeUpNotices);
    for (const timer::TTimerRec& rec : notices) NotifyTimeUp(rec);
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
    log(dateTimeText(timer::NowSec()) + QStringLiteral("アラーム停止、解除ボタン"));
    BeepAlarm->StopSound();
    EndStayOnTop();
    CloseTimeUpNotices();
}
