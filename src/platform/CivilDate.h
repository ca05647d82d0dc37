#pragma once
// Proleptic Gregorian calendar arithmetic on day numbers counted from 1899-12-30
// (day 0 of the time base). Pure arithmetic, valid far beyond any clock value.
#include <cstdint>

namespace platform {

struct CivilDate {
    int year;
    int month;  // 1..12
    int day;    // 1..31
};

// Days from 1899-12-30 to the given date (negative before it).
constexpr std::int64_t daysFromCivil(int y, int m, int d)
{
    // Howard Hinnant's days_from_civil, shifted from 1970-01-01 to 1899-12-30.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + 25569;
}

constexpr CivilDate civilFromDays(std::int64_t z)
{
    z -= 25569;
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = yoe + era * 400;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return CivilDate{static_cast<int>(y + (m <= 2)), m, d};
}

static_assert(daysFromCivil(1899, 12, 30) == 0);
static_assert(daysFromCivil(1970, 1, 1) == 25569);
static_assert(daysFromCivil(2013, 6, 10) * 86400 == 3579984000LL);

// Floor division and modulo for negative values.
constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
constexpr std::int64_t floorMod(std::int64_t a, std::int64_t b) { return a - floorDiv(a, b) * b; }

}  // namespace platform
