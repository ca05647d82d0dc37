#include "platform/qt/controls/QtCanvas.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include "platform/qt/controls/Readable.h"

namespace platform {

QColor toQColor(Color c)
{
    if (c.isSystem()) {
        if (qGuiApp == nullptr) return QColor(240, 240, 240);
        return QGuiApplication::palette().color(c == ButtonFaceColor ? QPalette::Button : QPalette::Window);
    }
    return QColor(c.red(), c.green(), c.blue());
}

namespace {
// Lines and rings stand out from the button face behind the picture: their own colour on a light
// desktop, a lighter one of the same hue on a dark one.
QColor markColor(Color c) { return colors::readableMark(toQColor(c), toQColor(ButtonFaceColor)); }
}  // namespace

QtCanvas::QtCanvas(QImage* image, std::function<void()> onChange) : image_(image), onChange_(std::move(onChange)) {}

void QtCanvas::changed()
{
    if (onChange_) onChange_();
}

void QtCanvas::fillRect(const Rect& r)
{
    if (image_->isNull()) return;
    QPainter p(image_);
    p.fillRect(QRect(r.left, r.top, r.width(), r.height()), toQColor(brush_));
    changed();
}

void QtCanvas::ellipse(const Rect& r)
{
    if (image_->isNull()) return;
    QPainter p(image_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(markColor(pen_), penWidth_));
    p.setBrush(toQColor(brush_));
    // The outline stays inside the bounding box, so a ring drawn on the image's edge is whole.
    const double inset = penWidth_ / 2.0;
    p.drawEllipse(QRectF(r.left + inset, r.top + inset, r.width() - 2 * inset, r.height() - 2 * inset));
    changed();
}

void QtCanvas::lineTo(Point to)
{
    const Point from = pos_;
    pos_ = to;
    if (image_->isNull()) return;
    QPainter p(image_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(markColor(pen_), penWidth_, Qt::SolidLine, Qt::RoundCap));
    // Through the pixel centres, so an antialiased line of width 1 covers whole pixels.
    p.drawLine(QPointF(from.x + 0.5, from.y + 0.5), QPointF(to.x + 0.5, to.y + 0.5));
    changed();
}

namespace {
// The desktop colours a kept layer was drawn in: a new palette draws it again.
qint64 paletteKey() { return qGuiApp != nullptr ? QGuiApplication::palette().cacheKey() : 0; }
}  // namespace

bool QtCanvas::beginLayer(std::uint64_t key)
{
    drawingLayer_ = false;
    if (!layer_.isNull() && layerKey_ == key && layer_.size() == image_->size() && layerPalette_ == paletteKey()) {
        // Shares the kept pixels; the next drawing call copies them once before it draws.
        *image_ = layer_;
        changed();
        return false;
    }
    drawingLayer_ = true;
    layerKey_ = key;
    return true;
}

void QtCanvas::endLayer()
{
    if (!drawingLayer_) return;
    drawingLayer_ = false;
    layer_ = *image_;
    layerPalette_ = paletteKey();
}

QtImage::QtImage(QWidget* parent) : QWidget(parent), canvas_(&picture_, [this] { update(); })
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    fitPicture();
}

void QtImage::setWidth(int w)
{
    resize(w, QWidget::height());
    fitPicture();
}

Canvas& QtImage::canvas()
{
    fitPicture();
    return canvas_;
}

const QImage& QtImage::picture()
{
    fitPicture();
    return picture_;
}

void QtImage::fitPicture()
{
    const QSize want = size().expandedTo(QSize(0, 0));
    if (picture_.size() == want) return;
    QImage next(want, QImage::Format_ARGB32_Premultiplied);
    next.fill(toQColor(ButtonFaceColor));
    if (!picture_.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, picture_);
    }
    picture_ = next;  // same object: the canvas keeps drawing into it
}

void QtImage::paintEvent(QPaintEvent*)
{
    fitPicture();
    QPainter p(this);
    p.drawImage(0, 0, picture_);
}

void QtImage::resizeEvent(QResizeEvent* event)
{
    fitPicture();
    QWidget::resizeEvent(event);
}

void QtImage::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void QtImage::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    QWidget::mouseReleaseEvent(event);
    if (click) emit clicked();
}

}  // namespace platform
