#include "platform/TimeZone.h"

#include <algorithm>

namespace platform {

std::int64_t utcOffsetAtLocal(std::int64_t local, std::int64_t notAfterUtc)
{
    // Every offset lies within a day of UTC and zones change at most once in two days, so the offsets in
    // force a day either side are all the candidates; a candidate counts when its instant really has it.
    constexpr std::int64_t day = 86400;
    const std::int64_t probes[3] = {utcOffsetAtInstant(local - day), utcOffsetAtInstant(local),
                                    utcOffsetAtInstant(local + day)};
    bool found = false;
    std::int64_t best = 0, bestInstant = 0;
    for (const std::int64_t offset : probes) {
        const std::int64_t instant = local - offset;
        if (utcOffsetAtInstant(instant) != offset) continue;
        const bool better = !found ||
                            (instant <= notAfterUtc && (bestInstant > notAfterUtc || instant > bestInstant)) ||
                            (instant > notAfterUtc && bestInstant > notAfterUtc && instant < bestInstant);
        if (better) {
            found = true;
            best = offset;
            bestInstant = instant;
        }
    }
    // Skipped by the change: the offset of the day before, under which this reading came about.
    return found ? best : probes[0];
}

}  // namespace platform
