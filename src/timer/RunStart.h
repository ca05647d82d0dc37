#pragma once
// When a run begins. The time base counts whole seconds and the program processes each second as
// it begins on the wall clock; a click, a command or a restart comes at any moment within a second.
// Every start, whatever asked for it (the window's buttons, start-all, the bus and the command line,
// a list read back at start), goes through StartRun with one precise reading of the clock.
#include "timer/CTime.h"
#include "timer/TimerL.h"

namespace timer {

// The StartTime of a countdown started at the moment `at`: the first whole second at or after it, as
// the local clock reads that second (a change of the UTC offset at that very second included). A run
// of N seconds counted from there is due at the first processed second at or after `at` + N: never
// before its whole length has passed on the wall clock, and less than a second after it.
Sec RunStartSec(const NowReading& at);

// Seconds from the time-base second `now` to the next occurrence of the time of day t (seconds since
// midnight): today when t is not earlier than the time of day of `now` (0 when it is now), else tomorrow.
Sec SecondsToTimeOfDay(Sec now, Sec t);

// Sets rec running from the moment `at`: TimerState 1, AlarmState 0. A countdown keeps its Duration
// and starts at RunStartSec. A time of day starts at the second `at` falls in, with the Duration up to
// the next occurrence of its SetTime from there, so it is due in that very second of the wall clock.
// Remaining is left for the next processed second to work out.
void StartRun(TTimerRec& rec, const NowReading& at);

// StartRun at the clock's present moment.
inline void StartRunNow(TTimerRec& rec) { StartRun(rec, NowWithOffset()); }

}  // namespace timer
