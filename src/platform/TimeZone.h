#pragma once
// UTC offsets from the system's time-zone data (TZ, else /etc/localtime). Offsets are local time minus
// UTC in seconds (+32400 in Tokyo, -18000 in New York in winter).
#include <cstdint>

namespace platform {

// Seconds from 1899-12-30 00:00:00 to 1970-01-01 00:00:00 on the same clock.
inline constexpr std::int64_t kUnixEpochSeconds = 25569LL * 86400;

// The offset in force at the instant `utc` (seconds since 1970-01-01 00:00:00 UTC).
std::int64_t utcOffsetAtInstant(std::int64_t utc);

// The offset in force when the local clock read `local` (seconds since 1970-01-01 00:00:00 local).
// A local time that occurred twice (the clocks went back) takes the later of its instants that is not
// after `notAfterUtc`, the earliest one when both are after it; a local time that never occurred (the
// clocks went forward over it) takes the offset from before the change.
std::int64_t utcOffsetAtLocal(std::int64_t local, std::int64_t notAfterUtc);

}  // namespace platform
