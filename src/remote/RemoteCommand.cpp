// The command line's way to the running copy: the single-instance lock tells whether one runs,
// the session bus carries the command to it, and its answer or refusal comes back as the exit
// status and one line on the error output.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <cstdio>

#include "platform/SessionBus.h"
#include "remote/BusService.h"
#include "remote/CommandLine.h"
#include "remote/StartForCommand.h"
#include "platform/SingleInstance.h"

namespace plovenix::cli {

namespace {

// A running copy holds the lock from before its windows are made to the end of the process.
bool copyRuns()
{
    platform::SingleInstance probe;
    if (!probe.acquire()) return true;
    probe.release();
    return false;
}

void printOut(const QString& text) { std::fputs(text.toLocal8Bit().constData(), stdout); }

int failWith(const QString& text, int code = 1)
{
    std::fprintf(stderr, "plovenix: %s\n", text.toLocal8Bit().constData());
    return code;
}

QString oneLine(QString text)
{
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
    return text;
}

// "days": the days a repeating alarm rings on, as names ("mon" ... "sun"); empty for a timer that does
// not repeat.
QJsonArray daysOf(const TimerDays& days, quint64 id)
{
    QJsonArray out;
    for (const QString& day : days.value(id).split(QLatin1Char(','), Qt::SkipEmptyParts)) out.append(day);
    return out;
}

void printList(const QList<TimerEntry>& entries, bool json, const TimerDays& days)
{
    if (json) {
        QJsonArray array;
        for (const TimerEntry& e : entries)
            array.append(QJsonObject{{QStringLiteral("id"), QJsonValue(static_cast<qint64>(e.id))},
                                     {QStringLiteral("index"), e.index},
                                     {QStringLiteral("title"), e.title},
                                     {QStringLiteral("mode"), e.mode},
                                     {QStringLiteral("state"), e.state},
                                     {QStringLiteral("seconds_left"), e.secondsLeft},
                                     {QStringLiteral("daily"), e.daily},
                                     {QStringLiteral("days"), daysOf(days, e.id)}});
        printOut(QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented)));
        return;
    }
    for (const TimerEntry& e : entries)
        printOut(QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\n")
                     .arg(e.index)
                     .arg(oneLine(e.title), e.mode, e.state)
                     .arg(e.secondsLeft)
                     .arg(e.id));
}

// Waits up to `ms` for the condition, looking every 100 ms.
template <typename Condition>
bool waitFor(int ms, Condition done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QThread::msleep(100);
    }
    return true;
}

int runOnCopy(const Command& c)
{
    RegisterBusTypes();
    if (!platform::hasSessionBus()) return failWith(QStringLiteral("Plovenix runs, but there is no session bus"));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return failWith(QStringLiteral("Plovenix runs, but the session bus cannot be reached: ") +
                        bus.lastError().message());
    const QString name = QString::fromLatin1(BusName);
    // A copy that is starting takes its name on the bus a moment after the lock.
    if (!waitFor(5000, [&] { return bus.interface()->isServiceRegistered(name).value(); }))
        return failWith(QStringLiteral("Plovenix runs, but offers no service on this session bus"));

    QString method;
    QVariantList args;
    switch (c.action) {
        case Command::Action::Add:
            method = QStringLiteral("AddCountdown");
            args = {static_cast<int>(c.seconds), c.title, c.sound, c.alarmTime};
            break;
        case Command::Action::At:
            method = QStringLiteral("AddAlarm");
            args = {c.hour, c.minute, c.daily, c.title, c.sound, c.alarmTime};
            // Chosen days need the method that takes them; every day stays with AddAlarm.
            if (c.days != timer::EveryDay) {
                method = QStringLiteral("AddAlarmOnDays");
                args = {c.hour, c.minute, QString::fromStdString(timer::DaysItem(c.days)), c.title, c.sound,
                        c.alarmTime};
            }
            break;
        case Command::Action::Stop:
            method = QStringLiteral("StopAlarm");
            break;
        case Command::Action::Show:
            method = QStringLiteral("Show");
            break;
        case Command::Action::List:
            method = QStringLiteral("ListTimers");
            break;
        case Command::Action::Quit:
            method = QStringLiteral("Quit");
            break;
        case Command::Action::StartTimer:
            method = QStringLiteral("StartTimer");
            args = {QVariant::fromValue(static_cast<qulonglong>(c.id))};
            break;
        case Command::Action::StopTimer:
            method = QStringLiteral("StopTimer");
            args = {QVariant::fromValue(static_cast<qulonglong>(c.id))};
            break;
        case Command::Action::RemoveTimer:
            method = QStringLiteral("RemoveTimer");
            args = {QVariant::fromValue(static_cast<qulonglong>(c.id))};
            break;
        case Command::Action::New:
            method = QStringLiteral("AddFromText");
            args = {c.text};
            break;
        case Command::Action::Preset:
            method = QStringLiteral("StartPreset");
            args = {c.preset};
            break;
        default:
            return 0;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(name, QString::fromLatin1(BusPath),
                                                       QString::fromLatin1(BusInterface), method);
    call.setArguments(args);
    const QDBusMessage reply = bus.call(call, QDBus::Block, 15000);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        if (reply.errorName() != QLatin1String(ErrorInvalidArgs)) return failWith(reply.errorMessage());
        // A value the running copy does not have (a timer identity, a sound number) is a bad argument,
        // named by the option that gave it.
        QString option;
        if (c.action == Command::Action::StartTimer) option = QStringLiteral("--start-timer");
        if (c.action == Command::Action::StopTimer) option = QStringLiteral("--stop-timer");
        if (c.action == Command::Action::RemoveTimer) option = QStringLiteral("--remove-timer");
        if (c.action == Command::Action::New) option = QStringLiteral("--new");
        if (c.action == Command::Action::Preset) option = QStringLiteral("--preset");
        if (c.sound >= 0 && reply.errorMessage().startsWith(QLatin1String("sound ")))
            option = QStringLiteral("--sound");
        return failWith(option.isEmpty() ? reply.errorMessage() : option + QStringLiteral(": ") + reply.errorMessage(),
                        2);
    }
    if (c.action == Command::Action::Add || c.action == Command::Action::At || c.action == Command::Action::New ||
        c.action == Command::Action::Preset) {
        if (reply.arguments().isEmpty()) return failWith(QStringLiteral("the running copy sent no timer identity"));
        PrintTimerId(reply.arguments().constFirst().toULongLong());
    }

    if (c.action == Command::Action::List) {
        if (reply.arguments().isEmpty()) return failWith(QStringLiteral("the running copy sent no list"));
        const auto list = qdbus_cast<QList<TimerEntry>>(reply.arguments().constFirst());
        TimerDays days;
        if (c.json) {
            QDBusMessage daysCall = QDBusMessage::createMethodCall(name, QString::fromLatin1(BusPath),
                                                                   QString::fromLatin1(BusInterface),
                                                                   QStringLiteral("ListTimerDays"));
            const QDBusMessage daysReply = bus.call(daysCall, QDBus::Block, 15000);
            if (daysReply.type() != QDBusMessage::ReplyMessage || daysReply.arguments().isEmpty())
                return failWith(QStringLiteral("the running copy sent no days: ") + daysReply.errorMessage());
            days = qdbus_cast<TimerDays>(daysReply.arguments().constFirst());
        }
        printList(list, c.json, days);
    }
    if (c.action == Command::Action::Quit) {
        // Done once the process has ended, its settings written.
        if (!waitFor(15000, [] { return !copyRuns(); }))
            return failWith(QStringLiteral("Plovenix agreed to end, but still runs after 15 seconds"));
    }
    return 0;
}

}  // namespace

void PrintTimerId(quint64 id)
{
    std::printf("%llu\n", static_cast<unsigned long long>(id));
    std::fflush(stdout);
}

Outcome HandleCommandLine(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    arguments = StripToolkitOptions(arguments);
    if (arguments.isEmpty()) return {};

    const Parsed parsed = ParseArguments(arguments);
    if (!parsed.error.isEmpty()) {
        std::fprintf(stderr, "plovenix: %s (see --help)\n", oneLine(parsed.error).toLocal8Bit().constData());
        return {2, std::nullopt};
    }
    const Command& c = parsed.command;
    switch (c.action) {
        case Command::Action::None:
            return {};
        case Command::Action::Help:
            printOut(HelpText());
            return {0, std::nullopt};
        case Command::Action::Version:
            printOut(QStringLiteral("Plovenix %1\n").arg(QStringLiteral(PLOVENIX_VERSION)));
            return {0, std::nullopt};
        default:
            break;
    }

    // The program a starter started: it comes up with the command at hand (StartForCommand.h).
    if (StartedForCommand()) return {std::nullopt, c};
    if (!copyRuns()) {
        if (c.action != Command::Action::Add && c.action != Command::Action::At && c.action != Command::Action::New &&
            c.action != Command::Action::Preset && c.action != Command::Action::Show)
            return {failWith(QStringLiteral("Plovenix is not running")), std::nullopt};
        // An unknown preset is a bad argument here too, before any program is started for it.
        if (c.action == Command::Action::Preset)
            if (const std::optional<QString> why = PresetRefusal(c.preset))
                return {failWith(QStringLiteral("--preset: ") + *why, 2), std::nullopt};
        // The program is started as a process of its own; this one returns once it has the command.
        if (const std::optional<int> code = StartProgramFor(c, argc, argv)) return {*code, std::nullopt};
    }
    int appArgc = 1;
    QCoreApplication app(appArgc, argv);
    return {runOnCopy(c), std::nullopt};
}

}  // namespace plovenix::cli
