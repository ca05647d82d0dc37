// The menu bar's arrow for menus that do not fit: drawn by the program in the colour of button
// text, so it shows on light, dark and high-contrast palettes alike.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QStyle>
#include <QToolButton>

#include "platform/qt/controls/DesktopStyle.h"

namespace {

// The program's style for the application during a test, the toolkit's own again afterwards.
class StyleScope {
public:
    StyleScope() : name_(QApplication::style()->name()) { platform::useDesktopStyle(); }
    ~StyleScope() { QApplication::setStyle(name_); }

private:
    QString name_;
};

// Restores the application's palette at the end of a test.
class PaletteScope {
public:
    explicit PaletteScope(const QPalette& palette) : saved_(QApplication::palette()) { QApplication::setPalette(palette); }
    ~PaletteScope() { QApplication::setPalette(saved_); }

private:
    QPalette saved_;
};

QPalette paletteOf(const QColor& face, const QColor& text)
{
    QPalette p(face);
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) p.setColor(role, text);
    for (auto role : {QPalette::Window, QPalette::Button, QPalette::Base}) p.setColor(role, face);
    return p;
}

bool near(QRgb got, const QColor& want, int tolerance)
{
    return std::abs(qRed(got) - want.red()) <= tolerance && std::abs(qGreen(got) - want.green()) <= tolerance &&
           std::abs(qBlue(got) - want.blue()) <= tolerance;
}

}  // namespace

TEST(DesktopStyle, TheMenuBarsOverflowArrowIsDrawnInTheTextColour)
{
    const struct {
        const char* name;
        QColor face, text;
    } palettes[] = {
        {"light", QColor(239, 239, 239), Qt::black},
        {"dark", QColor(45, 45, 45), QColor(230, 230, 230)},
        {"high contrast", Qt::black, Qt::yellow},
    };
    const StyleScope style;
    for (const auto& c : palettes) {
        PaletteScope scope(paletteOf(c.face, c.text));
        QWidget window;
        auto* bar = new QMenuBar(&window);
        for (const char* title : {"File", "Timer", "Alarm", "Settings", "Tools", "Help"})
            bar->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("x"));
        bar->setGeometry(0, 0, 90, bar->sizeHint().height());
        window.resize(90, 40);
        window.show();
        QApplication::processEvents();

        auto* arrow = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        ASSERT_NE(arrow, nullptr) << c.name;
        ASSERT_TRUE(arrow->isVisible()) << c.name << ": the menus fit after all";
        const QImage shot = arrow->grab().toImage();
        // Two chevrons side by side: along the button's middle row, two separate strokes of the
        // text colour.
        const int y = shot.height() / 2;
        int strokes = 0;
        bool inStroke = false;
        for (int x = 0; x < shot.width(); ++x) {
            const bool ink = near(shot.pixel(x, y), c.text, 60);
            if (ink && !inStroke) ++strokes;
            inStroke = ink;
        }
        EXPECT_EQ(strokes, 2) << c.name;
        int ink = 0;
        for (int yy = 0; yy < shot.height(); ++yy)
            for (int x = 0; x < shot.width(); ++x) ink += near(shot.pixel(x, yy), c.text, 60);
        EXPECT_GE(ink, 8) << c.name;
    }
}

TEST(DesktopStyle, OtherIconsAreTheStylesOwn)
{
    platform::DesktopStyle style(QStringLiteral("fusion"));
    const QIcon icon = style.standardIcon(QStyle::SP_DialogOkButton);
    // The underlying style's icon, not the program's arrow.
    EXPECT_FALSE(icon.isNull());
    EXPECT_NE(icon.cacheKey(), style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).cacheKey());
}
