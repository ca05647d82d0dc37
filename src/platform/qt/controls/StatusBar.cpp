#include "platform/qt/controls/StatusBar.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "platform/qt/desktop/Accessible.h"
#include "platform/qt/controls/Readable.h"

namespace platform {

namespace {
constexpr int PanelGap = 2;
constexpr int TextMargin = 2;
}  // namespace

StatusBar::StatusBar(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    texts_.setFont(font());
    accessible::install();
}

void StatusBar::addPanel(int width, const QString& text)
{
    panels_.append(Part{width, text});
    update();
    accessible::itemsChanged(this);
}

QString StatusBar::panelText(int index) const
{
    if (index < 0 || index >= panelCount()) return {};
    return panels_[index].text;
}

void StatusBar::setPanelText(int index, const QString& text)
{
    if (index < 0 || index >= panelCount() || panels_[index].text == text) return;
    const int before = drawnWidth(index);
    const QString old = panels_[index].text;
    panels_[index].text = text;
    accessible::textChanged(this, old, text, index);
    panels_[index].advance = -1;
    // The clock and the elapsed time change every second: only their panel is painted again,
    // unless the new text widens it and moves the panels after it.
    if (drawnWidth(index) == before)
        update(panelRect(index));
    else
        update();
}

int StatusBar::panelWidth(int index) const
{
    if (index < 0 || index >= panelCount()) return 0;
    return panels_[index].width;
}

void StatusBar::setAutoWiden(bool on)
{
    autoWiden_ = on;
    update();
}

int StatusBar::drawnWidth(int index) const
{
    const Part& part = panels_[index];
    if (!autoWiden_) return part.width;
    return std::max(part.width, qRound(advanceOf(index)) + 2 * TextMargin + PanelGap + 2);
}

qreal StatusBar::advanceOf(int index) const
{
    // Every panel's place depends on the widths before it: each text is measured once.
    const Part& part = panels_[index];
    if (part.advance < 0) part.advance = texts_.width(part.text);
    return part.advance;
}

QRect StatusBar::panelRect(int index) const
{
    if (index < 0 || index >= panelCount()) return {};
    int x = 0;
    for (int i = 0; i < index; ++i) x += drawnWidth(i);
    const int w = index == panelCount() - 1 ? std::max(0, width() - x) : drawnWidth(index);
    return QRect(x, PanelGap, w - PanelGap, height() - PanelGap);
}

void StatusBar::changeEvent(QEvent* event)
{
    // Another font: every text is measured again.
    if (event->type() == QEvent::FontChange) {
        texts_.setFont(font());
        for (Part& part : panels_) part.advance = -1;
    }
    QWidget::changeEvent(event);
}

void StatusBar::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    p.setFont(font());
    // The desktop's text colour, as far as it reads on what lies behind the bar.
    p.setPen(colors::readableText(palette().color(QPalette::WindowText), colors::backgroundOf(this), font()));
    for (int i = 0; i < panelCount(); ++i) {
        const QRect r = panelRect(i);
        if (r.width() <= 0 || !event->rect().intersects(r)) continue;
        // The sunken frame: one-pixel fills are the cheapest lines to draw.
        p.fillRect(r.left(), r.top(), r.width(), 1, dark);
        p.fillRect(r.left(), r.top(), 1, r.height(), dark);
        p.fillRect(r.left(), r.bottom(), r.width(), 1, light);
        p.fillRect(r.right(), r.top(), 1, r.height(), light);
        // Left-aligned and centred upright in the panel inside its margins, cut at them.
        const QRect inside = r.adjusted(TextMargin, 1, -TextMargin, -1);
        const qreal height = texts_.lineHeight();
        const bool cut = advanceOf(i) > inside.width() || height > inside.height();
        if (cut) p.setClipRect(inside);
        texts_.draw(p, QPointF(inside.left(), inside.top() + (inside.height() - height) / 2), panels_[i].text);
        if (cut) p.setClipping(false);
    }
}

}  // namespace platform
