#pragma once
// Driving the running program from outside: the commands a script, a launcher or the command
// line may give (add a countdown or a time-of-day alarm, start or stop a timer, stop the alarm,
// show the window, list the timers, end the program), carried out through the main window's own
// handlers, and the session-bus object that offers them as io.github.plovenix.Plovenix.
#include <QDBusArgument>
#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class TF_Timer;

namespace plovenix {

inline constexpr const char* BusName = "io.github.plovenix.Plovenix";
inline constexpr const char* BusPath = "/io/github/plovenix/Plovenix";
inline constexpr const char* BusInterface = "io.github.plovenix.Plovenix";
// The errors a refused command answers with.
inline constexpr const char* ErrorLocked = "io.github.plovenix.Plovenix.Error.Locked";
inline constexpr const char* ErrorBusy = "io.github.plovenix.Plovenix.Error.Busy";
inline constexpr const char* ErrorNotStarted = "io.github.plovenix.Plovenix.Error.NotStarted";
inline constexpr const char* ErrorInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";

// One timer as the list shows it.
struct TimerEntry {
    int index = 0;
    QString title;
    QString mode;   // "countdown" or "alarm"
    QString state;  // "new", "running", "stopped", "timeup" or "ended"
    qint64 secondsLeft = 0;
};
QDBusArgument& operator<<(QDBusArgument& arg, const TimerEntry& e);
const QDBusArgument& operator>>(const QDBusArgument& arg, TimerEntry& e);
// Registers TimerEntry and its list with the bus's type system; once per process.
void RegisterBusTypes();

// A command refused: the bus error's name and its text for the user.
struct Refusal {
    QString name;
    QString message;
};

// The commands on the main window. Each goes through the handlers of the buttons and lists a user
// would use, so the display, the debug log and the restore file follow as after a click. Changes are
// refused while the screen lock is on and while one of the program's modal boxes is open.
class TimerCommands {
public:
    explicit TimerCommands(TF_Timer& window) : w_(window) {}

    // Adds a tab (as "新規追加"), sets title and alarm, and starts the countdown (as an adjust button
    // of that many seconds). sound -1 and alarmTime 0 keep the new timer's own. Returns the tab's index.
    int AddCountdown(qint64 seconds, const QString& title, int sound, int alarmTime);
    // Adds a tab, switches it to the time of day and starts it (as "時刻指定" and "開始").
    int AddAlarm(int hour, int minute, bool daily, const QString& title, int sound, int alarmTime);
    // Selects the tab and presses its mode's start or stop button.
    void StartTimer(int index);
    void StopTimer(int index);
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
    bool checkIndex(int index);
    int addTab(const QString& title, int sound, int alarmTime);
    void selectTab(int index);
    void log(const QString& text) const;
    void refuse(const char* name, const QString& message);

    TF_Timer& w_;
    std::optional<Refusal> refused_;
};

// The object on the session bus. Calls are answered with an error naming the reason when a command
// is refused. TimeUp and AlarmEnded come at each time-up and at each end of an alarm period.
class BusService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.plovenix.Plovenix")
public:
    explicit BusService(TF_Timer& window);
    ~BusService() override;

    // Takes the well-known name and puts the object on the session bus. False (with the reason in
    // error()) when there is no session bus or the name is taken; the program runs on without it.
    bool Register();
    const QString& error() const { return error_; }

public slots:
    int AddCountdown(int seconds, const QString& title, int sound, int alarmTime);
    int AddAlarm(int hour, int minute, bool daily, const QString& title, int sound, int alarmTime);
    void StartTimer(int index);
    void StopTimer(int index);
    void StopAlarm();
    void Show();
    QList<plovenix::TimerEntry> ListTimers();
    void Quit();

signals:
    void TimeUp(int index, const QString& title);
    void AlarmEnded(int index, const QString& title);

private:
    // Sends the refusal of the command just run, if any, as the call's error.
    void answer();
    QString titleOf(int index) const;

    TF_Timer& w_;
    TimerCommands commands_;
    QString error_;
    bool registered_ = false;
};

}  // namespace plovenix

Q_DECLARE_METATYPE(plovenix::TimerEntry)
