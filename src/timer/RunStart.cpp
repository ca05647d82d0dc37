#include "timer/RunStart.h"

#include "platform/CivilDate.h"
#include "timer/WeekDays.h"

namespace timer {

Sec RunStartSec(const NowReading& at)
{
    if (platform::floorMod(at.ms, 1000) == 0) return at.now;
    // The next second on the local clock, unless the clocks change at that very second: then the local
    // reading of the instant one real second on, which is what the engine will process next.
    const Sec next = at.now + 1;
    const Sec nextUtc = next - at.utcOffset;
    const Sec offset = UtcOffsetAt(next, nextUtc);
    return next - offset == nextUtc ? next : nextUtc + offset;
}

Sec SecondsToTimeOfDay(Sec now, Sec t)
{
    const Sec today = platform::floorDiv(now, SecPerDay) * SecPerDay;
    if (t < now - today) return today + t + SecPerDay - now;
    return today + t - now;
}

void StartRun(TTimerRec& rec, const NowReading& at)
{
    rec.TimerState = 1;
    rec.AlarmState = 0;
    if (rec.Mezamasi) {
        rec.StartTime = at.now;
        // On its chosen days when it repeats on some only.
        const Sec today = platform::floorDiv(at.now, SecPerDay) * SecPerDay;
        rec.Duration = NextOccurrenceOnDays(at.now, today, at.now - today, rec.SetTime,
                                            rec.Kurikaesi ? rec.Days : EveryDay);
    } else {
        rec.StartTime = RunStartSec(at);
    }
}

}  // namespace timer
