#pragma once
// A new timer from a preset (files/Presets.h): made through the timers core at the place a new timer
// goes, and started as its mode's start button starts a timer.
#include "core/TimerCore.h"

namespace core {

// A countdown runs its whole length from now; a time of day aims at its next occurrence (on its days,
// when it repeats). The title, sound and alarm length are the preset's. Returns the new identity.
TimerId AddFromPreset(TimerCore& core, const TTimerRec& preset);

}  // namespace core
