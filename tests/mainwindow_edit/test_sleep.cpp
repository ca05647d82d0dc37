// Sleep and resume: a time-up that came due while the machine slept (or the program was off) rings at
// once and its notice says when it was due; logind's PrepareForSleep is followed, and with "タイマー
// 動作中はスリープしない" on the sleep inhibitor is held exactly while a timer runs or rings. The logind
// cases run against python3-dbusmock's logind on a private system bus (test_mainwindow_sleep_logind).
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QProcess>
#include <fstream>
#include <functional>

#include "FakeNotifier.h"
#include "core/SleepWatch.h"
#include "files/RestoreFile.h"
#include "files/Settings.h"
#include "platform/FileAside.h"
#include "platform/TextFile.h"
#include "timer/TimerL.h"
#include "mainwindow_edit/EditFixture.h"

using timer::Sec;
using timer::TTimerRec;

namespace {

class SleepTest : public NoticesTest {
public:
    void startCountdown(int index, Sec seconds, const std::string& title)
    {
        TTimerRec rec = runningCountdown(w().TimerList->TickNow, seconds);
        rec.Title = title;
        setRecord(index, rec);
    }
};

}  // namespace

// 07:31:11 now. The machine sleeps (no tick) for 13 minutes; the first second after it rings both
// countdowns that ended in it, with one sound, and each notice names when it was due.
TEST_F(SleepTest, TimeUpsOfASleepRingTogetherAndTheirNoticesSayWhenTheyWereDue)
{
    makeTimers(3);
    startCountdown(0, 60, "Tea");    // due 07:32:11
    startCountdown(1, 300, "Eggs");  // due 07:36:11
    startCountdown(2, 3600, "Bus");  // not yet
    clock.advance(13 * 60);
    w().Timer1Timer();
    ASSERT_EQ(notices.shown.size(), 2u);
    QStringList bodies;
    for (const auto& n : notices.shown) bodies << n.notice.summary + QLatin1Char(':') + n.notice.body;
    bodies.sort();
    EXPECT_EQ(bodies, (QStringList{QStringLiteral("Eggs:07:36 に終了 (8 分前)"),
                                   QStringLiteral("Tea:07:32 に終了 (12 分前)")}));
    EXPECT_TRUE(soundOn());
    EXPECT_EQ(record(2).TimerState, 1);

    // On time, and a snooze that comes back: the plain notice.
    click("SpB_Stop");
    notices.shown.clear();
    startCountdown(2, 2, "Now");
    nextSecond(2);
    ASSERT_EQ(notices.shown.size(), 1u);
    EXPECT_EQ(notices.shown[0].notice.body, QStringLiteral("カウントダウン終了"));
    w().Core->SnoozeMinutes = 1;
    w().Snooze();
    nextSecond(60);
    ASSERT_EQ(notices.shown.size(), 2u);
    EXPECT_EQ(notices.shown[1].notice.body, QStringLiteral("カウントダウン終了"));
    click("SpB_Stop");

    // In English, an alarm.
    w().MM_Language1->trigger();
    notices.shown.clear();
    TTimerRec alarm = record(0);
    alarm.Mezamasi = true;
    alarm.SetTime = timer::TimeSec() + 60;
    alarm.TimerState = 1;
    alarm.AlarmState = 0;
    alarm.StartTime = w().TimerList->TickNow;
    alarm.Duration = 60;
    setRecord(0, alarm);
    clock.advance(61 + 60);
    w().Timer1Timer();
    ASSERT_EQ(notices.shown.size(), 1u);
    EXPECT_TRUE(notices.shown[0].notice.body.startsWith(QStringLiteral("Ended at ")));
    EXPECT_TRUE(notices.shown[0].notice.body.endsWith(QStringLiteral("(1 minute ago)"))) << notices.shown[0].notice.body.toStdString();
}

namespace {

// python3-dbusmock's logind on the system bus the test runs with (a private one).
class LogindTest : public SleepTest {
public:
    void SetUp() override
    {
        if (qEnvironmentVariable("PLOVENIX_PRIVATE_SYSTEM_BUS") != QLatin1String("1"))
            GTEST_SKIP() << "needs a private system bus (test_mainwindow_sleep_logind)";
        mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mock.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                    QStringLiteral("--template"), QStringLiteral("logind")});
        ASSERT_TRUE(mock.waitForStarted(10000));
        // Up once it answers.
        bool up = false;
        for (int i = 0; i < 100 && !up; ++i) {
            up = gdbus({QStringLiteral("--method"), QStringLiteral("org.freedesktop.login1.Manager.ListInhibitors")})
                     .startsWith(QLatin1Char('('));
            if (!up) QTest::qWait(100);
        }
        ASSERT_TRUE(up) << "the mock logind did not come up";
        SleepTest::SetUp();
        ASSERT_TRUE(w().Sleep->error().isEmpty()) << w().Sleep->error().toStdString();
    }
    void TearDown() override
    {
        if (mock.state() == QProcess::NotRunning) return;
        SleepTest::TearDown();
        mock.terminate();
        mock.waitForFinished(5000);
    }

    static QString gdbus(QStringList args)
    {
        QProcess p;
        p.start(QStringLiteral("gdbus"), QStringList{QStringLiteral("call"), QStringLiteral("--system"),
                                                     QStringLiteral("--dest"), QStringLiteral("org.freedesktop.login1"),
                                                     QStringLiteral("--object-path"),
                                                     QStringLiteral("/org/freedesktop/login1")} +
                                             args);
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    static QString inhibitors()
    {
        return gdbus({QStringLiteral("--method"), QStringLiteral("org.freedesktop.login1.Manager.ListInhibitors")});
    }
    // logind's signal, from the mock; sent from this process (no helper to start), not waited for.
    static void prepareForSleep(bool start)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"));
        call.setArguments({QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                           QStringLiteral("b"), QVariant(QVariantList{QVariant::fromValue(QDBusVariant(start))})});
        QDBusConnection::systemBus().asyncCall(call);
    }
    // Waits (real time, the event loop running) until the program holds the inhibitor or not.
    bool waitHeld(bool held)
    {
        for (int i = 0; i < 100 && w().Sleep->Held() != held; ++i) QTest::qWait(50);
        return w().Sleep->Held() == held;
    }
    // Waits (real time, the event loop running) until the mock lists the inhibitor or not.
    static bool waitInhibitor(bool held)
    {
        for (int i = 0; i < 50; ++i) {
            if (inhibitors().contains(QLatin1String("'Plovenix'")) == held) return true;
            QTest::qWait(100);
        }
        return false;
    }

    QProcess mock;
};

}  // namespace

TEST_F(LogindTest, TheInhibitorIsHeldWhileATimerRunsOrRingsAndOnlyWithTheSettingOn)
{
    // Off (the default): a running timer takes none.
    EXPECT_FALSE(w().MM_KeepAwake->isChecked());
    startCountdown(0, 5, "Tea");
    tick();
    QTest::qWait(300);
    EXPECT_FALSE(inhibitors().contains(QLatin1String("'Plovenix'")));

    // On: taken at once for the running timer, named by its title, kept while it rings...
    w().MM_KeepAwake->trigger();
    ASSERT_TRUE(w().MM_KeepAwake->isChecked());
    ASSERT_TRUE(waitInhibitor(true));
    const QString listed = inhibitors();
    EXPECT_TRUE(listed.contains(QLatin1String("('sleep', 'Plovenix', 'Tea', 'block'"))) << listed.toStdString();
    EXPECT_TRUE(waitHeld(true));
    nextSecond(5);
    ASSERT_TRUE(soundOn());
    tick();
    EXPECT_TRUE(waitInhibitor(true));
    // ...and released (its descriptor closed) when the last one stops.
    click("SpB_Stop");
    tick();
    EXPECT_TRUE(waitInhibitor(false));
    EXPECT_TRUE(waitHeld(false));
    // The setting is kept.
    std::ifstream in(files::SettingsFileName(), std::ios::binary);
    const std::string ini((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(ini.find("KeepAwake=1"), std::string::npos);

    // Switched off while a timer runs: released.
    startCountdown(0, 600, "Long");
    tick();
    ASSERT_TRUE(waitInhibitor(true));
    w().MM_KeepAwake->trigger();
    EXPECT_TRUE(waitInhibitor(false));
}

TEST_F(LogindTest, ACountdownDueInASleepRingsWithinASecondOfTheResumeAndItsNoticeNamesItsDueTime)
{
    // Only the resume may process the seconds: the tick stands still, as in a sleep.
    w().Timer1->setEnabled(false);
    startCountdown(0, 60, "Tea");  // due 07:32:11
    if (platform::pathKind(files::SettingsFileName()) == platform::PathKind::File)
        platform::removeFile(files::SettingsFileName());
    prepareForSleep(true);
    QTest::qWait(300);
    EXPECT_TRUE(platform::pathKind(files::SettingsFileName()) == platform::PathKind::File)
        << "the settings are written before the sleep";
    clock.advance(12 * 60 + 60);
    EXPECT_FALSE(soundOn());
    QElapsedTimer since;
    since.start();
    prepareForSleep(false);
    while (!soundOn() && since.elapsed() < 3000) QTest::qWait(10);
    EXPECT_TRUE(soundOn());
    EXPECT_LT(since.elapsed(), 1000);
    ASSERT_EQ(notices.shown.size(), 1u);
    EXPECT_EQ(notices.shown[0].notice.body, QStringLiteral("07:32 に終了 (12 分前)"));
}

// Before the machine sleeps, the timers kept for the next start are on disk: a flat battery in the
// sleep must not lose the countdowns that run. The file is removed first, so only the write made for
// the sleep can bring it back.
TEST_F(LogindTest, BeforeASleepTheRestoreFileOnDiskHoldsTheRunningTimers)
{
    w().MM_RestoreTimers->trigger();
    ASSERT_TRUE(w().MM_RestoreTimers->isChecked());
    makeTimers(3);
    startCountdown(0, 600, "Tea");
    startCountdown(2, 3600, "Bus");  // the tab between them stays new
    tick();
    const std::string path = files::RestoreFileName();
    if (platform::pathKind(path) == platform::PathKind::File) platform::removeFile(path);

    prepareForSleep(true);
    for (int i = 0; i < 60 && platform::pathKind(path) != platform::PathKind::File; ++i) QTest::qWait(50);
    const std::optional<files::TRestoredList> kept = files::ReadRestoreFile();
    ASSERT_TRUE(kept.has_value()) << "no restore file after PrepareForSleep(true)";
    ASSERT_EQ(kept->Lines.size(), 3u);
    std::vector<std::pair<std::string, int>> states;
    for (const std::string& line : kept->Lines) {
        TTimerRec rec;
        std::optional<Sec> snooze;
        timer::DecodeRestoreTimerLine(line, rec, snooze);
        states.emplace_back(rec.Title, rec.TimerState);
        if (rec.TimerState == 1) {
            // Kept with its start and length, so the next start counts on from the clock.
            EXPECT_EQ(rec.StartTime, record(rec.Title == "Tea" ? 0 : 2).StartTime) << rec.Title;
            EXPECT_EQ(rec.Duration, rec.Title == "Tea" ? 600 : 3600) << rec.Title;
        }
    }
    EXPECT_EQ(states, (std::vector<std::pair<std::string, int>>{{"Tea", 1}, {"", 0}, {"Bus", 1}}));
}

// A logind that refuses the inhibitor: the user is told once, with logind's reason, however often
// the program asks again (every tick while a timer runs, and at each switch of the setting); the
// setting stays on, and the timers run on.
TEST_F(LogindTest, ARefusedInhibitorIsToldOnceNotEverySecond)
{
    const QString refused = gdbus(
        {QStringLiteral("--method"), QStringLiteral("org.freedesktop.DBus.Mock.AddMethod"),
         QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"), QStringLiteral("ssss"),
         QStringLiteral("h"),
         QStringLiteral("raise dbus.exceptions.DBusException('Not allowed by policy', "
                        "name='org.freedesktop.DBus.Error.AccessDenied')")});
    ASSERT_EQ(refused, QStringLiteral("()"));
    startCountdown(0, 600, "Tea");
    boxes.clear();
    w().MM_KeepAwake->trigger();
    ASSERT_TRUE(w().MM_KeepAwake->isChecked());
    for (int i = 0; i < 10; ++i) {
        nextSecond();
        QTest::qWait(100);
    }
    // Refused once, not asked again every second while the timer runs on.
    const QString first = gdbus({QStringLiteral("--method"), QStringLiteral("org.freedesktop.DBus.Mock.GetCalls")});
    EXPECT_EQ(first.count(QLatin1String("'Inhibit'")), 1) << first.toStdString();
    for (int i = 0; i < 2; ++i) {
        w().MM_KeepAwake->trigger();
        tick();
        w().MM_KeepAwake->trigger();
        nextSecond();
        QTest::qWait(200);
    }
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].kind, platform::BoxKind::Warning);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("タイマー動作中のスリープ防止ができません: ")))
        << boxes.shown()[0].text.toStdString();
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("Not allowed by policy")))
        << boxes.shown()[0].text.toStdString();
    // Asked again (and refused) when the setting came back on: the one box is not for want of asking.
    const QString calls = gdbus({QStringLiteral("--method"), QStringLiteral("org.freedesktop.DBus.Mock.GetCalls")});
    EXPECT_GE(calls.count(QLatin1String("'Inhibit'")), 2) << calls.toStdString();
    EXPECT_FALSE(w().Sleep->Held());
    EXPECT_TRUE(w().MM_KeepAwake->isChecked());
    EXPECT_EQ(record(0).TimerState, 1);
}
