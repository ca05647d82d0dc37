// The desktop notifier against a notification service on a private session bus (python3-dbusmock's
// notification_daemon template, started by desktop_notifier.sh, which logs every call it gets to
// $NOTIFY_LOG). The mock's own EmitSignal plays the user pressing a button.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "platform/qt/desktop/Notifier.h"

namespace {

QString mockLog()
{
    QFile f(qEnvironmentVariable("NOTIFY_LOG"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// The service's id for the nth notice it was given (the template counts from 1).
void pressButton(uint id, const QString& key)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"));
    call << QStringLiteral("org.freedesktop.Notifications") << QStringLiteral("ActionInvoked") << QStringLiteral("us")
         << QVariantList{QVariant::fromValue(QDBusVariant(id)), QVariant::fromValue(QDBusVariant(key))};
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    ASSERT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
}

platform::Notice timeUpNotice(const QString& title)
{
    platform::Notice n;
    n.summary = title;
    n.body = QStringLiteral("カウントダウン終了");
    n.critical = true;
    n.sound = false;
    n.actions = {{QStringLiteral("stop"), QStringLiteral("停止")},
                 {QStringLiteral("snooze"), QStringLiteral("スヌーズ")}};
    return n;
}

}  // namespace

TEST(DesktopNotifier, NoticesReachTheServiceAndItsButtonsComeBack)
{
    if (qEnvironmentVariable("NOTIFY_CASE") != QLatin1String("service")) GTEST_SKIP() << "run by desktop_notifier.sh";
    QObject owner;
    auto notifier = platform::desktopNotifier(&owner);
    std::vector<std::pair<int, QString>> pressed;
    notifier->onAction = [&](int handle, const QString& key) { pressed.emplace_back(handle, key); };

    const int tea = notifier->notify(timeUpNotice(QStringLiteral("Tea")));
    const int egg = notifier->notify(timeUpNotice(QStringLiteral("Egg")));
    EXPECT_NE(tea, egg);
    QTRY_VERIFY_WITH_TIMEOUT(mockLog().count(QStringLiteral("Notify")) == 2, 5000);
    const QString log = mockLog();
    EXPECT_TRUE(log.contains(QStringLiteral("\"Tea\""))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("\"Egg\""))) << log.toStdString();
    for (const char* part : {"\"stop\"", "\"停止\"", "\"snooze\"", "\"スヌーズ\"", "\"Plovenix\"", "urgency"})
        EXPECT_TRUE(log.contains(QString::fromUtf8(part))) << part << "\n" << log.toStdString();

    // The user presses "スヌーズ" in the second notice: the notifier names that notice.
    pressButton(2, QStringLiteral("snooze"));
    QTRY_COMPARE_WITH_TIMEOUT(pressed.size(), std::size_t(1), 5000);
    EXPECT_EQ(pressed[0].first, egg);
    EXPECT_EQ(pressed[0].second, QStringLiteral("snooze"));
    // A press in a notice of another program is not ours.
    pressButton(77, QStringLiteral("stop"));
    pressButton(1, QStringLiteral("stop"));
    QTRY_COMPARE_WITH_TIMEOUT(pressed.size(), std::size_t(2), 5000);
    EXPECT_EQ(pressed[1].first, tea);
    EXPECT_EQ(pressed[1].second, QStringLiteral("stop"));

    // Closing asks the service to take the notice away; one closed before the answer came is
    // taken away as soon as it comes.
    notifier->close(tea);
    const int quick = notifier->notify(timeUpNotice(QStringLiteral("Quick")));
    notifier->close(quick);
    QTRY_VERIFY_WITH_TIMEOUT(mockLog().count(QStringLiteral("CloseNotification")) == 2, 5000);
    EXPECT_TRUE(mockLog().contains(QStringLiteral("CloseNotification 1")));
    EXPECT_TRUE(mockLog().contains(QStringLiteral("CloseNotification 3")));
}

// A portable copy, whose icon no data folder holds, sends the icon's pixels with each notice; an
// installed one names it only.
TEST(DesktopNotifier, TheIconGoesWithTheNoticeUnlessInstalled)
{
    if (qEnvironmentVariable("NOTIFY_CASE") != QLatin1String("service")) GTEST_SKIP() << "run by desktop_notifier.sh";
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QByteArray home = data.filePath(QStringLiteral("home")).toUtf8();
    const QByteArray system = data.filePath(QStringLiteral("system")).toUtf8();
    qputenv("XDG_DATA_HOME", home);
    qputenv("XDG_DATA_DIRS", system);
    struct Case {
        const char* name;
        const char* iconFile;  // under the user's data folder; nullptr: none
        bool sendsPixels;
    } cases[] = {
        {"portable", nullptr, true},
        {"installed scalable", "icons/hicolor/scalable/apps/io.github.plovenix.Plovenix.svg", false},
        {"installed 48 px", "icons/hicolor/48x48/apps/io.github.plovenix.Plovenix.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(data.path()).removeRecursively();
        if (c.iconFile != nullptr) {
            const QString path = QString::fromUtf8(home) + QLatin1Char('/') + QLatin1String(c.iconFile);
            QDir().mkpath(QFileInfo(path).path());
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        const qsizetype before = mockLog().size();
        QObject owner;
        auto notifier = platform::desktopNotifier(&owner);
        notifier->notify(timeUpNotice(QStringLiteral("Tea")));
        QTRY_VERIFY_WITH_TIMEOUT(mockLog().mid(before).contains(QStringLiteral("Notify")), 5000);
        const QString log = mockLog().mid(before);
        EXPECT_TRUE(log.contains(QStringLiteral("io.github.plovenix.Plovenix"))) << log.toStdString();
        EXPECT_EQ(log.contains(QStringLiteral("image-data")), c.sendsPixels) << log.left(400).toStdString();
    }
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_DATA_DIRS");
}

TEST(DesktopNotifier, AServiceThatNeverAnswersCostsNothing)
{
    const QString what = qEnvironmentVariable("NOTIFY_CASE");
    if (what != QLatin1String("silent") && what != QLatin1String("none")) GTEST_SKIP() << "run by desktop_notifier.sh";
    QObject owner;
    auto notifier = platform::desktopNotifier(&owner);
    // Every call returns before any answer: the event loop keeps turning meanwhile (a blocking
    // call would hold it for the whole wait of 10 seconds).
    int turns = 0;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] { ++turns; });
    beat.start(50);
    QElapsedTimer spent;
    spent.start();
    for (int i = 0; i < 5; ++i) {
        const int handle = notifier->notify(timeUpNotice(QStringLiteral("Tea")));
        EXPECT_EQ(handle, i + 1);
        notifier->close(handle);
    }
    EXPECT_LT(spent.elapsed(), 5000);
    QTest::qWait(500);
    EXPECT_GE(turns, 3);
}
