#include "core/PresetStart.h"

#include "timer/TimerList.h"

namespace core {

TimerId AddFromPreset(TimerCore& core, const TTimerRec& preset)
{
    // A length of 0 or beyond an hour would give a silent or an endless alarm.
    const int alarmTime = static_cast<int>(timer::AlarmPeriod(preset.AlarmTime));
    const int sound = preset.AlarmType >= 0 ? preset.AlarmType : -1;
    if (preset.Mezamasi)
        return core.AddAlarm(preset.SetTime, preset.Kurikaesi, preset.Title, sound, alarmTime,
                             preset.Kurikaesi ? preset.Days : timer::EveryDay);
    return core.AddCountdown(preset.Duration, preset.Title, sound, alarmTime);
}

}  // namespace core
