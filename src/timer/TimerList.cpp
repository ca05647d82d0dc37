#include "timer/TimerList.h"

namespace timer {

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
    if (NowSec() == TickNow) return false;
    TickNow = NowSec();
    TickTimeOfDay = TimeSec();
    TickToday = DateSec();

    TTimerRec rec;
    const int count = TimerL.Count();
    for (int i = 0; i < count; ++i) {
        TimerL.ReadRec(i, rec);
        if (rec.TimerState == 0) continue;
        if (rec.TimerState == 1) {
            rec.Remaining = rec.Duration - (TickNow - rec.StartTime);
            if (rec.Remaining <= 0) {
                rec.Remaining = 0;
                rec.TimerState = 3;
                rec.AlarmState = 1;
                rec.AlarmStart = TickNow;
                if (events_) events_->TimeUp(i, rec.AlarmType);
            }
        }
        if (rec.AlarmState == 1) {
            rec.AlarmRemaining = rec.AlarmTime - (TickNow - rec.AlarmStart);
            if (rec.AlarmRemaining <= 0) {
                rec.AlarmRemaining = 0;
                rec.AlarmState = 2;
                if (events_) events_->AlarmOver();
                rec.TimerState = 4;
                if (rec.Mezamasi && rec.Kurikaesi) {
                    rec.TimerState = 1;
                    rec.StartTime = TickNow;
                    rec.Duration = NextOccurrence(rec.SetTime);
                    rec.AlarmState = 0;
                }
            }
        }
        TimerL.WriteRec(i, rec);
    }

    if (JihouOn && JihouInterval > 0 && TickTimeOfDay % JihouInterval == JihouInterval - 2 && events_)
        events_->Jihou();
    return true;
}

Sec TTimerList::NextOccurrence(Sec t) const
{
    if (t < TickTimeOfDay) return TickToday + t + SecPerDay - TickNow;
    return TickToday + t - TickNow;
}

}  // namespace timer
