#pragma once
// Sine and cosine of angles in degrees, for the clock face and the program's icon.
//
// Worked out here rather than by the math library: its trigonometry and tables are a quarter of
// a megabyte that would stay in memory all day for a few hands and marks. Exact at every
// multiple of 90 degrees (where the library's radians give 6e-17 for 0), and within an ulp or
// two of the exact value elsewhere.
#include <cstdint>
#include <numbers>

namespace platform {

struct SineCosine {
    double sin;
    double cos;
};

constexpr SineCosine sinCosDegrees(double degrees)
{
    // Whole quarter turns off first (exact), so that the rest lies within 45 degrees of zero.
    const double quarters = degrees / 90.0;
    const auto q = static_cast<std::int64_t>(quarters >= 0 ? quarters + 0.5 : quarters - 0.5);
    const double x = (degrees - static_cast<double>(q) * 90.0) * (std::numbers::pi / 180.0);
    const double x2 = x * x;
    // Taylor series, summed from the smallest term: within |x| <= pi/4 the first terms left out
    // (x^19/19!, x^18/18!) are below 1e-17.
    double s = 0, c = 0, sinTerm = x, cosTerm = 1;
    double sinTerms[9] = {}, cosTerms[9] = {};
    for (int k = 0; k < 9; ++k) {
        sinTerms[k] = sinTerm;
        cosTerms[k] = cosTerm;
        sinTerm *= -x2 / ((2 * k + 2) * (2 * k + 3));
        cosTerm *= -x2 / ((2 * k + 1) * (2 * k + 2));
    }
    for (int k = 8; k >= 0; --k) {
        s += sinTerms[k];
        c += cosTerms[k];
    }
    switch (q & 3) {
    case 0: return {s, c};
    case 1: return {c, -s};
    case 2: return {-s, -c};
    default: return {-c, s};
    }
}

}  // namespace platform
