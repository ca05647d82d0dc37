#pragma once
// The local wall clock, replaceable for tests.
#include <cstdint>

namespace platform {

// A local date and time broken into its parts.
struct LocalDateTime {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    std::int64_t utcOffset = 0;  // local time minus UTC, in seconds, at this moment
};

class Clock {
public:
    virtual ~Clock() = default;
    // Local date and time now, with millisecond resolution.
    virtual LocalDateTime now() const = 0;
    // The UTC offset in force when the local clock read `local` (seconds since 1970-01-01 local); see
    // platform::utcOffsetAtLocal for the hours that occur twice or not at all. The system's time-zone data.
    virtual std::int64_t utcOffsetAtLocal(std::int64_t local, std::int64_t notAfterUtc) const;
};

// The clock the whole program reads. The system clock unless a test installed another.
const Clock& clock();

// Installs a clock (nullptr restores the system clock). The caller keeps ownership.
void setClock(const Clock* c);

// The system's local wall clock.
class SystemClock final : public Clock {
public:
    LocalDateTime now() const override;
};

}  // namespace platform
