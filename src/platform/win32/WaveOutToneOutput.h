#pragma once
// The tone output on Windows: the waveOut device, the same square wave and levels as on Linux.
#include <cstdint>
#include <memory>

#include "platform/ToneOutput.h"

namespace platform {

class WaveOutToneOutput final : public ToneOutput {
public:
    // The wave mapper, the device the user chose for sounds.
    static constexpr unsigned kDefaultDevice = 0xFFFFFFFFu;

    // Nothing is opened here; the first step opens the device. When it cannot be opened (no sound
    // device, no driver) the steps are silent but still take their time; another open is tried at
    // most every 30 s.
    explicit WaveOutToneOutput(unsigned device = kDefaultDevice);
    // Lets the sound already handed to the device play out, then closes it.
    ~WaveOutToneOutput() override;
    WaveOutToneOutput(const WaveOutToneOutput&) = delete;
    WaveOutToneOutput& operator=(const WaveOutToneOutput&) = delete;

    void tone(int hz, int ms) override;
    void rest(int ms) override;
    void toneAt(int hz, int ms, Level level) override;
    void samples(const std::int16_t* data, std::size_t count, Level level) override;

    // Failing while the device cannot be opened or stops taking sound; the reason gives the
    // system's words.
    ToneFault fault() const override;

    // Audio frames handed to the device so far, for measurements.
    std::uint64_t framesWritten() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace platform
