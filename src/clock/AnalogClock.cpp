#include "clock/AnalogClock.h"

#include <cmath>
#include <numbers>

#include "platform/Clock.h"

namespace analogclock {

namespace {

constexpr platform::Color RingColor{0xC08080};     // red 128, green 128, blue 192
constexpr platform::Color HourMinColor{0xFF0000};  // blue
constexpr platform::Color SecondColor{0x0000FF};   // red

constexpr double DegToRad = std::numbers::pi / 180.0;

// Nearest integer, an exact half going to the even neighbour (the default rounding mode).
int roundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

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
        const double a = (30.0 * i - 90.0) * DegToRad;
        const double c = std::cos(a);
        const double s = std::sin(a);
        Canvas.moveTo({ceilInt(cx + c * r1x), ceilInt(cy + s * r1y)});
        Canvas.lineTo({ceilInt(cx + c * r2x), ceilInt(cy + s * r2y)});
    }
}

void TAnalogClock::PaintHands(int cx, int cy, int half)
{
    const platform::LocalDateTime now = platform::clock().now();
    const double hourAngle = (30.0 * now.hour + 0.5 * now.minute) * DegToRad;
    const double minuteAngle = (6.0 * now.minute + 0.1 * now.second) * DegToRad;
    const double secondAngle = 6.0 * now.second * DegToRad;

    const auto hand = [&](double angle, int length, platform::Color color, int width) {
        Canvas.setPenColor(color);
        Canvas.setPenWidth(width);
        Canvas.moveTo({cx, cy});
        Canvas.lineTo({cx + roundEven(std::sin(angle) * length), cy + roundEven(-std::cos(angle) * length)});
    };
    // In this order, so that the second hand lies on top.
    hand(hourAngle, half * 6 / 10, HourMinColor, 2);
    hand(minuteAngle, half * 7 / 10, HourMinColor, 2);
    hand(secondAngle, half * 8 / 10, SecondColor, 1);
}

}  // namespace analogclock
