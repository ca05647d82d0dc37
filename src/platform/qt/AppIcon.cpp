/*
 * Draws the program's alarm-clock icon with QPainter at any pixel size, and gathers a few sizes
 * into one QIcon. appIconImage builds the picture on a square, transparent image: two bells and
 * legs, a face with hour marks, hands at ten past ten, and a red centre dot. Below 24 pixels the
 * bells, legs and second hand are left out and the face is drawn larger. appIcon calls
 * appIconImage once per size on its first use and hands back that same icon afterwards.
 */
#include "platform/qt/AppIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

const QColor Rim(40, 70, 150);
const QColor Face(255, 253, 240);
const QColor Hands(30, 40, 80);
const QColor SecondHand(210, 30, 30);

// Angles run clockwise from twelve o'clock, and screen y grows downwards, hence sin for x and
// minus cos for y: 90 degrees at radius 10 around (20,20) gives (30,20), the three o'clock point.
QPointF onCircle(QPointF centre, double radius, double degreesFromTwelve)
{
    const double a = degreesFromTwelve * std::numbers::pi / 180.0;
    return {centre.x() + std::sin(a) * radius, centre.y() - std::cos(a) * radius};
}

}  // namespace

QImage appIconImage(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    // A size of 0 or less returns the empty, transparent image, and nothing is painted.
    if (size <= 0) return img;

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    // Under 24 pixels the face is centred and takes 0.46 of the size instead of 0.40.
    const bool small = size < 24;

    // The face sits low so the two bells fit above it.
    const double radius = small ? s * 0.46 : s * 0.40;
    const QPointF c(s / 2.0, small ? s / 2.0 : s * 0.56);
    const double rim = std::max(1.0, s / 14.0);

    if (!small) {
        p.setPen(Qt::NoPen);
        p.setBrush(Rim);
        for (double side : {-1.0, 1.0}) {
            const QPointF bell = onCircle(c, radius * 1.02, side * 42.0);
            p.drawEllipse(bell, s * 0.15, s * 0.15);
        }
        // Legs
        p.setPen(QPen(Rim, rim, Qt::SolidLine, Qt::RoundCap));
        // Each leg runs from just inside the rim outwards and splays 5 degrees further from six
        // o'clock: 215 to 220 on the left, 145 to 140 on the right.
        p.drawLine(onCircle(c, radius * 0.95, 215.0), onCircle(c, radius * 1.2, 220.0));
        p.drawLine(onCircle(c, radius * 0.95, 145.0), onCircle(c, radius * 1.2, 140.0));
    }

    p.setPen(QPen(Rim, rim));
    p.setBrush(Face);
    p.drawEllipse(c, radius - rim / 2.0, radius - rim / 2.0);

    // Hour marks: all twelve where there is room, else the four quarters.
    const int step = size >= 32 ? 30 : 90;
    p.setPen(QPen(Hands, std::max(1.0, s / 32.0), Qt::SolidLine, Qt::FlatCap));
    for (int deg = 0; deg < 360; deg += step)
        p.drawLine(onCircle(c, radius * 0.72, deg), onCircle(c, radius * 0.86, deg));

    // Ten past ten, the hands apart like a smile.
    p.setPen(QPen(Hands, std::max(1.5, s / 12.0), Qt::SolidLine, Qt::RoundCap));
    // The hour hand sits at 305 degrees: ten hours at 30 degrees each, plus half of 10 degrees for
    // the ten minutes gone.
    p.drawLine(c, onCircle(c, radius * 0.45, 305.0));
    p.setPen(QPen(Hands, std::max(1.0, s / 16.0), Qt::SolidLine, Qt::RoundCap));
    // The minute hand at 60 degrees points to ten minutes past.
    p.drawLine(c, onCircle(c, radius * 0.68, 60.0));
    if (!small) {
        p.setPen(QPen(SecondHand, std::max(1.0, s / 40.0), Qt::SolidLine, Qt::RoundCap));
        // It starts a little towards twelve and runs through the centre towards six, so a short
        // tail shows past the centre.
        p.drawLine(onCircle(c, radius * 0.15, 0.0), onCircle(c, radius * 0.72, 180.0));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(SecondHand);
    p.drawEllipse(c, std::max(1.0, s / 20.0), std::max(1.0, s / 20.0));
    return img;
}

QIcon appIcon()
{
    // The static is built on the first call only; later calls return the same icon.
    static const QIcon icon = [] {
        QIcon i;
        for (int size : {16, 24, 32, 48, 64}) i.addPixmap(QPixmap::fromImage(appIconImage(size)));
        return i;
    }();
    return icon;
}

}  // namespace platform
