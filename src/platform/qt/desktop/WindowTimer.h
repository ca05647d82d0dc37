#pragma once
// A window timer: while enabled it fires every interval milliseconds on the user-interface
// thread. Enabling starts a fresh interval; changing the interval of a running timer restarts it.
//
// A timer aligned to the seconds instead fires once a second, whenever the wall clock
// (platform::clock()) reaches a chosen millisecond of its second: work that follows a second
// runs right as it begins, with one wake-up a second.
#include <QObject>
#include <QTimer>

namespace platform {

class WindowTimer : public QObject {
    Q_OBJECT
public:
    explicit WindowTimer(QObject* parent = nullptr, int intervalMs = 1000, bool enabled = true);

    int interval() const { return at_ >= 0 ? 1000 : timer_.interval(); }
    void setInterval(int ms);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);

    // A held timer does not fire, whatever enabled() says; releasing the hold starts it again
    // when it is enabled. Switching it on and off while held (as a modal box does) does not let
    // it fire: the program holds its tick this way until what it reads at start has been read.
    void setHeld(bool held);
    bool held() const { return held_; }

    // Fires every second when the clock's millisecond reaches atMs (0 to 999) from now on;
    // interval() is then 1000. setInterval() goes back to the plain interval.
    void alignToSeconds(int atMs);
    bool alignedToSeconds() const { return at_ >= 0; }
    // Milliseconds from now to the next firing of an aligned timer (1 to 1000).
    int msToNextFiring() const;

signals:
    void timer();

private:
    void start();
    void fire();

    QTimer timer_;
    bool enabled_ = false;
    bool held_ = false;
    int at_ = -1;  // the millisecond an aligned timer fires at; -1: a plain interval
};

}  // namespace platform
