// The commands from outside, carried out on the timers core by identity, and the session-bus object
// that offers them.
#include "remote/BusService.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <algorithm>
#include <QTimer>

#include "platform/SessionBus.h"
#include "timer/CTime.h"
#include "timer/TimerL.h"

namespace plovenix {

// The field order here must match operator>> exactly, since the bus carries the structure by
// position, not by name.
QDBusArgument& operator<<(QDBusArgument& arg, const TimerEntry& e)
{
    arg.beginStructure();
    arg << e.id << e.index << e.title << e.mode << e.state << e.secondsLeft << e.daily;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, TimerEntry& e)
{
    arg.beginStructure();
    arg >> e.id >> e.index >> e.title >> e.mode >> e.state >> e.secondsLeft >> e.daily;
    arg.endStructure();
    return arg;
}

// Called from the BusService constructor, so the types are known before any list is marshalled.
// TimerEntry, its list and TimerDays each need registering.
void RegisterBusTypes()
{
    qDBusRegisterMetaType<TimerEntry>();
    qDBusRegisterMetaType<QList<TimerEntry>>();
    qDBusRegisterMetaType<TimerDays>();
}

namespace {


// Maps the core's numeric timer state to the word List reports; a number outside 0 to 4 comes out
// as its digits, e.g. 7 gives "7".
QString stateName(std::int32_t state)
{
    switch (state) {
        case 0:
            return QStringLiteral("new");
        case 1:
            return QStringLiteral("running");
        case 2:
            return QStringLiteral("stopped");
        case 3:
            return QStringLiteral("timeup");
        case 4:
            return QStringLiteral("ended");
        default:
            return QString::number(state);
    }
}

}  // namespace

// --- the commands ---

void TimerCommands::refuse(const char* name, const QString& message)
{
    // Overwrites any earlier refusal. Callers return right after refusing, so each command leaves
    // at most one.
    refused_ = Refusal{QString::fromLatin1(name), message};
}

// Writes nothing when the core has no view. Each line starts with the current date and time.
void TimerCommands::log(const QString& text) const
{
    const timer::Sec now = timer::NowSec();
    if (auto* view = core_.view())
        view->log(QString::fromStdString(timer::DateText(now) + ' ' + timer::TimeText(now)) + QStringLiteral("D-Bus ") +
                  text);
}

bool TimerCommands::mayChange(const char* command)
{
    // Clears the previous command's refusal first, so answer() never sends a refusal that belongs
    // to an earlier call.
    refused_.reset();
    // The lock guards the timers against anything but the small hide button.
    if (core_.Locked) {
        refuse(ErrorLocked, QStringLiteral("%1 refused: the screen lock (画面ロック) is on").arg(QLatin1String(command)));
        return false;
    }
    return true;
}

// Checks run in this order and stop at the first failure: seconds range, title length (counted in
// UTF-16 units), control characters in the title, sound, alarm time. sound -1 and alarmTime 0 pass
// and mean "keep the timer's own". The sound's upper bound is the core's live count, e.g. 14
// sounds allow 0 to 13.
bool TimerCommands::checkTimer(qint64 seconds, const QString& title, int sound, int alarmTime)
{
    if (seconds < 1 || seconds > core::MaxCountdown) {
        refuse(ErrorInvalidArgs, QStringLiteral("%1 seconds is not a countdown from 1 second to 99:59:59 (%2 seconds)")
                                     .arg(seconds)
                                     .arg(core::MaxCountdown));
        return false;
    }
    if (title.size() > timer::MaxTitleLength) {
        refuse(ErrorInvalidArgs, QStringLiteral("title longer than %1 characters").arg(timer::MaxTitleLength));
        return false;
    }
    for (QChar ch : title)
        if (ch.category() == QChar::Other_Control) {
            refuse(ErrorInvalidArgs, QStringLiteral("title holds a control character"));
            return false;
        }
    const int sounds = core_.SoundCount();
    if (sound < -1 || sound >= sounds) {
        refuse(ErrorInvalidArgs, QStringLiteral("sound %1 is not -1 or 0 to %2").arg(sound).arg(sounds - 1));
        return false;
    }
    // Any nonzero alarm time must be a member of core::AlarmTimes.
    if (alarmTime != 0 && std::find(std::begin(core::AlarmTimes), std::end(core::AlarmTimes), alarmTime) ==
                              std::end(core::AlarmTimes)) {
        refuse(ErrorInvalidArgs, QStringLiteral("alarm time %1 is not 0, 10, 30, 60, 300 or 600").arg(alarmTime));
        return false;
    }
    return true;
}

bool TimerCommands::known(quint64 id)
{
    // Identity 0 is never a timer; a negative index from IndexOf means the identity is unknown.
    if (id != 0 && core_.IndexOf(id) >= 0) return true;
    refuse(ErrorInvalidArgs, QStringLiteral("no timer %1 (it was never made or has been removed)").arg(id));
    return false;
}

quint64 TimerCommands::AddCountdown(qint64 seconds, const QString& title, int sound, int alarmTime)
{
    // The lock is checked before the arguments, so a locked screen is reported even when the
    // arguments are also bad.
    if (!mayChange("AddCountdown") || !checkTimer(seconds, title, sound, alarmTime)) return 0;
    log(QStringLiteral("AddCountdown %1 s %2").arg(seconds).arg(title));
    return core_.AddCountdown(seconds, title.toStdString(), sound, alarmTime);
}

quint64 TimerCommands::AddAlarm(int hour, int minute, bool daily, const QString& title, int sound, int alarmTime,
                                timer::WeekDays days)
{
    // Only the title, sound and alarm time are checked here; an alarm has no countdown length, and
    // 1 passes the seconds check.
    if (!mayChange("AddAlarm") || !checkTimer(1, title, sound, alarmTime)) return 0;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) {
        refuse(ErrorInvalidArgs, QStringLiteral("%1:%2 is no time of day").arg(hour).arg(minute));
        return 0;
    }
    // E.g. 7, 5, daily every day, "wake" logs "AddAlarm 07:05 daily wake"; with daily false it
    // logs "AddAlarm 07:05 wake".
    log(QStringLiteral("AddAlarm %1:%2%3 %4")
            .arg(hour, 2, 10, QLatin1Char('0'))
            .arg(minute, 2, 10, QLatin1Char('0'))
            .arg(!daily                      ? QString()
                 : days == timer::EveryDay ? QStringLiteral(" daily")
                                           : QStringLiteral(" days ") + QString::fromStdString(timer::DaysItem(days)))
            .arg(title));
    // The time is handed over as seconds after midnight: 07:05 gives 7*3600 + 5*60 = 25500.
    return core_.AddAlarm(timer::Sec{hour} * 3600 + timer::Sec{minute} * 60, daily, title.toStdString(), sound,
                          alarmTime, days);
}

quint64 TimerCommands::AddAlarmOnDays(int hour, int minute, const QString& days, const QString& title, int sound,
                                      int alarmTime)
{
    // The lock is checked before the day list is parsed, so a locked screen wins over a bad list;
    // AddAlarm checks the lock again, which passes.
    if (!mayChange("AddAlarmOnDays")) return 0;
    std::string why;
    const std::optional<timer::WeekDays> chosen = timer::ParseDays(days.toStdString(), &why);
    if (!chosen) {
        // The parser's own reason is passed on after "days: ".
        refuse(ErrorInvalidArgs, QStringLiteral("days: %1").arg(QString::fromStdString(why)));
        return 0;
    }
    // Days always make a repeating alarm, so daily is true here.
    return AddAlarm(hour, minute, true, title, sound, alarmTime, *chosen);
}

TimerDays TimerCommands::Days() const
{
    TimerDays out;
    for (const core::TimerInfo& t : core_.List()) {
        // Only timers with both rec.Mezamasi and rec.Kurikaesi set are listed.
        if (!t.rec.Mezamasi || !t.rec.Kurikaesi) continue;
        const std::string days = timer::DaysItem(t.rec.Days);
        // An empty day text from DaysItem is treated as every day and spelled out as all seven
        // days.
        out.insert(t.id, QString::fromStdString(days.empty() ? "mon,tue,wed,thu,fri,sat,sun" : days));
    }
    return out;
}

void TimerCommands::StartTimer(quint64 id)
{
    if (!mayChange("StartTimer") || !known(id)) return;
    log(QStringLiteral("StartTimer %1").arg(id));
    // Only NothingToStart becomes a refusal; any other result of Start counts as done.
    if (core_.Start(id) == core::Refused::NothingToStart)
        refuse(ErrorNotStarted, QStringLiteral("timer %1 has no time set to start with").arg(id));
}

void TimerCommands::StopTimer(quint64 id)
{
    if (!mayChange("StopTimer") || !known(id)) return;
    log(QStringLiteral("StopTimer %1").arg(id));
    core_.Stop(id);
}

void TimerCommands::RemoveTimer(quint64 id)
{
    if (!mayChange("RemoveTimer") || !known(id)) return;
    log(QStringLiteral("RemoveTimer %1").arg(id));
    // The core keeps one timer at all times; removing that last one is reported as invalid
    // arguments.
    if (core_.Remove(id) == core::Refused::LastTimer)
        refuse(ErrorInvalidArgs, QStringLiteral("timer %1 is the only one; the list always keeps one timer").arg(id));
}

void TimerCommands::StopAlarm()
{
    if (!mayChange("StopAlarm")) return;
    log(QStringLiteral("StopAlarm"));
    core_.StopAlarm();
}

void TimerCommands::Show()
{
    // Show is allowed under the lock, so it only clears the old refusal and never refuses.
    refused_.reset();
    core_.RequestShow();
}

QList<TimerEntry> TimerCommands::List() const
{
    QList<TimerEntry> entries;
    // daily is true for any repeating alarm, also one that sounds only on some days; ListTimerDays
    // gives those days. List leaves refused_ alone.
    for (const core::TimerInfo& t : core_.List())
        entries.append(TimerEntry{t.id, t.index, QString::fromStdString(t.rec.Title),
                                  t.rec.Mezamasi ? QStringLiteral("alarm") : QStringLiteral("countdown"),
                                  stateName(t.rec.TimerState), t.secondsLeft, t.rec.Mezamasi && t.rec.Kurikaesi});
    return entries;
}

void TimerCommands::Quit()
{
    if (!mayChange("Quit")) return;
    log(QStringLiteral("Quit"));
    // After the answer to the caller has gone.
    QTimer::singleShot(0, &core_, [timers = &core_] { timers->RequestQuit(); });
}

// --- the bus object ---

BusService::BusService(core::TimerCore& timers) : core_(timers), commands_(timers)
{
    // The bus types must be registered before the object goes on the bus.
    RegisterBusTypes();
    // These forward the core's signals; ExportAllSignals in Register puts them on the bus.
    connect(&core_, &core::TimerCore::timeUp, this, &BusService::TimeUp);
    connect(&core_, &core::TimerCore::alarmEnded, this, &BusService::AlarmEnded);
}

BusService::~BusService()
{
    // Only what a successful Register put on the bus is taken off again.
    if (!registered_) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(QString::fromLatin1(BusPath));
    bus.unregisterService(QString::fromLatin1(BusName));
}

bool BusService::Register()
{
    if (!platform::hasSessionBus()) {
        error_ = QStringLiteral("no session bus");
        return false;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        error_ = QStringLiteral("no session bus: ") + bus.lastError().message();
        return false;
    }
    // The object goes on the bus before the name is taken, so a client that sees the name finds
    // the object at once.
    if (!bus.registerObject(QString::fromLatin1(BusPath), this,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)) {
        error_ = QStringLiteral("the object could not be put on the bus: ") + bus.lastError().message();
        return false;
    }
    if (!bus.registerService(QString::fromLatin1(BusName))) {
        error_ = QStringLiteral("the name %1 is taken: ").arg(QLatin1String(BusName)) + bus.lastError().message();
        // Taking the name failed: the object is taken off again and registered_ stays false, so
        // the destructor touches nothing.
        bus.unregisterObject(QString::fromLatin1(BusPath));
        return false;
    }
    registered_ = true;
    return true;
}

void BusService::answer()
{
    const std::optional<Refusal>& r = commands_.refused();
    // For a call made directly rather than over the bus, calledFromDBus is false and no reply is
    // sent; the caller reads the refusal itself. After an error reply the slot's return value is
    // not sent.
    if (r && calledFromDBus()) sendErrorReply(r->name, r->message);
}

quint64 BusService::AddCountdown(int seconds, const QString& title, int sound, int alarmTime)
{
    // The bus gives seconds as an int, widened here to qint64.
    const quint64 id = commands_.AddCountdown(seconds, title, sound, alarmTime);
    answer();
    return id;
}

quint64 BusService::AddAlarm(int hour, int minute, bool daily, const QString& title, int sound, int alarmTime)
{
    // The bus form has no days, so a daily alarm here sounds on every day.
    const quint64 id = commands_.AddAlarm(hour, minute, daily, title, sound, alarmTime);
    answer();
    return id;
}

quint64 BusService::AddAlarmOnDays(int hour, int minute, const QString& days, const QString& title, int sound,
                                   int alarmTime)
{
    const quint64 id = commands_.AddAlarmOnDays(hour, minute, days, title, sound, alarmTime);
    answer();
    return id;
}

void BusService::StartTimer(quint64 id)
{
    commands_.StartTimer(id);
    answer();
}

void BusService::StopTimer(quint64 id)
{
    commands_.StopTimer(id);
    answer();
}

void BusService::RemoveTimer(quint64 id)
{
    commands_.RemoveTimer(id);
    answer();
}

void BusService::StopAlarm()
{
    commands_.StopAlarm();
    answer();
}

void BusService::Show()
{
    commands_.Show();
    answer();
}

// Listing never refuses, so no answer() is needed.
QList<TimerEntry> BusService::ListTimers() { return commands_.List(); }

TimerDays BusService::ListTimerDays() { return commands_.Days(); }

void BusService::Quit()
{
    commands_.Quit();
    answer();
}

}  // namespace plovenix
