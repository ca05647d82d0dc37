/*
 * Turns logind's PrepareForSleep signal on the system bus into goingToSleep and wokenUp, and keeps
 * a sleep inhibitor while the caller wants one. Connect subscribes to the signal and keeps the bus
 * error in error_ when it fails. Hold can be called repeatedly with the wanted state: it asks
 * logind's Inhibit without waiting, keeps the returned descriptor while still wanted and drops it
 * on release. A refusal is emitted once through holdRefused until a request succeeds, and is not
 * asked again for a minute.
 */
#include "core/SleepWatch.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace core {

namespace {

const QString Service = QStringLiteral("org.freedesktop.login1");
const QString Path = QStringLiteral("/org/freedesktop/login1");
const QString Manager = QStringLiteral("org.freedesktop.login1.Manager");

}  // namespace

SleepWatch::SleepWatch(QObject* parent) : QObject(parent) {}

bool SleepWatch::Connect()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        error_ = QStringLiteral("no system bus: ") + bus.lastError().message();
        return false;
    }
    if (!bus.connect(Service, Path, Manager, QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)))) {
        error_ = bus.lastError().message();
        return false;
    }
    return true;
}

void SleepWatch::prepareForSleep(bool start)
{
    // True comes before suspending, false after resuming.
    if (start)
        emit goingToSleep();
    else
        emit wokenUp();
}

void SleepWatch::Hold(bool hold, const QString& why)
{
    wanted_ = hold;
    if (hold) why_ = why;
    if (!hold) {
        // Closing the descriptor lets logind drop the inhibitor.
        fd_ = QDBusUnixFileDescriptor();
        refused_.invalidate();
        return;
    }
    // A refusal is not asked again every second.
    if (refused_.isValid() && refused_.elapsed() < 60000) return;
    // A held descriptor or a pending answer makes a repeated Hold(true) do nothing.
    if (!fd_.isValid() && !asking_) ask();
}

void SleepWatch::ask()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        if (!refusalTold_) emit holdRefused(QStringLiteral("no system bus: ") + bus.lastError().message());
        refusalTold_ = true;
        refused_.start();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Manager, QStringLiteral("Inhibit"));
    // In block mode logind holds off sleep for as long as the returned descriptor stays open.
    call.setArguments({QStringLiteral("sleep"), QStringLiteral("Plovenix"), why_, QStringLiteral("block")});
    asking_ = true;
    // Answered later, never waited for; a logind that does not answer leaves the program as it was.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 25000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        asking_ = false;
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *w;
        if (reply.isError()) {
            if (!refusalTold_) emit holdRefused(reply.error().message());
            refusalTold_ = true;
            refused_.start();
            return;
        }
        // A success re-arms the notice, so a later refusal is told again.
        refusalTold_ = false;
        refused_.invalidate();
        // No longer wanted by the time it came: closed at once.
        if (wanted_) fd_ = reply.value();
    });
}

}  // namespace core
