#include "platform/qt/desktop/Notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include "platform/SessionBus.h"
#include "platform/qt/desktop/DesktopNotifier.h"

namespace platform {

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
// Long enough for a busy desktop; a service that never answers costs a pending call this long and
// nothing else.
constexpr int AnswerWaitMs = 10000;

// The session bus of the desktop session this program runs in. Without a session's bus address or
// its socket in the runtime folder there is none: the bus library would otherwise start a bus of its
// own for the display (and leave it running), where no notification service listens anyway.
QDBusConnection sessionBusIfAny()
{
    if (!platform::hasSessionBus()) return QDBusConnection(QStringLiteral("plovenix-no-session-bus"));  // never connected
    return QDBusConnection::sessionBus();
}

}  // namespace

DesktopNotifier::DesktopNotifier(QObject* owner) : QObject(owner), bus_(sessionBusIfAny())
{
    if (!bus_.isConnected()) return;
    // Without a service name: the bus daemon is not asked who owns the name, so nothing here
    // waits; the ids this program was given tell its own notices from others'.
    bus_.connect(QString(), Path, Interface, QStringLiteral("ActionInvoked"), this, SLOT(actionInvoked(uint, QString)));
    bus_.connect(QString(), Path, Interface, QStringLiteral("NotificationClosed"), this,
                 SLOT(notificationClosed(uint, uint)));
}

int DesktopNotifier::notify(const Notice& notice)
{
    const int handle = ++lastHandle_;
    if (!bus_.isConnected()) return handle;
    QStringList actions;
    for (const auto& [key, caption] : notice.actions) actions << key << caption;
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(notice.critical ? 2 : 1));
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("io.github.plovenix.Plovenix"));
    if (!notice.sound) hints.insert(QStringLiteral("suppress-sound"), true);
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    call << QStringLiteral("Plovenix") << uint(0) << QStringLiteral("io.github.plovenix.Plovenix") << notice.summary
         << notice.body << actions << hints << int(notice.critical ? 0 : -1);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, AnswerWaitMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, handle](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<uint> reply = *w;
        const bool closeNow = closeBeforeAnswer_.remove(handle);
        // An error or no answer: there is no notice to act on or to close.
        if (reply.isError()) return;
        const uint id = reply.value();
        if (closeNow) {
            sendClose(id);
            return;
        }
        ids_.insert(id, handle);
    });
    return handle;
}

void DesktopNotifier::close(int handle)
{
    if (!bus_.isConnected()) return;
    const uint id = ids_.key(handle, 0);
    if (id == 0) {
        // Not answered yet: closed as soon as the answer comes.
        if (handle > 0 && handle <= lastHandle_) closeBeforeAnswer_.insert(handle);
        return;
    }
    ids_.remove(id);
    sendClose(id);
}

void DesktopNotifier::actionInvoked(uint id, const QString& key)
{
    const auto it = ids_.constFind(id);
    if (it == ids_.constEnd()) return;
    const int handle = it.value();
    if (onAction) onAction(handle, key);
}

void DesktopNotifier::notificationClosed(uint id, uint /*reason*/) { ids_.remove(id); }

void DesktopNotifier::sendClose(uint id)
{
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("CloseNotification"));
    call << id;
    // Nobody waits for the answer.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, AnswerWaitMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, watcher, &QObject::deleteLater);
}

namespace {

// Deletes the notifier with the owner unless its unique_ptr went first.
class OwnedNotifier final : public Notifier {
public:
    explicit OwnedNotifier(QObject* owner) : impl_(new DesktopNotifier(owner))
    {
        impl_->onAction = [this](int handle, const QString& key) {
            if (onAction) onAction(handle, key);
        };
    }
    ~OwnedNotifier() override { delete impl_.data(); }
    int notify(const Notice& notice) override { return impl_ ? impl_->notify(notice) : 0; }
    void close(int handle) override
    {
        if (impl_) impl_->close(handle);
    }

private:
    QPointer<DesktopNotifier> impl_;
};

}  // namespace

std::unique_ptr<Notifier> desktopNotifier(QObject* owner) { return std::make_unique<OwnedNotifier>(owner); }

}  // namespace platform
