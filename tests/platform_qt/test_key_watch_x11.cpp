// The Ctrl+Alt watch on a real X server: a private Xvfb, the keys pressed and released with
// xdotool (XTEST, as a keyboard would), with the toolkit's own answer to the keys held fixed at
// "not held", so a reaction can only come from the key events, never from a poll. Skipped where
// Xvfb or xdotool is missing.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "files/TempDir.h"
#include "mainwindow/Timer.h"
#include "platform/qt/desktop/Application.h"
#include "platform/qt/desktop/KeyState.h"
#include "platform/qt/controls/SpeedButton.h"
#include "platform/qt/desktop/WindowTimer.h"

extern char** environ;

namespace {

std::string display;  // empty: no X server, every test is skipped

pid_t spawnQuiet(std::vector<std::string> args, int keepFd = -1)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (keepFd >= 0) posix_spawn_file_actions_adddup2(&actions, keepFd, 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// xdotool with its arguments, on our server; true when it ran and succeeded.
bool xdotool(std::vector<std::string> args)
{
    args.insert(args.begin(), "xdotool");
    const pid_t pid = spawnQuiet(args);
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

pid_t startXvfb()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
    const pid_t pid =
        spawnQuiet({"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"}, fds[1]);
    ::close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    char buf[16] = {};
    if (pid > 0 && ::poll(&p, 1, 10000) == 1 && ::read(fds[0], buf, sizeof buf - 1) > 0)
        display = std::string(":") + std::to_string(std::atoi(buf));
    ::close(fds[0]);
    return pid;
}

class KeyWatchX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (display.empty()) GTEST_SKIP() << "no Xvfb";
        if (!xdotool({"getdisplaygeometry"})) GTEST_SKIP() << "no xdotool";
    }
    void TearDown() override { xdotool({"keyup", "ctrl", "alt"}); }

    // No poll can see the keys: the toolkit's answer is fixed at "not held".
    platform::KeyStateOverride noPoll{false};
};

TEST_F(KeyWatchX11, ReportsCtrlAndAltFromKeyEventsAlone)
{
    platform::CtrlAltWatch watch;
    ASSERT_TRUE(watch.listening()) << "the X server offers no XInput2";
    // Nothing in the watch can wake by itself.
    EXPECT_TRUE(watch.findChildren<QTimer*>().isEmpty());
    QSignalSpy spy(&watch, &platform::CtrlAltWatch::changed);

    struct Step {
        const char* action;
        const char* key;
        int expected;  // -1: no report; 0/1: reported released/held
    };
    const Step steps[] = {
        {"keydown", "ctrl", -1}, {"keydown", "alt", 1}, {"keyup", "alt", 0},   {"keydown", "alt", 1},
        {"keyup", "ctrl", 0},    {"keyup", "alt", -1},  {"keydown", "a", -1},  {"keyup", "a", -1},
        {"keydown", "alt", -1},  {"keydown", "ctrl", 1}, {"keyup", "ctrl", 0}, {"keyup", "alt", -1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.action) + " " + s.key);
        spy.clear();
        ASSERT_TRUE(xdotool({s.action, s.key}));
        if (s.expected < 0) {
            QTest::qWait(250);
            EXPECT_EQ(spy.count(), 0);
        } else {
            ASSERT_TRUE(spy.count() > 0 || spy.wait(3000));
            EXPECT_EQ(spy.count(), 1);
            EXPECT_EQ(spy.at(0).at(0).toBool(), s.expected == 1);
            EXPECT_EQ(watch.bothDown(), s.expected == 1);
        }
    }
}

TEST_F(KeyWatchX11, HeldKeysBringTheHiddenWindowBackAndRepeatOnlyWhileHeld)
{
    testing_files::TempDir folder;
    TF_Timer window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Waiting for keys costs nothing: the repeat timer is off until both are held.
    EXPECT_FALSE(window.Timer2->enabled());

    window.SpB_Min->click();
    ASSERT_TRUE(window.isHidden());
    ASSERT_TRUE(xdotool({"keydown", "ctrl"}));
    ASSERT_TRUE(xdotool({"keydown", "alt"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isVisible(); }, 3000));
    EXPECT_FALSE(window.HiddenFlag);
    EXPECT_TRUE(window.StayOnTopFlag);
    EXPECT_TRUE(window.Timer2->enabled());
    EXPECT_EQ(window.Timer2->interval(), 200);

    ASSERT_TRUE(xdotool({"keyup", "alt"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.Timer2->enabled(); }, 3000));
}

}  // namespace

int main(int argc, char** argv)
{
    // A server that reports its display but cannot be reached (one going away can still hold the
    // display's socket) is replaced by another.
    pid_t xvfb = -1;
    for (int attempt = 0; attempt < 5; ++attempt) {
        xvfb = startXvfb();
        if (display.empty()) break;  // no Xvfb here
        ::setenv("DISPLAY", display.c_str(), 1);
        bool up = false;
        for (int i = 0; i < 20 && !up; ++i) {
            up = xdotool({"getdisplaygeometry"});
            if (!up) ::usleep(100000);
        }
        if (up) break;
        ::kill(xvfb, SIGTERM);
        ::waitpid(xvfb, nullptr, 0);
        xvfb = -1;
        display.clear();
        ::sleep(1);
    }
    if (!display.empty()) qputenv("QT_QPA_PLATFORM", "xcb");
    int code;
    {
        platform::Application app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        code = RUN_ALL_TESTS();
    }
    if (xvfb > 0) {
        ::kill(xvfb, SIGTERM);
        ::waitpid(xvfb, nullptr, 0);
    }
    return code;
}
