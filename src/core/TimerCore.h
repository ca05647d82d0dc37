#pragma once
// The timers as the program knows them, apart from any window: the list with every timer's
// identity, the tick that processes each second, the alarm sound a second asks for, snoozes,
// the time-up notices and the one-minute warnings. The main window, the tray, the desktop
// notices, the session bus and the restore file are its views; the window's handlers, the bus
// and the command line change timers through it, by identity.
//
// Nothing here waits for a box: the tick runs while any box of the program is open, so a time-up
// sounds, is told and is written on its second; a view that cannot show it at once (a box holds
// the window) catches up when it can.
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "timer/TimerL.h"
#include "timer/TimerList.h"

namespace platform {
class Notifier;
struct Notice;
class WindowTimer;
}  // namespace platform

namespace core {

using timer::Sec;
using timer::TimerId;
using timer::TTimerRec;

// The longest countdown the window's fields can show: 99:59:59.
constexpr Sec MaxCountdown = 99 * 3600 + 59 * 60 + 59;
// The alarm lengths a timer may have, in seconds (the alarm-time list).
inline constexpr int AlarmTimes[] = {10, 30, 60, 300, 600};
// The sounds built into the program: 0 to 11; the user's own files follow from 12.
constexpr int BuiltInSounds = 12;

// What the core asks of the window. Every call is made on the user-interface thread; none may
// wait for the user.
class TimerView {
public:
    virtual ~TimerView() = default;
    // Timer index has just timed up (or its snooze came back) in this second: bring it before the
    // user. Called before the sound starts; the sound itself follows from playSound.
    virtual void showTimeUp(int index, const TTimerRec& rec) = 0;
    // The sound the second asks for, once the pass is over: the time-up sound or the time signal.
    virtual void playSound(int soundType, bool timeUp) = 0;
    // Silence the alarm player.
    virtual void silence() = 0;
    // No alarm is left to show: the forced display ends.
    virtual void alarmsOver() = 0;
    // Before the engine looks at a new second (sound files of new runs are read ahead).
    virtual void beforeSecond() {}
    // After every processed second and every change made from outside the window.
    virtual void secondProcessed() = 0;
    // The texts of a time-up notice and of a one-minute warning, in the user's language.
    virtual platform::Notice timeUpNotice(const TTimerRec& rec) = 0;
    virtual platform::Notice warningNotice(const TTimerRec& rec) = 0;
    // The notice of a time-up told a minute or more after it was due (the machine slept, or the program
    // was not running): `due` the local time-base second it was due, `late` the seconds since.
    virtual platform::Notice lateTimeUpNotice(const TTimerRec& rec, Sec due, Sec late);
    // The place a new timer goes (the selected tab, which then shows the new one).
    virtual int placeForNewTimer() = 0;
    // A timer was put in at index / taken out of index by the core (the bus, the command line).
    virtual void timerInserted(int index) = 0;
    virtual void timerRemoved(int index) = 0;
    // One whole line (its stamp included) for the debug log.
    virtual void log(const QString& text) = 0;
    // How many alarm sounds a timer may choose from: the built-in ones and the user's files.
    virtual int soundCount() const { return BuiltInSounds; }
};

// One timer as the bus and the command line list it.
struct TimerInfo {
    TimerId id = timer::NoTimer;
    int index = 0;
    TTimerRec rec;
    Sec secondsLeft = 0;  // running: until it ends; otherwise 0
};

// Whether a snoozed timer is still the one that was snoozed: a daily alarm always, any other until it
// is started again or cleared (then its snooze is dropped).
bool SnoozeHolds(const TTimerRec& rec);

// Why an operation by identity was not done.
enum class Refused { None, NoSuchTimer, LastTimer, NothingToStart };

class TimerCore : public QObject, public timer::TimerEvents {
    Q_OBJECT
public:
    explicit TimerCore(QObject* parent = nullptr);
    ~TimerCore() override;

    void setView(TimerView* view) { view_ = view; }
    TimerView* view() const { return view_; }
    // The alarm sounds a timer may have: 0 to SoundCount() - 1.
    int SoundCount() const { return view_ ? view_->soundCount() : BuiltInSounds; }

    // The engine, with the list of timers (TTimerL) and their identities.
    timer::TTimerList Engine;
    // The tick: fires just after the wall clock's second changes.
    platform::WindowTimer* Tick = nullptr;

    // Processes the current second if it is a new one, then the snoozes and warnings that came due,
    // then lets the view follow. True when a second was processed.
    bool ProcessSecond();

    // --- operations by identity (the window's handlers, the bus, the command line) ---
    TimerId IdAt(int index) const { return Engine.TimerL.IdOf(index); }
    int IndexOf(TimerId id) const { return Engine.TimerL.IndexOf(id); }
    std::optional<TTimerRec> Record(TimerId id) const;
    // A new timer at the view's place, with the defaults of a new tab, then title, sound and alarm
    // time, started at once as a countdown of `seconds` or as a time of day (seconds since midnight).
    TimerId AddCountdown(Sec seconds, const std::string& title, int sound, int alarmTime);
    // A daily alarm rings on `days` only (WeekDays.h).
    TimerId AddAlarm(Sec timeOfDay, bool daily, const std::string& title, int sound, int alarmTime,
                     timer::WeekDays days = timer::EveryDay);
    // Starts a timer as its mode's start button would: a countdown runs its full length again, a
    // time of day aims at its next occurrence.
    Refused Start(TimerId id);
    // Stops a timer as its mode's stop button: the player is silenced.
    Refused Stop(TimerId id);
    // Takes a timer out of the list; the last one stays.
    Refused Remove(TimerId id);
    // The alarm-stop button: silence, every sounding alarm ends now, the notices close.
    void StopAlarm();
    std::vector<TimerInfo> List() const;
    // Seconds until a running timer ends, worked out as the next processed second will.
    Sec SecondsLeft(const TTimerRec& rec) const;

    // --- snoozes ---
    struct Snooze {
        TimerId id = timer::NoTimer;
        Sec due = 0;
    };
    std::vector<Snooze> Snoozes;
    int SnoozeMinutes = 5;
    const Snooze* SnoozeOf(TimerId id) const;
    // Puts one timer's time-up off for the snooze time; any other alarm goes on.
    void SnoozeTimer(TimerId id);
    // The snooze key: the alarms that sound now (or the one the forced display still shows).
    void SnoozeRinging();
    // The restore file's lines: each snooze as one more item after its timer's 13, then its days
    // (timer::EncodeRestoreTimerLine).
    std::vector<std::string> LinesWithSnoozes() const;
    // Takes the snoozes off restored lines (the 14th item), leaving timer lines with their days.
    void TakeSnoozesFromLines();
    // What the snoozes are, to see whether the restore file needs writing.
    std::string SnoozeKey() const;

    // --- notices ---
    bool Warn1Min = false;
    // Test seam: the notices go here instead of the desktop's service (not owned).
    void setNotifier(platform::Notifier* notifier) { notifierInUse_ = notifier; }
    void CloseTimeUpNotices();
    // The timer of the latest time-up.
    TimerId LastTimeUp = timer::NoTimer;
    // Whether any alarm sounds or a time-up still waits for the user.
    bool AlarmOn() const;
    // Whether the view keeps the forced display (set by the view).
    bool ForcedDisplay = false;

    // --- what the window decides ---
    // The screen lock is on: commands from outside change nothing.
    bool Locked = false;
    // Asks the window to come to the front, as a click on the tray icon, or to end the program
    // without its question.
    void RequestShow() { emit showRequested(); }
    void RequestQuit() { emit quitRequested(); }

    // --- the engine's calls (timer::TimerEvents) ---
    void TimeUp(int index, int alarmType) override;
    void AlarmOver() override;
    void AlarmOverAt(int index) override;
    void Jihou() override;
    void PassDone() override;

signals:
    // A timer's time is up; its alarm ended (by itself, or stopped, snoozed or removed early).
    void timeUp(quint64 id, const QString& title);
    void alarmEnded(quint64 id, const QString& title);
    void showRequested();
    void quitRequested();

private:
    struct NoticeEntry {
        int handle = 0;
        TimerId id = timer::NoTimer;
    };
    // What the calls of the second being processed ask of the alarm player: a time-up's start
    // outranks an alarm end and the time signal of the same second; of two time-ups the later one's
    // sound is the one started.
    struct SoundRequest {
        enum Kind { None, Stop, Signal, TimeUpSound } kind = None;
        int soundType = 0;
    };

    platform::Notifier& notifier();
    void notifyTimeUp(TimerId id);
    void noticeAction(int handle, const QString& key);
    void closeNoticesOf(TimerId id);
    // Ends the alarm period of timer index now, as the engine does when it is over; tells the bus.
    void endAlarmNow(int index);
    void afterSecond();
    // After one timer's alarm ended early: the others that ring go on, else silence.
    void soundForTheRest();
    TTimerRec prepared(const std::string& title, int sound, int alarmTime) const;
    TimerId insertNew(const TTimerRec& rec);
    void changed();

    TimerView* view_ = nullptr;
    SoundRequest sound_;
    std::vector<NoticeEntry> notices_;
    std::vector<TimerId> pendingNotices_;  // this second's time-ups, told after the sound starts
    // This second's time-ups that came a minute or more after they were due, with how late.
    std::vector<std::pair<TimerId, Sec>> late_;
    struct Warned {
        TimerId id;
        Sec start;
        Sec duration;
    };
    std::vector<Warned> warned_;  // the runs whose one-minute notice was given
    platform::Notifier* notifierInUse_ = nullptr;
    std::unique_ptr<platform::Notifier> ownNotifier_;
};

}  // namespace core
