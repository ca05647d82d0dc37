#pragma once
// Bringing a top-level window forward without taking the keyboard from the program in use, from
// whatever state the user left it in: hidden, minimised by the window manager, or on another
// workspace. On X11 the window manager is told through the standard window properties and
// messages; elsewhere the toolkit's own showing without activation is all there is.
#include <QPoint>
#include <optional>

class QWidget;

namespace platform {

// While on, the window manager is told that the window takes no keyboard input (on X11 the
// WM_HINTS input field is off and WM_TAKE_FOCUS is withdrawn from WM_PROTOCOLS), so that neither
// a map nor a raise nor a click-to-focus policy can hand it the keys. Off gives them back; the
// window is then activated only when asked for (activateWindow). Safe to call at any time.
void setRefusesKeys(QWidget& window, bool refuse);
bool refusesKeys(const QWidget& window);

// Before a withdrawn (hidden) window is mapped again: its initial state is normal rather than
// minimised, it comes up on the workspace shown now, and, with quiet, its user time is 0, which
// tells the window manager not to give it the focus. Nothing happens where the window does not
// exist yet or the display is not X11. With clientAt, the window's client area (without the window
// manager's frame) comes up with its top-left corner there.
void prepareMap(QWidget& window, bool quiet, std::optional<QPoint> clientAt);

// True when the window manager keeps the window on a workspace other than the one shown now
// (a window on every workspace is on the current one). False where this cannot be told.
bool onOtherDesktop(const QWidget& window);

// True on X11 under a window manager that has workspaces (it names the one in view).
bool hasDesktops(const QWidget& window);

}  // namespace platform
