// The time-up beyond the window: a desktop notice at every time-up with the buttons "停止" and
// "スヌーズ", the snooze that puts a time-up off for a few minutes and brings it back whole (sound,
// forced display, notice), and the optional notice one minute before a timer ends.
//
// What is kept of snoozes and notices is kept by the timers core, by each timer's identity: renaming
// or moving a timer keeps its snooze, and snoozing one timer touches no other. Here are the window's
// parts: the texts in the user's language, the menu entries, the tray menu and the snooze key.
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>
#include <charconv>

#include "files/NotifySettings.h"
#include "mainwindow/Captions.h"
#include "mainwindow/Timer.h"
#include "mainwindow/TimerModal.h"
#include "platform/qt/desktop/Application.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/desktop/Notifier.h"
#include "platform/qt/controls/TabControl.h"
#include "platform/qt/desktop/WindowTimer.h"
#include "sound/BeepAlarm.h"
#include "timer/RunStart.h"
#include "timer/TimerL.h"
#include "windows/Debug.h"

using timer::Sec;
using timer::TTimerRec;

platform::Notifier* TF_Timer::NotifierForNextWindow = nullptr;

namespace {

const QString StopKey = QStringLiteral("stop");
const QString SnoozeKey = QStringLiteral("snooze");

QString text(captions::TText id, bool english) { return QString::fromUtf8(captions::Text(id, english)); }

void report(const std::string& what)
{
    if (auto* app = platform::Application::instance())
        app->showError(QString::fromStdString(what));
    else
        qWarning("%s", what.c_str());
}

// "07:00": the time of day of an alarm.
QString hourMinute(Sec timeOfDay) { return QString::fromStdString(timer::TimeText(timeOfDay)).left(5); }

}  // namespace

QString TF_Timer::SnoozedCaption(const TTimerRec& rec, Sec left, bool english)
{
    QString prefix;
    if (!rec.Title.empty())
        prefix = QLatin1Char('[') + QString::fromStdString(rec.Title) + QStringLiteral("] ");
    else
        prefix = rec.Mezamasi ? QStringLiteral("[M] ") : QStringLiteral("[T] ");
    return prefix + text(captions::TText::Snoozed, english) + QLatin1Char(' ') +
           QString::fromStdString(timer::TimeText(std::max<Sec>(left, 0)));
}


platform::Notice TF_Timer::timeUpNotice(const TTimerRec& rec)
{
    const bool english = IsEnglish();
    platform::Notice notice;
    notice.summary = rec.Title.empty() ? text(captions::TText::NoTitle, english) : QString::fromStdString(rec.Title);
    notice.body = rec.Mezamasi ? text(captions::TText::AlarmAt, english).arg(hourMinute(rec.SetTime))
                               : text(captions::TText::CountdownEnded, english);
    notice.critical = true;
    // The program sounds the alarm itself.
    notice.sound = false;
    notice.actions = {{StopKey, text(captions::TText::StopAction, english)},
                      {SnoozeKey, text(captions::TText::SnoozeAction, english)}};
    return notice;
}

platform::Notice TF_Timer::warningNotice(const TTimerRec& rec)
{
    const bool english = IsEnglish();
    platform::Notice notice;
    notice.summary = rec.Title.empty() ? text(captions::TText::NoTitle, english) : QString::fromStdString(rec.Title);
    notice.body = text(captions::TText::OneMinute, english) + QStringLiteral(" (") +
                  (rec.Mezamasi ? text(captions::TText::AlarmAt, english).arg(hourMinute(rec.SetTime))
                                : text(captions::TText::CountdownEnded, english)) +
                  QLatin1Char(')');
    notice.sound = false;
    return notice;
}

void TF_Timer::Snooze() { Core->SnoozeRinging(); }

void TF_Timer::ShowSnoozeCaption()
{
    MM_Snooze->setText(text(captions::TText::SnoozeMenu, IsEnglish()).arg(Core->SnoozeMinutes));
    if (TrayStop) TrayStop->setText(text(captions::TText::StopAction, IsEnglish()));
    if (TraySnooze) TraySnooze->setText(text(captions::TText::SnoozeAction, IsEnglish()));
}

void TF_Timer::LoadNotifySettings()
{
    files::TNotifySettings s;
    try {
        s = files::LoadNotifySettings();
    } catch (const std::exception&) {
        // LoadSettings has already reported the unreadable settings file.
    }
    Core->SnoozeMinutes = s.SnoozeMinutes;
    Core->Warn1Min = s.Warn1Min;
    MM_Warn1Min->setChecked(Core->Warn1Min);
    ShowSnoozeCaption();
}

void TF_Timer::SaveNotifySettings()
{
    files::TNotifySettings s;
    s.SnoozeMinutes = Core->SnoozeMinutes;
    s.Warn1Min = Core->Warn1Min;
    files::SaveNotifySettings(s);
}

void TF_Timer::MM_SnoozeClick()
{
    const bool english = IsEnglish();
    const std::optional<QString> entered =
        platform::inputBox(this, text(captions::TText::SnoozeTitle, english),
                           text(captions::TText::SnoozePrompt, english), QString::number(Core->SnoozeMinutes));
    if (!entered) return;
    bool ok = false;
    const int minutes = entered->trimmed().toInt(&ok);
    if (!ok || minutes < 1 || minutes > files::MaxSnoozeMinutes) {
        platform::messageBox(this, platform::BoxKind::Warning,
                             text(captions::TText::SnoozeTitle, english) + QLatin1Char('\n') +
                                 text(captions::TText::SnoozePrompt, english));
        return;
    }
    const int before = Core->SnoozeMinutes;
    Core->SnoozeMinutes = minutes;
    try {
        SaveNotifySettings();
    } catch (const std::exception& e) {
        Core->SnoozeMinutes = before;
        report(e.what());
    }
    ShowSnoozeCaption();
}

void TF_Timer::MM_Warn1MinClick()
{
    const bool before = Core->Warn1Min;
    Core->Warn1Min = MM_Warn1Min->isChecked();
    try {
        SaveNotifySettings();
    } catch (const std::exception& e) {
        Core->Warn1Min = before;
        MM_Warn1Min->setChecked(before);
        report(e.what());
    }
}

void TF_Timer::connectNotifyHandlers()
{
    connect(MM_Snooze, &QAction::triggered, this, &TF_Timer::MM_SnoozeClick);
    connect(MM_Warn1Min, &QAction::triggered, this, &TF_Timer::MM_Warn1MinClick);
    // The snooze key, while the window has the focus (a title being typed keeps its letters).
    auto* key = new QShortcut(QKeySequence(Qt::Key_Z), this);
    key->setObjectName(QStringLiteral("SnoozeKey"));
    key->setContext(Qt::WindowShortcut);
    connect(key, &QShortcut::activated, this, &TF_Timer::Snooze);
    // The tray icon's menu: stop and snooze while an alarm is on.
    TrayMenu = new QMenu(this);
    TrayMenu->setObjectName(QStringLiteral("TrayMenu"));
    TrayStop = TrayMenu->addAction(text(captions::TText::StopAction, false));
    TrayStop->setObjectName(QStringLiteral("TrayStop"));
    TraySnooze = TrayMenu->addAction(text(captions::TText::SnoozeAction, false));
    TraySnooze->setObjectName(QStringLiteral("TraySnooze"));
    connect(TrayStop, &QAction::triggered, this, &TF_Timer::SpB_StopClick);
    connect(TraySnooze, &QAction::triggered, this, &TF_Timer::Snooze);
    connect(TrayMenu, &QMenu::aboutToShow, this, [this] {
        const bool alarm = StayOnTopFlag || Core->AlarmOn() || (BeepAlarm && BeepAlarm->Playing);
        TrayStop->setEnabled(alarm);
        TraySnooze->setEnabled(alarm);
    });
}

