#pragma once
// The notifier of the freedesktop notification service on the session bus (see Notifier.h);
// in a header of its own for the meta-object compiler.
#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QVariant>

#include "platform/qt/desktop/Notifier.h"

namespace platform {

class DesktopNotifier final : public QObject, public Notifier {
    Q_OBJECT
public:
    explicit DesktopNotifier(QObject* owner);
    int notify(const Notice& notice) override;
    void close(int handle) override;

private slots:
    void actionInvoked(uint id, const QString& key);
    void notificationClosed(uint id, uint reason);

private:
    void sendClose(uint id);

    QDBusConnection bus_;
    int lastHandle_ = 0;
    QHash<uint, int> ids_;  // the service's id -> handle, for notices still shown
    QSet<int> closeBeforeAnswer_;
    QVariant imageHint_;  // the icon's pixels, for a copy whose icon the desktop cannot find by name
};

}  // namespace platform
