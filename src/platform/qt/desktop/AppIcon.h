#pragma once
// The program's icon, for the windows, the task tray and the desktop's menus: a small
// alarm-clock face. One drawing makes the pixel images and the scalable (SVG) file, so the
// installed icon files look exactly like the icon the program shows.
#include <QIcon>
#include <QImage>
#include <QString>

namespace platform {

// The icon drawn at size x size pixels on a transparent background.
QImage appIconImage(int size);

// The same drawing as an SVG document of size x size units. From 40 pixels up every shape
// scales with the size, so one document drawn at 40 or more serves all larger sizes.
QString appIconSvg(int size);

// The icon in 16, 24, 32, 48 and 64 pixels; drawn once, on first use (needs the application object).
QIcon appIcon();

}  // namespace platform
