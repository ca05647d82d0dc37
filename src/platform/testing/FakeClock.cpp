/*
 * Keeps the whole fake time as one atomic count of milliseconds. The count is local time on the
 * default clock and UTC once the clock is zoned. now() breaks the count into calendar fields, and
 * the setters build the count from calendar fields. The constructor installs the clock as the
 * program's clock and the destructor clears it.
 */
#include "platform/testing/FakeClock.h"

#include "platform/CivilDate.h"
#include "platform/TimeZone.h"

namespace platform {

FakeClock::FakeClock() { setClock(this); }

FakeClock::~FakeClock() { setClock(nullptr); }

namespace {

// The offset in force at the UTC reading `utcMs` (ms since 1899-12-30 UTC).
std::int64_t offsetAtUtcMs(std::int64_t utcMs) { return utcOffsetAtInstant(floorDiv(utcMs, 1000) - kUnixEpochSeconds); }

}  // namespace

LocalDateTime FakeClock::now() const
{
    std::int64_t ms = ms_.load();
    std::int64_t offset = 0;
    // On a zoned clock the offset in force at that UTC instant, in seconds, is added: an offset of
    // 3600 adds 3600000 ms.
    if (zoned_) {
        offset = offsetAtUtcMs(ms);
        ms += offset * 1000;
    }
    // floorDiv keeps rest within one day even before the base date: ms = -1 gives days = -1 and
    // rest = 86399999, which reads 23:59:59.999 of the day before.
    const std::int64_t days = floorDiv(ms, 86400000);
    std::int64_t rest = ms - days * 86400000;
    const CivilDate d = civilFromDays(days);
    LocalDateTime t;
    t.year = d.year;
    t.month = d.month;
    t.day = d.day;
    t.hour = static_cast<int>(rest / 3600000);
    rest %= 3600000;
    t.minute = static_cast<int>(rest / 60000);
    rest %= 60000;
    t.second = static_cast<int>(rest / 1000);
    t.millisecond = static_cast<int>(rest % 1000);
    t.utcOffset = offset;
    return t;
}

std::int64_t FakeClock::utcOffsetAtLocal(std::int64_t local, std::int64_t notAfterUtc) const
{
    return zoned_ ? platform::utcOffsetAtLocal(local, notAfterUtc) : 0;
}

void FakeClock::followSystemZone()
{
    // A second call does nothing, because ms_ already holds UTC.
    if (zoned_) return;
    const std::int64_t local = ms_;
    zoned_ = true;
    const std::int64_t localSec = floorDiv(local, 1000) - kUnixEpochSeconds;
    // The local offset is subtracted, so now() reads back the same local time as before the
    // switch.
    ms_ = local - platform::utcOffsetAtLocal(localSec, INT64_MIN) * 1000;
}

void FakeClock::setUtc(int year, int month, int day, int hour, int minute, int second, int millisecond)
{
    // Written with no offset at all; on an unzoned clock this equals set().
    ms_ = (daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second) * 1000 + millisecond;
}

void FakeClock::set(int year, int month, int day, int hour, int minute, int second, int millisecond)
{
    setSeconds(daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second, millisecond);
}

void FakeClock::setSeconds(std::int64_t seconds, int millisecond)
{
    std::int64_t ms = seconds * 1000 + millisecond;
    // Local time is turned into UTC: with an offset of 3600, ms drops by 3600000.
    if (zoned_) ms -= platform::utcOffsetAtLocal(seconds - kUnixEpochSeconds, INT64_MIN) * 1000;
    ms_ = ms;
}

// Moves the stored count, so a zoned clock advances in UTC and shows its zone's offset changes
// through now().
void FakeClock::advanceMs(std::int64_t ms) { ms_ += ms; }

}  // namespace platform
