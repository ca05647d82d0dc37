#pragma once
// A settable clock for tests. Installing it makes the whole program read it.
//
// By default it is a local clock in a zone without offset changes (UTC offset 0): set() and advance()
// move the local time itself. After followSystemZone() it keeps UTC and shows it in the zone the
// system's time-zone data names (set TZ and call tzset() first), so advancing it walks across that
// zone's daylight-saving changes as a real clock would.
#include <atomic>
#include <cstdint>

#include "platform/Clock.h"

namespace platform {

class FakeClock final : public Clock {
public:
    // Installs itself as the program's clock for its lifetime.
    FakeClock();
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    LocalDateTime now() const override;
    std::int64_t utcOffsetAtLocal(std::int64_t local, std::int64_t notAfterUtc) const override;

    // From now on the clock keeps UTC and reads as local time in the system's zone. The local time it
    // reads is kept.
    void followSystemZone();
    // UTC date and time (zoned clock only; on the default clock the same as set()).
    void setUtc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);

    // Local date and time. On a zoned clock a local time that occurs twice is its first occurrence.
    void set(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);
    // Time-base seconds (from 1899-12-30 00:00:00) plus milliseconds.
    void setSeconds(std::int64_t seconds, int millisecond = 0);
    void advanceMs(std::int64_t ms);
    void advance(std::int64_t seconds) { advanceMs(seconds * 1000); }
    std::int64_t milliseconds() const { return ms_.load(); }

private:
    std::atomic<std::int64_t> ms_{0};  // since 1899-12-30 00:00:00.000, local (UTC when zoned)
    std::atomic<bool> zoned_{false};
};

}  // namespace platform
