// The time-up beyond the window: a desktop notice at every time-up with the buttons "停止" and
// "スヌーズ", the snooze that puts a time-up off for a few minutes and brings it back whole (sound,
// forced display, notice), and the optional notice one minute before a timer ends.
//
// A snoozed timer is known by what it is, not by its tab: its title, mode and set time, and for
// anything but a daily alarm the run it ended (start and length). Moving tabs keeps the snooze;
// starting the timer again, clearing or deleting it drops it.
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>
#include <charconv>

#include "files/NotifySettings.h"
#include "mainwindow/Captions.h"
#include "mainwindow/Timer.h"
#include "mainwindow/TimerModal.h"
#include "platform/qt/Application.h"
#include "platform/qt/MenuItem.h"
#include "platform/qt/Notifier.h"
#include "platform/qt/TabControl.h"
#include "platform/qt/WindowTimer.h"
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

void report(platform::WindowTimer& tick, const std::string& what)
{
    mainwindow::TickOff off(tick);
    if (auto* app = platform::Application::instance())
        app->showError(QString::fromStdString(what));
    else
        qWarning("%s", what.c_str());
}

// "07:00": the time of day of an alarm.
QString hourMinute(Sec timeOfDay) { return QString::fromStdString(timer::TimeText(timeOfDay)).left(5); }

}  // namespace

bool TF_Timer::SameTimer(const TTimerRec& a, const TTimerRec& b)
{
    if (a.Title != b.Title || a.Mezamasi != b.Mezamasi || a.Kurikaesi != b.Kurikaesi || a.SetTime != b.SetTime)
        return false;
    // A daily alarm begins a new run for the next day when its alarm ends.
    if (a.Mezamasi && a.Kurikaesi) return true;
    return a.StartTime == b.StartTime && a.Duration == b.Duration && b.TimerState >= 3;
}

int TF_Timer::IndexOfTimer(const TTimerRec& which) const
{
    const timer::TTimerL& list = TimerList->TimerL;
    for (int i = 0; i < list.Count(); ++i) {
        TTimerRec rec;
        list.ReadRec(i, rec);
        if (SameTimer(which, rec)) return i;
    }
    return -1;
}

const TF_Timer::SnoozeEntry* TF_Timer::SnoozeOf(const TTimerRec& rec) const
{
    for (const SnoozeEntry& s : Snoozes)
        if (SameTimer(s.timer, rec)) return &s;
    return nullptr;
}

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

platform::Notifier& TF_Timer::notifier()
{
    if (NotifierInUse == nullptr) {
        // Made at the first notice: the session bus is not needed for the window to appear.
        if (NotifierForNextWindow != nullptr) {
            NotifierInUse = NotifierForNextWindow;
            NotifierForNextWindow = nullptr;
        } else {
            OwnNotifier = platform::desktopNotifier(this);
            NotifierInUse = OwnNotifier.get();
        }
        NotifierInUse->onAction = [this](int handle, const QString& key) { NoticeAction(handle, key); };
    }
    return *NotifierInUse;
}

void TF_Timer::NotifyTimeUp(const TTimerRec& rec)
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
    Notices.push_back({notifier().notify(notice), rec});
}

void TF_Timer::CloseTimeUpNotices()
{
    if (Notices.empty()) return;
    const std::vector<NoticeEntry> shown = std::move(Notices);
    Notices.clear();
    for (const NoticeEntry& n : shown) notifier().close(n.handle);
}

void TF_Timer::NoticeAction(int handle, const QString& key)
{
    const auto it =
        std::find_if(Notices.begin(), Notices.end(), [&](const NoticeEntry& n) { return n.handle == handle; });
    if (it == Notices.end()) return;
    const TTimerRec which = it->timer;
    if (key == StopKey) {
        SpB_StopClick();
    } else if (key == SnoozeKey) {
        const int index = IndexOfTimer(which);
        if (index >= 0) SnoozeTimer(index);
        EndAlarmForSnooze();
    }
}

void TF_Timer::Snooze()
{
    // The alarms that sound now; after the alarm period the one the forced display still shows.
    std::vector<int> targets;
    const timer::TTimerL& list = TimerList->TimerL;
    for (int i = 0; i < list.Count(); ++i) {
        TTimerRec rec;
        list.ReadRec(i, rec);
        if (rec.AlarmState == 1) targets.push_back(i);
    }
    if (targets.empty() && StayOnTopFlag && LastTimeUp) {
        const int index = IndexOfTimer(*LastTimeUp);
        if (index >= 0) targets.push_back(index);
    }
    if (targets.empty()) return;
    for (int i : targets) SnoozeTimer(i);
    EndAlarmForSnooze();
}

void TF_Timer::SnoozeTimer(int index)
{
    TTimerRec rec;
    TimerList->TimerL.ReadRec(index, rec);
    if (rec.AlarmState == 1) {
        // The alarm period ends now, as the engine ends it.
        rec.AlarmRemaining = 0;
        rec.AlarmState = 2;
        rec.TimerState = 4;
        if (rec.Mezamasi && rec.Kurikaesi) {
            rec.TimerState = 1;
            rec.StartTime = TimerList->TickNow;
            // Snoozed in the very second it rang, its time of day is now: the next one is tomorrow's.
            rec.Duration = TimerList->NextOccurrence(rec.SetTime);
            if (rec.Duration <= 0) rec.Duration += timer::SecPerDay;
            rec.AlarmState = 0;
        }
        TimerList->TimerL.WriteRec(index, rec);
    }
    // Counted as a countdown from the press: never sooner than the minutes it says.
    const Sec due = timer::RunStartSec(timer::NowWithOffset()) + Sec(60) * SnoozeMinutes;
    std::erase_if(Snoozes, [&](const SnoozeEntry& s) { return SameTimer(s.timer, rec); });
    Snoozes.push_back({rec, due});
    if (F_Debug) F_Debug->DebugLog(LogStamp() + QStringLiteral("Snooze ") + QString::fromStdString(rec.Title));
}

void TF_Timer::EndAlarmForSnooze()
{
    BeepAlarm->StopSound();
    EndStayOnTop();
    CloseTimeUpNotices();
    if (!HiddenFlag) ShowTimer();
    SaveRestoreFile();
}

void TF_Timer::AfterSecond()
{
    // Snoozes that came due: the same time-up again, with its own alarm period.
    bool rang = false;
    for (std::size_t k = 0; k < Snoozes.size();) {
        if (Snoozes[k].due > TimerList->TickNow) {
            ++k;
            continue;
        }
        const TTimerRec which = Snoozes[k].timer;
        Snoozes.erase(Snoozes.begin() + static_cast<std::ptrdiff_t>(k));
        const int index = IndexOfTimer(which);
        if (index < 0) continue;  // deleted, cleared or started again meanwhile
        TTimerRec rec;
        TimerList->TimerL.ReadRec(index, rec);
        if (!(rec.Mezamasi && rec.Kurikaesi && rec.TimerState == 1)) rec.TimerState = 3;
        rec.AlarmState = 1;
        rec.AlarmStart = TimerList->TickNow;
        rec.AlarmRemaining = timer::AlarmPeriod(rec.AlarmTime);
        TimerList->TimerL.WriteRec(index, rec);
        TimeUp(index, rec.AlarmType);
        rang = true;
    }
    if (rang) PassDone();

    // One minute before the end, once per run.
    if (!Warn1Min) return;
    const timer::TTimerL& list = TimerList->TimerL;
    for (int i = 0; i < list.Count(); ++i) {
        TTimerRec rec;
        list.ReadRec(i, rec);
        if (rec.TimerState != 1 || rec.Remaining <= 0 || rec.Remaining > 60 || rec.Duration <= 60) continue;
        const std::string run = rec.Title + '\n' + std::to_string(rec.StartTime) + '\n' + std::to_string(rec.Duration);
        if (std::find(Warned.begin(), Warned.end(), run) != Warned.end()) continue;
        if (Warned.size() >= 256) Warned.erase(Warned.begin());
        Warned.push_back(run);
        const bool english = IsEnglish();
        platform::Notice notice;
        notice.summary =
            rec.Title.empty() ? text(captions::TText::NoTitle, english) : QString::fromStdString(rec.Title);
        notice.body = text(captions::TText::OneMinute, english) + QStringLiteral(" (") +
                      (rec.Mezamasi ? text(captions::TText::AlarmAt, english).arg(hourMinute(rec.SetTime))
                                    : text(captions::TText::CountdownEnded, english)) +
                      QLatin1Char(')');
        notice.sound = false;
        notifier().notify(notice);
    }
}

void TF_Timer::ShowSnoozeCaption()
{
    MM_Snooze->setText(text(captions::TText::SnoozeMenu, IsEnglish()).arg(SnoozeMinutes));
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
    SnoozeMinutes = s.SnoozeMinutes;
    Warn1Min = s.Warn1Min;
    MM_Warn1Min->setChecked(Warn1Min);
    ShowSnoozeCaption();
}

void TF_Timer::SaveNotifySettings()
{
    files::TNotifySettings s;
    s.SnoozeMinutes = SnoozeMinutes;
    s.Warn1Min = Warn1Min;
    files::SaveNotifySettings(s);
}

void TF_Timer::MM_SnoozeClick()
{
    mainwindow::TickOff off(*Timer1);
    const bool english = IsEnglish();
    const std::optional<QString> entered =
        platform::inputBox(this, text(captions::TText::SnoozeTitle, english),
                           text(captions::TText::SnoozePrompt, english), QString::number(SnoozeMinutes));
    if (!entered) return;
    bool ok = false;
    const int minutes = entered->trimmed().toInt(&ok);
    if (!ok || minutes < 1 || minutes > files::MaxSnoozeMinutes) {
        platform::messageBox(this, platform::BoxKind::Warning,
                             text(captions::TText::SnoozeTitle, english) + QLatin1Char('\n') +
                                 text(captions::TText::SnoozePrompt, english));
        return;
    }
    const int before = SnoozeMinutes;
    SnoozeMinutes = minutes;
    try {
        SaveNotifySettings();
    } catch (const std::exception& e) {
        SnoozeMinutes = before;
        report(*Timer1, e.what());
    }
    ShowSnoozeCaption();
}

void TF_Timer::MM_Warn1MinClick()
{
    const bool before = Warn1Min;
    Warn1Min = MM_Warn1Min->isChecked();
    try {
        SaveNotifySettings();
    } catch (const std::exception& e) {
        Warn1Min = before;
        MM_Warn1Min->setChecked(before);
        report(*Timer1, e.what());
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
        const bool alarm = StayOnTopFlag || (BeepAlarm && BeepAlarm->Playing);
        TrayStop->setEnabled(alarm);
        TraySnooze->setEnabled(alarm);
    });
}

std::vector<std::string> TF_Timer::RestoreLinesWithSnoozes() const
{
    // The snooze rides on its timer's line as one more item, which copies that know nothing of it
    // skip: the file stays readable by them.
    std::vector<std::string> lines = TimerList->TimerL.Lines;
    for (const SnoozeEntry& s : Snoozes) {
        const int index = IndexOfTimer(s.timer);
        if (index < 0) continue;
        std::string& line = lines[static_cast<std::size_t>(index)];
        TTimerRec rec;
        timer::DecodeTimerLine(line, rec);
        line = timer::EncodeTimerLine(rec) + ",\"" + std::to_string(s.due) + "\"";
    }
    return lines;
}

std::string TF_Timer::SnoozeKeyText() const
{
    std::string key;
    for (const SnoozeEntry& s : Snoozes)
        key += "\nS" + std::to_string(IndexOfTimer(s.timer)) + ',' + std::to_string(s.due);
    return key;
}

void TF_Timer::TakeSnoozesFromLines()
{
    for (std::string& line : TimerList->TimerL.Lines) {
        TTimerRec rec;
        try {
            timer::DecodeTimerLine(line, rec);
        } catch (const std::exception&) {
            continue;
        }
        const std::string plain = timer::EncodeTimerLine(rec);
        const std::string lead = plain + ",\"";
        if (line.size() <= lead.size() || line.compare(0, lead.size(), lead) != 0) continue;
        const char* first = line.data() + lead.size();
        const char* last = line.data() + line.size();
        Sec due = 0;
        const auto [end, ec] = std::from_chars(first, last, due);
        line = plain;
        // Anything but a number and its closing quote is no snooze of ours.
        if (ec != std::errc() || end + 1 != last || *end != '"') continue;
        Snoozes.push_back({rec, due});
    }
}
