#pragma once
// Reading what is drawn: colours near a given one, the contrast of text against its
// background, and where the ink of a caption lies.
#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <vector>

namespace pixels {

// Relative luminance of a colour, as the contrast ratio of web accessibility defines it.
inline double luminance(const QColor& c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// From 1 (no contrast) to 21 (black on white).
inline double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

inline int distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Pixels of area within tolerance (sum of the channel differences) of colour.
inline int countNear(const QImage& img, const QRect& area, const QColor& colour, int tolerance = 90)
{
    int n = 0;
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (distance(img.pixelColor(x, y), colour) <= tolerance) ++n;
    return n;
}

// The colour counted most often in seen (pixel value, opaque, to count).
inline QColor mostSeen(const QHash<QRgb, int>& seen)
{
    QRgb best = 0;
    int most = -1;
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return QColor::fromRgb(best);
}

// The colour most pixels of area have.
inline QColor commonest(const QImage& img, const QRect& area)
{
    QHash<QRgb, int> seen;
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) ++seen[img.pixel(x, y) | 0xff000000u];
    return mostSeen(seen);
}

// A text as the eye reads it: the background most of the area has and the colour of the text's
// solid strokes, taken as the pixel of the area that stands out most from the background.
struct TextLook {
    QColor background;
    QColor ink;
    double ratio = 1.0;
};

inline TextLook readText(const QImage& img, const QRect& area)
{
    TextLook look;
    look.background = commonest(img, area);
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            const double k = contrast(c, look.background);
            if (k > look.ratio) {
                look.ratio = k;
                look.ink = c;
            }
        }
    return look;
}

// Pixels of area that are neither the text's colour nor its background but a blend of the two:
// the soft edges of antialiased text (text drawn without antialiasing has none).
inline int blended(const QImage& img, const QRect& area, const QColor& ink, const QColor& background)
{
    int n = 0;
    const int span = distance(ink, background);
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            const int toInk = distance(c, ink), toBack = distance(c, background);
            if (toInk > span / 5 && toBack > span / 5 && toInk + toBack <= span + span / 4) ++n;
        }
    return n;
}

// The pixels where two renderings of the same place differ: the ink of what one has and the
// other has not (a caption, drawn once with and once without it).
inline QRect inkBounds(const QImage& with, const QImage& without, const QRect& area, int tolerance = 24)
{
    QRect bounds;
    const QRect r = area.intersected(with.rect()).intersected(without.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (distance(with.pixelColor(x, y), without.pixelColor(x, y)) > tolerance) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The colours behind a caption: each colour that covers at least a twenty-fifth of the control
// drawn without its caption (a dithered face has two).
inline std::vector<QColor> coloursBehind(const QImage& bare)
{
    QHash<QRgb, int> seen;
    for (int y = 0; y < bare.height(); ++y)
        for (int x = 0; x < bare.width(); ++x) ++seen[bare.pixel(x, y) | 0xff000000u];
    std::vector<QColor> behind;
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        if (it.value() * 25 >= bare.width() * bare.height()) behind.push_back(QColor::fromRgb(it.key()));
    return behind;
}

// A caption against everything behind it: the ink, the pixel of the area that stands out best
// from all the colours behind at once, and ratio, its contrast against the one of them it stands
// out from least.
struct InkBehind {
    QColor ink;
    QColor weakest;
    double ratio = 1.0;
};

inline InkBehind inkAgainstAll(const QImage& img, const QRect& area, const std::vector<QColor>& behind)
{
    InkBehind result;
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            double worst = 21.0;
            QColor weakest;
            for (const QColor& b : behind) {
                const double k = contrast(c, b);
                if (k < worst) {
                    worst = k;
                    weakest = b;
                }
            }
            if (worst > result.ratio) {
                result.ratio = worst;
                result.ink = c;
                result.weakest = weakest;
            }
        }
    return result;
}

}  // namespace pixels
