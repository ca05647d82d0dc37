#include "platform/testing/FakeClock.h"

#include "platform/CivilDate.h"

namespace platform {

FakeClock::FakeClock() { setClock(this); }

FakeClock::~FakeClock() { setClock(nullptr); }

LocalDateTime FakeClock::now() const
{
    const std::int64_t ms = ms_.load();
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
    return t;
}

void FakeClock::set(int year, int month, int day, int hour, int minute, int second, int millisecond)
{
    ms_ = (daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second) * 1000 + millisecond;
}

void FakeClock::setSeconds(std::int64_t seconds, int millisecond) { ms_ = seconds * 1000 + millisecond; }

void FakeClock::advanceMs(std::int64_t ms) { ms_ += ms; }

}  // namespace platform
