#pragma once
// The quick-entry box: one line where the user says a timer in words ("紅茶 3分", "meeting 14:30"),
// and under it what that makes, or the word that could not be read, while the user types. Enter
// makes and starts the timer; Esc closes. The box holds nothing: it is not modal, the tick and any
// time-up go on behind it, and the window stays usable.
#include <QDialog>
#include <functional>

#include "phrase/TimePhrase.h"

class QLabel;
class QLineEdit;

class TQuickEntry : public QDialog {
    Q_OBJECT
public:
    // make: makes the timer that was read; false when the window refuses (the screen lock), which
    // the preview then says.
    using MakeTimer = std::function<bool(const phrase::Timer&)>;
    TQuickEntry(QWidget* parent, MakeTimer make);

    // The captions and the preview in Japanese or English.
    void SetEnglish(bool english);
    // Opens the box empty, in front, with the keyboard in its line.
    void Open();

    QLineEdit* Line = nullptr;
    QLabel* Preview = nullptr;

    // The box's caption and the menu entry that opens it.
    static QString Caption(bool english);
    static QString MenuCaption(bool english);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showPreview();
    void makeTimer();

    MakeTimer make_;
    bool english_ = false;
    bool refusedByWindow_ = false;
};
