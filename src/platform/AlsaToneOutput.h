#pragma once
// The tone output on an ALSA PCM device: a PC-speaker-like square wave at a modest level, and decoded
// sound files at their own level.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ToneOutput.h"

namespace platform {

class AlsaToneOutput final : public ToneOutput {
public:
    // Nothing is opened here; the first step opens `device`. When it cannot be opened (no sound hardware,
    // no sound server) the steps are silent but still take their time; another open is tried at most every
    // 30 s. ALSA's own error messages are kept off stderr.
    explicit AlsaToneOutput(std::string device = "default");
    // Lets the sound already handed to the device play out (a tone's end is never cut), then closes it.
    ~AlsaToneOutput() override;
    AlsaToneOutput(const AlsaToneOutput&) = delete;
    AlsaToneOutput& operator=(const AlsaToneOutput&) = delete;

    // One step each: the samples go to the device and the call returns when the step's time is over.
    // A device that plays at its own rate sets the pace (it keeps a short lead of sound queued, so the
    // stream never runs dry between steps); a sink that takes samples at once is paced by the steady clock.
    void tone(int hz, int ms) override;
    void rest(int ms) override;
    void toneAt(int hz, int ms, Level level) override;
    // The samples, scaled, go to the device as one step; paced like a tone of the same length.
    void samples(const std::int16_t* data, std::size_t count, Level level) override;

    // Failing while the device cannot be opened, refuses the format or stops taking sound; the reason
    // names the device and ALSA's error.
    ToneFault fault() const override;

    // Audio frames handed to the device so far; readable from any thread, for measurements.
    std::uint64_t framesWritten() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace platform
