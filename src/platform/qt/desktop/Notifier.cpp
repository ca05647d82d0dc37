#include "platform/qt/desktop/Notifier.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStandardPaths>
#include <QVariantMap>

#include "platform/SessionBus.h"
#include "platform/qt/desktop/AppIcon.h"
#include "platform/qt/desktop/DesktopNotifier.h"

// The "image-data" hint of a notice: width, height, bytes per row, alpha, bits per sample, samples
// per pixel and the pixels as R, G, B, A bytes (D-Bus signature (iiibiiay)).
struct NoticeImage {
    int width = 0;
    int height = 0;
    int rowstride = 0;
    bool hasAlpha = true;
    int bitsPerSample = 8;
    int channels = 4;
    QByteArray data;
};
Q_DECLARE_METATYPE(NoticeImage)

QDBusArgument& operator<<(QDBusArgument& arg, const NoticeImage& image)
{
    arg.beginStructure();
    arg << image.width << image.height << image.rowstride << image.hasAlpha << image.bitsPerSample << image.channels
        << image.data;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, NoticeImage& image)
{
    arg.beginStructure();
    arg >> image.width >> image.height >> image.rowstride >> image.hasAlpha >> image.bitsPerSample >> image.channels >>
        image.data;
    arg.endStructure();
    return arg;
}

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

const QString IconName = QStringLiteral("io.github.plovenix.Plovenix");
constexpr int NoticeIconSize = 64;

// Whether the desktop can find the icon by its name: installed in an icon theme folder of the
// data folders (~/.local/share, /usr/local/share, /usr/share, ...), as an installation puts it.
bool iconInstalled()
{
    for (const char* file : {"icons/hicolor/scalable/apps/", "icons/hicolor/48x48/apps/", "pixmaps/"})
        for (const char* ext : {".svg", ".png"})
            if (!QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                        QLatin1String(file) + IconName + QLatin1String(ext))
                     .isEmpty())
                return true;
    return false;
}

// The program's icon as the notice's own image, for a copy the desktop cannot find by name.
NoticeImage iconImage()
{
    const QImage rgba = appIconImage(NoticeIconSize).convertToFormat(QImage::Format_RGBA8888);
    NoticeImage image;
    image.width = rgba.width();
    image.height = rgba.height();
    image.rowstride = static_cast<int>(rgba.bytesPerLine());
    image.data = QByteArray(reinterpret_cast<const char*>(rgba.constBits()), static_cast<int>(rgba.sizeInBytes()));
    return image;
}

}  // namespace

DesktopNotifier::DesktopNotifier(QObject* owner) : QObject(owner), bus_(sessionBusIfAny())
{
    if (!bus_.isConnected()) return;
    qDBusRegisterMetaType<NoticeImage>();
    // Looked up and drawn once: a time-up's notice reads no folder.
    if (!iconInstalled()) imageHint_ = QVariant::fromValue(iconImage());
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
    hints.insert(QStringLiteral("desktop-entry"), IconName);
    // A portable copy: its icon goes with the notice, since the name leads nowhere.
    if (imageHint_.isValid()) hints.insert(QStringLiteral("image-data"), imageHint_);
    if (!notice.sound) hints.insert(QStringLiteral("suppress-sound"), true);
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    call << QStringLiteral("Plovenix") << uint(0) << IconName << notice.summary << notice.body << actions << hints
         << int(notice.critical ? 0 : -1);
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
