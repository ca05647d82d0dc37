#pragma once
// The speed button: a flat-topped push button that can stay down. Buttons with the same
// non-zero GroupIndex on the same parent form a group in which at most one is down; with
// AllowAllUp a click on the down button releases it, without it the down button stays down
// and the click still runs. The click signal comes after the down state has changed.
#include <QColor>
#include <QString>
#include <QWidget>

namespace platform {

class SpeedButton : public QWidget {
    Q_OBJECT
    // "text" too, so that code that sets captions by object name reaches the button.
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QString text READ caption WRITE setCaption)
public:
    explicit SpeedButton(QWidget* parent = nullptr);

    // A CR (\r) in the caption starts a new line; "\r\r" leaves an empty line between.
    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);

    int groupIndex() const { return groupIndex_; }
    // Joining a group where another button is down releases this one.
    void setGroupIndex(int group);

    // Shared by the whole group: setting it on one button sets it on the others.
    bool allowAllUp() const { return allowAllUp_; }
    void setAllowAllUp(bool allow);

    bool down() const { return down_; }
    // From code: raises no click. Ignored for group 0; putting a button down releases the
    // others of its group; putting the down button of a group without AllowAllUp up is ignored.
    void setDown(bool down);

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    QColor fontColor() const { return fontColor_; }
    void setFontColor(const QColor& c);
    // Bold or regular caption, keeping the family and size.
    void setFontBold(bool bold);

    QString hint() const { return toolTip(); }
    void setHint(const QString& hint) { setToolTip(hint); }

    // The same as a click of the user: nothing while disabled; otherwise the down state
    // changes by the group's rules, then clicked() is emitted.
    void click();

    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Releases the other down buttons of the group and hands them this button's AllowAllUp.
    void updateExclusive();
    QList<SpeedButton*> groupMates() const;

    QString caption_;
    int groupIndex_ = 0;
    bool allowAllUp_ = false;
    bool down_ = false;
    int tag_ = 0;
    QColor fontColor_;
    bool pressed_ = false;   // the mouse button is held and the pointer is over the button
    bool tracking_ = false;  // the mouse button went down on this button
    bool keyHeld_ = false;   // Space went down while the button had the focus
};

}  // namespace platform
