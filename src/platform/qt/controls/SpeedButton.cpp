#include "platform/qt/controls/SpeedButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/qt/desktop/Accessible.h"
#include "platform/qt/controls/Fonts.h"
#include "platform/qt/controls/Panels.h"
#include "platform/qt/controls/Readable.h"

namespace platform {

namespace {
// A disabled caption is meant to recede, yet still be seen (a desktop palette may give it the
// face's own colour).
constexpr double DisabledContrast = 2.0;
}  // namespace

SpeedButton::SpeedButton(QWidget* parent) : QWidget(parent), fontColor_(colors::windowText())
{
    // Reached by Tab and pressed with Space or Enter; a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    accessible::install();
}

void SpeedButton::setCaption(const QString& caption)
{
    if (caption == caption_) return;
    const QString before = caption_;
    caption_ = caption;
    update();
    accessible::textChanged(this, before, caption_);
}

void SpeedButton::setFontColor(const QColor& c)
{
    // Set again at every second by the display refresh: only a real change repaints.
    if (c == fontColor_) return;
    fontColor_ = c;
    update();
}

void SpeedButton::setFontBold(bool bold)
{
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}

QList<SpeedButton*> SpeedButton::groupMates() const
{
    QList<SpeedButton*> mates;
    if (groupIndex_ == 0 || parentWidget() == nullptr) return mates;
    for (SpeedButton* b : parentWidget()->findChildren<SpeedButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (b != this && b->groupIndex_ == groupIndex_) mates.append(b);
    return mates;
}

void SpeedButton::updateExclusive()
{
    for (SpeedButton* b : groupMates()) {
        if (down_ && b->down_) {
            b->down_ = false;
            b->update();
            accessible::checkedChanged(b);
        }
        b->allowAllUp_ = allowAllUp_;
    }
}

void SpeedButton::setGroupIndex(int group)
{
    if (group == groupIndex_) return;
    groupIndex_ = group;
    if (group == 0) {
        down_ = false;
        update();
        return;
    }
    // A newcomer gives way to a button that is already down in its group.
    for (SpeedButton* b : groupMates()) {
        if (b->down_ && down_) {
            down_ = false;
            update();
        }
    }
}

void SpeedButton::setAllowAllUp(bool allow)
{
    allowAllUp_ = allow;
    for (SpeedButton* b : groupMates()) b->allowAllUp_ = allow;
}

void SpeedButton::setDown(bool down)
{
    if (groupIndex_ == 0) down = false;
    if (down == down_) return;
    if (down_ && !allowAllUp_) return;
    down_ = down;
    update();
    accessible::checkedChanged(this);
    if (down_) updateExclusive();
}

void SpeedButton::click()
{
    if (!isEnabled()) return;
    if (groupIndex_ != 0) setDown(!down_);
    emit clicked();
}

QSize SpeedButton::sizeHint() const
{
    const QFontMetrics fm(font());
    QSize text = fm.size(0, QString(caption_).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    return text + QSize(12, 8);
}

void SpeedButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor face = colors::buttonFace();
    const QColor light = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor darkShadow = palette().color(QPalette::Shadow);
    const bool sunken = down_ || pressed_;
    const bool held = down_ && !pressed_;
    // A button held down by its group shows a dithered face, so the state reads at a glance; on a
    // dark or high-contrast dark desktop a solid one, as a checkerboard there drowns the caption.
    const bool solidHeld = held && colors::solidHeldFace(palette());
    const bool dithered = held && !solidHeld;
    const QColor behind = solidHeld ? colors::heldFace(palette()) : face;

    p.fillRect(rect(), face);
    if (dithered) p.fillRect(rect().adjusted(2, 2, -2, -2), QBrush(light, Qt::Dense4Pattern));
    if (solidHeld) p.fillRect(rect().adjusted(2, 2, -2, -2), behind);
    // The button's last column and row stay in the face colour.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    if (sunken) {
        drawEdges(p, r, shadow, light);
        drawEdges(p, r.adjusted(1, 1, -1, -1), darkShadow, face);
    } else {
        drawEdges(p, r, light, darkShadow);
        drawEdges(p, r.adjusted(1, 1, -1, -1), face, shadow);
    }

    // The focus mark lies just inside the bevel; a focused caption keeps a pixel clear of it.
    const bool focusMark = hasFocus();
    const int margin = focusMark ? 5 : 3;
    QRect textRect = rect().adjusted(2, 2, -2, -2);
    if (sunken) textRect.translate(1, 1);
    QString text = caption_;
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QFont captionFont = fittingFont(font(), text, rect().adjusted(margin, margin, -margin, -margin).size());
    p.setFont(captionFont);
    // Only a button disabled itself looks disabled: one on a disabled panel keeps its caption's
    // colour, so a cue such as the red mode captions of a running timer stays visible.
    if (showsDisabled(this)) {
        // The classic engraved look of a disabled caption; faint, but never lost in the face.
        p.setPen(light);
        p.drawText(textRect.translated(1, 1), Qt::AlignCenter, text);
        p.setPen(colors::readableOn(shadow, behind, DisabledContrast));
    } else {
        // The caption's colour, or the nearest of its hue that reads on this face.
        p.setPen(dithered ? colors::readableOnBoth(fontColor_, face, light, colors::neededContrast(captionFont))
                          : colors::readableText(fontColor_, behind, captionFont));
    }
    p.drawText(textRect, Qt::AlignCenter, text);

    if (focusMark) {
        // A dotted box in the desktop's text colour, as far as it reads on the face.
        const QColor mark = dithered ? colors::readableOnBoth(colors::windowText(), face, light, colors::MarkContrast)
                                     : colors::readableOn(colors::windowText(), behind, colors::MarkContrast);
        const QRect box = rect().adjusted(3, 3, -3, -3).translated(sunken ? 1 : 0, sunken ? 1 : 0);
        // Every other pixel of the box's edges, filled whole so it shows at any scale.
        for (int x = box.left(); x <= box.right(); x += 2) {
            p.fillRect(QRect(x, box.top(), 1, 1), mark);
            p.fillRect(QRect(x, box.bottom(), 1, 1), mark);
        }
        for (int y = box.top(); y <= box.bottom(); y += 2) {
            p.fillRect(QRect(box.left(), y, 1, 1), mark);
            p.fillRect(QRect(box.right(), y, 1, 1), mark);
        }
    }
}

void SpeedButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    tracking_ = true;
    pressed_ = true;
    update();
}

void SpeedButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!tracking_) return;
    const bool inside = rect().contains(event->position().toPoint());
    if (inside != pressed_) {
        pressed_ = inside;
        update();
    }
}

void SpeedButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !tracking_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    tracking_ = false;
    const bool doClick = rect().contains(event->position().toPoint());
    pressed_ = false;
    update();
    if (doClick) click();
}

void SpeedButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
        case Qt::Key_Space:
            // Down while the key is held, as under the mouse; the click comes at the release.
            if (!event->isAutoRepeat() && event->modifiers() == Qt::NoModifier) {
                keyHeld_ = true;
                pressed_ = true;
                update();
            }
            event->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!event->isAutoRepeat()) click();
            event->accept();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void SpeedButton::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && keyHeld_) {
        keyHeld_ = false;
        pressed_ = false;
        update();
        click();
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void SpeedButton::focusOutEvent(QFocusEvent* event)
{
    // Space held while the focus leaves presses nothing.
    if (keyHeld_) {
        keyHeld_ = false;
        pressed_ = false;
        update();
    }
    QWidget::focusOutEvent(event);
}

void SpeedButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        tracking_ = false;
        pressed_ = false;
        keyHeld_ = false;
    }
    QWidget::changeEvent(event);
}

}  // namespace platform
