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

#include "mainwindow/MainWindowFixture.h"
#include "platform/qt/controls/DropDownList.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/MessageBox.h"
#include "platform/qt/controls/Panels.h"
#include "platform/qt/controls/SpeedButton.h"
#include "platform/qt/controls/StaticText.h"
#include "sound/BeepAlarm.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class EditTest : public MainWindowFixture {
public:
    EditTest() : MainWindowFixture({.recordTones = true, .debugWindow = true, .firstTick = true}) {}

    // One engine second later, with the tick the window timer would run.
    void nextSecond(int seconds = 1)
    {
        clock.advance(seconds);
        w().Timer1Timer();
    }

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

    platform::BoxSeam boxes;
};

// A running countdown of `duration` seconds that started `elapsed` seconds ago.
inline timer::TTimerRec runningCountdown(timer::Sec now, timer::Sec duration, timer::Sec elapsed = 0)
{
    timer::TTimerRec r;
    r.TimerState = 1;
    r.StartTime = now - elapsed;
    r.Duration = duration;
    r.Remaining = duration > elapsed ? duration - elapsed : 0;  // as the engine writes it
    r.AlarmType = 2;
    r.AlarmTime = 30;
    return r;
}
