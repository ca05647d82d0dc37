// Living in the task tray: hiding the window so that only the tray icon remains, and the three
// ways back (a click on the icon, Ctrl+Alt held, a timer that ends). While hidden the tick still
// runs the engine; only its display work pauses.
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include "mainwindow/Captions.h"
#include "mainwindow/Timer.h"
#include "nosleep/Hdd_NoSleep.h"
#include "platform/ToneOutput.h"
#include "platform/qt/desktop/AppIcon.h"
#include "platform/qt/desktop/KeyState.h"
#include "platform/qt/desktop/QuietShow.h"
#include "platform/qt/desktop/TrayHostWatch.h"
#include "platform/qt/desktop/WindowTimer.h"
#include "sound/BeepAlarm.h"
#include "timer/CTime.h"
#include "windows/Debug.h"
#include "windows/Help.h"
#include "windows/Memo.h"

namespace {

// A log line: the stamp, then the event right after it.
void logEvent(const char* text)
{
    if (F_Debug != nullptr) F_Debug->DebugLog(LogStamp() + QString::fromUtf8(text));
}

const QString PlainTip = QStringLiteral("Plovenix");
constexpr timer::Sec OneDay = 86400;

}  // namespace

void TF_Timer::AddTrayIcon()
{
    // The window's own icon is set when the window is made.
    if (TrayIcon == nullptr) {
        TrayIcon = new QSystemTrayIcon(platform::appIcon(), this);
        TrayIcon->setObjectName(QStringLiteral("TrayIcon"));
        connect(TrayIcon, &QSystemTrayIcon::activated, this, &TF_Timer::TrayIconMessage);
        // "停止" and "スヌーズ" while an alarm is on.
        if (TrayMenu != nullptr) TrayIcon->setContextMenu(TrayMenu);
    }
    TrayIcon->setToolTip(PlainTip);
    // Without a tray host the icon waits and docks as soon as one starts (also after a restart
    // of the desktop's panel); the program works either way.
    TrayIcon->show();
    if (TrayHost == nullptr) {
        TrayHost = new platform::TrayHostWatch(this);
        connect(TrayHost, &platform::TrayHostWatch::hostStarted, this, &TF_Timer::TrayHostStarted);
    }
    logEvent("TaskTray_Add");
}

void TF_Timer::TrayHostStarted()
{
    // Qt docks the shown icon into the new host by itself; the log notes each time.
    if (TrayIcon != nullptr && TrayIcon->isVisible()) logEvent("TaskTray_Add");
}

void TF_Timer::ReportToneFault()
{
    if (Tones == nullptr) return;
    const platform::ToneFault fault = Tones->fault();
    bool tell = false;
    // A time-up's sound: told as soon as a step of it has been tried, every time-up on its own.
    if (TimeUpSoundSteps && fault.steps > *TimeUpSoundSteps) {
        TimeUpSoundSteps.reset();
        if (fault.failing)
            tell = true;
        else if (NoSoundBox && NoSoundBoxTimeUp < TimeUpSerial)
            NoSoundBox->close();  // this alarm sounds: the notice of an earlier one is over
    }
    // Any other sound: once per failure, and not at all for one that is already over.
    if (fault.failing && fault.serial != ToneFaultShown) tell = true;
    if (!tell) return;
    // Told after the latest time-up began: that covers it.
    TimeUpSoundSteps.reset();
    ToneFaultShown = fault.serial;
    ShowNoSoundNotice(QString::fromStdString(fault.reason));
}

void TF_Timer::ShowNoSoundNotice(const QString& reason)
{
    const QString text = QString::fromUtf8(captions::Text(captions::TText::NoSoundPrefix, IsEnglish())) + reason;
    if (F_Debug != nullptr) F_Debug->DebugLog(LogStamp() + text);
    // Also where a desktop session keeps its programs' messages.
    qWarning("%s", qUtf8Printable(text));
    if (TrayIcon != nullptr && QSystemTrayIcon::isSystemTrayAvailable()) {
        TrayIcon->showMessage(QStringLiteral("Plovenix"), text, QSystemTrayIcon::Warning);
        return;
    }
    // No tray to carry it: a box of its own in front of the main window. It is not modal, so the
    // timers and the window go on behind it, and it does not take the keyboard from the user.
    if (NoSoundBox == nullptr) {
        NoSoundBox = new QMessageBox(QMessageBox::Warning, QStringLiteral("Plovenix"), text, QMessageBox::Ok, this);
        NoSoundBox->setObjectName(QStringLiteral("NoSoundBox"));
        NoSoundBox->setWindowModality(Qt::NonModal);
        NoSoundBox->setAttribute(Qt::WA_DeleteOnClose);
        NoSoundBox->setAttribute(Qt::WA_ShowWithoutActivating);
    } else {
        NoSoundBox->setText(text);
    }
    NoSoundBoxTimeUp = TimeUpSerial;
    NoSoundBox->show();
    NoSoundBox->raise();
}

void TF_Timer::RemoveTrayIcon()
{
    if (TrayIcon == nullptr) return;
    TrayIcon->hide();
    delete TrayIcon;
    TrayIcon = nullptr;
}

void TF_Timer::TrayIconMessage(QSystemTrayIcon::ActivationReason reason)
{
    // A press of the left button; a double click has acted on its first press already, and the
    // other buttons do nothing.
    if (reason != QSystemTrayIcon::Trigger) return;
    logEvent("WindowTopView");
    StayOnTop(true);
}

QString TF_Timer::TrayTip() const
{
    timer::Sec least = OneDay;
    const int count = TimerList->TimerL.Count();
    for (int i = 0; i < count; ++i) {
        timer::TTimerRec rec;
        TimerList->TimerL.ReadRec(i, rec);
        if (rec.TimerState == 1 && rec.Remaining < least) least = rec.Remaining;
    }
    if (least >= OneDay) return PlainTip;
    return QString::fromUtf8(captions::Text(captions::TText::TrayTipPrefix, IsEnglish())) +
           LengthText(least);
}

void TF_Timer::UpdateTrayTip()
{
    if (TrayIcon == nullptr) return;
    const QString tip = TrayTip();
    if (TrayIcon->toolTip() != tip) TrayIcon->setToolTip(tip);
}

void TF_Timer::SpB_MinClick()
{
    logEvent("最小化ボタン");
    // Closing them only hides them; what they hold stays.
    for (QWidget* w : std::initializer_list<QWidget*>{F_Memo, F_Help, F_Debug, F_Hdd_NoSleep})
        if (w != nullptr) w->close();
    // The minimize event's steps, run directly: the window is hidden by them anyway, and a
    // minimize asked of an X server without a window manager leaves a stale minimized state
    // that would later hide the window again behind the program's back.
    if (!HiddenFlag) ApplicationEvents1Minimize();
}

void TF_Timer::ApplicationEvents1Minimize()
{
    logEvent("ApplicationEvents1Minimize");
    if (BeepAlarm) BeepAlarm->StopSound();
    EndStayOnTop();
    // Kept for the way back: a window shown again is placed anew by the window manager unless
    // its place is given.
    if (isVisible()) {
        // The client area's place: the window manager puts it back exactly there, whatever its frame.
        HiddenAt = geometry().topLeft();
        HiddenAtKnown = true;
    }
    // No taskbar button remains: only the tray icon.
    hide();
    HiddenFlag = true;
}

void TF_Timer::ApplicationEvents1Restore()
{
    HiddenFlag = false;
    ShowTimer();
    logEvent("ApplicationEvents1Restore");
}

void TF_Timer::RestoreFromTray(bool quiet)
{
    // Minimised by the window manager (before the minimise event hid it) or kept on another
    // workspace: withdrawn first and shown afresh below. Un-minimising or fetching a window the
    // window manager holds is an activation to most of them; a window shown anew is not.
    if (!isHidden() && (isMinimized() || platform::onOtherDesktop(*this))) {
        HiddenAt = geometry().topLeft();
        HiddenAtKnown = true;
        hide();
    }
    if (isHidden()) {
        // Where the user left it, on the same monitor. Told to the native window even when the
        // widget's place is unchanged: only a place the program gave is kept by the window manager
        // when the window is mapped again; otherwise it places the window anew.
        if (HiddenAtKnown) {
            if (QWindow* handle = windowHandle())
                handle->setPosition(HiddenAt);
            else
                move(HiddenAt);
        }
        // Not as an icon, on the workspace in view, and for a time-up without the focus.
        platform::prepareMap(*this, quiet, HiddenAtKnown ? std::optional<QPoint>(HiddenAt) : std::nullopt);
        // Leaving the minimised state maps the window at once, as prepared; the restore event follows.
        if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
    }
    if (HiddenFlag) ApplicationEvents1Restore();
}

void TF_Timer::MinimizedByWindowManager()
{
    // A window that its window manager merely keeps on another workspace looks minimised too; that
    // is no hiding to the tray, and a time-up fetches it from there.
    if (isMinimized() && !HiddenFlag && !platform::onOtherDesktop(*this)) ApplicationEvents1Minimize();
}

void TF_Timer::connectKeyWatch()
{
    KeyWatch = new platform::CtrlAltWatch(this);
    // Where the desktop tells us when keys move, nothing needs to wake until they do; elsewhere
    // Timer2 polls the keys from start to end.
    if (KeyWatch->listening()) Timer2->setEnabled(false);
    connect(KeyWatch, &platform::CtrlAltWatch::changed, this, &TF_Timer::KeyWatchChanged);
}

void TF_Timer::KeyWatchChanged(bool bothDown)
{
    Timer2->setEnabled(bothDown);
    // The press itself brings the window at once; Timer2 repeats it while the keys stay down.
    if (bothDown) StayOnTop(true);
}

void TF_Timer::Timer2Timer()
{
    // Held down, the keys keep bringing the window to the front at every step.
    if (platform::ctrlAndAltDown()) StayOnTop(true);
}

void TF_Timer::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    const bool was = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
    const bool is = windowState() & Qt::WindowMinimized;
    if (!was && is && !HiddenFlag) {
        // Where there are workspaces, a switch of them can show as a minimise before the window
        // manager has told which workspace is in view: decided once it has.
        if (platform::hasDesktops(*this))
            QTimer::singleShot(MinimizeSettleMs, this, &TF_Timer::MinimizedByWindowManager);
        else
            ApplicationEvents1Minimize();
    } else if (was && !is && HiddenFlag)
        ApplicationEvents1Restore();
}
