/*
 * Paints flat coloured panels and bevel decorations with whole-pixel edge fills, and lets a
 * control's disabled colours depend on whether it was disabled itself. Panel fills its whole area
 * with its colour and, unless its outer bevel is None, edges it light over dark when raised and
 * dark over light when lowered. Bevel draws a box, an etched frame or a two-pixel line on one
 * side, from the palette's Light and Dark. Each setter stores its value and schedules a repaint,
 * so the next paintEvent uses it.
 */
#include "platform/qt/controls/Panels.h"

#include <QApplication>
#include <QPainter>

#include "platform/qt/controls/Fonts.h"

namespace platform {

// Qt sets this attribute only on a widget disabled itself, not on one disabled through an
// ancestor.
bool showsDisabled(const QWidget* w) { return w->testAttribute(Qt::WA_ForceDisabled); }

void followOwnEnabledState(QWidget* w)
{
    static constexpr QPalette::ColorRole roles[] = {
        QPalette::WindowText, QPalette::Button,    QPalette::Light,          QPalette::Midlight, QPalette::Dark,
        QPalette::Mid,        QPalette::Text,      QPalette::ButtonText,     QPalette::Base,     QPalette::Window,
        QPalette::Shadow,     QPalette::Highlight, QPalette::HighlightedText};
    const bool own = showsDisabled(w);
    const QPalette app = QApplication::palette(w);
    QPalette p = w->palette();
    // A self-disabled widget takes the application's disabled colours; otherwise the Disabled
    // group copies the Active one, so a control disabled only through its panel looks unchanged.
    for (QPalette::ColorRole r : roles)
        p.setColor(QPalette::Disabled, r, own ? app.color(QPalette::Disabled, r) : p.color(QPalette::Active, r));
    w->setPalette(p);
}

void drawEdges(QPainter& p, const QRect& box, const QColor& topLeft, const QColor& bottomRight)
{
    // A one-pixel-wide box puts both vertical edges on the same column, and the right one, painted
    // last, wins.
    if (box.width() <= 0 || box.height() <= 0) return;
    p.fillRect(QRect(box.left(), box.top(), box.width(), 1), topLeft);
    p.fillRect(QRect(box.left(), box.top(), 1, box.height()), topLeft);
    // Bottom and right are filled after top and left, so they take the shared top-right and
    // bottom-left corners.
    p.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), bottomRight);
    p.fillRect(QRect(box.right(), box.top(), 1, box.height()), bottomRight);
}

// Opaque because paintEvent fills every pixel, so Qt need not erase the area first.
Panel::Panel(QWidget* parent) : QWidget(parent), color_(colors::buttonFace()) { setAttribute(Qt::WA_OpaquePaintEvent); }

void Panel::setColor(const QColor& c)
{
    color_ = c;
    update();
}

void Panel::setBevelOuter(BevelKind kind)
{
    bevelOuter_ = kind;
    update();
}

void Panel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), color_);
    if (bevelOuter_ == BevelKind::None) return;
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    const QColor topLeft = bevelOuter_ == BevelKind::Raised ? light : dark;
    const QColor bottomRight = bevelOuter_ == BevelKind::Raised ? dark : light;
    // The panel's last column and row stay in its colour.
    drawEdges(p, rect().adjusted(0, 0, -1, -1), topLeft, bottomRight);
}

Bevel::Bevel(QWidget* parent, Shape shape, Style style) : QWidget(parent), shape_(shape), style_(style)
{
    // A decoration: clicks go to whatever lies below it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Bevel::setShape(Shape s)
{
    shape_ = s;
    update();
}

void Bevel::setBevelStyle(Style s)
{
    style_ = s;
    update();
}

void Bevel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    const QColor first = style_ == Style::Lowered ? dark : light;   // top and left
    const QColor second = style_ == Style::Lowered ? light : dark;  // bottom and right
    const int w = width();
    const int h = height();
    auto hline = [&](int y, const QColor& c) { p.fillRect(QRect(0, y, w, 1), c); };
    auto vline = [&](int x, const QColor& c) { p.fillRect(QRect(x, 0, 1, h), c); };
    switch (shape_) {
        case Shape::Box:
            drawEdges(p, rect(), first, second);
            break;
        case Shape::Frame:
            // Two nested rectangles offset by one pixel: an etched groove or ridge.
            drawEdges(p, QRect(0, 0, w - 1, h - 1), first, first);
            // Drawn second, so it wins where the rectangles cross; at a width of 10 the outer box
            // spans columns 0 to 8 and the inner 1 to 9.
            drawEdges(p, QRect(1, 1, w - 1, h - 1), second, second);
            break;
        case Shape::TopLine:
            hline(0, first);
            hline(1, second);
            break;
        case Shape::BottomLine:
            // The last two rows, so the groove sits on the bottom edge whatever the height.
            hline(h - 2, first);
            hline(h - 1, second);
            break;
        case Shape::LeftLine:
            vline(0, first);
            vline(1, second);
            break;
        case Shape::RightLine:
            vline(w - 2, first);
            vline(w - 1, second);
            break;
    }
}

}  // namespace platform
