// The colour of every text and mark: the contrast maths, the readable variant of a colour, and
// what the controls draw with it on a light and a dark palette.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cmath>
#include <vector>

#include "platform/qt/controls/Fonts.h"
#include "platform/qt/controls/Panels.h"
#include "platform/qt/controls/Readable.h"
#include "platform/qt/controls/StaticText.h"

using namespace platform;
using colors::contrast;
using colors::readableOn;

namespace {

const QColor DarkFace(53, 53, 53);
const QColor LightFace(239, 239, 239);

int hueDistance(const QColor& a, const QColor& b)
{
    const int d = std::abs(a.toHsl().hslHue() - b.toHsl().hslHue()) % 360;
    return std::min(d, 360 - d);
}

}  // namespace

TEST(ContrastRatio, MatchesTheKnownValues)
{
    const struct {
        QColor a, b;
        double ratio;
    } cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::black, 21.0},              // either way round
        {QColor(118, 118, 118), Qt::white, 4.54},  // the lightest grey that reads on white
        {QColor(255, 0, 0), Qt::white, 4.0},
        {QColor(0, 0, 255), Qt::white, 8.59},
        {QColor(0, 128, 0), Qt::white, 5.14},
        {QColor(128, 0, 128), QColor(128, 128, 128), 2.38},
        {QColor(200, 100, 50), QColor(200, 100, 50), 1.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(contrast(c.a, c.b), c.ratio, 0.01) << c.a.name().toStdString() << " " << c.b.name().toStdString();
}

TEST(ContrastRatio, LuminanceFollowsTheSrgbCurveForEveryChannelValue)
{
    const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    for (int v = 0; v < 256; ++v) {
        EXPECT_NEAR(colors::luminance(QColor(v, 0, 0)), 0.2126 * linear(QColor(v, 0, 0).redF()), 1e-15) << v;
        EXPECT_NEAR(colors::luminance(QColor(0, v, 0)), 0.7152 * linear(QColor(0, v, 0).greenF()), 1e-15) << v;
        EXPECT_NEAR(colors::luminance(QColor(v, v, v)), linear(QColor(v, v, v).redF()), 2e-15) << v;
    }
}

TEST(ContrastRatio, NeededForTheFont)
{
    EXPECT_EQ(colors::neededContrast(proportionalFont(12)), 4.5);
    EXPECT_EQ(colors::neededContrast(proportionalFont(17)), 4.5);
    EXPECT_EQ(colors::neededContrast(proportionalFont(13, true)), 3.0);  // bold
    EXPECT_EQ(colors::neededContrast(proportionalFont(19)), 3.0);        // large
}

// The layout's colours on the faces they meet.
struct ReadableCase {
    const char* name;
    QColor wanted;
    QColor background;
    double ratio;
    bool kept;  // already reads: used as it is
};

class ReadableColour : public testing::TestWithParam<ReadableCase> {};

TEST_P(ReadableColour, KeepsTheHueAndReadsJustEnough)
{
    const ReadableCase& c = GetParam();
    const QColor got = readableOn(c.wanted, c.background, c.ratio);
    if (c.kept) {
        EXPECT_EQ(got, c.wanted);
        return;
    }
    if (c.wanted.toHsl().hslSaturation() == 0) {
        // No hue to keep: the plain text colour that reads best.
        EXPECT_TRUE(got == QColor(Qt::black) || got == QColor(Qt::white)) << got.name().toStdString();
        EXPECT_GE(contrast(got, c.background),
                  std::max(contrast(Qt::black, c.background), contrast(Qt::white, c.background)));
        return;
    }
    EXPECT_GE(contrast(got, c.background), c.ratio) << got.name().toStdString();
    // No further than needed: the colour stays as near the wanted one as the ratio lets it.
    EXPECT_LE(contrast(got, c.background), c.ratio * 1.08 + 0.2) << got.name().toStdString();
    EXPECT_LE(hueDistance(got, c.wanted), 6) << got.name().toStdString();
    // Lighter on a dark background, darker on a light one.
    if (colors::luminance(c.background) < 0.18)
        EXPECT_GT(colors::luminance(got), colors::luminance(c.wanted));
    else
        EXPECT_LT(colors::luminance(got), colors::luminance(c.wanted));
}

INSTANTIATE_TEST_SUITE_P(
    LayoutColours, ReadableColour,
    testing::Values(ReadableCase{"PurpleOnLightFace", QColor(128, 0, 128), LightFace, 3.0, true},
                    ReadableCase{"TealOnLightFace", QColor(0, 128, 128), LightFace, 3.0, true},
                    ReadableCase{"RedOnLightFace", QColor(255, 0, 0), LightFace, 3.0, true},
                    ReadableCase{"BlackOnPaleYellow", Qt::black, QColor(255, 255, 225), 4.5, true},
                    ReadableCase{"PurpleOnDarkFace", QColor(128, 0, 128), DarkFace, 3.0, false},
                    ReadableCase{"BlueOnDarkFace", QColor(0, 0, 255), DarkFace, 3.0, false},
                    ReadableCase{"TealOnDarkFace", QColor(0, 128, 128), DarkFace, 3.0, false},
                    ReadableCase{"GreenOnDarkFace", QColor(0, 128, 0), DarkFace, 4.5, false},
                    ReadableCase{"BlackOnDarkFace", Qt::black, DarkFace, 4.5, false},
                    ReadableCase{"WhiteOnPaleYellow", Qt::white, QColor(255, 255, 225), 4.5, false},
                    ReadableCase{"YellowOnWhite", QColor(255, 255, 0), Qt::white, 4.5, false},
                    ReadableCase{"PurpleOnGrey", QColor(128, 0, 128), QColor(128, 128, 128), 3.0, false},
                    ReadableCase{"GreyOnDarkFace", QColor(128, 128, 128), DarkFace, 4.5, false}),
    [](const testing::TestParamInfo<ReadableCase>& i) { return i.param.name; });

TEST(ReadableColourEverywhere, EveryHueOnEveryBackgroundReads)
{
    // Twelve hues at three lightnesses, black, white and greys, on backgrounds from black to white
    // and in colour: the result reads whenever black or white would.
    std::vector<QColor> wanted{Qt::black, Qt::white, QColor(128, 128, 128)};
    for (int h = 0; h < 360; h += 30)
        for (double l : {0.25, 0.5, 0.75}) wanted.push_back(QColor::fromHslF(h / 360.0, 1.0, l).toRgb());
    std::vector<QColor> backgrounds;
    for (int v = 0; v <= 255; v += 15) backgrounds.push_back(QColor(v, v, v));
    for (int h = 0; h < 360; h += 45) backgrounds.push_back(QColor::fromHslF(h / 360.0, 1.0, 0.5).toRgb());
    for (double ratio : {3.0, 4.5}) {
        for (const QColor& bg : backgrounds) {
            const double best = std::max(contrast(Qt::black, bg), contrast(Qt::white, bg));
            for (const QColor& c : wanted) {
                const QColor got = readableOn(c, bg, ratio);
                if (best >= ratio)
                    EXPECT_GE(contrast(got, bg), ratio) << c.name().toStdString() << " on " << bg.name().toStdString()
                                                        << " -> " << got.name().toStdString();
                else
                    EXPECT_NEAR(contrast(got, bg), best, 0.01) << "black or white, whichever reads better";
            }
        }
    }
}

TEST(ReadableColourEverywhere, AFrameLineStandsOutFromTheFaceAndStillFromAWhiteBox)
{
    // A black frame round a white box on a dark face: a grey line, seen against both.
    const QColor line = colors::readableMark(Qt::black, DarkFace);
    EXPECT_GE(contrast(line, DarkFace), colors::MarkContrast);
    EXPECT_GE(contrast(line, Qt::white), 2.0) << line.name().toStdString();
    EXPECT_EQ(line.red(), line.blue());
    // On a light face the line stays black.
    EXPECT_EQ(colors::readableMark(Qt::black, LightFace), QColor(Qt::black));
}

TEST(ReadableColourEverywhere, OnTwoShadesAtOnce)
{
    // A caption on the dithered face of a button held down: face and light side by side.
    for (const auto& [face, light] : {std::pair{DarkFace, QColor(79, 79, 79)}, std::pair{LightFace, QColor(Qt::white)}})
        for (const QColor& c : {QColor(255, 0, 0), QColor(0, 0, 255), QColor(128, 0, 128), QColor(Qt::black)}) {
            const QColor got = colors::readableOnBoth(c, face, light, 3.0);
            EXPECT_GE(contrast(got, face), 3.0) << c.name().toStdString() << " -> " << got.name().toStdString();
            EXPECT_GE(contrast(got, light), 3.0) << c.name().toStdString() << " -> " << got.name().toStdString();
        }
}

// A palette whose text is white on a dark face, set for the application as a desktop does.
class DarkDesktop : public testing::Test {
protected:
    void SetUp() override
    {
        before = QApplication::palette();
        QPalette dark(DarkFace);
        dark.setColor(QPalette::Window, DarkFace);
        dark.setColor(QPalette::WindowText, Qt::white);
        dark.setColor(QPalette::Text, Qt::white);
        dark.setColor(QPalette::Base, QColor(35, 35, 35));
        QApplication::setPalette(dark);
    }
    void TearDown() override { QApplication::setPalette(before); }
    QPalette before;
};

TEST_F(DarkDesktop, FixedBaseGetsReadableTextAndGivesItBack)
{
    QWidget box;
    colors::setFixedBase(&box, colors::PaleGreen);
    EXPECT_EQ(box.palette().color(QPalette::Base), colors::PaleGreen);
    EXPECT_GE(contrast(box.palette().color(QPalette::Text), colors::PaleGreen), 4.5);
    EXPECT_GE(contrast(box.palette().color(QPalette::HighlightedText), box.palette().color(QPalette::Highlight)), 4.5);
    // Back to the desktop's own colour: the desktop's own text colour again.
    colors::setFixedBase(&box, QColor(35, 35, 35));
    EXPECT_EQ(box.palette().color(QPalette::Text), QColor(Qt::white));
}

TEST_F(DarkDesktop, TextsAreDrawnReadableOnWhatLiesBehindThem)
{
    // A label on a blue panel, a label on the window, and a box with a pale background and the
    // desktop's (white) text: each read off what is drawn.
    QWidget window;
    window.resize(200, 60);
    auto* panel = new Panel(&window);
    panel->setGeometry(0, 0, 100, 30);
    panel->setColor(colors::Gray);
    auto* onPanel = new Label(QStringLiteral("時"), panel);
    onPanel->setFont(proportionalFont(13, true));
    onPanel->setFontColor(colors::Purple);
    onPanel->move(4, 4);
    auto* onWindow = new Label(QStringLiteral("残り"), &window);
    onWindow->setFont(proportionalFont(12));
    onWindow->setFontColor(colors::Black);
    onWindow->move(4, 36);
    auto* box = new StaticText(&window);
    box->setGeometry(110, 5, 85, 20);
    box->setFont(fixedFont(17));
    box->setColor(colors::PaleYellow);
    box->setCaption(QStringLiteral("00:50:00"));
    const QImage shot = window.grab().toImage();
    const qreal k = window.devicePixelRatioF();
    // Inside the control, less its border.
    const auto inkContrast = [&](QWidget* w, const QColor& background) {
        const QRect r = QRect(w->mapTo(&window, QPoint(0, 0)) * k, w->size() * k).adjusted(3, 3, -3, -3);
        double best = 1;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                best = std::max(best, contrast(shot.pixelColor(x, y), background));
        return best;
    };
    EXPECT_GE(inkContrast(onPanel, colors::Gray), 3.0);
    EXPECT_GE(inkContrast(onWindow, DarkFace), 4.5);
    EXPECT_GE(inkContrast(box, colors::PaleYellow), 4.5);
    EXPECT_EQ(colors::backgroundOf(onPanel), colors::Gray);
    EXPECT_EQ(colors::backgroundOf(onWindow), DarkFace);
}
