/*
 * Builds the alarm-clock icon as one list of circles and lines, back to front, for a given pixel
 * size. The same list is then either painted with QPainter into a transparent image or written out
 * as SVG text, so both outputs agree shape for shape. The size sets the detail: under 24 the
 * bells, legs and second hand are dropped and the face is centred, and under 32 only four hour
 * marks are drawn. appIcon builds a multi-size QIcon once and returns that copy on later calls.
 */
#include "platform/qt/desktop/AppIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Angles.h"

namespace platform {

namespace {

const QColor Rim(40, 70, 150);
const QColor Face(255, 253, 240);
const QColor Hands(30, 40, 80);
const QColor SecondHand(210, 30, 30);

// The angle runs clockwise from twelve, and y is subtracted because image y grows downward. For
// example, 90 degrees gives (centre.x + radius, centre.y), which is three o'clock.
QPointF onCircle(QPointF centre, double radius, double degreesFromTwelve)
{
    const SineCosine at = sinCosDegrees(degreesFromTwelve);
    return {centre.x() + at.sin * radius, centre.y() - at.cos * radius};
}

// One shape of the icon: a filled and/or outlined circle, or a stroked line.
struct Shape {
    // Only Circle uses radius and fill; a Line uses a, b, stroke, width and cap.
    enum Kind { Circle, Line } kind;
    QPointF a;          // the centre, or the line's start
    QPointF b;          // the line's end
    double radius = 0;  // circle
    QColor fill;        // invalid: not filled
    QColor stroke;      // invalid: no outline
    double width = 0;   // outline or line width
    Qt::PenCapStyle cap = Qt::FlatCap;
};

Shape circle(QPointF c, double r, QColor fill, QColor stroke = {}, double width = 0)
{
    return Shape{Shape::Circle, c, {}, r, fill, stroke, width, Qt::FlatCap};
}

Shape line(QPointF a, QPointF b, QColor color, double width, Qt::PenCapStyle cap)
{
    return Shape{Shape::Line, a, b, 0, {}, color, width, cap};
}

// The drawing at size x size, back to front.
std::vector<Shape> iconShapes(int size)
{
    std::vector<Shape> shapes;
    const double s = size;
    // Example: size 16 gives radius 7.36 and centre (8, 8); size 48 gives radius 19.2 and centre
    // (24, 26.88), leaving room for the bells.
    const bool small = size < 24;

    // The face sits low so the two bells fit above it.
    const double radius = small ? s * 0.46 : s * 0.40;
    const QPointF c(s / 2.0, small ? s / 2.0 : s * 0.56);
    // The rim is kept at one pixel or more so the outline never vanishes; 16/14 = 1.14.
    const double rim = std::max(1.0, s / 14.0);

    if (!small) {
        // The two bells are centred just outside the face, 42 degrees either side of twelve.
        for (double side : {-1.0, 1.0})
            shapes.push_back(circle(onCircle(c, radius * 1.02, side * 42.0), s * 0.15, Rim));
        // Legs
        shapes.push_back(
            line(onCircle(c, radius * 0.95, 215.0), onCircle(c, radius * 1.2, 220.0), Rim, rim, Qt::RoundCap));
        shapes.push_back(
            line(onCircle(c, radius * 0.95, 145.0), onCircle(c, radius * 1.2, 140.0), Rim, rim, Qt::RoundCap));
    }

    // The stroke is centred on the circle's edge, so shrinking the radius by half the rim keeps
    // the outer edge at radius.
    shapes.push_back(circle(c, radius - rim / 2.0, Face, Rim, rim));

    // Hour marks: all twelve where there is room, else the four quarters.
    const int step = size >= 32 ? 30 : 90;
    // A step of 30 gives twelve marks and a step of 90 gives four, at 0, 90, 180 and 270.
    for (int deg = 0; deg < 360; deg += step)
        shapes.push_back(line(onCircle(c, radius * 0.72, deg), onCircle(c, radius * 0.86, deg), Hands,
                              std::max(1.0, s / 32.0), Qt::FlatCap));

    // Ten past ten, the hands apart like a smile.
    shapes.push_back(line(c, onCircle(c, radius * 0.45, 305.0), Hands, std::max(1.5, s / 12.0), Qt::RoundCap));
    shapes.push_back(line(c, onCircle(c, radius * 0.68, 60.0), Hands, std::max(1.0, s / 16.0), Qt::RoundCap));
    // The second hand starts slightly above the centre and runs down towards six, leaving a short
    // tail.
    if (!small)
        shapes.push_back(line(onCircle(c, radius * 0.15, 0.0), onCircle(c, radius * 0.72, 180.0), SecondHand,
                              std::max(1.0, s / 40.0), Qt::RoundCap));
    // The hub is pushed last so it covers the point where the hands meet.
    shapes.push_back(circle(c, std::max(1.0, s / 20.0), SecondHand));
    return shapes;
}

// Fixed three decimals keep the SVG coordinates free of exponent notation.
QString number(double v) { return QString::number(v, 'f', 3); }

// An invalid colour becomes "none", which matches the painter's NoBrush or NoPen for that shape.
QString svgColor(const QColor& c) { return c.isValid() ? c.name(QColor::HexRgb) : QStringLiteral("none"); }

}  // namespace

QImage appIconImage(int size)
{
    // A negative size is clamped to zero, giving an empty image that is returned undrawn.
    QImage img(std::max(size, 0), std::max(size, 0), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    if (size <= 0) return img;

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (const Shape& sh : iconShapes(size)) {
        if (sh.kind == Shape::Circle) {
            // A circle gets an outline only when its stroke colour is valid.
            p.setPen(sh.stroke.isValid() ? QPen(sh.stroke, sh.width) : QPen(Qt::NoPen));
            p.setBrush(sh.fill.isValid() ? QBrush(sh.fill) : QBrush(Qt::NoBrush));
            p.drawEllipse(sh.a, sh.radius, sh.radius);
        } else {
            // A line is always stroked and carries its own cap style.
            p.setPen(QPen(sh.stroke, sh.width, Qt::SolidLine, sh.cap));
            p.drawLine(sh.a, sh.b);
        }
    }
    return img;
}

QString appIconSvg(int size)
{
    QString svg = QStringLiteral(
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" viewBox=\"0 0 %1 %1\">\n")
                      .arg(size);
    for (const Shape& sh : iconShapes(size)) {
        if (sh.kind == Shape::Circle) {
            svg += QStringLiteral("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\"")
                       .arg(number(sh.a.x()), number(sh.a.y()), number(sh.radius), svgColor(sh.fill));
            if (sh.stroke.isValid())
                svg += QStringLiteral(" stroke=\"%1\" stroke-width=\"%2\"").arg(svgColor(sh.stroke), number(sh.width));
            svg += QStringLiteral("/>\n");
        } else {
            // Qt's FlatCap corresponds to SVG's "butt".
            const QString cap = sh.cap == Qt::RoundCap    ? QStringLiteral("round")
                                : sh.cap == Qt::SquareCap ? QStringLiteral("square")
                                                          : QStringLiteral("butt");
            svg += QStringLiteral(
                       "  <line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" stroke-width=\"%6\" "
                       "stroke-linecap=\"%7\"/>\n")
                       .arg(number(sh.a.x()), number(sh.a.y()), number(sh.b.x()), number(sh.b.y()), svgColor(sh.stroke),
                            number(sh.width), cap);
        }
    }
    svg += QStringLiteral("</svg>\n");
    return svg;
}

QIcon appIcon()
{
    // The function-local static runs the lambda once, on the first call; later calls return the
    // cached icon.
    static const QIcon icon = [] {
        QIcon i;
        for (int size : {16, 24, 32, 48, 64}) i.addPixmap(QPixmap::fromImage(appIconImage(size)));
        return i;
    }();
    return icon;
}

}  // namespace platform
