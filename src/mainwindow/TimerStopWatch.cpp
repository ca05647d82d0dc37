// The three stopwatches above the timer panel. A click starts one from zero or stops it;
// the per-second tick writes the elapsed time of the running ones into their captions.
#include "mainwindow/Timer.h"
#include "platform/qt/controls/SpeedButton.h"

void TF_Timer::SpB_StopWatch1Click(platform::SpeedButton* sender)
{
    const int n = sender->tag();
    if (n < 1 || n > 3) return;
    // The caption is left alone: a stopped stopwatch keeps the time it showed last.
    StopWatchStart[n] = StopWatchStart[n] != 0 ? 0 : TimerList->TickNow;
}
