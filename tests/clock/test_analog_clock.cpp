// The analog clock face: drawing order, ring and marks, and where the hands end.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

#include "clock/AnalogClock.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/RecordingCanvas.h"

using analogclock::TAnalogClock;
using platform::CanvasOp;
using platform::Color;
using platform::Point;
using platform::RecordingImage;

namespace {

// Colours are 0xBBGGRR, so 0xFF0000 is blue and 0x0000FF is red; the ring's 0xC08080 is red 128,
// green 128, blue 192.
constexpr Color Blue{0xFF0000};
constexpr Color Red{0x0000FF};
constexpr Color Ring{0xC08080};

struct Hands {
    CanvasOp hour, minute, second;
};

// The last three lines drawn are the hands, hour first.
Hands handsOf(const RecordingImage& img)
{
    // recorder() is not const, hence the cast. at() throws when fewer than three lines were drawn,
    // so a missing hand fails the test instead of reading out of range.
    const auto lines = const_cast<RecordingImage&>(img).recorder().lines();
    const std::size_t n = lines.size();
    return {lines.at(n - 3), lines.at(n - 2), lines.at(n - 1)};
}

class AnalogClockTest : public ::testing::Test {
protected:
    // Paint reads the time from the FakeClock set here. Clearing the recorder leaves only this
    // paint's operations to inspect.
    Hands paintAt(int h, int m, int s, int ms = 0)
    {
        clock.set(2013, 6, 10, h, m, s, ms);
        image.recorder().clear();
        painter.Paint();
        return handsOf(image);
    }

    platform::FakeClock clock;
    // A square image is not reshaped by Paint, and its centre is 47 / 2 = 23 by integer division.
    RecordingImage image{47, 47};
    TAnalogClock painter{image};
};

struct HandCase {
    const char* name;
    int h, m, s;
    std::optional<Point> hour, minute, second;  // end points; unchecked where empty
};

class AnalogClockHandTest : public AnalogClockTest, public ::testing::WithParamInterface<HandCase> {};

}  // namespace

TEST_F(AnalogClockTest, ConstructionDrawsNothing)
{
    EXPECT_TRUE(image.recorder().ops().empty());
    EXPECT_EQ(image.width(), 47);
}

TEST_F(AnalogClockTest, WholeFaceInOrder)
{
    paintAt(10, 8, 0);
    const auto& ops = image.recorder().ops();
    // background, ring, 13 mark strokes, 3 hands: each stroke is a move and a line.
    ASSERT_EQ(ops.size(), 1u + 1u + 13u * 2u + 3u * 2u);

    EXPECT_EQ(ops[0].kind, CanvasOp::Kind::FillRect);
    EXPECT_EQ(ops[0].rect, (platform::Rect{0, 0, 47, 47}));
    EXPECT_EQ(ops[0].brushColor, platform::ButtonFaceColor);

    EXPECT_EQ(ops[1].kind, CanvasOp::Kind::Ellipse);
    EXPECT_EQ(ops[1].rect, (platform::Rect{0, 0, 47, 47}));
    EXPECT_EQ(ops[1].penColor, Ring);
    EXPECT_EQ(ops[1].penWidth, 2);
    EXPECT_EQ(ops[1].brushColor, platform::ButtonFaceColor);

    const auto lines = image.recorder().lines();
    ASSERT_EQ(lines.size(), 16u);
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(lines[i].penColor, Ring) << i;
        EXPECT_EQ(lines[i].penWidth, 1) << i;
    }
    EXPECT_EQ(lines[12].from, lines[0].from) << "the thirteenth stroke repeats the first";
    EXPECT_EQ(lines[12].to, lines[0].to);

    const Hands hands = handsOf(image);
    EXPECT_EQ(hands.hour.penColor, Blue);
    EXPECT_EQ(hands.hour.penWidth, 2);
    EXPECT_EQ(hands.minute.penColor, Blue);
    EXPECT_EQ(hands.minute.penWidth, 2);
    EXPECT_EQ(hands.second.penColor, Red);
    EXPECT_EQ(hands.second.penWidth, 1);
    // All three hands start at the centre, (23, 23).
    for (const CanvasOp& hand : {hands.hour, hands.minute, hands.second}) EXPECT_EQ(hand.from, (Point{23, 23}));
}

TEST_F(AnalogClockTest, HourMarksRunFromEightyFiveToNinetyNinePercent)
{
    paintAt(0, 0, 0);
    const auto lines = image.recorder().lines();
    // Radius 19.55 to 22.77 around (23, 23), rounded up; on the exact quarters either
    // neighbouring pixel is right, so compare with a tolerance of one.
    for (int i = 0; i < 12; ++i) {
        // Mark i lies 30 i degrees clockwise from twelve. The -90 makes 0 degrees point up on a
        // screen where y grows downward.
        const double a = (30.0 * i - 90.0) * std::numbers::pi / 180.0;
        const double x1 = 23 + std::cos(a) * 19.55, y1 = 23 + std::sin(a) * 19.55;
        const double x2 = 23 + std::cos(a) * 22.77, y2 = 23 + std::sin(a) * 22.77;
        EXPECT_NEAR(lines[i].from.x, std::ceil(x1), 1) << i;
        EXPECT_NEAR(lines[i].from.y, std::ceil(y1), 1) << i;
        EXPECT_NEAR(lines[i].to.x, std::ceil(x2), 1) << i;
        EXPECT_NEAR(lines[i].to.y, std::ceil(y2), 1) << i;
    }
    // Off the quarters the rounding up is unambiguous: one o'clock.
    EXPECT_EQ(lines[1].from, (Point{33, 7}));  // 23 + 9.775, 23 - 16.93
    EXPECT_EQ(lines[1].to, (Point{35, 4}));    // 23 + 11.385, 23 - 19.72
}

TEST_P(AnalogClockHandTest, HandEndPoints)
{
    const HandCase& c = GetParam();
    const Hands hands = paintAt(c.h, c.m, c.s);
    // An empty optional skips that hand, so a case checks only the hands it pins down.
    if (c.hour) {
        EXPECT_EQ(hands.hour.to, *c.hour);
    }
    if (c.minute) {
        EXPECT_EQ(hands.minute.to, *c.minute);
    }
    if (c.second) {
        EXPECT_EQ(hands.second.to, *c.second);
    }
}

// At 47 pixels the hands are 13, 16 and 18 long, so at twelve they end at y 10, 7 and 5. Midnight
// and noon draw alike, and so do 3 and 15 o'clock. The fourth argument names each case after its
// name field.
INSTANTIATE_TEST_SUITE_P(
    Times, AnalogClockHandTest,
    ::testing::Values(HandCase{"Midnight", 0, 0, 0, Point{23, 10}, Point{23, 7}, Point{23, 5}},
                      HandCase{"Noon", 12, 0, 0, Point{23, 10}, Point{23, 7}, Point{23, 5}},
                      HandCase{"Three", 3, 0, 0, Point{36, 23}, Point{23, 7}, Point{23, 5}},
                      HandCase{"Fifteen", 15, 0, 0, Point{36, 23}, Point{23, 7}, Point{23, 5}},
                      // 195 degrees: sin -0.2588 x 13 = -3.36, -cos 0.9659 x 13 = 12.56.
                      HandCase{"HalfPastSix", 6, 30, 0, Point{20, 36}, Point{23, 39}, Point{23, 5}},
                      HandCase{"ThirtySeconds", 9, 41, 30, std::nullopt, std::nullopt, Point{23, 41}},
                      // Minute hand moves with the seconds: 6 x 15 + 0.1 x 45 = 94.5 degrees.
                      HandCase{"MinuteHandCreeps", 0, 15, 45, std::nullopt, Point{39, 24}, Point{5, 23}},
                      // Hour hand moves with the minutes only: 30 x 9 + 0.5 x 20 = 280 degrees.
                      HandCase{"HourHandCreeps", 21, 20, 59, Point{10, 21}, std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The same second drawn at 0 and at 999 milliseconds must give the same hands, so the second hand
// steps once a second.
TEST_F(AnalogClockTest, MillisecondsAreIgnored)
{
    const Hands early = paintAt(4, 5, 6, 0);
    const Hands late = paintAt(4, 5, 6, 999);
    EXPECT_EQ(early.hour.to, late.hour.to);
    EXPECT_EQ(early.minute.to, late.minute.to);
    EXPECT_EQ(early.second.to, late.second.to);
}

TEST(AnalogClockShapeTest, ImageBecomesSquareOnFirstPaint)
{
    // Each case makes its own clock and image. On the first paint the image's width becomes its
    // height, so a 47 by 30 image narrows and a 20 by 60 image widens.
    struct Case {
        int w, h;
        Point centre;
        int hourLen, minuteLen, secondLen;
    };
    // half = 15 for 30 pixels: lengths 9, 10, 12; half = 30 for 60: 18, 21, 24.
    for (const Case& c : {Case{47, 30, {15, 15}, 9, 10, 12}, Case{20, 60, {30, 30}, 18, 21, 24}}) {
        platform::FakeClock clock;
        clock.set(2013, 6, 10, 0, 0, 0);
        RecordingImage image(c.w, c.h);
        TAnalogClock painter(image);
        EXPECT_EQ(image.width(), c.w) << "nothing changes before the first paint";
        painter.Paint();
        EXPECT_EQ(image.width(), c.h);
        EXPECT_EQ(image.height(), c.h);
        const auto& ops = image.recorder().ops();
        // The background and the ring both use the new square size.
        EXPECT_EQ(ops[0].rect, (platform::Rect{0, 0, c.h, c.h}));
        EXPECT_EQ(ops[1].rect, (platform::Rect{0, 0, c.h, c.h}));
        const Hands hands = handsOf(image);
        EXPECT_EQ(hands.hour.from, c.centre);
        EXPECT_EQ(hands.hour.to, (Point{c.centre.x, c.centre.y - c.hourLen}));
        EXPECT_EQ(hands.minute.to, (Point{c.centre.x, c.centre.y - c.minuteLen}));
        EXPECT_EQ(hands.second.to, (Point{c.centre.x, c.centre.y - c.secondLen}));
    }
}
