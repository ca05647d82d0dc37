// The command line's options, read with QCommandLineParser in the GNU manner (--help,
// --version, --option VALUE or --option=VALUE), and the checks that keep bad values away from
// the running program.
#include "remote/CommandLine.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <algorithm>
#include <array>

#include "phrase/TimePhrase.h"
#include "timer/TimerL.h"

namespace plovenix::cli {

namespace {

// The alarm lengths the alarm-length list offers.
constexpr std::array<int, 5> AlarmTimes{10, 30, 60, 300, 600};

// A run of at most nine digits: no sum of them can overflow.
std::optional<qint64> digits(const QString& text)
{
    // At most nine digits, so the value is at most 999999999 and times 3600 still fits in qint64.
    // Signs and spaces are refused: "+5" and " 5" give nullopt.
    if (text.isEmpty() || text.size() > 9) return std::nullopt;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    return text.toLongLong();
}

// 0 and anything above MaxCountdownSeconds are refused, e.g. "0s" or "100:00:00".
std::optional<qint64> inRange(qint64 seconds)
{
    if (seconds < 1 || seconds > MaxCountdownSeconds) return std::nullopt;
    return seconds;
}

QString quoted(const QString& text) { return QLatin1Char('\'') + text + QLatin1Char('\''); }

}  // namespace

std::optional<qint64> ParseDuration(const QString& text)
{
    // A colon means clock form: "1:30:00" gives ((1*60)+30)*60+0 = 5400, "25:00" gives 1500. "1:5"
    // is refused because later parts need two digits, "1:60" because they must be below 60,
    // "1:2:3:4" for having four parts, "::" because an empty part is no digits.
    if (text.contains(QLatin1Char(':'))) {
        // "h:mm:ss" or "m:ss"; the parts after the first have two digits below 60.
        const QStringList parts = text.split(QLatin1Char(':'));
        if (parts.size() > 3) return std::nullopt;
        qint64 total = 0;
        for (int i = 0; i < parts.size(); ++i) {
            const std::optional<qint64> n = digits(parts[i]);
            if (!n) return std::nullopt;
            if (i > 0 && (parts[i].size() != 2 || *n > 59)) return std::nullopt;
            // Each part shifts the earlier ones up by one sexagesimal place; the first part may
            // have up to nine digits, so "120:00" gives 7200.
            total = total * 60 + *n;
        }
        return inRange(total);
    }
    // Bare digits are seconds: "90" gives 90.
    if (const std::optional<qint64> plain = digits(text)) return inRange(*plain);
    // Units in the order h, m, s, each at most once, at least one.
    static const QRegularExpression units(QStringLiteral("^(?:(\\d{1,9})h)?(?:(\\d{1,9})m)?(?:(\\d{1,9})s)?$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = units.match(text);
    // Every group of the pattern is optional, so it matches the empty text; that case is refused
    // here. "1h30m" gives 3600+1800 = 5400, "90S" gives 90, "30m1h" does not match.
    if (!m.hasMatch() || text.isEmpty()) return std::nullopt;
    // An absent group captures an empty string, which converts to 0.
    const qint64 total = m.captured(1).toLongLong() * 3600 + m.captured(2).toLongLong() * 60 + m.captured(3).toLongLong();
    return inRange(total);
}

std::optional<std::pair<int, int>> ParseTimeOfDay(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    const QRegularExpressionMatch m = form.match(text);
    // One or two hour digits and exactly two minute digits: "7:30" and "07:30" pass, "7:3" and
    // "7:30:00" do not.
    if (!m.hasMatch()) return std::nullopt;
    const int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    // "24:00" and "12:60" match the pattern but are refused here.
    if (hour > 23 || minute > 59) return std::nullopt;
    return std::pair{hour, minute};
}

// Returns the positions of Qt's own one-dash options and of their separate values, in increasing
// order. "-style=fusion" gives one position, "-style fusion" two, and a "-style" that ends the
// list only its own.
std::vector<int> ToolkitOptionIndexes(const QStringList& arguments)
{
    // The options every Qt program takes (with and without a value), in one or two dashes.
    static const QStringList withValue{
        QStringLiteral("platform"),   QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),     QStringLiteral("qwindowgeometry"),    QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"), QStringLiteral("display"),          QStringLiteral("geometry"),
        QStringLiteral("style"),      QStringLiteral("stylesheet"),         QStringLiteral("session"),
        QStringLiteral("name"),       QStringLiteral("title"),              QStringLiteral("visual")};
    static const QStringList withoutValue{QStringLiteral("reverse"), QStringLiteral("nograb"),
                                          QStringLiteral("dograb"), QStringLiteral("sync"),
                                          QStringLiteral("widgetcount")};
    std::vector<int> indexes;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Only the one-dash spellings: "--title" is the program's own option.
        if (!a.startsWith(QLatin1Char('-')) || a.startsWith(QStringLiteral("--"))) continue;
        // The name is taken before any '=': "-geometry=800x600" gives "geometry".
        const QString name = a.mid(1).section(QLatin1Char('='), 0, 0);
        if (withoutValue.contains(name)) {
            indexes.push_back(i);
        } else if (withValue.contains(name)) {
            indexes.push_back(i);
            // Its value follows.
            if (!a.contains(QLatin1Char('=')) && i + 1 < arguments.size()) indexes.push_back(++i);
        }
    }
    return indexes;
}

QStringList StripToolkitOptions(const QStringList& arguments)
{
    // E.g. ["-style", "fusion", "--list"] keeps only ["--list"].
    const std::vector<int> toolkit = ToolkitOptionIndexes(arguments);
    QStringList kept;
    for (int i = 0; i < arguments.size(); ++i)
        if (std::find(toolkit.begin(), toolkit.end(), i) == toolkit.end()) kept << arguments[i];
    return kept;
}

QString HelpText()
{
    return QStringLiteral(
        "Usage: plovenix [OPTION]...\n"
        "A desktop multi-timer. Without options it opens its window; with one of the commands\n"
        "below it drives the copy that runs already (over the session bus).\n"
        "\n"
        "Commands:\n"
        "  --add DURATION     add a countdown and start it; DURATION is 90, 90s, 25m, 1h30m,\n"
        "                     01:30:00 (h:mm:ss) or 25:00 (m:ss), at most 99:59:59;\n"
        "                     prints the new timer's identity\n"
        "  --at HH:MM         add an alarm at a time of day and start it; prints its identity\n"
        "  --new TEXT         add a timer said in words, Japanese or English, and start it;\n"
        "                     prints its identity. TEXT holds one time and a title around it:\n"
        "                     a duration (\"紅茶 3分\", \"1時間半\", \"3 min tea\", \"1h30m\",\n"
        "                     \"1:30:00\", \"90s\"), or a time of day (\"会議 14:30\", \"7時半\",\n"
        "                     \"午後3時\", \"7:30pm\"), with 毎日 or \"every day\" to repeat it\n"
        "  --preset NAME      add a timer from the preset NAME (its title, as the プリセット /\n"
        "                     Presets menu lists it) and start it; prints its identity\n"
        "  --start-timer ID   start the timer with that identity (as its start button)\n"
        "  --stop-timer ID    stop the timer with that identity (as its stop button)\n"
        "  --remove-timer ID  delete the timer with that identity (the last one stays)\n"
        "  --stop             stop the sounding alarm (as the alarm-stop button)\n"
        "  --show             bring the window to the front\n"
        "  --list             list the timers, one a line: index, title, mode, state,\n"
        "                     seconds left, identity, separated by tabs\n"
        "  --quit             end the program without asking\n"
        "\n"
        "With --add or --at:\n"
        "  --title TEXT       the timer's title (at most 256 characters)\n"
        "  --sound N          the alarm sound as numbered in the alarm list: 0 to 11 built in,\n"
        "                     12 and up your own sound files (default 2)\n"
        "  --alarm-time SECONDS  how long the alarm sounds: 10, 30, 60, 300 or 600 (default 30)\n"
        "  --daily            (--at only) sound every day\n"
        "  --days LIST        (--at only) sound on these days of the week only: mon, tue, wed,\n"
        "                     thu, fri, sat, sun, ranges such as mon-fri, joined by commas\n"
        "With --list:\n"
        "  --json             a JSON array in place of the lines (with \"daily\": true for an\n"
        "                     alarm every day, else false)\n"
        "\n"
        "  -h, --help         show this help and exit\n"
        "  --version          show the version and exit\n"
        "\n"
        "Without a running copy, --add, --at, --new and --preset start the program with that timer\n"
        "and --show starts it; the other commands say that none runs.\n"
        "Exit status: 0 done, 1 refused or no running copy, 2 a bad argument (also a timer\n"
        "identity or a sound number the running copy does not have, a text --new cannot read, or\n"
        "a preset name there is no preset of).\n");
}

// Returns at the first problem with only error set; the checks run from the syntax, over which
// options go together, to the values. --help and --version win over every later check once the
// syntax is good.
Parsed ParseArguments(const QStringList& arguments)
{
    QCommandLineParser parser;
    // A one-dash word is split into letters: "-help" reads as -h -e -l -p and fails on the unknown
    // "e".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption add(QStringLiteral("add"), QString(), QStringLiteral("DURATION"));
    const QCommandLineOption at(QStringLiteral("at"), QString(), QStringLiteral("HH:MM"));
    const QCommandLineOption title(QStringLiteral("title"), QString(), QStringLiteral("TEXT"));
    const QCommandLineOption sound(QStringLiteral("sound"), QString(), QStringLiteral("N"));
    const QCommandLineOption alarmTime(QStringLiteral("alarm-time"), QString(), QStringLiteral("SECONDS"));
    const QCommandLineOption daily(QStringLiteral("daily"));
    const QCommandLineOption days(QStringLiteral("days"), QString(), QStringLiteral("LIST"));
    const QCommandLineOption stop(QStringLiteral("stop"));
    const QCommandLineOption show(QStringLiteral("show"));
    const QCommandLineOption list(QStringLiteral("list"));
    const QCommandLineOption json(QStringLiteral("json"));
    const QCommandLineOption quit(QStringLiteral("quit"));
    const QCommandLineOption startTimer(QStringLiteral("start-timer"), QString(), QStringLiteral("ID"));
    const QCommandLineOption stopTimer(QStringLiteral("stop-timer"), QString(), QStringLiteral("ID"));
    const QCommandLineOption removeTimer(QStringLiteral("remove-timer"), QString(), QStringLiteral("ID"));
    const QCommandLineOption newTimer(QStringLiteral("new"), QString(), QStringLiteral("TEXT"));
    const QCommandLineOption preset(QStringLiteral("preset"), QString(), QStringLiteral("NAME"));
    parser.addOptions({help, version, add, at, title, sound, alarmTime, daily, days, stop, show, list, json, quit,
                       startTimer, stopTimer, removeTimer, newTimer, preset});

    Parsed out;
    Command& c = out.command;
    // Captures out by reference and returns a copy of it with the error set, so each check can end
    // with one return.
    const auto fail = [&out](const QString& text) {
        out.error = text;
        return out;
    };
    // parse takes the first element as the program's name, so one is put in front of the real
    // arguments.
    if (!parser.parse(QStringList{QStringLiteral("plovenix")} + arguments)) {
        // Named as the user wrote it, with its dashes.
        if (!parser.unknownOptionNames().isEmpty()) {
            const QString name = parser.unknownOptionNames().first();
            return fail(QStringLiteral("unknown option ") +
                        quoted((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name));
        }
        return fail(parser.errorText());
    }
    if (parser.isSet(help)) {
        c.action = Command::Action::Help;
        return out;
    }
    if (parser.isSet(version)) {
        c.action = Command::Action::Version;
        return out;
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument ") + quoted(parser.positionalArguments().first()));
    // optionNames lists each occurrence, so "--title a --title b" and "--add 5 --add=6" are both
    // refused.
    for (const QString& name : parser.optionNames())
        if (parser.optionNames().count(name) > 1) return fail(QStringLiteral("--%1 is given more than once").arg(name));

    // Exactly one command.
    const std::pair<const QCommandLineOption*, Command::Action> commands[] = {
        {&add, Command::Action::Add},   {&at, Command::Action::At},     {&stop, Command::Action::Stop},
        {&show, Command::Action::Show}, {&list, Command::Action::List}, {&quit, Command::Action::Quit},
        {&startTimer, Command::Action::StartTimer}, {&stopTimer, Command::Action::StopTimer},
        {&removeTimer, Command::Action::RemoveTimer}, {&newTimer, Command::Action::New},
        {&preset, Command::Action::Preset}};
    QString first;
    // The message names the two in the table's order, not the command line's: "--list --add 5"
    // gives "--add and --list cannot be given together".
    for (const auto& [option, action] : commands) {
        if (!parser.isSet(*option)) continue;
        const QString name = QStringLiteral("--") + option->names().first();
        if (!first.isEmpty()) return fail(QStringLiteral("%1 and %2 cannot be given together").arg(first, name));
        first = name;
        c.action = action;
    }
    // title, sound and alarm time are taken only by the two commands that make a timer here.
    const bool adds = c.action == Command::Action::Add || c.action == Command::Action::At;
    for (const QCommandLineOption* option : {&title, &sound, &alarmTime})
        if (parser.isSet(*option) && !adds)
            return fail(QStringLiteral("--%1 goes only with --add or --at").arg(option->names().first()));
    // --days without --daily is allowed: days make the alarm repeat on their own.
    if (parser.isSet(daily) && c.action != Command::Action::At) return fail(QStringLiteral("--daily goes only with --at"));
    if (parser.isSet(days) && c.action != Command::Action::At) return fail(QStringLiteral("--days goes only with --at"));
    if (parser.isSet(json) && c.action != Command::Action::List) return fail(QStringLiteral("--json goes only with --list"));

    if (c.action == Command::Action::Add) {
        const QString value = parser.value(add);
        const std::optional<qint64> seconds = ParseDuration(value);
        if (!seconds)
            return fail(QStringLiteral("--add: %1 is not a duration from 1 second to 99:59:59 "
                                       "(90, 90s, 25m, 1h30m, 01:30:00)")
                            .arg(quoted(value)));
        // Stored only after ParseDuration has confirmed the range.
        c.seconds = *seconds;
    }
    if (c.action == Command::Action::At) {
        const QString value = parser.value(at);
        const auto time = ParseTimeOfDay(value);
        if (!time) return fail(QStringLiteral("--at: %1 is not a time of day from 00:00 to 23:59").arg(quoted(value)));
        c.hour = time->first;
        c.minute = time->second;
        c.daily = parser.isSet(daily);
        // --days sets daily even when --daily was not given.
        if (parser.isSet(days)) {
            std::string why;
            const std::optional<timer::WeekDays> chosen = timer::ParseDays(parser.value(days).toStdString(), &why);
            if (!chosen)
                return fail(QStringLiteral("--days: %1 (mon, tue, wed, thu, fri, sat, sun, ranges such as "
                                           "mon-fri, joined by commas)")
                                .arg(QString::fromStdString(why)));
            // Days make a repeating alarm.
            c.days = *chosen;
            c.daily = true;
        }
    }
    if (c.action == Command::Action::Preset) {
        // Whether there is such a preset is for the settings file to say, where the program reads it.
        c.preset = parser.value(preset);
        // trimmed() is used only for the test; a name with spaces around it is kept as written.
        if (c.preset.trimmed().isEmpty()) return fail(QStringLiteral("--preset: the name is empty"));
    }
    if (c.action == Command::Action::New) {
        // Read here too, so a phrase that cannot be read is a bad argument whether a copy runs or not.
        c.text = parser.value(newTimer);
        // The reading is used only to refuse a bad phrase early; the text itself is what is passed
        // on.
        const phrase::Reading reading = phrase::Read(c.text.toStdString());
        if (!reading.timer)
            return fail(QStringLiteral("--new: ") +
                        QString::fromStdString(phrase::Explain(reading.refusal, phrase::Language::English)));
    }
    // The one-command check allows at most one of these three, so c.id is set at most once.
    for (const QCommandLineOption* option : {&startTimer, &stopTimer, &removeTimer}) {
        if (!parser.isSet(*option)) continue;
        const QString value = parser.value(*option);
        // Up to 19 digits always fits in quint64, so toULongLong only fails on other characters;
        // the leading-digit test refuses "-1" or "+1" before conversion. "0" converts but is
        // refused below.
        bool ok = value.size() <= 19 && !value.isEmpty() && value.front().isDigit();
        c.id = ok ? value.toULongLong(&ok) : 0;
        if (!ok || c.id == 0)
            return fail(QStringLiteral("--%1: %2 is not a timer identity (a number from 1, as --add and --list show)")
                            .arg(option->names().first(), quoted(value)));
    }
    if (parser.isSet(title)) {
        // The same limits as the bus side's check, so a bad title fails here before anything is
        // sent.
        c.title = parser.value(title);
        if (c.title.size() > timer::MaxTitleLength)
            return fail(QStringLiteral("--title: %1 characters, at most %2 are taken")
                            .arg(c.title.size())
                            .arg(timer::MaxTitleLength));
        for (QChar ch : c.title)
            if (ch.category() == QChar::Other_Control)
                return fail(QStringLiteral("--title: control characters (tabs, line ends) are not taken"));
    }
    if (parser.isSet(sound)) {
        bool ok = false;
        const QString value = parser.value(sound);
        c.sound = value.toInt(&ok);
        // Only the upper bound MaxSoundNumber is checked here; whether the number exists is
        // checked against the running copy's own sound count.
        if (!ok || c.sound < 0 || c.sound > MaxSoundNumber)
            return fail(QStringLiteral("--sound: %1 is not a sound number (0 to 11, or 12 and up for your own "
                                       "sound files)")
                            .arg(quoted(value)));
    }
    if (parser.isSet(alarmTime)) {
        bool ok = false;
        const QString value = parser.value(alarmTime);
        c.alarmTime = value.toInt(&ok);
        // The local AlarmTimes list: "45" is refused, as is "30s", which toInt cannot read.
        if (!ok || std::find(AlarmTimes.begin(), AlarmTimes.end(), c.alarmTime) == AlarmTimes.end())
            return fail(QStringLiteral("--alarm-time: %1 is not one of 10, 30, 60, 300, 600").arg(quoted(value)));
    }
    // Can only be true with --list, since --json is refused with any other command.
    c.json = parser.isSet(json);
    return out;
}

}  // namespace plovenix::cli
