#pragma once
// A main window on a fake clock whose alarm player plays into a recording tone output (100
// times faster than real time), with the debug window beside it and every modal box answered
// through the seam. Made fresh for every test, in a private program folder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <chrono>
#include <memory>
#include <ostream>

#include "files/TempDir.h"
#include "mainwindow/Timer.h"
#include "platform/qt/DropDownList.h"
#include "platform/qt/MenuItem.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/Panels.h"
#include "platform/qt/SpeedButton.h"
#include "platform/qt/StaticText.h"
#include "platform/qt/TabControl.h"
#include "platform/qt/WindowTimer.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/RecordingToneOutput.h"
#include "sound/BeepAlarm.h"
#include "timer/TimerL.h"
#include "windows/Debug.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class EditTest : public ::testing::Test {
public:
    void SetUp() override
    {
        clock.set(2026, 12, 16, 7, 31, 11);
        TF_Timer::ToneOutputForNextWindow = &tones;
        window = std::make_unique<TF_Timer>();
        debug = std::make_unique<TF_Debug>();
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

    // A control of the window by its name.
    template <typename T = platform::SpeedButton>
    T* control(const char* name)
    {
        T* c = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void click(const char* button) { control(button)->click(); }

    // One engine second later, with the tick the window timer would run.
    void nextSecond(int seconds = 1)
    {
        clock.advance(seconds);
        w().Timer1Timer();
    }

    timer::TTimerRec record(int index) const
    {
        timer::TTimerRec rec;
        window->TimerList->TimerL.ReadRec(index, rec);
        return rec;
    }
    void setRecord(int index, const timer::TTimerRec& rec) { window->TimerList->TimerL.WriteRec(index, rec); }

    int count() const { return window->TimerList->TimerL.Count(); }

    // Adds timers with the program's own button until there are n.
    void makeTimers(int n)
    {
        while (count() < n) click("SpB_TimerAdd");
    }

    // Whether the player is sounding or about to: a start not yet served counts.
    bool soundOn() const { return window->BeepAlarm->Playing || window->BeepAlarm->StartRequest; }
    // The player has gone idle (nothing playing, nothing pending) within a real second.
    bool soundEnds() const { return window->BeepAlarm->WaitIdle(std::chrono::seconds(1)); }

    void tickDebug(bool on) { debug->CheckBox1->setChecked(on); }

    testing_files::TempDir programFolder;
    platform::FakeClock clock;
    platform::RecordingToneOutput tones{platform::RecordingToneOutput::Timing::RealTime, 0.01};
    platform::BoxSeam boxes;
    std::unique_ptr<TF_Timer> window;
    std::unique_ptr<TF_Debug> debug;
};

// A running countdown of `duration` seconds that started `elapsed` seconds ago.
inline timer::TTimerRec runningCountdown(timer::Sec now, timer::Sec duration, timer::Sec elapsed = 0)
{
    timer::TTimerRec r;
    r.TimerState = 1;
    r.StartTime = now - elapsed;
    r.Duration = duration;
    r.Remaining = duration - elapsed;
    r.AlarmType = 2;
    r.AlarmTime = 30;
    return r;
}
