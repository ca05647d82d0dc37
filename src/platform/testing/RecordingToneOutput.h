#pragma once
// A tone output for tests: it notes every step and makes no sound.
//
// Virtual time (the default): a step takes no real time, but it may only finish once the test has let the
// virtual clock run past its end (runUntil / advance / release). A step that would end beyond that horizon
// keeps the caller waiting inside it, so a test can act "in the middle of a tone" and then let it end.
// Remember to release() (or advance far enough) before destroying a player that is waiting in a step: its
// destructor waits for the step to end.
//
// Real time: each step holds the caller for its duration times `scale` (1.0 = true time), on a steady
// timeline like the real device. Cheap for widget tests that only need a player which behaves.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ToneOutput.h"

namespace platform {

class RecordingToneOutput final : public ToneOutput {
public:
    enum class Timing { Virtual, RealTime };

    struct Step {
        enum Kind { Tone, Rest, Samples };
        Step() = default;
        Step(Kind k, int hz_, int ms_, std::int64_t start = 0, Level l = {}, std::vector<std::int16_t> p = {})
            : kind(k), hz(hz_), ms(ms_), startMs(start), level(l), pcm(std::move(p))
        {
        }
        Kind kind = Rest;
        int hz = 0;  // 0 for a rest
        int ms = 0;  // for samples: their length rounded to whole ms
        std::int64_t startMs = 0;  // virtual ms, or real ms (divided by the scale) since construction
        Level level{};             // the level a tone or the samples were asked at
        std::vector<std::int16_t> pcm;  // samples: what was heard, the level applied
        bool operator==(const Step& o) const { return kind == o.kind && hz == o.hz && ms == o.ms; }
    };

    explicit RecordingToneOutput(Timing timing = Timing::Virtual, double scale = 1.0);
    ~RecordingToneOutput() override;

    void tone(int hz, int ms) override;
    void rest(int ms) override;
    void toneAt(int hz, int ms, Level level) override;
    void samples(const std::int16_t* data, std::size_t count, Level level) override;
    ToneFault fault() const override { return faults_.get(); }

    // From the next step on, steps fail with `reason` (as a missing sound device would): they are not
    // noted and make fault() report the failure, but take their time. recover() makes them sound again.
    void failWith(const std::string& reason);
    void recover();

    // Virtual time: lets the steps run until the virtual clock reaches `ms` / `ms` more / without limit.
    void runUntil(std::int64_t ms);
    void advance(std::int64_t ms);
    void release() { runUntil(std::numeric_limits<std::int64_t>::max()); }
    // Virtual time reached by the steps that have ended.
    std::int64_t now() const;

    // Waits (up to `timeout` of real time) until at least `count` steps have begun.
    bool waitForSteps(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Virtual time: waits until a caller is held inside a step that ends beyond the horizon.
    bool waitUntilHeld(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    std::vector<Step> steps() const;
    // Every sample heard so far, in order: the pcm of the Samples steps joined.
    std::vector<std::int16_t> heardSamples() const;
    std::size_t stepCount() const;
    void clear();

private:
    void step(Step::Kind kind, int hz, int ms, Level level = {}, std::vector<std::int16_t> pcm = {},
              double exactMs = -1);


    const Timing timing_;
    const double scale_;
    const std::chrono::steady_clock::time_point origin_;
    mutable std::mutex m_;
    mutable std::condition_variable cv_;
    std::vector<Step> steps_;
    std::int64_t now_ = 0;
    std::int64_t horizon_ = 0;
    bool held_ = false;           // a caller waits in a step that ends beyond the horizon
    std::int64_t heldUntil_ = 0;  // end of the latest step
    StepPacer pacer_;             // real time only; used by the one caller thread
    std::string failure_;         // why steps fail; empty while they sound
    ToneFaultState faults_;
};

std::ostream& operator<<(std::ostream& os, const RecordingToneOutput::Step& s);

}  // namespace platform
