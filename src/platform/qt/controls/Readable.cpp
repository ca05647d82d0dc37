#include "platform/qt/controls/Readable.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHashFunctions>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "platform/qt/controls/Panels.h"
#include "platform/qt/controls/StaticText.h"

namespace platform::colors {

namespace {

constexpr double Headroom = 1.08;

// x to the power 2.4 for x in (0, 1]: x squared times the fifth root of x squared, the root by
// Newton's steps down from 1 until they stop getting smaller. The math library's pow would keep
// its code and tables in memory all day for these few colours.
double powerTwoPointFour(double x)
{
    const double square = x * x;
    double root = 1.0;
    for (;;) {
        const double fourth = root * root * root * root;
        const double next = root - (root * fourth - square) / (5.0 * fourth);
        if (!(next < root)) return square * root;
        root = next;
    }
}

// An sRGB channel (0 to 1) as linear light.
double linear(double v) { return v <= 0.03928 ? v / 12.92 : powerTwoPointFour((v + 0.055) / 1.055); }

QColor withLightness(const QColor& hsl, double lightness)
{
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), static_cast<float>(lightness)).toRgb();
}

}  // namespace

double luminance(const QColor& c)
{
    const QColor rgb = c.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool readingPalette(const QPalette& palette)
{
    const QColor face = palette.color(QPalette::Active, QPalette::Window);
    const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
    const double lf = luminance(face);
    if (luminance(text) > lf) return true;
    const bool pure = face.toRgb() == QColor(Qt::black) || face.toRgb() == QColor(Qt::white);
    return pure && contrast(text, face) >= 15.0;
}

bool solidHeldFace(const QPalette& palette)
{
    const QColor face = palette.color(QPalette::Active, QPalette::Button);
    return readingPalette(palette) &&
           luminance(face) < luminance(palette.color(QPalette::Active, QPalette::ButtonText));
}

QColor heldFace(const QPalette& palette)
{
    const QColor face = palette.color(QPalette::Active, QPalette::Button).toRgb();
    const QColor text = palette.color(QPalette::Active, QPalette::ButtonText).toRgb();
    // Sunk into the face: darker, as a pressed button is; a face that is black already turns a
    // little towards the text instead. Either way coloured captions keep their hue on it.
    const bool black = luminance(face) < 0.02;
    const QColor to = black ? text : QColor(Qt::black);
    const double k = black ? 0.15 : 0.4;
    const auto mix = [k](int a, int b) { return qRound(a + (b - a) * k); };
    return QColor(mix(face.red(), to.red()), mix(face.green(), to.green()), mix(face.blue(), to.blue()));
}

double neededContrast(const QFont& font)
{
    if (readingPalette(QGuiApplication::palette())) return TextContrast;
    const bool large = font.pixelSize() >= 18 || (font.pixelSize() < 0 && font.pointSizeF() >= 13.5);
    return font.bold() || large ? LargeTextContrast : TextContrast;
}

namespace {

// The nearest lightness of wanted's hue that stands out from background by ratio (greys included).
QColor nearestReadable(const QColor& wanted, const QColor& background, double ratio, bool plainToExtremes)
{
    const QColor rgb = wanted.toRgb();
    if (contrast(rgb, background) >= ratio) return wanted;
    // A changed colour aims a little higher: the edges of a glyph are drawn lighter than its
    // colour, and a screen of fewer colours rounds it.
    ratio = std::min(ratio * Headroom, 21.0);
    const QColor hsl = rgb.toHsl();
    const bool darkerFirst = contrast(Qt::black, background) >= contrast(Qt::white, background);
    // Black, white or a grey has no hue to keep: it is the plain text colour, and becomes the
    // plainest one that reads.
    if (plainToExtremes && hsl.hslSaturation() == 0) return darkerFirst ? QColor(Qt::black) : QColor(Qt::white);
    const double start = hsl.lightnessF();
    // Lightness moves every channel the same way, so the contrast grows steadily towards the
    // end away from the background: the nearest lightness that is enough is found by halving.
    const auto search = [&](bool darker) -> std::optional<QColor> {
        const double end = darker ? 0.0 : 1.0;
        if (contrast(withLightness(hsl, end), background) < ratio) return std::nullopt;
        double enough = end, notEnough = start;
        for (int i = 0; i < 20; ++i) {
            const double mid = (enough + notEnough) / 2;
            (contrast(withLightness(hsl, mid), background) >= ratio ? enough : notEnough) = mid;
        }
        // Rounded to whole channel values, the colour may fall just short: a step further.
        QColor c = withLightness(hsl, enough);
        for (int step = 1; step < 16 && contrast(c, background) < ratio; ++step)
            c = withLightness(hsl, std::clamp(enough + (darker ? -step : step) / 255.0, 0.0, 1.0));
        return c;
    };
    if (auto c = search(darkerFirst)) return *c;
    if (auto c = search(!darkerFirst)) return *c;
    return darkerFirst ? QColor(Qt::black) : QColor(Qt::white);
}

// The controls ask for the same few colours at every paint: each answer is kept (a palette has a
// handful of faces and the layout a handful of colours, so the store stays small).
QColor remembered(const QColor& wanted, const QColor& background, double ratio, bool plainToExtremes)
{
    struct Key {
        QRgb wanted, background;
        int ratio;
        bool plain;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return qHashMulti(0, k.wanted, k.background, k.ratio, k.plain); }
    };
    thread_local std::unordered_map<Key, QColor, KeyHash> answers;
    const Key key{wanted.rgba(), background.rgba(), qRound(ratio * 1000), plainToExtremes};
    if (const auto it = answers.find(key); it != answers.end()) return it->second;
    if (answers.size() > 512) answers.clear();
    const QColor c = nearestReadable(wanted, background, ratio, plainToExtremes);
    answers.emplace(key, c);
    return c;
}

}  // namespace

QColor readableOn(const QColor& wanted, const QColor& background, double ratio)
{
    if (contrast(wanted, background) >= ratio) return wanted;
    return remembered(wanted, background, ratio, true);
}

QColor readableMark(const QColor& wanted, const QColor& background)
{
    if (contrast(wanted, background) >= MarkContrast) return wanted;
    return remembered(wanted, background, MarkContrast, false);
}

QColor readableOnBoth(const QColor& wanted, const QColor& first, const QColor& second, double ratio)
{
    // Against the background nearer the colour first: what stands out from it stands out from
    // the other one too, unless the two lie on either side of the colour.
    const bool firstNearer = contrast(wanted, first) <= contrast(wanted, second);
    const QColor& nearer = firstNearer ? first : second;
    const QColor& farther = firstNearer ? second : first;
    QColor c = readableOn(readableOn(wanted, nearer, ratio), farther, ratio);
    if (std::min(contrast(c, first), contrast(c, second)) >= ratio) return c;
    const auto worst = [&](const QColor& k) { return std::min(contrast(k, first), contrast(k, second)); };
    return worst(Qt::black) >= worst(Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
}

QColor backgroundOf(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget()) {
        if (auto* panel = qobject_cast<const Panel*>(p)) return panel->color();
        if (auto* box = qobject_cast<const StaticText*>(p)) return box->color();
        if (p->autoFillBackground() || p->isWindow()) return p->palette().color(p->backgroundRole());
    }
    return w->palette().color(QPalette::Window);
}

void setFixedBase(QWidget* w, const QColor& base)
{
    QPalette p = w->palette();
    // From the desktop's text colour, so that a box whose colour changes back and forth ends
    // where it began.
    const QColor text =
        readableOn(QApplication::palette(w).color(QPalette::Active, QPalette::Text), base, TextContrast);
    // A selected line keeps the desktop's selection colour, with its text readable on it.
    const QColor selected = readableOn(QApplication::palette(w).color(QPalette::Active, QPalette::HighlightedText),
                                       p.color(QPalette::Active, QPalette::Highlight), TextContrast);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Base, base);
        p.setColor(g, QPalette::Text, text);
        p.setColor(g, QPalette::HighlightedText, selected);
    }
    w->setPalette(p);
}

}  // namespace platform::colors
