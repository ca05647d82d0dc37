#pragma once
// A main window on a fake clock whose alarm player plays into a recording tone output (100
// times faster than real time), with the debug window beside it logging, and every modal box
// answered through the seam. Made fresh for every test, in a private program folder.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <chrono>
#include <memory>

#include "mainwindow/MainWindowFixture.h"
#include "platform/qt/controls/MessageBox.h"
#include "sound/BeepAlarm.h"

class ShellTest : public MainWindowFixture {
public:
    ShellTest() : MainWindowFixture({.recordTones = true, .debugWindow = true, .debugLogging = true, .firstTick = true})
    {
    }

    void setClock(int h, int mi, int s) { clock.set(2026, 12, 16, h, mi, s); }

    // The debug log lines that end with text.
    int logged(const QString& text) const
    {
        int n = 0;
        for (const QString& line : debug->lines())
            if (line.endsWith(text)) ++n;
        return n;
    }

    bool soundEnds() const { return window->BeepAlarm->WaitIdle(std::chrono::seconds(2)); }

    platform::BoxSeam boxes;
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
