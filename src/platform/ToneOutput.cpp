#include "platform/ToneOutput.h"

#include <algorithm>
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
