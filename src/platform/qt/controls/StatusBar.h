#pragma once
// A status bar of text panels side by side, each of a fixed width; the last one reaches to
// the right edge.
#include <QString>
#include <QVector>
#include <QWidget>

#include "platform/qt/controls/TickingText.h"

namespace platform {

class StatusBar : public QWidget {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    int panelCount() const { return static_cast<int>(panels_.size()); }
    void addPanel(int width, const QString& text = {});
    // Out-of-range indexes read as empty and are ignored when written.
    QString panelText(int index) const;
    void setPanelText(int index, const QString& text);
    int panelWidth(int index) const;
    // Where panel index is drawn.
    QRect panelRect(int index) const;

    // When on, a panel whose text does not fit is drawn wider than its width, pushing the panels
    // after it to the right, so that no text is cut (fonts differ from desktop to desktop).
    bool autoWiden() const { return autoWiden_; }
    void setAutoWiden(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Part {
        int width = 0;
        QString text;
        mutable qreal advance = -1;  // the text's width in the font, measured once per text; -1: not yet
    };
    int drawnWidth(int index) const;
    qreal advanceOf(int index) const;

    QVector<Part> panels_;
    bool autoWiden_ = false;
    // The clock and the elapsed time change every second, only in their digits.
    mutable TickingText texts_;
};

}  // namespace platform
