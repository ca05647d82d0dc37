/*
 * clock() reads the installed clock with acquire ordering, paired with setClock's release, and
 * falls back to the static system clock when none is installed.
 */
#include "platform/Clock.h"

#include <atomic>

#include "platform/TimeZone.h"

namespace platform {

namespace {
const SystemClock systemClock;
std::atomic<const Clock*> installed{nullptr};
}  // namespace

const Clock& clock()
{
    const Clock* c = installed.load(std::memory_order_acquire);
    return c ? *c : systemClock;
}

std::int64_t Clock::utcOffsetAtLocal(std::int64_t local, std::int64_t notAfterUtc) const
{
    return platform::utcOffsetAtLocal(local, notAfterUtc);
}

void setClock(const Clock* c) { installed.store(c, std::memory_order_release); }

}  // namespace platform
