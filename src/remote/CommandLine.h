#pragma once
// The program's command line: options that add a timer, stop the alarm, show the window, list
// the timers or end the program. With a copy running they go to it over the session bus; without
// one, the options that add a timer start the program with that timer.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace plovenix::cli {

// The longest countdown the command line takes: what the window's fields show, 99:59:59.
inline constexpr qint64 MaxCountdownSeconds = 99LL * 3600 + 59 * 60 + 59;
// The highest sound number the command line passes on (the running copy knows how many there are).
inline constexpr int MaxSoundNumber = 9999;

struct Command {
    enum class Action { None, Help, Version, Add, At, Stop, Show, List, Quit, StartTimer, StopTimer, RemoveTimer, New, Preset };
    Action action = Action::None;
    qint64 seconds = 0;  // Add: the countdown's length
    int hour = 0;        // At: the time of day
    int minute = 0;
    bool daily = false;  // At: every day
    std::uint8_t days = 0x7F;  // At with --days: the days of the week it rings on (timer::WeekDays)
    QString title;
    quint64 id = 0;      // StartTimer, StopTimer, RemoveTimer: the timer's identity
    int sound = -1;      // the alarm sound (0..11 built in, 12 and up the user's files); -1: the new timer's own
    int alarmTime = 0;   // seconds of the alarm: 10, 30, 60, 300 or 600; 0: the new timer's own
    bool json = false;   // List: JSON in place of tab-separated lines
    QString preset;      // Preset: the preset's name (its title)
    QString text;        // New: the phrase ("紅茶 3分", "meeting 14:30"), read by the time-phrase reader
};

struct Parsed {
    Command command;
    QString error;  // one line naming the argument; empty when the arguments are good
};

// "90", "90s", "25m", "1h30m", "1h30m15s", "01:30:00" (hours, minutes, seconds) or "25:00"
// (minutes, seconds): the seconds, from 1 to MaxCountdownSeconds; nullopt for anything else.
std::optional<qint64> ParseDuration(const QString& text);

// "07:00" or "7:00": hour and minute; nullopt for anything else.
std::optional<std::pair<int, int>> ParseTimeOfDay(const QString& text);

// The arguments after the program's name, without the toolkit's own options (StripToolkitOptions).
Parsed ParseArguments(const QStringList& arguments);

// The toolkit's own options ("-platform xcb", "-style fusion", "-reverse", ...) are for the window
// toolkit, not for the program: they are left out of what ParseArguments sees.
QStringList StripToolkitOptions(const QStringList& arguments);
// Where those options (and their values) stand in `arguments`.
std::vector<int> ToolkitOptionIndexes(const QStringList& arguments);

// A timer's identity as --add and --at print it: the number and a line end, at once.
void PrintTimerId(quint64 id);

// The text of --help.
QString HelpText();

// What the program entry does with its arguments. exitCode set: the process ends with it (help,
// version, a bad argument, a command done by or refused from the running copy, or a command that
// needs a running copy when none runs). Otherwise the program starts, with startWith applied once
// its windows are up (nullopt for a plain start; a plain second start shows the usual box).
struct Outcome {
    std::optional<int> exitCode;
    std::optional<Command> startWith;
};
Outcome HandleCommandLine(int argc, char** argv);

}  // namespace plovenix::cli
