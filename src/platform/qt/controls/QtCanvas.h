#pragma once
// The drawing surface and image control on the widget toolkit: the canvas paints into a
// QImage, and QtImage is a widget that shows that image and hands out its canvas.
#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>

#include "platform/Canvas.h"

namespace platform {

// The toolkit colour as a QColor; desktop-scheme colours come from the application palette.
QColor toQColor(Color c);

class QtCanvas final : public Canvas {
public:
    // Draws into *image, which must outlive the canvas. onChange runs after every drawing
    // call (the image widget schedules a repaint there).
    explicit QtCanvas(QImage* image, std::function<void()> onChange = {});

    void setPenColor(Color c) override { pen_ = c; }
    void setPenWidth(int width) override { penWidth_ = width; }
    void setBrushColor(Color c) override { brush_ = c; }
    void fillRect(const Rect& r) override;
    void ellipse(const Rect& r) override;
    void moveTo(Point p) override { pos_ = p; }
    void lineTo(Point p) override;
    // Keeps one layer: the whole image as it was at endLayer, for the key and the desktop colours
    // of that moment.
    bool beginLayer(std::uint64_t key) override;
    void endLayer() override;

private:
    void changed();

    QImage* image_;
    std::function<void()> onChange_;
    Color pen_{0};
    int penWidth_ = 1;
    Color brush_{0xFFFFFF};
    Point pos_;
    QImage layer_;
    std::uint64_t layerKey_ = 0;
    qint64 layerPalette_ = 0;
    bool drawingLayer_ = false;
};

// An image control: a fixed-size widget showing its own picture, drawn through canvas().
class QtImage : public QWidget, public ImageControl {
    Q_OBJECT
public:
    explicit QtImage(QWidget* parent = nullptr);

    int width() const override { return QWidget::width(); }
    int height() const override { return QWidget::height(); }
    void setWidth(int w) override;
    int clientWidth() const override { return QWidget::width(); }
    Rect clientRect() const override { return Rect{0, 0, QWidget::width(), QWidget::height()}; }
    Canvas& canvas() override;

    // The picture as drawn so far, the size of the control.
    const QImage& picture();

signals:
    // The left button was pressed and released over the image.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Keeps the picture the size of the widget, even before a hidden widget gets its resize event.
    void fitPicture();

    QImage picture_;
    QtCanvas canvas_;
    bool pressed_ = false;
};

}  // namespace platform
