// The computer's sleep: before it the timers and settings are written, after it the seconds it slept
// through are processed at once (every time-up that fell in it rings together, each notice naming
// when it was due); and "タイマー動作中はスリープしない", the sleep inhibitor held while a timer runs or
// rings.
#include <QMenu>

#include "core/SleepWatch.h"
#include "files/IniFile.h"
#include "files/Settings.h"
#include "mainwindow/Timer.h"
#include "platform/qt/desktop/Application.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/desktop/Notifier.h"
#include "platform/qt/desktop/WindowTimer.h"
#include "timer/TimerL.h"

namespace {

constexpr const char* Section = "Timer";
constexpr const char* KeepAwakeKey = "KeepAwake";

}  // namespace

platform::Notice TF_Timer::lateTimeUpNotice(const timer::TTimerRec& rec, timer::Sec due, timer::Sec late)
{
    platform::Notice notice = timeUpNotice(rec);
    const QString at = QString::fromStdString(timer::TimeText(due)).left(5);
    const timer::Sec minutes = late / 60;
    notice.body = IsEnglish() ? QStringLiteral("Ended at %1 (%2 minute%3 ago)")
                                    .arg(at)
                                    .arg(minutes)
                                    .arg(minutes == 1 ? QString() : QStringLiteral("s"))
                              : QStringLiteral("%1 に終了 (%2 分前)").arg(at).arg(minutes);
    return notice;
}

void TF_Timer::FollowKeepAwake()
{
    if (!Sleep) return;
    // Off, nothing to look at: the timers are read only while the setting asks for the hold.
    if (!MM_KeepAwake->isChecked()) {
        Sleep->Hold(false, {});
        return;
    }
    const timer::TTimerL& list = TimerList->TimerL;
    QString why;
    bool busy = false;
    for (int i = 0; i < list.Count() && !busy; ++i) {
        timer::TTimerRec rec;
        try {
            list.ReadRec(i, rec);
        } catch (const std::exception&) {
            continue;
        }
        if (rec.TimerState == 1 || rec.AlarmState == 1) {
            busy = true;
            why = rec.Title.empty() ? QStringLiteral("Plovenix timer") : QString::fromStdString(rec.Title);
        }
    }
    Sleep->Hold(busy, why);
}

void TF_Timer::MM_KeepAwakeClick()
{
    try {
        files::TIniFile ini(files::SettingsFileName());
        ini.WriteBool(Section, KeepAwakeKey, MM_KeepAwake->isChecked());
        ini.UpdateFile();
    } catch (const std::exception& e) {
        if (auto* app = platform::Application::instance()) app->showError(QString::fromStdString(e.what()));
    }
    FollowKeepAwake();
}

void TF_Timer::connectSleepHandlers()
{
    Sleep = new core::SleepWatch(this);
    // Without logind the program runs as before; the setting still shows.
    Sleep->Connect();
    connect(Sleep, &core::SleepWatch::goingToSleep, this, [this] {
        // Whatever the sleep turns into (a flat battery, a power cut), the timers are on disk.
        SaveRestoreFile(true);
        SaveSettings();
    });
    // The seconds slept through at once, not at the next tick: the time-ups of the sleep ring now.
    connect(Sleep, &core::SleepWatch::wokenUp, this, [this] { Core->ProcessSecond(); });
    connect(Sleep, &core::SleepWatch::holdRefused, this, [](const QString& why) {
        if (auto* app = platform::Application::instance())
            app->showError(QStringLiteral("タイマー動作中のスリープ防止ができません: ") + why);
        else
            qWarning("plovenix: cannot keep the computer awake: %s", qPrintable(why));
    });
    connect(MM_KeepAwake, &QAction::triggered, this, &TF_Timer::MM_KeepAwakeClick);
    // Every half second with the tick: starts and stops from anywhere are followed within it.
    connect(Core->Tick, &platform::WindowTimer::timer, this, &TF_Timer::FollowKeepAwake);
    try {
        MM_KeepAwake->setChecked(files::TIniFile(files::SettingsFileName()).ReadBool(Section, KeepAwakeKey, false));
    } catch (const std::exception&) {
        // An unreadable settings file is reported where the other settings are read.
    }
}
