#pragma once
// The main window's tick stays off while one of its modal boxes is open: no second is
// processed behind the box, and the countdown arithmetic catches the missed ones up after.
#include <QPoint>
#include <QString>

#include "platform/qt/MessageBox.h"
#include "platform/qt/WindowTimer.h"

namespace mainwindow {

// Switches a window timer off for its lifetime and on again at the end, also when the
// command leaves by an exception. Used around modal boxes and around commands that rebuild
// the list of timers.
class TickOff {
public:
    explicit TickOff(platform::WindowTimer& timer) : timer_(timer) { timer_.setEnabled(false); }
    ~TickOff() { timer_.setEnabled(true); }
    TickOff(const TickOff&) = delete;
    TickOff& operator=(const TickOff&) = delete;

private:
    platform::WindowTimer& timer_;
};

// A warning box at a screen position with the tick switched off while it is open.
inline platform::BoxAnswer warningWithTickOff(platform::WindowTimer& tick, QWidget* parent, const QString& text,
                                              platform::BoxButtons buttons, QPoint position)
{
    TickOff off(tick);
    return platform::messageBox(parent, platform::BoxKind::Warning, text, buttons, position);
}

}  // namespace mainwindow
