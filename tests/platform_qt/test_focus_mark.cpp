// The mark of the keyboard focus on a speed button and on the selected tab: drawn where the
// user sees it, readable on a light and a dark face, and clear of the caption, at the scale the
// test runs at (it runs at 100 % and, as test_readable_150, at 150 %).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include "platform/qt/controls/Fonts.h"
#include "platform/qt/controls/Readable.h"
#include "platform/qt/controls/SpeedButton.h"
#include "platform/qt/controls/TabControl.h"

using namespace platform;

namespace {

int distance(const QColor& a, const QColor& b)
{
    // The sum of the channel differences, from 0 for equal colours to 765 for black against white.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The pixels where two renderings differ.
QImage differing(const QImage& a, const QImage& b)
{
    // A one-bit mask that is 1 where the two shots differ by more than 24. The loops read b at a's
    // size, so b must be at least as large as a.
    QImage mask(a.size(), QImage::Format_Mono);
    mask.fill(0);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (distance(a.pixelColor(x, y), b.pixelColor(x, y)) > 24) mask.setPixel(x, y, 1);
    return mask;
}

int countSet(const QImage& mask)
{
    int n = 0;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) n += mask.pixelIndex(x, y);
    return n;
}

// Mark pixels that touch the caption's ink (the same pixel or one of its eight neighbours).
int touching(const QImage& mark, const QImage& ink)
{
    int n = 0;
    for (int y = 0; y < mark.height(); ++y)
        for (int x = 0; x < mark.width(); ++x) {
            if (!mark.pixelIndex(x, y)) continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < ink.width() && ny < ink.height() && ink.pixelIndex(nx, ny)) {
                        ++n;
                        // Setting both dx and dy to 2 ends both inner loops, so a mark pixel
                        // counts once however many ink neighbours it has.
                        dx = dy = 2;
                    }
                }
        }
    return n;
}

// The least contrast of the mark's pixels against the colour most of the control has.
double weakestMark(const QImage& shot, const QImage& mark, const QColor& face)
{
    // This is the starting value, which an empty mark returns unchanged.
    double weakest = 21;
    for (int y = 0; y < mark.height(); ++y)
        for (int x = 0; x < mark.width(); ++x)
            if (mark.pixelIndex(x, y)) weakest = std::min(weakest, colors::contrast(shot.pixelColor(x, y), face));
    return weakest;
}

struct Palette {
    const char* name;
    QColor face, text;
};
// The light row's colours are invalid, so SetUp leaves the application palette as it is. Dark sets
// a grey face of 53 with white text.
const Palette Palettes[] = {{"light", {}, {}}, {"dark", QColor(53, 53, 53), Qt::white}};

class FocusMark : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        before = QApplication::palette();
        const Palette& p = Palettes[GetParam()];
        if (p.face.isValid()) {
            QPalette pal(p.face);
            pal.setColor(QPalette::Window, p.face);
            pal.setColor(QPalette::WindowText, p.text);
            pal.setColor(QPalette::ButtonText, p.text);
            QApplication::setPalette(pal);
        }
        window.resize(420, 120);
        window.show();
        window.activateWindow();
        // The test waits until the window is active before any focus shot is taken.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override { QApplication::setPalette(before); }

    QImage shot(QWidget* w)
    {
        QCoreApplication::processEvents();
        // The grab is converted to RGB32 so that every shot compared by differing has the same
        // format.
        return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    QPalette before;
    QWidget window;
};

}  // namespace

TEST_P(FocusMark, OnASpeedButtonShowsAndKeepsClearOfTheCaption)
{
    const struct {
        const char* caption;
        QSize size;
        QFont font;
        bool down;
    } buttons[] = {
        {"+10", {41, 29}, proportionalFont(16, true), false},
        {"00:00:00", {81, 25}, fixedFont(15), false},
        {"開始", {48, 58}, proportionalFont(12), true},
        {"アラーム音停止\r強制表示の解除", {177, 57}, proportionalFont(16), false},
        {"←", {31, 28}, fixedFont(19, true), false},
    };
    for (const auto& c : buttons) {
        SCOPED_TRACE(c.caption);
        // other is a second focusable button that takes the focus away from b for the shots
        // without focus.
        auto* other = new SpeedButton(&window);  // somewhere for the focus to be instead
        other->setFocusPolicy(Qt::StrongFocus);
        other->setGeometry(300, 0, 40, 20);
        auto* b = new SpeedButton(&window);
        b->setFocusPolicy(Qt::StrongFocus);
        b->setGeometry(QRect(QPoint(10, 10), c.size));
        b->setFont(c.font);
        if (c.down) {
            b->setGroupIndex(7);
            b->setAllowAllUp(true);
            b->setDown(true);
        }
        other->show();
        b->show();
        const QString caption = QString::fromUtf8(c.caption);

        // There are three shots. plain has neither caption nor focus. focusedBlank differs from
        // plain only by the focus mark. focused differs from focusedBlank only by the caption's
        // ink.
        other->setFocus();
        b->setCaption(QString());
        const QImage plain = shot(b);
        b->setFocus();
        ASSERT_TRUE(b->hasFocus());
        const QImage focusedBlank = shot(b);
        b->setCaption(caption);
        const QImage focused = shot(b);

        const QImage mark = differing(focusedBlank, plain);
        const QImage ink = differing(focused, focusedBlank);
        // The threshold is two thirds of the perimeter. At 41 by 29 that is 2 * 70 / 3 = 46
        // pixels.
        EXPECT_GT(countSet(mark), 2 * (c.size.width() + c.size.height()) / 3) << "a mark all round";
        EXPECT_GT(countSet(ink), 10) << "the caption is drawn";
        EXPECT_EQ(touching(mark, ink), 0) << "the mark touches the caption";
        // A button held down needs only 2.0 of contrast against buttonFace. Every other button
        // needs colors::MarkContrast.
        EXPECT_GE(weakestMark(focused, mark, colors::buttonFace()), c.down ? 2.0 : colors::MarkContrast);
        delete b;
        delete other;
    }
}

TEST_P(FocusMark, OnTheSelectedTabKeepsClearOfTheCaption)
{
    for (int height : {18, 24}) {
        SCOPED_TRACE(height);
        auto* tabs = new TabControl(&window);
        tabs->setFont(proportionalFont(12));
        tabs->setGeometry(0, 0, 420, 120);
        tabs->setTabHeight(height);
        // A fixed tab width keeps each tab's rectangle the same when the captions are swapped for
        // blanks.
        tabs->setTabWidth(150);  // the same places with and without captions
        tabs->setTabs({QStringLiteral("[T] 動作 00:04:59"), QStringLiteral("[Wake] 動作 00:50:00")});
        tabs->setTabIndex(1);
        auto* other = new SpeedButton(&window);
        other->setFocusPolicy(Qt::StrongFocus);
        other->setGeometry(380, 100, 30, 15);
        tabs->show();
        other->show();
        // Focus is on other for both the plain and blank shots, so neither of them holds a mark.
        other->setFocus();
        const QImage plain = shot(tabs);
        tabs->setFocus();
        ASSERT_TRUE(tabs->hasFocus());
        const QImage focused = shot(tabs);
        const QStringList captions = tabs->tabs();
        other->setFocus();
        // Single-space captions keep both tabs but draw no ink, so plain against blank leaves only
        // the captions.
        tabs->setTabs({QStringLiteral(" "), QStringLiteral(" ")});
        const QImage blank = shot(tabs);
        tabs->setTabs(captions);

        const QImage mark = differing(focused, plain);
        const QImage ink = differing(plain, blank);
        EXPECT_GT(countSet(mark), 20) << "a mark";
        EXPECT_GT(countSet(ink), 20) << "captions drawn";
        EXPECT_EQ(touching(mark, ink), 0) << "the mark touches the caption";
        // Only on the selected tab.
        const qreal k = tabs->devicePixelRatioF();
        // tabRect is in logical pixels while the grab is in device pixels. Scaling by
        // devicePixelRatioF makes them match; at 150 % a 150-wide tab covers 225 pixels.
        const QRect selected =
            QRectF(QRectF(tabs->tabRect(1)).topLeft() * k, QSizeF(tabs->tabRect(1).size()) * k).toAlignedRect();
        for (int y = 0; y < mark.height(); ++y)
            for (int x = 0; x < mark.width(); ++x)
                if (mark.pixelIndex(x, y)) {
                    ASSERT_TRUE(selected.contains(x, y)) << x << "," << y;
                }
        delete tabs;
        delete other;
    }
}

// Each instance is named after its palette, light or dark.
INSTANTIATE_TEST_SUITE_P(Palettes, FocusMark, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& i) { return Palettes[i.param].name; });
