#pragma once
// What each alarm type plays, as data: one pass of steps and whether the pass repeats.
#include <cstdint>
#include <span>

namespace sound {

// One step of a sound. Hz steps carry a frequency (0 = rest); Note steps an octave (0 = rest), a scale
// degree (1..7 = C..B) and a sharp flag, looked up in the player's note table; Pitch1/Pitch2 steps sound
// the player's time-signal frequencies Frequency1/Frequency2.
struct SoundStep {
    enum Kind : std::uint8_t { Hz, Note, Pitch1, Pitch2 };
    Kind kind;
    std::int16_t value;  // Hz: frequency; Note: octave
    std::int8_t degree;
    std::int8_t sharp;
    std::int16_t ms;
};

struct AlarmSound {
    std::span<const SoundStep> steps;
    bool repeats;  // played again and again until stopped; otherwise once, after which the player is idle
};

// The sound of alarm type `type`, or nullptr when the type plays nothing (0, or outside 0..11).
const AlarmSound* alarmSound(int type);

}  // namespace sound
