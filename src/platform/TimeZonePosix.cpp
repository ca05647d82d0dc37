// UTC offsets from the C library's zone data (TZ, else /etc/localtime).
#include <ctime>

#include "platform/TimeZone.h"

namespace platform {

std::int64_t utcOffsetAtInstant(std::int64_t utc)
{
    const std::time_t t = static_cast<std::time_t>(utc);
    std::tm tm{};
    if (::localtime_r(&t, &tm) == nullptr) return 0;
    return tm.tm_gmtoff;
}

}  // namespace platform
