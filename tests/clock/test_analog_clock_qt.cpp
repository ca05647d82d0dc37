// The clock face drawn for real into the toolkit's image control.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include "clock/AnalogClock.h"
#include "platform/qt/QtCanvas.h"
#include "platform/testing/FakeClock.h"

TEST(AnalogClockOnScreenTest, ThreeOClockInColour)
{
    platform::FakeClock clock;
    clock.set(2013, 6, 10, 3, 0, 0);
    platform::QtImage image;
    image.resize(60, 47);
    analogclock::TAnalogClock painter(image);
    painter.Paint();

    const QImage& pic = image.picture();
    ASSERT_EQ(pic.size(), QSize(47, 47)) << "the control became square";
    EXPECT_EQ(pic.pixelColor(0, 0), QApplication::palette().color(QPalette::Button)) << "background outside the ring";
    EXPECT_EQ(pic.pixelColor(30, 23), QColor(0, 0, 255)) << "blue hour hand towards three";
    EXPECT_EQ(pic.pixelColor(23, 12), QColor(255, 0, 0)) << "red second hand on top of the blue minute hand";
    const QColor ring = pic.pixelColor(0, 23);  // antialiased: within a shade of the ring colour
    EXPECT_NEAR(ring.red(), 128, 6) << "the ring at nine o'clock on the edge";
    EXPECT_NEAR(ring.green(), 128, 6);
    EXPECT_NEAR(ring.blue(), 192, 6);
}

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
