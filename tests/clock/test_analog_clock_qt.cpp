// The clock face drawn for real into the toolkit's image control.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include "clock/AnalogClock.h"
#include "platform/qt/controls/QtCanvas.h"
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

namespace {

QImage paintedAt(platform::QtImage& image, analogclock::TAnalogClock& painter, platform::FakeClock& clock, int h, int m,
                 int sec)
{
    clock.set(2013, 6, 10, h, m, sec);
    painter.Paint();
    return image.picture().copy();
}

}  // namespace

// The face is kept from one second to the next: the picture of a second must be the one a
// fresh image draws, with no hand of an earlier second left on it, and a new size or new
// desktop colours must draw the face again.
TEST(AnalogClockOnScreenTest, KeptFaceDrawsLikeAFreshOne)
{
    platform::FakeClock clock;
    platform::QtImage image;
    image.resize(47, 47);
    analogclock::TAnalogClock painter(image);
    const struct {
        int h, m, s, size;
    } seconds[] = {{3, 0, 0, 47}, {3, 0, 1, 47}, {9, 45, 30, 47}, {9, 45, 31, 47}, {12, 0, 0, 61}, {6, 30, 15, 61}};
    for (const auto& t : seconds) {
        image.resize(t.size, t.size);
        const QImage kept = paintedAt(image, painter, clock, t.h, t.m, t.s);

        platform::QtImage freshImage;
        freshImage.resize(t.size, t.size);
        analogclock::TAnalogClock freshPainter(freshImage);
        EXPECT_EQ(kept, paintedAt(freshImage, freshPainter, clock, t.h, t.m, t.s))
            << t.h << ":" << t.m << ":" << t.s << " at " << t.size << " px";
    }

    const QPalette before = QApplication::palette();
    QPalette green = before;
    green.setColor(QPalette::Button, QColor(0, 160, 0));
    QApplication::setPalette(green);
    const QImage recoloured = paintedAt(image, painter, clock, 6, 30, 16);
    QApplication::setPalette(before);
    EXPECT_EQ(recoloured.pixelColor(0, 0), QColor(0, 160, 0)) << "the face drawn again in the new colours";
}

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
