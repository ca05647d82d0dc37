#pragma once
// Texts on a window: the static text (a fixed-size box with a single border, its own
// background and text colour, and an alignment) and the label (transparent, sized to its
// caption).
#include <QColor>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace platform {

class StaticText : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QString text READ caption WRITE setCaption)
public:
    explicit StaticText(QWidget* parent = nullptr);

    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);

    QColor color() const { return color_; }
    void setColor(const QColor& c);
    QColor fontColor() const { return fontColor_; }
    void setFontColor(const QColor& c);
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment a);
    bool border() const { return border_; }
    void setBorder(bool single);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    QColor color_;
    QColor fontColor_;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    bool border_ = true;
};

class Label : public QLabel {
    Q_OBJECT
    // Replaces QLabel's "text", so a caption set by name also fits the label to it.
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QString text READ caption WRITE setCaption)
public:
    explicit Label(QWidget* parent = nullptr);
    Label(const QString& caption, QWidget* parent);

    QString caption() const { return text(); }
    // Sets the text as plain text and fits the label to it.
    void setCaption(const QString& caption);

    QColor fontColor() const { return fontColor_; }
    void setFontColor(const QColor& c);

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QColor fontColor_;
};

}  // namespace platform
