#pragma once
// Tone output: the speaker the alarm player drives, one step at a time.
//
// A step is either a tone (a frequency for a duration) or a rest (silence for a duration). Either call holds
// the caller for the step's duration, so a sequence of steps keeps its rhythm. Neither call reports errors:
// when no sound can be made the steps still take their time, silently, and fault() says why.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// Whether the output could make the sound of its latest step, and why not.
struct ToneFault {
    std::uint64_t serial = 0;  // counts the failures: one more each time a working output stops working
    bool failing = false;      // the latest step could not be played
    std::string reason;        // the cause of the current (or last) failure, in the system's words
    std::uint64_t steps = 0;   // counts the steps tried, played or not: tells whether a step came after a moment
};

// Keeps a ToneFault for an output; its steps report on one thread, anyone may read.
class ToneFaultState {
public:
    // A step could not be played. A failure that is already known keeps its first reason.
    void failed(const std::string& reason);
    // A step was played: the failure, if any, is over.
    void played();
    ToneFault get() const;

private:
    mutable std::mutex m_;
    ToneFault fault_;
};

// How loud a step sounds: amplitude factors (0 silent .. 1 full) at its start and at its end, changing
// linearly in between, so a rise spread over many steps has no jumps.
struct Level {
    float start = 1.0f;
    float end = 1.0f;
    bool full() const { return start >= 1.0f && end >= 1.0f; }
};

// Scales `count` mono samples by `level` (ramping from level.start at the first sample towards level.end
// after the last), rounding to the nearest value. Every output applies a level this way.
void applyLevel(const std::int16_t* in, std::size_t count, Level level, std::int16_t* out);

// A decoded sound ready to play: mono 16-bit samples at `rate` frames per second.
struct SampleClip {
    int rate = 0;
    std::vector<std::int16_t> samples;
};

class ToneOutput {
public:
    // The rate at which samples() plays; clips are made at this rate.
    static constexpr int kSampleRate = 48000;

    virtual ~ToneOutput() = default;

    // Sounds `hz` for `ms` milliseconds and returns when that time is over. A frequency the output cannot
    // make (0, negative, outside the speaker's 37..32767 Hz, or beyond the stream's reach) is silence of the
    // same length. A duration of 0 or less returns at once.
    virtual void tone(int hz, int ms) = 0;

    // Silence for `ms` milliseconds; returns when that time is over. 0 or less returns at once.
    virtual void rest(int ms) = 0;

    // A tone at a level (the alarm volume, a fade-in). An output without levels plays it at full level.
    virtual void toneAt(int hz, int ms, Level level)
    {
        (void)level;
        tone(hz, ms);
    }

    // Plays `count` mono samples at kSampleRate, scaled by `level`, and returns when they have been heard
    // (like a tone step, the caller is held for their length). An output without sample playback keeps
    // the time silently.
    virtual void samples(const std::int16_t* data, std::size_t count, Level level)
    {
        (void)data;
        (void)level;
        rest(static_cast<int>((count * 1000 + kSampleRate - 1) / kSampleRate));
    }

    // Whether the latest step sounded; readable from any thread. An output that cannot fail never fails.
    virtual ToneFault fault() const { return {}; }
};

// The tone output of this machine: the first call opens the sound device, so creating it is cheap.
std::unique_ptr<ToneOutput> systemToneOutput();

// Keeps a run of steps on one timeline: each step ends exactly its duration after the end of the one
// before, so small delays between steps (waking up, writing samples) do not add up over a long melody.
// A step that begins well after the previous one ended (the player was idle) starts a new timeline.
// Used by one thread at a time.
class StepPacer {
public:
    using Clock = std::chrono::steady_clock;

    // How late a step may begin and still continue the previous timeline.
    static constexpr std::chrono::milliseconds kSlack{20};

    // Marks the start of a step of `length` (`ms` milliseconds) and returns the moment it ends.
    Clock::time_point begin(Clock::duration length);
    Clock::time_point begin(int ms) { return begin(std::chrono::milliseconds(ms > 0 ? ms : 0)); }
    // Sleeps until `deadline` (returns at once when it has passed).
    static void waitUntil(Clock::time_point deadline);
    // Holds the caller for one step: begin() then waitUntil().
    void hold(int ms) { waitUntil(begin(ms)); }
    // Restarts the timeline at `t`: the next step that begins close to `t` ends its duration after it.
    void rebase(Clock::time_point t) { end_ = t; }

private:
    Clock::time_point end_{};  // end of the previous step
};

}  // namespace platform
