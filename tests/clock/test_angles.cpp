// Sine and cosine in degrees: the library's values to within rounding everywhere, and exact
// where the clock's marks and hands line up with the axes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/Angles.h"

using platform::sinCosDegrees;

TEST(Angles, AgreeWithTheMathLibraryEverywhereTheClockLooks)
{
    // Every tenth of a degree over two turns either way: the minute hand moves in tenths.
    for (int tenths = -7200; tenths <= 7200; ++tenths) {
        const double degrees = tenths / 10.0;
        const double radians = degrees * std::numbers::pi / 180.0;
        const auto [s, c] = sinCosDegrees(degrees);
        // The library's radians are themselves rounded: a few units in the last place.
        EXPECT_NEAR(s, std::sin(radians), 1e-15 * (1 + std::abs(degrees) / 90)) << degrees;
        EXPECT_NEAR(c, std::cos(radians), 1e-15 * (1 + std::abs(degrees) / 90)) << degrees;
    }
}

TEST(Angles, ExactOnTheAxes)
{
    const struct {
        double degrees, sin, cos;
    } cases[] = {
        {0, 0, 1},   {90, 1, 0},  {180, 0, -1}, {270, -1, 0}, {360, 0, 1},
        {-90, -1, 0}, {450, 1, 0}, {-180, 0, -1}, {720, 0, 1},
    };
    for (const auto& c : cases) {
        const auto at = sinCosDegrees(c.degrees);
        EXPECT_EQ(at.sin + 0.0, c.sin) << c.degrees;  // + 0.0: -0 counts as 0
        EXPECT_EQ(at.cos + 0.0, c.cos) << c.degrees;
    }
    // Halfway between the axes both are the same size, with the quadrant's signs.
    for (const double degrees : {45.0, 135.0, 225.0, 315.0}) {
        const auto at = sinCosDegrees(degrees);
        EXPECT_NEAR(std::abs(at.sin), std::numbers::sqrt2 / 2, 2e-16) << degrees;
        EXPECT_NEAR(std::abs(at.cos), std::numbers::sqrt2 / 2, 2e-16) << degrees;
        EXPECT_EQ(at.sin > 0, degrees < 180) << degrees;
        EXPECT_EQ(at.cos > 0, degrees < 90 || degrees > 270) << degrees;
    }
}
