#include "clock/AnalogClock.h"

#include <cmath>

#include "platform/Angles.h"
#include "platform/Clock.h"

namespace analogclock {

namespace {

constexpr platform::Color RingColor{0xC08080};     // red 128, green 128, blue 192
constexpr platform::Color HourMinColor{0xFF0000};  // blue
constexpr platform::Color SecondColor{0x0000FF};   // red

// Nearest integer, an exact half going to the even neighbour (the default rounding mode): adding
// 1.5 * 2^52 leaves no bits below the unit, so the sum is rounded as the mode rounds, and taking it
// away again is exact. Without the math library's nearbyint (see platform/Angles.h).
int roundEven(double v)
{
    constexpr double Shift = 6755399441055744.0;  // 1.5 * 2^52; hands are far shorter than 2^51
    return static_cast<int>((v + Shift) - Shift);
}

int ceilInt(double v) { return static_cast<int>(std::ceil(v)); }

}  // namespace

TAnalogClock::TAnalogClock(platform::ImageControl& image) : Image(image), Canvas(image.canvas()) {}

void TAnalogClock::Paint()
{
    Image.setWidth(Image.height());

    const int half = Image.clientWidth() / 2;
    const int cx = Image.width() / 2;
    const int cy = Image.height() / 2;

    // The face under the hands depends on the size only; the surface may keep it from the last
    // second, so that only the hands are drawn anew.
    const auto size = static_cast<std::uint64_t>(Image.width()) << 32 | static_cast<std::uint32_t>(Image.height());
    if (Canvas.beginLayer(size)) {
        PaintFace(cx, cy);
        Canvas.endLayer();
    }
    PaintHands(cx, cy, half);
}

void TAnalogClock::PaintFace(int cx, int cy)
{
    Canvas.setBrushColor(platform::ButtonFaceColor);
    Canvas.fillRect(Image.clientRect());

    Canvas.setPenWidth(2);
    Canvas.setPenColor(RingColor);
    Canvas.ellipse(platform::Rect{0, 0, Image.width(), Image.height()});

    // Thirteen strokes, the last over the first, from 85 % to 99 % of the radius.
    Canvas.setPenWidth(1);
    const double r1x = cx / 10.0 * 8.5;
    const double r1y = cy / 10.0 * 8.5;
    const double r2x = cx / 10.0 * 9.9;
    const double r2y = cy / 10.0 * 9.9;
    for (int i = 0; i <= 12; ++i) {
        const auto [s, c] = platform::sinCosDegrees(30.0 * i - 90.0);
        Canvas.moveTo({ceilInt(cx + c * r1x), ceilInt(cy + s * r1y)});
        Canvas.lineTo({ceilInt(cx + c * r2x), ceilInt(cy + s * r2y)});
    }
}

void TAnalogClock::PaintHands(int cx, int cy, int half)
{
    const platform::LocalDateTime now = platform::clock().now();
    // In degrees clockwise from twelve.
    const double hourAngle = 30.0 * now.hour + 0.5 * now.minute;
    const double minuteAngle = 6.0 * now.minute + 0.1 * now.second;
    const double secondAngle = 6.0 * now.second;

    const auto hand = [&](double angle, int length, platform::Color color, int width) {
        const platform::SineCosine at = platform::sinCosDegrees(angle);
        Canvas.setPenColor(color);
        Canvas.setPenWidth(width);
        Canvas.moveTo({cx, cy});
        Canvas.lineTo({cx + roundEven(at.sin * length), cy + roundEven(-at.cos * length)});
    };
    // In this order, so that the second hand lies on top.
    hand(hourAngle, half * 6 / 10, HourMinColor, 2);
    hand(minuteAngle, half * 7 / 10, HourMinColor, 2);
    hand(secondAngle, half * 8 / 10, SecondColor, 1);
}

}  // namespace analogclock
