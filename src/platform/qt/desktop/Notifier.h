#pragma once
// Desktop notifications: a notice beside whatever program is in use, with buttons ("actions")
// the user can press in it. On a freedesktop desktop they go to the notification service on the
// session bus. Every call returns at once: a service that is slow, answers with an error or never
// answers only means that no notice is seen.
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

class QObject;

namespace platform {

struct Notice {
    QString summary;  // the first line, bold
    QString body;
    bool critical = false;  // stays until the user acts (urgency "critical")
    bool sound = true;      // false: the service is asked to stay silent
    // Key and caption of each button, in order.
    QList<QPair<QString, QString>> actions;
};

class Notifier {
public:
    virtual ~Notifier() = default;
    // Shows a notice; returns its handle (1, 2, ... in this run).
    virtual int notify(const Notice& notice) = 0;
    // Takes a notice away; a handle that is gone already is ignored.
    virtual void close(int handle) = 0;
    // Run when the user pressed a button of a notice: its handle and the button's key.
    std::function<void(int handle, const QString& key)> onAction;
};

// The session bus's notification service, named for the program with its icon. The returned
// notifier lives as long as owner (or until it is destroyed).
std::unique_ptr<Notifier> desktopNotifier(QObject* owner);

}  // namespace platform
