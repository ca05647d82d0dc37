#pragma once
// The main window's warning boxes. The tick goes on while any of them is open: a time-up sounds on its
// second; what the window shows of it follows when the box is closed.
#include <QPoint>
#include <QString>

#include "platform/qt/controls/MessageBox.h"

namespace mainwindow {

// A warning box at a screen position.
inline platform::BoxAnswer warningBox(QWidget* parent, const QString& text, platform::BoxButtons buttons,
                                      QPoint position)
{
    return platform::messageBox(parent, platform::BoxKind::Warning, text, buttons, position);
}

}  // namespace mainwindow
