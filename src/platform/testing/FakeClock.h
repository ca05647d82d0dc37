#pragma once
// A settable clock for tests. Installing it makes the whole program read it.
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

    void set(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);
    // Time-base seconds (from 1899-12-30 00:00:00) plus milliseconds.
    void setSeconds(std::int64_t seconds, int millisecond = 0);
    void advanceMs(std::int64_t ms);
    void advance(std::int64_t seconds) { advanceMs(seconds * 1000); }
    std::int64_t milliseconds() const { return ms_.load(); }

private:
    std::atomic<std::int64_t> ms_{0};  // since 1899-12-30 00:00:00.000
};

}  // namespace platform
