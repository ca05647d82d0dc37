/*
 * Every playing call funnels into step(), which notes the step unless a failure is set, reports
 * played or failed to faults_, then spends the step's time. In real time StepPacer paces it. In
 * virtual time the caller waits under m_ until horizon_ reaches the step's end. runUntil and
 * advance move horizon_ and wake that wait, and waitForSteps and waitUntilHeld let a test thread
 * meet the player thread on the same condition variable cv_.
 */
#include "platform/testing/RecordingToneOutput.h"

#include <cmath>

namespace platform {

RecordingToneOutput::RecordingToneOutput(Timing timing, double scale)
    : timing_(timing), scale_(scale > 0 ? scale : 1.0), origin_(std::chrono::steady_clock::now())
{
}

RecordingToneOutput::~RecordingToneOutput() = default;

void RecordingToneOutput::tone(int hz, int ms) { step(Step::Tone, hz, ms); }

void RecordingToneOutput::toneAt(int hz, int ms, Level level) { step(Step::Tone, hz, ms, level); }

void RecordingToneOutput::samples(const std::int16_t* data, std::size_t count, Level level)
{
    std::vector<std::int16_t> heard(count);
    applyLevel(data, count, level, heard.data());
    // The exact length is kept beside the rounded ms, so real-time pacing of many short blocks
    // does not drift by the rounding.
    const double exact = static_cast<double>(count) * 1000.0 / kSampleRate;
    step(Step::Samples, 0, static_cast<int>(std::lround(exact)), level, std::move(heard), exact);
}

void RecordingToneOutput::rest(int ms) { step(Step::Rest, 0, ms); }

void RecordingToneOutput::step(Step::Kind kind, int hz, int ms, Level level, std::vector<std::int16_t> pcm,
                               double exactMs)
{
    // A negative ms takes no time, but the noted Step keeps the ms as given.
    const std::int64_t len = ms > 0 ? ms : 0;
    const double realLen = exactMs >= 0 ? exactMs : static_cast<double>(len);
    std::string failure;
    {
        std::lock_guard lk(m_);
        // Copied under the lock, so a failWith from the test thread takes effect at the next step,
        // never midway.
        failure = failure_;
    }
    // A failing output makes no sound, so nothing is noted, but the step takes its time all the same.
    const bool heard = failure.empty();
    if (heard) {
        faults_.played();
    } else {
        faults_.failed(failure);
    }
    if (timing_ == Timing::RealTime) {
        const std::chrono::duration<double, std::milli> scaled(realLen * scale_);
        const auto length = std::chrono::duration_cast<StepPacer::Clock::duration>(scaled);
        const auto end = pacer_.begin(length);
        {
            std::lock_guard lk(m_);
            // The start on the real timeline, divided by the scale back to unscaled ms: at scale
            // 0.1, a step starting 50 real ms after construction is noted at 500.
            const std::chrono::duration<double, std::milli> startReal = end - length - origin_;
            // Noted before the wait, so waitForSteps counts it as begun while it is still playing.
            if (heard) steps_.push_back({kind, hz, ms, std::llround(startReal.count() / scale_), level, std::move(pcm)});
        }
        cv_.notify_all();
        StepPacer::waitUntil(end);
        return;
    }

    std::unique_lock lk(m_);
    if (heard) steps_.push_back({kind, hz, ms, now_, level, std::move(pcm)});
    // E.g. now_ 0, a 200 ms tone, horizon_ 100: end 200 is beyond it, so held_ is set and the
    // caller waits; advance(100) raises horizon_ to 200, the step ends and now_ becomes 200.
    const std::int64_t end = now_ + len;
    heldUntil_ = end;
    held_ = end > horizon_;
    // Wakes waitForSteps and waitUntilHeld before this thread blocks.
    cv_.notify_all();
    cv_.wait(lk, [&] { return end <= horizon_; });
    held_ = false;
    now_ = end;
}

void RecordingToneOutput::failWith(const std::string& reason)
{
    std::lock_guard lk(m_);
    failure_ = reason;
}

void RecordingToneOutput::recover()
{
    std::lock_guard lk(m_);
    failure_.clear();
}

void RecordingToneOutput::runUntil(std::int64_t ms)
{
    {
        std::lock_guard lk(m_);
        horizon_ = ms;
        held_ = held_ && heldUntil_ > horizon_;  // a released step no longer counts as held, even before it wakes
    }
    cv_.notify_all();
}

void RecordingToneOutput::advance(std::int64_t ms)
{
    {
        std::lock_guard lk(m_);
        // Saturates, so advancing after release() cannot overflow.
        horizon_ = (horizon_ > std::numeric_limits<std::int64_t>::max() - ms) ? std::numeric_limits<std::int64_t>::max()
                                                                              : horizon_ + ms;
        held_ = held_ && heldUntil_ > horizon_;
    }
    cv_.notify_all();
}

std::int64_t RecordingToneOutput::now() const
{
    std::lock_guard lk(m_);
    return now_;
}

bool RecordingToneOutput::waitForSteps(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lk(m_);
    // Failing steps are not noted, so they never count toward `count`.
    return cv_.wait_for(lk, timeout, [&] { return steps_.size() >= count; });
}

bool RecordingToneOutput::waitUntilHeld(std::chrono::milliseconds timeout) const
{
    std::unique_lock lk(m_);
    return cv_.wait_for(lk, timeout, [&] { return held_; });
}

std::vector<RecordingToneOutput::Step> RecordingToneOutput::steps() const
{
    std::lock_guard lk(m_);
    return steps_;
}

std::vector<std::int16_t> RecordingToneOutput::heardSamples() const
{
    std::lock_guard lk(m_);
    std::vector<std::int16_t> all;
    // Only Samples steps carry pcm; tones and rests add nothing.
    for (const Step& s : steps_) all.insert(all.end(), s.pcm.begin(), s.pcm.end());
    return all;
}

std::size_t RecordingToneOutput::stepCount() const
{
    std::lock_guard lk(m_);
    return steps_.size();
}

void RecordingToneOutput::clear()
{
    std::lock_guard lk(m_);
    // Only the record is emptied; now_ and horizon_ keep their values.
    steps_.clear();
}

std::ostream& operator<<(std::ostream& os, const RecordingToneOutput::Step& s)
{
    // E.g. "tone 440/200 @0": the hz, the ms and the start time.
    if (s.kind == RecordingToneOutput::Step::Tone) return os << "tone " << s.hz << "/" << s.ms << " @" << s.startMs;
    if (s.kind == RecordingToneOutput::Step::Samples)
        return os << "samples " << s.pcm.size() << "/" << s.ms << " @" << s.startMs;
    return os << "rest " << s.ms << " @" << s.startMs;
}

}  // namespace platform
