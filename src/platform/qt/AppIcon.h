#pragma once
// The program's icon, for the windows and the task tray: a small alarm-clock face.
#include <QIcon>
#include <QImage>

namespace platform {

// The icon drawn at size x size pixels on a transparent background.
QImage appIconImage(int size);

// The icon in 16, 24, 32, 48 and 64 pixels; drawn once, on first use (needs the application object).
QIcon appIcon();

}  // namespace platform
