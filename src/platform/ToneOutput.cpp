#include "platform/ToneOutput.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace platform {

void ToneFaultState::failed(const std::string& reason)
{
    std::lock_guard lk(m_);
    ++fault_.steps;
    if (fault_.failing) return;
    fault_.failing = true;
    ++fault_.serial;
    fault_.reason = reason;
}

void ToneFaultState::played()
{
    std::lock_guard lk(m_);
    ++fault_.steps;
    fault_.failing = false;
}

ToneFault ToneFaultState::get() const
{
    std::lock_guard lk(m_);
    return fault_;
}

void applyLevel(const std::int16_t* in, std::size_t count, Level level, std::int16_t* out)
{
    const double a = std::clamp(static_cast<double>(level.start), 0.0, 1.0);
    const double b = std::clamp(static_cast<double>(level.end), 0.0, 1.0);
    if (a == 1.0 && b == 1.0) {
        std::copy_n(in, count, out);
        return;
    }
    const double slope = count > 0 ? (b - a) / static_cast<double>(count) : 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double g = a + slope * static_cast<double>(i);
        out[i] = static_cast<std::int16_t>(std::lround(static_cast<double>(in[i]) * g));
    }
}

StepPacer::Clock::time_point StepPacer::begin(Clock::duration length)
{
    const auto now = Clock::now();
    // Continue the timeline when this step follows the previous one closely; otherwise the player was idle
    // (or held up for long) and catching up would only shorten this step.
    const auto start = (now <= end_ + kSlack) ? end_ : now;
    end_ = start + std::max(length, Clock::duration::zero());
    return end_;
}

void StepPacer::waitUntil(Clock::time_point deadline)
{
    // sleep_until never returns early on a steady clock; a loop guards against spurious wake-ups anyway.
    while (Clock::now() < deadline) std::this_thread::sleep_until(deadline);
}

}  // namespace platform
