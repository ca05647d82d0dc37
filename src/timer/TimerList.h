#pragma once
// The timer engine: once per time-base second it advances every timer, ends runs that are
// due, times the alarm periods, re-arms daily alarms and fires the time signal.
#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "timer/CTime.h"
#include "timer/TimerL.h"

namespace timer {

// What the engine calls on the main window, synchronously from inside Tick and before
// the record concerned is written back.
class TimerEvents {
public:
    virtual ~TimerEvents() = default;
    // A running timer reached zero.
    virtual void TimeUp(int index, int alarmType) = 0;
    // An alarm period ended; the sound is to stop.
    virtual void AlarmOver() = 0;
    // Right after AlarmOver: the timer whose alarm period ended.
    virtual void AlarmOverAt(int /*index*/) {}
    // The time-signal second has come.
    virtual void Jihou() = 0;
    // Every processed second ends with this call, after all the others of that second (also when a bad
    // line ends the pass early), so that what the calls of one second asked for can be acted on once.
    virtual void PassDone() {}
};

// The alarm period a record's AlarmTime gives: 0 or less (a damaged or hand-made line) is the default
// 30 seconds, and no period lasts more than an hour, so every time-up sounds and ends.
Sec AlarmPeriod(Sec alarmTime);

class TTimerList {
public:
    // Starts with one cleared timer.
    explicit TTimerList(TimerEvents* events = nullptr);

    void SetEvents(TimerEvents* events) { events_ = events; }

    // Clears the list back to one cleared timer.
    void Reset();

    // Processes the current second if it is a new one (an earlier one, after the clock was
    // set back, counts as new). True when a second was processed. A line that does not
    // decode stops the pass with the error; that second is not processed again.
    bool Tick();

    // Seconds from TickNow to the next occurrence of the time of day t (seconds since
    // midnight): today when t is not earlier than the time of day, else tomorrow
    // (SecondsToTimeOfDay).
    Sec NextOccurrence(Sec t) const;
    // The same over the days a repeating alarm rings on (WeekDays.h); `later`: not this very second.
    Sec NextOccurrence(Sec t, WeekDays days, bool later = false) const;
    // Where a time-of-day record aims when it is started now: its days if it repeats, else any day.
    Sec NextOccurrenceOf(const TTimerRec& rec) const
    {
        return NextOccurrence(rec.SetTime, rec.Kurikaesi ? rec.Days : EveryDay);
    }

    // Ends the alarm period of rec now (a timer that ended: state 4; a daily alarm aims at its next
    // day's time). The engine does this when the period is over, a user's stop or snooze earlier.
    void EndAlarmPeriod(TTimerRec& rec) const;
    // Seconds left of the running timer rec at TickNow, as the engine works them out every second (a run
    // past its end gives 0 or less).
    Sec Left(const TTimerRec& rec) const;

    // Real seconds from the local time-base second `since` to TickNow: the local difference less the
    // change of UTC offset in between, so daylight-saving changes do not count (a clock set by hand does).
    // The offset of `since` is looked up when it is first asked about and kept while it is asked about
    // at least once between two passes: a start in the hour that the clocks go back over keeps the
    // occurrence of that hour it was made in.
    Sec Elapsed(Sec since) const;
    // Elapsed for display: 0 while the clock stands before `since` (set back since the start), so a
    // shown time never wraps round to 23:59:59.
    Sec ElapsedSoFar(Sec since) const { return std::max<Sec>(Elapsed(since), 0); }

    bool JihouOn = false;
    std::int32_t JihouInterval = 0;
    Sec TickNow = 0;
    Sec TickTimeOfDay = 0;
    Sec TickToday = 0;
    Sec TickUtcOffset = 0;  // UTC offset (local minus UTC) of the last processed second
    TTimerL TimerL;

private:
    struct StartOffset {
        Sec offset = 0;
        bool used = false;
    };
    TimerEvents* events_;
    mutable std::unordered_map<Sec, StartOffset> startOffsets_;  // see Elapsed
};

}  // namespace timer
