// The program icon is a real picture in every size the desktop asks for.
#include <gtest/gtest.h>

#include <QIcon>
#include <QSet>

#include "platform/qt/desktop/AppIcon.h"

// The parameter is the icon's edge in pixels.
class AppIconTest : public ::testing::TestWithParam<int> {};

TEST_P(AppIconTest, RoundFaceOnATransparentGround)
{
    const int size = GetParam();
    const QImage img = platform::appIconImage(size);
    ASSERT_EQ(img.size(), QSize(size, size));
    EXPECT_TRUE(img.hasAlphaChannel());
    // The bottom-left pixel (0, size - 1) lies outside the round face, so it must be fully
    // transparent.
    EXPECT_EQ(qAlpha(img.pixel(0, size - 1)), 0) << "the corner outside the round face is transparent";
    // A point at half the width and three quarters of the height, for example (16, 24) at size 32,
    // falls inside the face.
    const QPoint mid(size / 2, size * 3 / 4);
    EXPECT_EQ(qAlpha(img.pixel(mid)), 255) << "the face is opaque";

    QSet<QRgb> colours;
    // Only fully opaque pixels are counted, so the half-transparent edge pixels add no colours.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (qAlpha(img.pixel(x, y)) == 255) colours.insert(img.pixel(x, y));
    EXPECT_GE(colours.size(), 4) << "rim, face, hands and centre make a picture, not a blob";
}

INSTANTIATE_TEST_SUITE_P(Sizes, AppIconTest, ::testing::Values(16, 24, 32, 48, 64));

TEST(AppIconTest, IconOffersSmallAndLargeSizes)
{
    const QIcon icon = platform::appIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    EXPECT_EQ(icon.pixmap(32, 32).size(), QSize(32, 32));
}
