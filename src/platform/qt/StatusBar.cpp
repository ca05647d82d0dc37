#include "platform/qt/StatusBar.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace platform {

namespace {
constexpr int PanelGap = 2;
constexpr int TextMargin = 2;
}  // namespace

StatusBar::StatusBar(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }

void StatusBar::addPanel(int width, const QString& text)
{
    panels_.append(Part{width, text});
    update();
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
    panels_[index].text = text;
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
    // Shaping the text is the dearest part of a repaint, and every panel's place depends on the
    // widths before it: each text is measured once.
    if (part.advance < 0) part.advance = fontMetrics().horizontalAdvance(part.text);
    return std::max(part.width, part.advance + 2 * TextMargin + PanelGap + 2);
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
    if (event->type() == QEvent::FontChange)
        for (Part& part : panels_) part.advance = -1;
    QWidget::changeEvent(event);
}

void StatusBar::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    p.setFont(font());
    for (int i = 0; i < panelCount(); ++i) {
        const QRect r = panelRect(i);
        if (r.width() <= 0 || !event->rect().intersects(r)) continue;
        p.setPen(dark);
        p.drawLine(r.left(), r.top(), r.right(), r.top());
        p.drawLine(r.left(), r.top(), r.left(), r.bottom());
        p.setPen(light);
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r.adjusted(TextMargin, 1, -TextMargin, -1), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   panels_[i].text);
    }
}

}  // namespace platform
