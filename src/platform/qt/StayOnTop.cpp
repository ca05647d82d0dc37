#include "platform/qt/StayOnTop.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#if PLOVENIX_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include "platform/qt/XcbAtom.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#endif

namespace platform {

namespace {

#if PLOVENIX_HAVE_XCB

// The atoms of an ATOM-typed property (empty when it is missing).
std::vector<xcb_atom_t> atomList(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, w, property, type, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(xcb_get_property_reply(c, cookie, nullptr),
                                                                          &std::free);
    if (!reply || reply->format != 32 || reply->type != type) return {};
    const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    return std::vector<xcb_atom_t>(data, data + xcb_get_property_value_length(reply.get()) / 4);
}

// On X11 without an EWMH window manager the _NET_WM_STATE request of a shown window is lost: keep the
// property true to what was asked, as a window manager would.
void writeStateWithoutWindowManager(QWindow& window, bool on)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return;
    xcb_connection_t* c = x11->connection();
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (screens.rem == 0) return;
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t check = internAtom(c, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<xcb_atom_t> wm = atomList(c, root, check, XCB_ATOM_WINDOW);
    if (!wm.empty()) return;  // a window manager keeps the property itself

    const xcb_atom_t state = internAtom(c, "_NET_WM_STATE");
    const xcb_atom_t above = internAtom(c, "_NET_WM_STATE_ABOVE");
    const xcb_atom_t staysOnTop = internAtom(c, "_NET_WM_STATE_STAYS_ON_TOP");
    const auto id = static_cast<xcb_window_t>(window.winId());
    std::vector<xcb_atom_t> atoms = atomList(c, id, state, XCB_ATOM_ATOM);
    std::erase_if(atoms, [&](xcb_atom_t a) { return a == above || a == staysOnTop; });
    if (on) {
        atoms.push_back(above);
        atoms.push_back(staysOnTop);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(atoms.size()), atoms.data());
    xcb_flush(c);
}

#endif

}  // namespace

void setStaysOnTop(QWidget& window, bool on)
{
    Qt::WindowFlags flags = window.windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    // Told to the widget only: QWidget::setWindowFlags would destroy and re-create the native window.
    window.overrideWindowFlags(flags);
    QWindow* handle = window.windowHandle();
    if (handle == nullptr) return;
    // The native window is told in place: under X11 a _NET_WM_STATE request to the window manager.
    handle->setFlags(flags);
#if PLOVENIX_HAVE_XCB
    // Hidden ones too: Qt keeps what the property says when the window is shown again.
    if (handle->handle() != nullptr && QGuiApplication::platformName() == QLatin1String("xcb"))
        writeStateWithoutWindowManager(*handle, on);
#endif
}

bool staysOnTop(const QWidget& window) { return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

}  // namespace platform
