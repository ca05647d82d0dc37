// The service on a private session bus (dbus-run-session; skipped on any other bus): what it offers
// is what the interface file in the source tree says, a refused call answers with the reason's
// error, and a time-up and an alarm end reach a listener as signals.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QFile>
#include <QXmlStreamReader>

#include "files/Presets.h"
#include "remote/BusService.h"
#include "mainwindow_shell/ShellFixture.h"

namespace {

// Collects the signals of the service.
class SignalLog : public QObject {
    Q_OBJECT
public:
    // Each delivered signal is added as one line in arrival order, such as "TimeUp 5 Short". The
    // signal test compares the whole list, so both the order and the count of signals matter.
    QStringList seen;
public slots:
    // The parameter types must be exactly those in the SLOT strings passed to client.connect, or
    // the connection is refused.
    void timeUp(qulonglong id, const QString& title) { seen << QStringLiteral("TimeUp %1 %2").arg(id).arg(title); }
    void alarmEnded(qulonglong id, const QString& title)
    {
        seen << QStringLiteral("AlarmEnded %1 %2").arg(id).arg(title);
    }
};

// The members of the interface in a plain form: "method AddCountdown(i seconds, s title, i sound,
// i alarmTime) -> (i)"; a signal's arguments carry no direction.
QStringList members(const QString& xml)
{
    QStringList out;
    QXmlStreamReader r(xml);
    // This is true only between the start and end of the interface element named
    // plovenix::BusInterface. Members of any other interface in the same XML are skipped, so only
    // the service's own methods and signals are compared.
    bool inside = false;
    QString member;
    QStringList in, outArgs;
    while (!r.atEnd()) {
        r.readNext();
        // The flag is set again at every interface start, so a following interface with another
        // name turns collecting off.
        if (r.isStartElement() && r.name() == QLatin1String("interface"))
            inside = r.attributes().value(QLatin1String("name")) == QLatin1String(plovenix::BusInterface);
        if (!inside) continue;
        // This is worked out for start and end tokens alike: a start opens a new member and clears
        // its argument lists, and an end writes the finished line.
        const bool memberElement = r.name() == QLatin1String("method") || r.name() == QLatin1String("signal");
        if (r.isStartElement() && memberElement) {
            member = r.name().toString() + QLatin1Char(' ') + r.attributes().value(QLatin1String("name")).toString();
            in.clear();
            outArgs.clear();
        }
        if (r.isStartElement() && r.name() == QLatin1String("arg")) {
            const auto a = r.attributes();
            // The type comes before the name. Trimming means an argument without a name gives just
            // its type, e.g. "i" and not "i ".
            const QString arg = (a.value(QLatin1String("type")).toString() + QLatin1Char(' ') +
                                 a.value(QLatin1String("name")).toString())
                                    .trimmed();
            // Only a method's argument can be an out argument. A signal argument marked
            // direction="out" stays in the in list, so a file that marks signal arguments and one
            // that doesn't give the same line.
            const bool isOut = a.value(QLatin1String("direction")) == QLatin1String("out") &&
                               member.startsWith(QLatin1String("method"));
            (isOut ? outArgs : in) << arg;
        }
        // A member with no out arguments gets no " -> (...)" part, so every signal line ends at
        // its closing parenthesis.
        if (r.isEndElement() && memberElement)
            out << member + QLatin1Char('(') + in.join(QStringLiteral(", ")) + QLatin1Char(')') +
                       (outArgs.isEmpty() ? QString() : QStringLiteral(" -> (") + outArgs.join(QStringLiteral(", ")) + QLatin1Char(')'));
        if (r.isEndElement() && r.name() == QLatin1String("interface")) inside = false;
    }
    // Sorting makes the comparison ignore the order in which the two XML sources list their
    // members.
    out.sort();
    return out;
}

class BusTest : public ShellTest {
public:
    void SetUp() override
    {
        // Only the exact value "1" runs these tests. Skipping happens before ShellTest::SetUp, so
        // no window or service is made on another bus.
        if (qEnvironmentVariable("PLOVENIX_PRIVATE_BUS") != QLatin1String("1"))
            GTEST_SKIP() << "needs a private session bus (test_bus_service_private_bus)";
        ShellTest::SetUp();
        // The service is built on the window's own core, so bus calls change the same timers the
        // window and record() show.
        service = std::make_unique<plovenix::BusService>(*window->Core);
        // If registration fails, SetUp stops with the service's own error text as the failure
        // message.
        ASSERT_TRUE(service->Register()) << service->error().toStdString();
    }
    void TearDown() override
    {
        // The service built on the window's core is destroyed before ShellTest::TearDown runs.
        service.reset();
        ShellTest::TearDown();
    }

    // A call from another connection, answered while this thread runs the service.
    QDBusMessage call(const QString& method, const QVariantList& args = {}, const QString& interface = {})
    {
        QDBusMessage m = QDBusMessage::createMethodCall(
            QString::fromLatin1(plovenix::BusName), QString::fromLatin1(plovenix::BusPath),
            interface.isEmpty() ? QString::fromLatin1(plovenix::BusInterface) : interface, method);
        m.setArguments(args);
        // The call is asynchronous, and the loop below runs the event loop in 10 ms steps up to
        // 500 times (about 5 s). That lets the service on this thread receive the call and send
        // its reply.
        QDBusPendingCall pending = client.asyncCall(m);
        for (int i = 0; i < 500 && !pending.isFinished(); ++i) QTest::qWait(10);
        // This is EXPECT, not ASSERT: a timeout is reported and the unfinished reply is still
        // returned, so the caller's type check fails too.
        EXPECT_TRUE(pending.isFinished()) << method.toStdString();
        return pending.reply();
    }

    // This is a separate connection named "client". Calls from it travel over the bus to the
    // service like those of any other program.
    QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
    std::unique_ptr<plovenix::BusService> service;
};

}  // namespace

TEST_F(BusTest, OffersWhatTheInterfaceFileSays)
{
    // Introspect belongs to the standard interface, so the third argument replaces the default
    // BusInterface for this call.
    const QDBusMessage reply = call(QStringLiteral("Introspect"), {}, QStringLiteral("org.freedesktop.DBus.Introspectable"));
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    // The path comes from the environment. If the variable is unset, the file name is empty and
    // the open below fails with that name shown.
    QFile file(qEnvironmentVariable("PLOVENIX_INTERFACE_XML"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QStringList offered = members(reply.arguments().constFirst().toString());
    const QStringList documented = members(QString::fromUtf8(file.readAll()));
    // Fixing the count catches a mismatch of interface names. In that case both lists would be
    // empty and still compare equal.
    EXPECT_EQ(offered.size(), 15);
    EXPECT_EQ(offered, documented) << "offered:\n"
                                   << offered.join(QLatin1Char('\n')).toStdString() << "\ndocumented:\n"
                                   << documented.join(QLatin1Char('\n')).toStdString();
}

TEST_F(BusTest, CallsChangeTheTimersAndRefusalsNameTheReason)
{
    // The arguments are seconds 1500, title "Tea", sound -1 and alarm time 0, in the order of
    // AddCountdown's arguments.
    QDBusMessage reply = call(QStringLiteral("AddCountdown"), {1500, QStringLiteral("Tea"), -1, 0});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    const qulonglong tea = reply.arguments().constFirst().toULongLong();
    // The new timer takes index 0, ahead of the timer the fixture starts with.
    EXPECT_EQ(window->TimerList->TimerL.IndexOf(tea), 0);
    EXPECT_EQ(record(0).Title, "Tea");
    EXPECT_EQ(record(0).TimerState, 1);
    // A second one goes first; each answer names its own timer, and StopTimer reaches the first.
    reply = call(QStringLiteral("AddCountdown"), {900, QStringLiteral("B"), -1, 0});
    const qulonglong b = reply.arguments().constFirst().toULongLong();
    EXPECT_NE(b, tea);
    // QVariant::fromValue keeps the qulonglong type, so the argument goes out as a 64-bit unsigned
    // value that matches the method's signature.
    ASSERT_EQ(call(QStringLiteral("StopTimer"), {QVariant::fromValue(tea)}).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(window->Core->Record(tea)->TimerState, 2);
    EXPECT_EQ(window->Core->Record(b)->TimerState, 1);
    ASSERT_EQ(call(QStringLiteral("RemoveTimer"), {QVariant::fromValue(b)}).type(), QDBusMessage::ReplyMessage);
    // The identity of a removed timer is refused with ErrorInvalidArgs rather than reaching some
    // other timer.
    reply = call(QStringLiteral("StartTimer"), {QVariant::fromValue(b)});
    EXPECT_EQ(reply.errorName(), QLatin1String(plovenix::ErrorInvalidArgs));
    // Tea is running again here, so the list under the lock below reports it as "running".
    ASSERT_EQ(call(QStringLiteral("StartTimer"), {QVariant::fromValue(tea)}).type(), QDBusMessage::ReplyMessage);

    // In words: made and started; a text that cannot be read names its word.
    reply = call(QStringLiteral("AddFromText"), {QStringLiteral("3 min tea")});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    const qulonglong said = reply.arguments().constFirst().toULongLong();
    EXPECT_EQ(window->Core->Record(said)->Title, "tea");
    // "3 min" is read as 3 × 60 = 180 seconds, and the rest of the text, "tea", becomes the title.
    EXPECT_EQ(window->Core->Record(said)->Duration, 180);
    EXPECT_EQ(window->Core->Record(said)->TimerState, 1);
    ASSERT_EQ(call(QStringLiteral("RemoveTimer"), {QVariant::fromValue(said)}).type(), QDBusMessage::ReplyMessage);
    // A preset by name; an unknown name is named in the refusal.
    {
        files::TPresets presets;
        timer::TTimerRec soup;
        soup.Title = "soup";
        soup.Duration = 600;
        ASSERT_TRUE(presets.Save(soup));
        // The preset goes into the settings file before the call, because StartPreset looks the
        // name up there.
        files::SavePresets(presets);
    }
    reply = call(QStringLiteral("StartPreset"), {QStringLiteral("soup")});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    const qulonglong fromPreset = reply.arguments().constFirst().toULongLong();
    EXPECT_EQ(window->Core->Record(fromPreset)->Duration, 600);
    EXPECT_EQ(window->Core->Record(fromPreset)->TimerState, 1);
    ASSERT_EQ(call(QStringLiteral("RemoveTimer"), {QVariant::fromValue(fromPreset)}).type(), QDBusMessage::ReplyMessage);
    reply = call(QStringLiteral("StartPreset"), {QStringLiteral("stew")});
    EXPECT_EQ(reply.errorName(), QLatin1String(plovenix::ErrorInvalidArgs));
    EXPECT_EQ(reply.errorMessage(), QStringLiteral("no preset named \"stew\""));

    // The refusal quotes the word that could not be read, "25:00", so the user can see which part
    // failed.
    reply = call(QStringLiteral("AddFromText"), {QStringLiteral("会議 25:00")});
    EXPECT_EQ(reply.errorName(), QLatin1String(plovenix::ErrorInvalidArgs));
    EXPECT_TRUE(reply.errorMessage().contains(QStringLiteral("\"25:00\""))) << reply.errorMessage().toStdString();

    // Sound 99 is refused even though the seconds, title and alarm time are valid.
    reply = call(QStringLiteral("AddCountdown"), {60, QString(), 99, 0});
    EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(reply.errorName(), QLatin1String(plovenix::ErrorInvalidArgs));

    click("SpB_FormLock");
    const auto before = window->TimerList->TimerL.Lines;
    // Each method gets arguments it would otherwise accept, so a refusal can only come from the
    // screen lock.
    for (const char* method :
         {"AddCountdown", "AddAlarm", "AddFromText", "StartPreset", "StartTimer", "StopTimer", "RemoveTimer",
          "StopAlarm", "Quit"}) {
        QVariantList args;
        if (std::string(method) == "AddCountdown") args = {60, QString(), -1, 0};
        if (std::string(method) == "AddAlarm") args = {7, 0, true, QString(), -1, 0};
        if (std::string(method) == "AddFromText") args = {QStringLiteral("tea 3 min")};
        if (std::string(method) == "StartPreset") args = {QStringLiteral("soup")};
        // This covers StartTimer, StopTimer and RemoveTimer. StopAlarm and Quit are called with no
        // arguments.
        if (std::string(method).ends_with("Timer")) args = {QVariant::fromValue(tea)};
        reply = call(QString::fromLatin1(method), args);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << method;
        EXPECT_EQ(reply.errorName(), QLatin1String(plovenix::ErrorLocked)) << method;
        EXPECT_TRUE(reply.errorMessage().contains(QLatin1String("screen lock"))) << method;
    }
    // No refused call left any trace in the timer lines.
    EXPECT_EQ(window->TimerList->TimerL.Lines, before);

    // The list is there under the lock too.
    reply = call(QStringLiteral("ListTimers"));
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    const auto list = qdbus_cast<QList<plovenix::TimerEntry>>(reply.arguments().constFirst());
    // Two timers remain: Tea and the fixture's first timer. B, the text timer and the preset timer
    // were all removed earlier.
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].title, QStringLiteral("Tea"));
    EXPECT_EQ(list[0].state, QStringLiteral("running"));
    // The test clock never moved, so the whole 1500 seconds are still left.
    EXPECT_EQ(list[0].secondsLeft, 1500);
    EXPECT_EQ(list[1].state, QStringLiteral("new"));
    EXPECT_FALSE(list[0].daily);
}

TEST_F(BusTest, AlarmsOnChosenDaysAndTheirList)
{
    QDBusMessage reply = call(QStringLiteral("AddAlarmOnDays"), {7, 0, QStringLiteral("mon-fri"), QStringLiteral("Work"), -1, 0});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    const qulonglong work = reply.arguments().constFirst().toULongLong();
    // 0x1F sets one bit for each day from Monday (bit 0) to Friday (bit 4).
    EXPECT_EQ(window->Core->Record(work)->Days, 0x1F);
    reply = call(QStringLiteral("AddAlarmOnDays"), {7, 0, QStringLiteral("xyz"), QString(), -1, 0});
    EXPECT_EQ(reply.errorName(), QLatin1String(plovenix::ErrorInvalidArgs));
    EXPECT_TRUE(reply.errorMessage().contains(QLatin1String("xyz"))) << reply.errorMessage().toStdString();
    reply = call(QStringLiteral("ListTimerDays"));
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    const auto days = qdbus_cast<plovenix::TimerDays>(reply.arguments().constFirst());
    // Only the work alarm is listed. The refused "xyz" call made nothing, and a countdown has no
    // days.
    EXPECT_EQ(days, (plovenix::TimerDays{{work, QStringLiteral("mon,tue,wed,thu,fri")}}));
}

TEST_F(BusTest, TimeUpAndAlarmEndComeAsSignals)
{
    SignalLog log;
    const QString name = QString::fromLatin1(plovenix::BusName), path = QString::fromLatin1(plovenix::BusPath),
                  iface = QString::fromLatin1(plovenix::BusInterface);
    ASSERT_TRUE(
        client.connect(name, path, iface, QStringLiteral("TimeUp"), &log, SLOT(timeUp(qulonglong, QString))));
    ASSERT_TRUE(
        client.connect(name, path, iface, QStringLiteral("AlarmEnded"), &log, SLOT(alarmEnded(qulonglong, QString))));
    QTest::qWait(50);  // the match rules reach the bus

    // The countdown lasts 2 seconds and then sounds for an alarm time of 10 seconds.
    QDBusMessage reply = call(QStringLiteral("AddCountdown"), {2, QStringLiteral("Short"), -1, 10});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage);
    const QString id = QString::number(reply.arguments().constFirst().toULongLong());
    // After 2 seconds and one tick the countdown is up, which should give exactly one TimeUp.
    clock.advance(2);
    tick();
    for (int i = 0; i < 200 && log.seen.isEmpty(); ++i) QTest::qWait(10);
    EXPECT_EQ(log.seen, QStringList{QStringLiteral("TimeUp %1 Short").arg(id)});
    // Ten more seconds use up the alarm time, so AlarmEnded follows for the same identity.
    clock.advance(10);
    tick();
    for (int i = 0; i < 200 && log.seen.size() < 2; ++i) QTest::qWait(10);
    EXPECT_EQ(log.seen,
              (QStringList{QStringLiteral("TimeUp %1 Short").arg(id), QStringLiteral("AlarmEnded %1 Short").arg(id)}));

    // Stopped early, the alarm's end is told at once.
    reply = call(QStringLiteral("AddCountdown"), {2, QStringLiteral("Early"), -1, 600});
    const QString early = QString::number(reply.arguments().constFirst().toULongLong());
    clock.advance(2);
    tick();
    // The wait ends once "TimeUp Early" has arrived as the third line, so StopAlarm acts on a
    // sounding alarm.
    for (int i = 0; i < 200 && log.seen.size() < 3; ++i) QTest::qWait(10);
    ASSERT_EQ(call(QStringLiteral("StopAlarm")).type(), QDBusMessage::ReplyMessage);
    for (int i = 0; i < 100 && log.seen.size() < 4; ++i) QTest::qWait(10);
    // The alarm time of 600 seconds never passes on the test clock, so the fourth line can only
    // come from StopAlarm.
    EXPECT_EQ(log.seen.value(3), QStringLiteral("AlarmEnded %1 Early").arg(early));
}

#include "test_bus_service.moc"
