// The image control on the toolkit: its picture follows the drawing calls and its size,
// and a click on it is reported.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>

#include "platform/qt/controls/QtCanvas.h"

using namespace platform;

namespace {
// Antialiased edges may blend a shade or two with what lies under them.
::testing::AssertionResult near(const QColor& got, const QColor& want, int tolerance = 6)
{
    // Each channel is compared on its own within the tolerance, and alpha is not looked at.
    if (std::abs(got.red() - want.red()) <= tolerance && std::abs(got.green() - want.green()) <= tolerance &&
        std::abs(got.blue() - want.blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got.name().toStdString() << ", want "
                                         << want.name().toStdString();
}
}  // namespace

// Color keeps blue in the high byte and red in the low byte. For example, 0xC08080 splits into
// blue C0 (192), green 80 (128) and red 80 (128), giving QColor(128, 128, 192).
TEST(QtCanvasTest, ToolkitColourValuesAreBlueHighRedLow)
{
    EXPECT_EQ(toQColor(Color{0xC08080}), QColor(128, 128, 192));
    EXPECT_EQ(toQColor(Color{0xFF0000}), QColor(0, 0, 255));
    EXPECT_EQ(toQColor(Color{0x0000FF}), QColor(255, 0, 0));
    EXPECT_EQ(toQColor(Color::rgb(1, 2, 3)), QColor(1, 2, 3));
    // ButtonFaceColor is no fixed value: it becomes whatever button colour the application palette
    // holds.
    EXPECT_EQ(toQColor(ButtonFaceColor), QApplication::palette().color(QPalette::Button));
}

TEST(QtImageTest, DrawingCallsReachThePicture)
{
    QtImage image;
    image.resize(47, 47);
    Canvas& c = image.canvas();
    c.setBrushColor(Color::rgb(10, 20, 30));
    c.fillRect(image.clientRect());
    // 0x0000FF is red here, as the colour test above shows. The pen set before each moveTo and
    // lineTo pair is the one that line is drawn with.
    c.setPenColor(Color{0x0000FF});
    c.setPenWidth(1);
    c.moveTo({5, 20});
    c.lineTo({40, 20});
    c.setPenColor(Color{0xFF0000});
    c.setPenWidth(2);
    c.moveTo({23, 23});
    c.lineTo({23, 5});

    // The picture is read back without showing the widget, so drawing takes effect on it at once.
    const QImage& pic = image.picture();
    ASSERT_EQ(pic.size(), QSize(47, 47));
    EXPECT_EQ(pic.pixelColor(0, 0), QColor(10, 20, 30));
    EXPECT_EQ(pic.pixelColor(46, 46), QColor(10, 20, 30));
    // (20, 20) lies on the horizontal line at y 20, left of the vertical line at x 23.
    EXPECT_EQ(pic.pixelColor(20, 20), QColor(255, 0, 0)) << "red line across";
    EXPECT_EQ(pic.pixelColor(23, 12), QColor(0, 0, 255)) << "blue line upwards";
    EXPECT_EQ(pic.pixelColor(40, 30), QColor(10, 20, 30)) << "nothing drawn elsewhere";
}

TEST(QtImageTest, EllipseIsOutlinedAndFilledInsideItsBox)
{
    QtImage image;
    image.resize(47, 47);
    Canvas& c = image.canvas();
    c.setBrushColor(Color::rgb(0, 0, 0));
    c.fillRect(image.clientRect());
    c.setBrushColor(Color::rgb(255, 255, 255));
    c.setPenColor(Color{0xC08080});
    c.setPenWidth(2);
    // The ellipse is outlined with the pen and filled with the brush, inscribed in the 47 by 47
    // box. The 2-pixel ring therefore meets the edges at their midpoints, and the corners keep the
    // black fill.
    c.ellipse(Rect{0, 0, 47, 47});

    const QImage& pic = image.picture();
    EXPECT_EQ(pic.pixelColor(23, 23), QColor(255, 255, 255)) << "filled with the brush";
    EXPECT_TRUE(near(pic.pixelColor(0, 23), QColor(128, 128, 192))) << "the ring touches the left edge";
    EXPECT_TRUE(near(pic.pixelColor(23, 46), QColor(128, 128, 192))) << "and the bottom edge";
    EXPECT_EQ(pic.pixelColor(0, 0), QColor(0, 0, 0)) << "corners outside the ring";
}

// setWidth keeps the height at 47 and resizes the widget and its picture at once, with no show or
// resize event needed.
TEST(QtImageTest, SetWidthResizesControlAndPictureEvenWhileHidden)
{
    QtImage image;
    image.resize(60, 47);
    ASSERT_FALSE(image.isVisible());
    image.setWidth(47);
    EXPECT_EQ(image.width(), 47);
    // width() belongs to the control. QWidget::width() is checked as well, so both must agree.
    EXPECT_EQ(image.QWidget::width(), 47);
    EXPECT_EQ(image.height(), 47);
    EXPECT_EQ(image.clientRect(), (Rect{0, 0, 47, 47}));
    EXPECT_EQ(image.picture().size(), QSize(47, 47));
}

TEST(QtImageTest, ClickNeedsPressAndReleaseOverTheImage)
{
    QWidget window;
    window.resize(200, 200);
    // The window owns the image and deletes it.
    auto* image = new QtImage(&window);
    image->setGeometry(10, 10, 47, 47);
    window.show();
    QSignalSpy clicks(image, &QtImage::clicked);

    // Points are given in the image's own coordinates.
    QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(clicks.count(), 1);
    QTest::mouseClick(image, Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_EQ(clicks.count(), 1) << "the right button is no click";
    QTest::mousePress(image, Qt::LeftButton, {}, QPoint(20, 20));
    // The press lands on the image, but (100, 100) lies beyond its 47 pixels, so releasing there
    // gives no click.
    QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(clicks.count(), 1) << "released away from the image";
}
