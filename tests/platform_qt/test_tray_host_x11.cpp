// The news of a tray host starting, on the private X server of test_key_watch_x11.cpp: a stand-in
// host takes the tray selection and announces it as a tray host does, and the watch (and the main
// window's log with it) hears of it at once, with nothing asked in between. Skipped without X.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <xcb/xcb.h>

#include "files/TempDir.h"
#include "mainwindow/Timer.h"
#include "platform/qt/desktop/TrayHostWatch.h"
#include "platform/qt/desktop/WindowTimer.h"
#include "platform/qt/desktop/XcbAtom.h"
#include "windows/Debug.h"

namespace {

// A tray host starting on its own X connection: its window takes the selection and the MANAGER
// message goes to every client through the root window. Gone with the object, selection and all.
class StandInTrayHost {
public:
    explicit StandInTrayHost(const char* selection = "_NET_SYSTEM_TRAY_S0")
    {
        c_ = xcb_connect(nullptr, nullptr);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        const xcb_window_t root = screen->root;
        window_ = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        const xcb_atom_t taken = platform::internAtom(c_, selection);
        xcb_set_selection_owner(c_, window_, taken, XCB_CURRENT_TIME);
        xcb_client_message_event_t manager{};
        manager.response_type = XCB_CLIENT_MESSAGE;
        manager.format = 32;
        manager.window = root;
        manager.type = platform::internAtom(c_, "MANAGER");
        manager.data.data32[0] = XCB_CURRENT_TIME;
        manager.data.data32[1] = taken;
        manager.data.data32[2] = window_;
        xcb_send_event(c_, 0, root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&manager));
        xcb_flush(c_);
    }
    ~StandInTrayHost() { xcb_disconnect(c_); }
    StandInTrayHost(const StandInTrayHost&) = delete;
    StandInTrayHost& operator=(const StandInTrayHost&) = delete;

private:
    xcb_connection_t* c_ = nullptr;
    xcb_window_t window_ = 0;
};

class TrayHostX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "no X server";
    }
};

TEST_F(TrayHostX11, AHostTakingTheTraySelectionIsToldOnceAndOtherSelectionsAreNot)
{
    platform::TrayHostWatch watch;
    ASSERT_TRUE(watch.listening());
    QSignalSpy started(&watch, &platform::TrayHostWatch::hostStarted);

    {
        StandInTrayHost other("_PLOVENIX_NOT_A_TRAY_S0");
        QTest::qWait(300);
        EXPECT_EQ(started.count(), 0);
    }
    for (int host = 1; host <= 2; ++host) {  // the first host, then another that takes over
        StandInTrayHost tray;
        ASSERT_TRUE(started.count() == host || started.wait(3000)) << "host " << host;
        QTest::qWait(200);
        EXPECT_EQ(started.count(), host);
    }
}

TEST_F(TrayHostX11, TheMainWindowLogsEachHostThatStartsAndNothingInBetween)
{
    testing_files::TempDir folder;
    TF_Debug debug;
    debug.CheckBox1->setChecked(true);
    TF_Timer window;
    const auto added = [&] { return debug.lines().filter(QStringLiteral("TaskTray_Add")).size(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.TrayIcon != nullptr; }, 3000));
    EXPECT_EQ(added(), 1);

    // Seconds go by with no host: nothing new (the tick no longer looks).
    for (int i = 0; i < 3; ++i) emit window.Timer1->timer();
    QTest::qWait(300);
    EXPECT_EQ(added(), 1);

    {
        StandInTrayHost tray;
        EXPECT_TRUE(QTest::qWaitFor([&] { return added() == 2; }, 3000));
    }
    StandInTrayHost restarted;
    EXPECT_TRUE(QTest::qWaitFor([&] { return added() == 3; }, 3000));
    QTest::qWait(200);
    EXPECT_EQ(added(), 3);
}

}  // namespace
