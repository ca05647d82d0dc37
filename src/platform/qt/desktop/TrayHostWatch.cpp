/*
 * Emits hostStarted when a tray host appears, from two sources that run side by side. An X11
 * native event filter watches the MANAGER client messages that name one of the
 * _NET_SYSTEM_TRAY_S<screen> selections. The session bus reports the watcher service registering
 * and that service's host-registered signal. The filter is built first, before any bus check, so
 * the X side works without a bus; the bus side is wired only when a session bus exists and is
 * connected. The sources are not merged, so one host start may be heard from more than one of
 * them. listening() tells whether either source is in place.
 */
#include "platform/qt/desktop/TrayHostWatch.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <vector>

#include "platform/SessionBus.h"

#if PLOVENIX_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <string>

#include "platform/qt/desktop/XcbAtom.h"
#endif

namespace platform {

namespace {

const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

}  // namespace

class TrayHostWatch::XManagerFilter final : public QAbstractNativeEventFilter {
public:
    explicit XManagerFilter(TrayHostWatch& owner) : owner_(owner)
    {
#if PLOVENIX_HAVE_XCB
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (x11 == nullptr || x11->connection() == nullptr) return;
        xcb_connection_t* c = x11->connection();
        manager_ = internAtom(c, "MANAGER");
        // One selection per screen: two screens give _NET_SYSTEM_TRAY_S0 and _NET_SYSTEM_TRAY_S1.
        const int screens = xcb_setup_roots_length(xcb_get_setup(c));
        for (int i = 0; i < screens; ++i)
            traySelections_.push_back(internAtom(c, ("_NET_SYSTEM_TRAY_S" + std::to_string(i)).c_str()));
        // Without the MANAGER atom no message could match, so the filter is not installed and
        // installed_ stays false; listening() then rests on the bus alone.
        if (manager_ == XCB_ATOM_NONE) return;
        QCoreApplication::instance()->installNativeEventFilter(this);
        // Recorded so that the destructor removes only a filter that was installed.
        installed_ = true;
#endif
    }
    ~XManagerFilter() override
    {
        if (installed_) QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    XManagerFilter(const XManagerFilter&) = delete;
    XManagerFilter& operator=(const XManagerFilter&) = delete;

    bool installed() const { return installed_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
#if PLOVENIX_HAVE_XCB
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event delivered by SendEvent, which is how MANAGER messages arrive,
        // so it is masked off before the type is compared.
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
        const auto* m = static_cast<const xcb_client_message_event_t*>(message);
        // data32 is read below, which holds only for format 32.
        if (m->type != manager_ || m->format != 32) return false;
        // data32: the time, the selection taken, the new owner's window.
        for (const xcb_atom_t tray : traySelections_)
            if (m->data.data32[1] == tray) {
                // After the toolkit has seen the message too (it docks the icon on it).
                QMetaObject::invokeMethod(&owner_, [o = &owner_] { emit o->hostStarted(); }, Qt::QueuedConnection);
                // Each matching message gives one emission.
                break;
            }
#else
        Q_UNUSED(eventType);
        Q_UNUSED(message);
#endif
        return false;  // the toolkit needs the message as well
    }

private:
    TrayHostWatch& owner_;
    bool installed_ = false;
#if PLOVENIX_HAVE_XCB
    xcb_atom_t manager_ = XCB_ATOM_NONE;
    std::vector<xcb_atom_t> traySelections_;
#endif
};

// The filter is made in the initialiser list, so X news is heard even when the constructor returns
// early for lack of a bus.
TrayHostWatch::TrayHostWatch(QObject* parent) : QObject(parent), x_(std::make_unique<XManagerFilter>(*this))
{
    // Without a session bus none is asked for: asking would start one of its own on some systems.
    if (!platform::hasSessionBus()) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    // Parented to this watch, so it is deleted with it.
    auto* service = new QDBusServiceWatcher(WatcherService, bus, QDBusServiceWatcher::WatchForRegistration, this);
    connect(service, &QDBusServiceWatcher::serviceRegistered, this, &TrayHostWatch::hostStarted);
    // From whichever connection owns the watcher at the time.
    bus.connect(QString(), QStringLiteral("/StatusNotifierWatcher"), WatcherService,
                QStringLiteral("StatusNotifierHostRegistered"), this, SIGNAL(hostStarted()));
    // Set only once both bus connections have been made.
    bus_ = true;
}

// Defaulted here because XManagerFilter is a complete type only in this file; destroying x_
// removes the filter if it was installed.
TrayHostWatch::~TrayHostWatch() = default;

bool TrayHostWatch::listening() const { return x_->installed() || bus_; }

}  // namespace platform
