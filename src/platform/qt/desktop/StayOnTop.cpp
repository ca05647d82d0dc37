#include "platform/qt/desktop/StayOnTop.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#if PLOVENIX_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include "platform/qt/desktop/XcbAtom.h"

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

// The state on X11, told as a window manager expects it (EWMH): a shown window asks the window manager
// with a _NET_WM_STATE message; a hidden one, or any window where no window manager runs (nobody would
// act on the message), gets the property itself, which a window manager reads when it maps the window.
// Qt's own window flags are not used for this: Qt re-creates the native window (a new X window, a new
// task-bar entry) at its next showing after the flag changed.
void writeState(QWindow& window, bool on)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return;
    xcb_connection_t* c = x11->connection();
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (screens.rem == 0) return;
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t check = internAtom(c, "_NET_SUPPORTING_WM_CHECK");
    const bool windowManager = !atomList(c, root, check, XCB_ATOM_WINDOW).empty();

    const xcb_atom_t state = internAtom(c, "_NET_WM_STATE");
    const xcb_atom_t above = internAtom(c, "_NET_WM_STATE_ABOVE");
    const xcb_atom_t staysOnTop = internAtom(c, "_NET_WM_STATE_STAYS_ON_TOP");
    const auto id = static_cast<xcb_window_t>(window.winId());
    if (windowManager && window.isVisible()) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = state;
        event.data.data32[0] = on ? 1 : 0;  // _NET_WM_STATE_ADD or _REMOVE
        event.data.data32[1] = above;
        event.data.data32[2] = staysOnTop;
        event.data.data32[3] = 1;  // asked by an application
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(c);
        return;
    }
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
#if PLOVENIX_HAVE_XCB
    if (handle->handle() != nullptr && QGuiApplication::platformName() == QLatin1String("xcb")) {
        writeState(*handle, on);
        return;
    }
#endif
    // Elsewhere the native window is told in place.
    handle->setFlags(flags);
}

bool staysOnTop(const QWidget& window) { return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

}  // namespace platform
