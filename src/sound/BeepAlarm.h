#pragma once
// The alarm player: one worker thread that plays the twelve alarm sounds as runs of tones.
//
// Use (from the user-interface thread):
//
//     auto out = platform::systemToneOutput();     // or any platform::ToneOutput; it must outlive the player
//     sound::TBeepAlarm alarm(*out);                // the worker starts at once and waits, idle
//     alarm.Frequency1 = 440;                       // time-signal pitches, written once from the settings
//     alarm.Frequency2 = 880;                       //   before any sound, read back when they are saved
//     alarm.SetSoundType(type);                     // 0..11, takes effect at the next start
//     alarm.SetSoundClip(clip);                     // with a type of 12 or more: a decoded sound file
//     alarm.Volume = 50; alarm.FadeIn = true;       // level of every sound; rise of an alarm over 10 s
//     alarm.StartSound();                           // ends what is playing after its current step, then plays
//     alarm.StopSound();                            // ends what is playing after its current step
//     // destruction stops the sound and waits for the worker: at most one step (1500 ms) while playing
//
// The three commands return at once: they write the atomic fields under a lock that the worker only holds
// for a moment between steps, never while a step sounds. A stop or a start never cuts a tone: the sound
// that is playing ends when its current step (tone or rest) ends. A start is served right after that step,
// or at once when the player is idle. A stop also drops a start that the worker has not taken yet.
//
// For tests (no sound, see platform/testing/RecordingToneOutput.h):
//
//     platform::RecordingToneOutput out(platform::RecordingToneOutput::Timing::RealTime, 0.01);  // 100x fast
//     sound::TBeepAlarm alarm(out);   // ... out.steps() lists what was played; alarm.WaitIdle() waits for rest
//
// or Timing::Virtual (the default), where steps end only as the test moves virtual time on
// (out.runUntil / advance / release); release() before the player is destroyed while it plays.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/ToneOutput.h"

namespace sound {

// The alarm types (the item index of the alarm list). 7 is the time-signal sound. Types from 12 on are
// the user's sound files (12 the first of the list), played from the clip given with SetSoundClip.
inline constexpr int kAlarmTypeCount = 12;
inline constexpr int kTimeSignalType = 7;
inline constexpr int kFirstFileType = kAlarmTypeCount;
// The built-in sound a time-up plays when its sound file cannot be played.
inline constexpr int kFileFallbackType = 1;
// A fade-in rises from silence to the set volume over this long.
inline constexpr int kFadeInMs = 10000;
// A sound file is handed to the output in steps this long, so a stop is heard within it.
inline constexpr int kClipStepMs = 50;

class TBeepAlarm {
public:
    // Fills the fields and the note table, then starts the worker thread, idle. `out` must outlive the player.
    explicit TBeepAlarm(platform::ToneOutput& out);
    // Stops the sound, asks the worker to end and waits until it has.
    ~TBeepAlarm();
    TBeepAlarm(const TBeepAlarm&) = delete;
    TBeepAlarm& operator=(const TBeepAlarm&) = delete;

    // Chooses the alarm type the next start plays; a sound already playing is not affected.
    void SetSoundType(int index);
    // The decoded file that a type of 12 or more plays at the next start (nullptr: such a type plays
    // nothing). Its samples must be at platform::ToneOutput::kSampleRate.
    void SetSoundClip(std::shared_ptr<const platform::SampleClip> clip);
    // Ends what is playing (after its current step) and asks the worker to play the chosen type.
    void StartSound();
    // Ends what is playing after its current step; also drops a start the worker has not served yet.
    void StopSound();

    // Waits (up to `timeout`) until the worker is idle: no sound playing and no start pending.
    bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // Step operations of the sound routines. A tone of frequency 0 (a note of octave 0) is a rest of the
    // same length. Each returns true when `Playing` is false after the step, i.e. the routine must end.
    bool Tone(int hz, int ms);
    bool Note(int octave, int degree, int sharp, int ms);

    // Shared with the worker. Written by the user-interface thread in the order SoundType, Playing,
    // StartRequest; sequentially consistent, so the worker sees them in that order.
    std::atomic<std::int32_t> SoundType{0};
    std::atomic<bool> Playing{false};
    std::atomic<bool> StartRequest{false};
    std::atomic<std::int32_t> Frequency1{440};  // Hz of the three short pips of the time signal
    std::atomic<std::int32_t> Frequency2{880};  // Hz of its long closing tone
    // Loudness of every sound in percent, 0..100 (values beyond are taken as the nearest end); read at
    // every step, so a change is heard at once.
    std::atomic<std::int32_t> Volume{100};
    // Alarms (not the time signal) rise from silence to Volume over their first kFadeInMs.
    std::atomic<bool> FadeIn{false};
    // Note frequencies in Hz: [octave 3..5][degree 1..7 = C..B][sharp 0/1]; E and B sharp hold 0.
    std::int32_t ToneTable[3][7][2];

private:
    // The worker's body: serves start requests, sleeps while idle until a start or the end wakes it.
    void PlayerLoop();
    // Plays the sound of type SoundType: repeated until Playing is cleared, or once for the time signal.
    void PlaySelected(const std::shared_ptr<const platform::SampleClip>& clip);
    // Plays the clip again and again, in steps of kClipStepMs, until Playing is cleared.
    void PlayClip(const platform::SampleClip& clip);
    // The level of the next step of `lengthMs`, from the volume and, while fading in, the time played.
    platform::Level LevelFor(double lengthMs);

    platform::ToneOutput& out_;
    mutable std::mutex m_;                  // pairs taking a start with raising Playing; guards idle_
    mutable std::condition_variable wake_;  // start request or end: cuts the idle wait short
    mutable std::condition_variable idleCv_;
    bool idle_ = false;
    std::shared_ptr<const platform::SampleClip> clip_;  // guarded by m_
    // The worker's own: time played since the sound began, and whether it fades in.
    double playedMs_ = 0;
    bool fading_ = false;
    std::atomic<bool> terminate_{false};
    std::thread worker_;  // last: started once everything above is ready
};

}  // namespace sound
