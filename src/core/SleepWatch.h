#pragma once
// The computer's sleep, as logind tells it on the system bus: PrepareForSleep(true) just before the
// machine sleeps, PrepareForSleep(false) as soon as it has woken. And the sleep inhibitor the program
// holds while timers run, when the user asks for it: logind keeps the machine awake while the
// inhibitor's descriptor is open.
//
// Nothing here waits: the inhibitor is asked for without waiting for the answer, so a logind that
// never answers holds up nothing (the time-up path least of all).
#include <QDBusUnixFileDescriptor>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

namespace core {

class SleepWatch : public QObject {
    Q_OBJECT
public:
    explicit SleepWatch(QObject* parent = nullptr);

    // Listens to logind on the system bus. False, with why in error(), without a system bus.
    bool Connect();
    const QString& error() const { return error_; }

    // Holds an inhibitor for "sleep" (mode "block", who "Plovenix", why `why`) while `hold` is true, and
    // closes it when it turns false. Called at every change; asks logind only when the answer changes.
    void Hold(bool hold, const QString& why);
    // Whether logind has given the inhibitor and it is held now.
    bool Held() const { return fd_.isValid(); }

signals:
    // PrepareForSleep(true): the machine is about to sleep.
    void goingToSleep();
    // PrepareForSleep(false): it has woken.
    void wokenUp();
    // logind refused the inhibitor or is not there; once per refusal until one is given.
    void holdRefused(const QString& why);

private slots:
    void prepareForSleep(bool start);

private:
    QString error_;
    QDBusUnixFileDescriptor fd_;
    bool wanted_ = false;
    bool asking_ = false;
    bool refusalTold_ = false;
    // Since logind last refused: asked again after a minute, or at once when the hold is wanted anew.
    QElapsedTimer refused_;
    QString why_;
    void ask();
};

}  // namespace core
