#include "platform/qt/desktop/QuietShow.h"

#include <QGuiApplication>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#if PLOVENIX_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "platform/qt/desktop/XcbAtom.h"
#endif

namespace platform {

namespace {

const char* const RefusesKeysProperty = "_plovenix_refusesKeys";

#if PLOVENIX_HAVE_XCB

// ICCCM's WM_HINTS: nine 32-bit fields, of which these matter here.
constexpr std::uint32_t InputHint = 1u << 0;
constexpr std::uint32_t StateHint = 1u << 1;
constexpr std::uint32_t NormalState = 1;
constexpr std::size_t WmHintsFields = 9;
constexpr std::uint32_t AllDesktops = 0xFFFFFFFFu;
// WM_NORMAL_HINTS: eighteen 32-bit fields; the flags of the place and of the gravity.
constexpr std::size_t NormalHintsFields = 18;
constexpr std::uint32_t UserPosition = 1u << 0;
constexpr std::uint32_t ProgramPosition = 1u << 2;
constexpr std::uint32_t GravityHint = 1u << 9;
constexpr std::uint32_t StaticGravity = 10;

struct X11 {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = XCB_NONE;
    xcb_window_t window = XCB_NONE;
};

// The X connection, root and native window of a top-level widget that has one, on X11 only.
std::optional<X11> x11Of(const QWidget& widget)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return std::nullopt;
    const QWindow* handle = widget.windowHandle();
    if (handle == nullptr || handle->handle() == nullptr) return std::nullopt;
    auto* app = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (app == nullptr || app->connection() == nullptr) return std::nullopt;
    X11 x;
    x.c = app->connection();
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x.c));
    if (screens.rem == 0) return std::nullopt;
    x.root = screens.data->root;
    x.window = static_cast<xcb_window_t>(handle->winId());
    return x;
}

// The 32-bit values of a property of the given type (empty when it is missing or of another type).
std::vector<std::uint32_t> values32(const X11& x, xcb_window_t w, xcb_atom_t property, xcb_atom_t type)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(x.c, 0, w, property, type, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(xcb_get_property_reply(x.c, cookie, nullptr),
                                                                          &std::free);
    if (!reply || reply->format != 32 || reply->type != type) return {};
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<std::uint32_t>(data, data + xcb_get_property_value_length(reply.get()) / 4);
}

void write32(const X11& x, xcb_window_t w, xcb_atom_t property, xcb_atom_t type, const std::vector<std::uint32_t>& v)
{
    xcb_change_property(x.c, XCB_PROP_MODE_REPLACE, w, property, type, 32, static_cast<std::uint32_t>(v.size()),
                        v.data());
}

std::optional<std::uint32_t> cardinal(const X11& x, xcb_window_t w, const char* name)
{
    const std::vector<std::uint32_t> v = values32(x, w, internAtom(x.c, name), XCB_ATOM_CARDINAL);
    if (v.empty()) return std::nullopt;
    return v.front();
}

// WM_HINTS as nine fields, the missing ones 0.
std::vector<std::uint32_t> wmHints(const X11& x)
{
    std::vector<std::uint32_t> hints = values32(x, x.window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS);
    hints.resize(WmHintsFields, 0);
    return hints;
}

void writeRefusal(const X11& x, bool refuse)
{
    std::vector<std::uint32_t> hints = wmHints(x);
    hints[0] |= InputHint;
    hints[1] = refuse ? 0 : 1;
    write32(x, x.window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, hints);
    // With WM_TAKE_FOCUS kept, a window manager would still offer the focus by message (the
    // "globally active" model) and may take it from the program in use before we decline.
    const xcb_atom_t protocols = internAtom(x.c, "WM_PROTOCOLS");
    const xcb_atom_t takeFocus = internAtom(x.c, "WM_TAKE_FOCUS");
    std::vector<std::uint32_t> list = values32(x, x.window, protocols, XCB_ATOM_ATOM);
    std::erase(list, takeFocus);
    if (!refuse) list.push_back(takeFocus);
    write32(x, x.window, protocols, XCB_ATOM_ATOM, list);
    xcb_flush(x.c);
}

#endif

}  // namespace

void setRefusesKeys(QWidget& window, bool refuse)
{
    window.setProperty(RefusesKeysProperty, refuse);
#if PLOVENIX_HAVE_XCB
    if (const std::optional<X11> x = x11Of(window)) writeRefusal(*x, refuse);
#endif
}

bool refusesKeys(const QWidget& window) { return window.property(RefusesKeysProperty).toBool(); }

void prepareMap(QWidget& window, bool quiet, std::optional<QPoint> clientAt)
{
#if PLOVENIX_HAVE_XCB
    const std::optional<X11> x = x11Of(window);
    if (!x) return;
    if (clientAt) {
        // The client area exactly there, its frame around it (static gravity), as the user's own
        // place (USPosition), which window managers keep rather than placing the window anew. The
        // toolkit may map the window before it tells its own hints.
        std::vector<std::uint32_t> size = values32(*x, x->window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS);
        size.resize(NormalHintsFields, 0);
        size[0] |= UserPosition | ProgramPosition | GravityHint;
        size[1] = static_cast<std::uint32_t>(clientAt->x());
        size[2] = static_cast<std::uint32_t>(clientAt->y());
        size[17] = StaticGravity;
        write32(*x, x->window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, size);
        const std::uint32_t place[] = {static_cast<std::uint32_t>(clientAt->x()),
                                       static_cast<std::uint32_t>(clientAt->y())};
        xcb_configure_window(x->c, x->window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
    }
    // Normal, not iconic: a window minimised before it was hidden would otherwise come back as an
    // icon, and un-minimising it later is an activation to most window managers.
    std::vector<std::uint32_t> hints = wmHints(*x);
    hints[0] |= StateHint;
    hints[2] = NormalState;
    write32(*x, x->window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, hints);
    const xcb_atom_t state = internAtom(x->c, "_NET_WM_STATE");
    std::vector<std::uint32_t> states = values32(*x, x->window, state, XCB_ATOM_ATOM);
    if (std::erase(states, internAtom(x->c, "_NET_WM_STATE_HIDDEN")) > 0)
        write32(*x, x->window, state, XCB_ATOM_ATOM, states);
    // A window manager maps a window on the workspace its _NET_WM_DESKTOP names, which may be the
    // one it was hidden from.
    const std::optional<std::uint32_t> current = cardinal(*x, x->root, "_NET_CURRENT_DESKTOP");
    const std::optional<std::uint32_t> own = cardinal(*x, x->window, "_NET_WM_DESKTOP");
    if (current && own && *own != AllDesktops && *own != *current)
        write32(*x, x->window, internAtom(x->c, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, {*current});
    if (quiet) {
        // Where the toolkit keeps the user time: on a window of its own when the window manager
        // supports that, else on the window itself.
        const std::vector<std::uint32_t> timeWindow =
            values32(*x, x->window, internAtom(x->c, "_NET_WM_USER_TIME_WINDOW"), XCB_ATOM_WINDOW);
        const xcb_window_t where = timeWindow.empty() ? x->window : timeWindow.front();
        write32(*x, where, internAtom(x->c, "_NET_WM_USER_TIME"), XCB_ATOM_CARDINAL, {0});
    }
    xcb_flush(x->c);
#else
    (void)window;
    (void)quiet;
    (void)clientAt;
#endif
}

bool onOtherDesktop(const QWidget& window)
{
#if PLOVENIX_HAVE_XCB
    const std::optional<X11> x = x11Of(window);
    if (!x) return false;
    const std::optional<std::uint32_t> current = cardinal(*x, x->root, "_NET_CURRENT_DESKTOP");
    const std::optional<std::uint32_t> own = cardinal(*x, x->window, "_NET_WM_DESKTOP");
    return current && own && *own != AllDesktops && *own != *current;
#else
    (void)window;
    return false;
#endif
}

bool hasDesktops(const QWidget& window)
{
#if PLOVENIX_HAVE_XCB
    const std::optional<X11> x = x11Of(window);
    return x && cardinal(*x, x->root, "_NET_CURRENT_DESKTOP").has_value();
#else
    (void)window;
    return false;
#endif
}

}  // namespace platform
