#include "timer/TimerList.h"

#include "platform/CivilDate.h"
#include "timer/RunStart.h"

namespace timer {

Sec AlarmPeriod(Sec alarmTime)
{
    constexpr Sec defaultPeriod = 30;
    constexpr Sec longestPeriod = 3600;
    if (alarmTime <= 0) return defaultPeriod;
    return alarmTime < longestPeriod ? alarmTime : longestPeriod;
}

TTimerList::TTimerList(TimerEvents* events) : events_(events) { Reset(); }

void TTimerList::Reset()
{
    TimerL.Clear();
    TTimerRec rec;
    TTimerL::ClearRec(rec);
    TimerL.AddRec(rec);
}

bool TTimerList::Tick()
{
    // One reading for the second, its date and its time of day, so that the three always agree, in the
    // last moments of a day too.
    const NowReading reading = NowWithOffset();
    if (reading.now == TickNow) return false;
    TickNow = reading.now;
    TickUtcOffset = reading.utcOffset;
    TickToday = platform::floorDiv(TickNow, SecPerDay) * SecPerDay;
    TickTimeOfDay = TickNow - TickToday;
    // Starts nobody asked about since the last pass are forgotten.
    std::erase_if(startOffsets_, [](const auto& entry) { return !entry.second.used; });
    for (auto& entry : startOffsets_) entry.second.used = false;

    // The window acts on the calls of this second once they are all in, the error case included.
    struct PassEnd {
        TimerEvents* events;
        ~PassEnd()
        {
            if (events) events->PassDone();
        }
    } passEnd{events_};

    TTimerRec rec;
    const int count = TimerL.Count();
    for (int i = 0; i < count; ++i) {
        TimerL.ReadRec(i, rec);
        if (rec.TimerState == 0) continue;
        // A run or an alarm period that only counts on changes nothing but its counters: the list
        // does not count that as a change (see TTimerL::Changes).
        bool changed = false;
        if (rec.TimerState == 1) {
            rec.Remaining = Left(rec);
            if (rec.Remaining <= 0) {
                rec.Remaining = 0;
                rec.TimerState = 3;
                rec.AlarmState = 1;
                rec.AlarmStart = TickNow;
                changed = true;
                if (events_) events_->TimeUp(i, rec.AlarmType);
            }
        }
        if (rec.AlarmState == 1) {
            rec.AlarmRemaining = AlarmPeriod(rec.AlarmTime) - Elapsed(rec.AlarmStart);
            if (rec.AlarmRemaining <= 0) {
                rec.AlarmRemaining = 0;
                rec.AlarmState = 2;
                changed = true;
                if (events_) {
                    events_->AlarmOver();
                    events_->AlarmOverAt(i);
                }
                EndAlarmPeriod(rec);
            }
        }
        if (changed)
            TimerL.WriteRec(i, rec);
        else
            TimerL.WriteCountdown(i, rec);
    }

    if (JihouOn && JihouInterval > 0 && TickTimeOfDay % JihouInterval == JihouInterval - 2 && events_)
        events_->Jihou();
    return true;
}

Sec TTimerList::Left(const TTimerRec& rec) const
{
    // A time of day keeps meaning the local clock (07:00 stays 07:00 across a change, a skipped 02:30 is
    // due at the first second after it).
    if (rec.Mezamasi) return rec.Duration - (TickNow - rec.StartTime);
    // A countdown lasts its real length. Started within this second, it counts from the next one
    // (RunStartSec) and has its whole length until then.
    const Sec ran = Elapsed(rec.StartTime);
    return rec.Duration - (ran == -1 ? 0 : ran);
}

Sec TTimerList::Elapsed(Sec since) const
{
    auto [it, fresh] = startOffsets_.try_emplace(since);
    // Asked about first within a second of the start (a run started now counts from the next second),
    // so of the two moments an hour that occurs twice gives, the latest one that is not more than a
    // second ahead is the moment of the start.
    if (fresh) it->second.offset = UtcOffsetAt(since, TickNow - TickUtcOffset + 1);
    it->second.used = true;
    return (TickNow - since) - (TickUtcOffset - it->second.offset);
}

void TTimerList::EndAlarmPeriod(TTimerRec& rec) const
{
    rec.AlarmRemaining = 0;
    rec.AlarmState = 2;
    rec.TimerState = 4;
    if (rec.Mezamasi && rec.Kurikaesi) {
        rec.TimerState = 1;
        rec.StartTime = TickNow;
        // Ended in the very second it rang, its time of day is now: the next one is on a later day.
        rec.Duration = NextOccurrence(rec.SetTime, rec.Days, true);
        rec.AlarmState = 0;
    }
}

Sec TTimerList::NextOccurrence(Sec t) const { return SecondsToTimeOfDay(TickNow, t); }

Sec TTimerList::NextOccurrence(Sec t, WeekDays days, bool later) const
{
    return NextOccurrenceOnDays(TickNow, TickToday, TickTimeOfDay, t, days, later);
}

}  // namespace timer
