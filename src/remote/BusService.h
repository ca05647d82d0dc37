#pragma once
// Driving the running program from outside: the commands a script, a launcher or the command
// line may give (add a countdown or a time-of-day alarm, start, stop or remove a timer, stop the
// alarm, show the window, list the timers, end the program), carried out on the timers core by
// each timer's identity, and the session-bus object that offers them as io.github.plovenix.Plovenix.
#include <QDBusArgument>
#include <QDBusContext>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <optional>

#include "core/TimerCore.h"

namespace plovenix {

inline constexpr const char* BusName = "io.github.plovenix.Plovenix";
inline constexpr const char* BusPath = "/io/github/plovenix/Plovenix";
inline constexpr const char* BusInterface = "io.github.plovenix.Plovenix";
// The errors a refused command answers with.
inline constexpr const char* ErrorLocked = "io.github.plovenix.Plovenix.Error.Locked";
inline constexpr const char* ErrorNotStarted = "io.github.plovenix.Plovenix.Error.NotStarted";
inline constexpr const char* ErrorInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";
inline constexpr const char* ErrorFailed = "org.freedesktop.DBus.Error.Failed";

// The refusal of a preset name that is not among the presets (`damaged`: the lines passed over).
QString NoPresetText(const QString& name, std::size_t damaged);
// Why the preset of that name cannot be started, read from the settings file as the program would;
// nullopt when it can (or when the file cannot be read: the program then says so itself).
std::optional<QString> PresetRefusal(const QString& name);

// One timer as the list shows it.
struct TimerEntry {
    quint64 id = 0;  // the timer's identity: what StartTimer, StopTimer and RemoveTimer take
    int index = 0;   // its tab, counted from 0 (changes as timers are added, moved, removed)
    QString title;
    QString mode;   // "countdown" or "alarm"
    QString state;  // "new", "running", "stopped", "timeup" or "ended"
    qint64 secondsLeft = 0;
    bool daily = false;  // an alarm that sounds every day
};
// The days of the repeating alarms, by identity (ListTimerDays).
using TimerDays = QMap<qulonglong, QString>;
QDBusArgument& operator<<(QDBusArgument& arg, const TimerEntry& e);
const QDBusArgument& operator>>(const QDBusArgument& arg, TimerEntry& e);
// Registers TimerEntry and its list with the bus's type system; once per process.
void RegisterBusTypes();

// A command refused: the bus error's name and its text for the user.
struct Refusal {
    QString name;
    QString message;
};

// The commands on the timers core. The window, the debug log and the restore file follow as after a
// click. Changes are refused while the screen lock is on; a box of the program that waits for an
// answer holds nothing (every command names its timer by identity).
class TimerCommands {
public:
    explicit TimerCommands(core::TimerCore& timers) : core_(timers) {}

    // A new timer at the selected tab, with title and alarm set, its countdown started. sound -1 and
    // alarmTime 0 keep the new timer's own. Returns the new timer's identity (0 when refused).
    quint64 AddCountdown(qint64 seconds, const QString& title, int sound, int alarmTime);
    // A new timer started as a time of day; a daily one on `days` only.
    quint64 AddAlarm(int hour, int minute, bool daily, const QString& title, int sound, int alarmTime,
                     timer::WeekDays days = timer::EveryDay);
    // A repeating alarm on the days of a list as --days takes it ("mon-fri", "sat,sun").
    quint64 AddAlarmOnDays(int hour, int minute, const QString& days, const QString& title, int sound, int alarmTime);
    // The days of every repeating alarm, by identity, as lists ("mon,tue,wed,thu,fri"; every day lists
    // all seven); the other timers are not in it. Allowed at any time.
    TimerDays Days() const;
    // A new timer said in words ("紅茶 3分", "meeting 14:30", "毎日 7時半 起床"), read by the
    // time-phrase reader, made as AddCountdown or AddAlarm would with the new timer's own sound and
    // alarm time. A text the reader refuses is refused with its one line, and nothing is made.
    quint64 AddFromText(const QString& text);
    // A new timer from the preset of that name (files/Presets.h), started as the menu's "プリセット" starts
    // it. An unknown name is refused (InvalidArgs) naming it; nothing is made.
    quint64 StartPreset(const QString& name);
    // As its mode's start or stop button, on the timer with that identity.
    void StartTimer(quint64 id);
    void StopTimer(quint64 id);
    // As "削除" on that timer; the last timer stays.
    void RemoveTimer(quint64 id);
    // As the alarm-stop button.
    void StopAlarm();
    // As a click on the tray icon; allowed under the screen lock.
    void Show();
    // Allowed at any time.
    QList<TimerEntry> List() const;
    // As Ctrl+Q answered "はい(&Y)"; the program ends once the caller has had its answer.
    void Quit();

    // The refusal of the last command, if it was refused.
    const std::optional<Refusal>& refused() const { return refused_; }

private:
    bool mayChange(const char* command);
    bool checkTimer(qint64 seconds, const QString& title, int sound, int alarmTime);
    bool known(quint64 id);
    void log(const QString& text) const;
    void refuse(const char* name, const QString& message);

    core::TimerCore& core_;
    std::optional<Refusal> refused_;
};

// The object on the session bus. Calls are answered with an error naming the reason when a command
// is refused. TimeUp and AlarmEnded come at each time-up and at each end of an alarm period.
class BusService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.plovenix.Plovenix")
public:
    explicit BusService(core::TimerCore& timers);
    ~BusService() override;

    // Takes the well-known name and puts the object on the session bus. False (with the reason in
    // error()) when there is no session bus or the name is taken; the program runs on without it.
    bool Register();
    const QString& error() const { return error_; }

public slots:
    quint64 AddCountdown(int seconds, const QString& title, int sound, int alarmTime);
    quint64 AddAlarm(int hour, int minute, bool daily, const QString& title, int sound, int alarmTime);
    quint64 AddAlarmOnDays(int hour, int minute, const QString& days, const QString& title, int sound, int alarmTime);
    quint64 AddFromText(const QString& text);
    quint64 StartPreset(const QString& name);
    void StartTimer(quint64 id);
    void StopTimer(quint64 id);
    void RemoveTimer(quint64 id);
    void StopAlarm();
    void Show();
    QList<plovenix::TimerEntry> ListTimers();
    plovenix::TimerDays ListTimerDays();
    void Quit();

signals:
    void TimeUp(quint64 id, const QString& title);
    void AlarmEnded(quint64 id, const QString& title);

private:
    // Sends the refusal of the command just run, if any, as the call's error.
    void answer();

    core::TimerCore& core_;
    TimerCommands commands_;
    QString error_;
    bool registered_ = false;
};

}  // namespace plovenix

Q_DECLARE_METATYPE(plovenix::TimerEntry)
