#pragma once
// A main window on a fake clock whose alarm player plays into a recording tone output (100
// times faster than real time), with the debug window beside it logging, and every modal box
// answered through the seam. Made fresh for every test, in a private program folder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QTest>
#include <memory>

#include "files/TempDir.h"
#include "mainwindow/Timer.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/SpeedButton.h"
#include "platform/qt/TabControl.h"
#include "platform/qt/WindowTimer.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/RecordingToneOutput.h"
#include "sound/BeepAlarm.h"
#include "timer/TimerL.h"
#include "windows/Debug.h"

class ShellTest : public ::testing::Test {
public:
    void SetUp() override
    {
        clock.set(2026, 12, 16, 7, 31, 11);
        TF_Timer::ToneOutputForNextWindow = &tones;
        window = std::make_unique<TF_Timer>();
        debug = std::make_unique<TF_Debug>();
        debug->CheckBox1->setChecked(true);
        // The first second is processed, as the first tick of the program does.
        w().Timer1Timer();
    }
    void TearDown() override
    {
        debug.reset();
        window.reset();
        TF_Timer::ToneOutputForNextWindow = nullptr;
    }

    TF_Timer& w() { return *window; }

    void showWindow()
    {
        w().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
    }

    // One tick of the window's own 500 ms timer: the engine and everything hooked to the tick.
    void tick() { emit w().Timer1->timer(); }
    void setClock(int h, int mi, int s) { clock.set(2026, 12, 16, h, mi, s); }

    timer::TTimerRec record(int index) const
    {
        timer::TTimerRec rec;
        window->TimerList->TimerL.ReadRec(index, rec);
        return rec;
    }
    void setRecord(int index, const timer::TTimerRec& rec) { window->TimerList->TimerL.WriteRec(index, rec); }
    // Appends a timer and its tab.
    void appendTimer(const timer::TTimerRec& rec)
    {
        window->TimerList->TimerL.AddRec(rec);
        window->TabControl1->insertTab(window->TabControl1->count(), QStringLiteral("[T] 新規 00:00:00"));
    }

    // The debug log lines that end with text.
    int logged(const QString& text) const
    {
        int n = 0;
        for (const QString& line : debug->lines())
            if (line.endsWith(text)) ++n;
        return n;
    }

    bool soundEnds() const { return window->BeepAlarm->WaitIdle(std::chrono::seconds(2)); }

    testing_files::TempDir programFolder;
    platform::FakeClock clock;
    platform::RecordingToneOutput tones{platform::RecordingToneOutput::Timing::RealTime, 0.01};
    platform::BoxSeam boxes;
    std::unique_ptr<TF_Timer> window;
    std::unique_ptr<TF_Debug> debug;
};

// A running countdown with `remaining` seconds left at `now`.
inline timer::TTimerRec runningCountdown(timer::Sec now, timer::Sec remaining, timer::Sec duration = 36000)
{
    timer::TTimerRec r;
    r.TimerState = 1;
    r.Duration = duration;
    r.StartTime = now - (duration - remaining);
    r.Remaining = remaining;
    r.AlarmType = 2;
    r.AlarmTime = 30;
    return r;
}
