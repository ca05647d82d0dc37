/*
 * Holds the painted surfaces of the windows: Panel, a filled rectangle with an optional one-pixel
 * raised or sunken edge, and Bevel, an outline or a pair of lines that takes no clicks. Both take
 * their light and dark edge colours from the palette and repaint whenever a setter changes them.
 * followOwnEnabledState makes a widget look disabled only when it was disabled itself, not merely
 * through its parent.
 */
#include "platform/qt/Panels.h"

#include <QApplication>
#include <QPainter>

#include "platform/qt/Fonts.h"

namespace platform {

// Qt sets WA_ForceDisabled on a widget disabled directly, not on one disabled only through a
// parent.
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
    // When the widget is not disabled itself, its Disabled colours become copies of its Active
    // ones, so a parent's disabling leaves its look unchanged; otherwise the application's
    // disabled colours are restored.
    for (QPalette::ColorRole r : roles)
        p.setColor(QPalette::Disabled, r, own ? app.color(QPalette::Disabled, r) : p.color(QPalette::Active, r));
    w->setPalette(p);
}

// paintEvent fills the whole rectangle, so Qt need not clear the background first.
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
    // Raised puts the light edge at the top and left, and sunken swaps the two.
    const QColor topLeft = bevelOuter_ == BevelKind::Raised ? light : dark;
    const QColor bottomRight = bevelOuter_ == BevelKind::Raised ? dark : light;
    // For a 10 by 10 panel the edges run between (0,0) and (8,8).
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.setPen(topLeft);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(bottomRight);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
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
    // Lowered puts the dark colour top and left, so the shape looks sunk in.
    const QColor first = style_ == Style::Lowered ? dark : light;   // top and left
    const QColor second = style_ == Style::Lowered ? light : dark;  // bottom and right
    const int w = width();
    const int h = height();
    auto hline = [&](int y, const QColor& c) {
        p.setPen(c);
        p.drawLine(0, y, w - 1, y);
    };
    auto vline = [&](int x, const QColor& c) {
        p.setPen(c);
        p.drawLine(x, 0, x, h - 1);
    };
    switch (shape_) {
        case Shape::Box:
            p.setPen(first);
            p.drawLine(0, 0, w - 1, 0);
            p.drawLine(0, 0, 0, h - 1);
            p.setPen(second);
            p.drawLine(0, h - 1, w - 1, h - 1);
            p.drawLine(w - 1, 0, w - 1, h - 1);
            break;
        case Shape::Frame:
            // Two nested rectangles offset by one pixel: an etched groove or ridge.
            p.setPen(first);
            // A one-pixel outline of a w-2 wide rectangle covers w-1 pixels, so for w 10 the first
            // runs over x 0..8 and the second over 1..9.
            p.drawRect(0, 0, w - 2, h - 2);
            p.setPen(second);
            p.drawRect(1, 1, w - 2, h - 2);
            break;
        case Shape::TopLine:
            hline(0, first);
            hline(1, second);
            break;
        case Shape::BottomLine:
            // The last two rows, the lighter or darker one at the very bottom depending on the
            // style.
            hline(h - 2, first);
            hline(h - 1, second);
            break;
        case Shape::LeftLine:
            vline(0, first);
            vline(1, second);
            break;
        case Shape::RightLine:
            // The last two columns, mirroring LeftLine.
            vline(w - 2, first);
            vline(w - 1, second);
            break;
    }
}

}  // namespace platform
