#pragma once
// The stays-on-top state of a top-level window, changed on the window the desktop already has: it keeps
// its native id and its task-bar entry (changing a widget's window flags would re-create it).
class QWidget;

namespace platform {

// Sets or clears the state. Under a window manager the request goes to it (on X11 the window's
// _NET_WM_STATE_ABOVE); on an X server without one, where nobody would act on the request, the window's
// state property is written directly. Before the window exists the flag is kept for its creation.
void setStaysOnTop(QWidget& window, bool on);

// Whether the window is in that state as far as this program has asked.
bool staysOnTop(const QWidget& window);

}  // namespace platform
