#pragma once
// The one base of the main-window suites: a main window on a fake clock, made fresh for every
// test in a private program folder. A suite chooses what goes with it: the alarm player on a
// recording tone output, the debug window (logging or not), the first second processed.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QTest>
#include <memory>

#include "files/TempDir.h"
#include "mainwindow/Timer.h"
#include "platform/qt/controls/SpeedButton.h"
#include "platform/qt/controls/TabControl.h"
#include "platform/qt/desktop/WindowTimer.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/RecordingToneOutput.h"
#include "timer/TimerL.h"
#include "windows/Debug.h"

// What goes with the window.
struct MainWindowOptions {
    bool recordTones = false;   // the alarm player plays into `tones`
    bool debugWindow = false;   // `debug` is made beside the window
    bool debugLogging = false;  // and its log is switched on
    bool firstTick = false;     // the first second is processed, as the program's first tick does
};

class MainWindowFixture : public ::testing::Test {
public:
    using Options = MainWindowOptions;

    explicit MainWindowFixture(Options options = Options()) : options_(options) {}

    void SetUp() override
    {
        clock.set(2026, 12, 16, 7, 31, 11);
        if (options_.recordTones) TF_Timer::ToneOutputForNextWindow = &tones;
        window = std::make_unique<TF_Timer>();
        if (options_.debugWindow) {
            debug = std::make_unique<TF_Debug>();
            debug->CheckBox1->setChecked(options_.debugLogging);
        }
        if (options_.firstTick) w().Timer1Timer();
    }
    void TearDown() override
    {
        debug.reset();
        window.reset();
        TF_Timer::ToneOutputForNextWindow = nullptr;
    }

    TF_Timer& w() { return *window; }

    // A control of the window by its name.
    template <typename T = platform::SpeedButton>
    T* control(const char* name)
    {
        T* c = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void click(const char* button) { control(button)->click(); }

    // Shows the window and waits until it is on the (offscreen) screen.
    void showWindow()
    {
        w().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
    }

    // One tick of the window's own 500 ms timer: the engine and everything hooked to the tick.
    void tick() { emit w().Timer1->timer(); }

    timer::TTimerRec record(int index) const
    {
        timer::TTimerRec rec;
        window->TimerList->TimerL.ReadRec(index, rec);
        return rec;
    }
    void setRecord(int index, const timer::TTimerRec& rec) { window->TimerList->TimerL.WriteRec(index, rec); }
    int count() const { return window->TimerList->TimerL.Count(); }

    // Appends a timer and its tab, as adding a timer does.
    void appendTimer(const timer::TTimerRec& rec = {})
    {
        window->TimerList->TimerL.AddRec(rec);
        window->TabControl1->insertTab(window->TabControl1->count(), QStringLiteral("[T] 新規 00:00:00"));
    }
    void removeLastTimer()
    {
        const int last = window->TimerList->TimerL.Count() - 1;
        window->TimerList->TimerL.Delete(last);
        window->TabControl1->deleteTab(last);
    }

    // Every test runs in a private program folder: the window reads "Plovenix.ini" when it is
    // made and writes it when it is destroyed, and must never touch the build folder.
    testing_files::TempDir programFolder;
    platform::FakeClock clock;
    platform::RecordingToneOutput tones{platform::RecordingToneOutput::Timing::RealTime, 0.01};
    std::unique_ptr<TF_Timer> window;
    std::unique_ptr<TF_Debug> debug;

private:
    Options options_;
};

// The window alone, nothing processed yet.
class MainWindowTest : public MainWindowFixture {};
