#pragma once
// The engine driven as the main window drives it, on the program's fake clock.
#include "platform/testing/FakeClock.h"
#include "timer/TimerList.h"

// Runs the 500 ms driving tick for the given number of wall-clock seconds.
inline void driveTicks(platform::FakeClock& clock, timer::TTimerList& engine, int seconds)
{
    for (int i = 0; i < seconds * 2; ++i) {
        clock.advanceMs(500);
        engine.Tick();
    }
}

inline timer::TTimerRec recordAt(const timer::TTimerList& engine, int i)
{
    timer::TTimerRec r;
    engine.TimerL.ReadRec(i, r);
    return r;
}
