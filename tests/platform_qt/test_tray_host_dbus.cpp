// The news of a tray host starting on the session bus: a private bus of this test, a second
// connection standing in for the desktop's panel that takes the StatusNotifierWatcher name and
// announces a host. Skipped where dbus-daemon is missing.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/qt/desktop/Application.h"
#include "platform/qt/desktop/TrayHostWatch.h"

// The test's environment is passed on to the spawned dbus-daemon.
extern char** environ;

namespace {

// Set once by startBus before any test runs.
std::string busAddress;  // empty: no bus, every test is skipped

const QString Watcher = QStringLiteral("org.kde.StatusNotifierWatcher");

// dbus-daemon of its own, its address read from the descriptor it prints it on.
pid_t startBus()
{
    // Both pipe ends are close-on-exec; only the copy dup2 makes on descriptor 3 reaches the
    // daemon, since dup2 clears that flag.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // With --nofork the spawned pid is the daemon itself, so main can stop it; --print-address=3
    // writes the bus address on descriptor 3.
    char* argv[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>("--session"),
                    const_cast<char*>("--nofork"), const_cast<char*>("--print-address=3"), nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    char buf[512] = {};
    // One read of at most 511 bytes into a zeroed buffer keeps it NUL-terminated; the trailing
    // line end is stripped off.
    if (pid > 0 && ::poll(&p, 1, 10000) == 1 && ::read(fds[0], buf, sizeof buf - 1) > 0) {
        busAddress = buf;
        while (!busAddress.empty() && (busAddress.back() == '\n' || busAddress.back() == '\r')) busAddress.pop_back();
    }
    ::close(fds[0]);
    return pid;
}

class TrayHostDBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (busAddress.empty()) GTEST_SKIP() << "no dbus-daemon";
        // A separate named connection acts as the panel, so the watch hears its names and signals
        // as another client's.
        panel = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QString::fromStdString(busAddress), QStringLiteral("panel")));
        ASSERT_TRUE(panel->isConnected());
    }
    void TearDown() override
    {
        if (panel) {
            // Giving the name back keeps the next test from starting with a watcher present; the
            // named connection stays open until disconnectFromBus.
            panel->unregisterService(Watcher);
            panel.reset();
            QDBusConnection::disconnectFromBus(QStringLiteral("panel"));
        }
    }
    void announceHost()
    {
        panel->send(QDBusMessage::createSignal(QStringLiteral("/StatusNotifierWatcher"), Watcher,
                                               QStringLiteral("StatusNotifierHostRegistered")));
    }
    std::unique_ptr<QDBusConnection> panel;
};

TEST_F(TrayHostDBus, TheWatcherAppearingAndEachHostItRegistersAreTold)
{
    platform::TrayHostWatch watch;
    ASSERT_TRUE(watch.listening());
    QSignalSpy started(&watch, &platform::TrayHostWatch::hostStarted);

    // Another name on the bus is no tray.
    ASSERT_TRUE(panel->registerService(QStringLiteral("org.example.NotATray")));
    // Time for a wrong notice to arrive before counting none.
    QTest::qWait(300);
    EXPECT_EQ(started.count(), 0);
    panel->unregisterService(QStringLiteral("org.example.NotATray"));

    const struct {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"the watcher appears", [&] { ASSERT_TRUE(panel->registerService(Watcher)); }},
        {"a host registers with it", [&] { announceHost(); }},
        {"the watcher comes back after a restart",
         [&] {
             ASSERT_TRUE(panel->unregisterService(Watcher));
             // The pause lets the name's loss be seen before it is taken again, so the return
             // counts as a fresh appearance.
             QTest::qWait(200);
             ASSERT_TRUE(panel->registerService(Watcher));
         }},
    };
    int expected = 0;
    for (const auto& s : steps) {
        s.act();
        ++expected;
        // Either the notice has already come or one is awaited for up to 3 s; the later exact
        // count catches any duplicate.
        EXPECT_TRUE(started.count() >= expected || started.wait(3000)) << s.what;
        QTest::qWait(200);
        EXPECT_EQ(started.count(), expected) << s.what;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const pid_t bus = startBus();
    // Exported before Application is built, so the program's session connection goes to the
    // private bus.
    if (!busAddress.empty()) ::setenv("DBUS_SESSION_BUS_ADDRESS", busAddress.c_str(), 1);
    int code;
    {
        // The Application is gone before the daemon is stopped.
        platform::Application app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        code = RUN_ALL_TESTS();
    }
    if (bus > 0) {
        ::kill(bus, SIGTERM);
        ::waitpid(bus, nullptr, 0);
    }
    return code;
}
