#include "platform/qt/controls/StaticText.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include "platform/qt/desktop/Accessible.h"
#include "platform/qt/controls/Fonts.h"
#include "platform/qt/controls/Panels.h"
#include "platform/qt/controls/Readable.h"

namespace platform {

StaticText::StaticText(QWidget* parent)
    : QWidget(parent), color_(colors::buttonFace()), fontColor_(colors::windowText())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    accessible::install();
}

void StaticText::setCaption(const QString& caption)
{
    if (caption == caption_) return;
    const QString before = caption_;
    caption_ = caption;
    update();
    accessible::textChanged(this, before, caption_);
}

// The display refresh sets the colours at every second: only a real change repaints.
void StaticText::setColor(const QColor& c)
{
    if (c == color_) return;
    color_ = c;
    update();
}

void StaticText::setFontColor(const QColor& c)
{
    if (c == fontColor_) return;
    fontColor_ = c;
    update();
}

void StaticText::setAlignment(Qt::Alignment a)
{
    alignment_ = a;
    update();
}

void StaticText::setBorder(bool single)
{
    border_ = single;
    update();
}

void StaticText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), color_);
    QRect inner = rect();
    if (border_) {
        // Black, or as near black as stands out from what lies around the box.
        const QColor line = colors::readableMark(colors::Black, colors::backgroundOf(this));
        drawEdges(p, rect(), line, line);
        inner.adjust(1, 1, -1, -1);
    }
    const QRect textRect = inner.adjusted(1, 0, -1, 0);
    const QFont captionFont = fittingFont(font(), caption_, textRect.size());
    p.setFont(captionFont);
    // Greyed only when disabled itself, not when its panel is (see showsDisabled). Otherwise the
    // caption's colour, or the nearest of its hue that reads on the box's colour.
    p.setPen(showsDisabled(this)
                 ? colors::readableOn(palette().color(QPalette::Disabled, QPalette::WindowText), color_, 2.0)
                 : colors::readableText(fontColor_, color_, captionFont));
    p.drawText(textRect, static_cast<int>(alignment_) | Qt::TextSingleLine, caption_);
}

Label::Label(QWidget* parent) : QLabel(parent), fontColor_(colors::windowText())
{
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(false);
    followOwnEnabledState(this);  // made on a panel that is disabled already
}

Label::Label(const QString& caption, QWidget* parent) : Label(parent) { setCaption(caption); }

void Label::setCaption(const QString& caption)
{
    setText(caption);
    adjustSize();
}

void Label::setFontColor(const QColor& c)
{
    fontColor_ = c;
    QPalette pal = palette();
    pal.setColor(QPalette::Active, QPalette::WindowText, c);
    pal.setColor(QPalette::Inactive, QPalette::WindowText, c);
    setPalette(pal);
    followOwnEnabledState(this);
}

void Label::paintEvent(QPaintEvent* event)
{
    if (showsDisabled(this) || text().isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    // The caption's colour, or the nearest of its hue that reads on what lies behind the label.
    QPalette pal = palette();
    const QColor readable =
        colors::readableText(pal.color(pal.currentColorGroup(), foregroundRole()), colors::backgroundOf(this), font());
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(g, foregroundRole(), readable);
    QPainter p(this);
    const int flags = QStyle::visualAlignment(layoutDirection(), alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
    style()->drawItemText(&p, contentsRect().adjusted(margin(), margin(), -margin(), -margin()), flags, pal,
                          isEnabled(), text(), foregroundRole());
}

void Label::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) emit doubleClicked();
    QLabel::mouseDoubleClickEvent(event);
}

void Label::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) adjustSize();
    if (event->type() == QEvent::EnabledChange) followOwnEnabledState(this);
}

}  // namespace platform
