#include "platform/qt/desktop/WindowTimer.h"

#include <algorithm>

#include "platform/Clock.h"

namespace platform {

WindowTimer::WindowTimer(QObject* parent, int intervalMs, bool enabled) : QObject(parent)
{
    // A coarse timer would let the tick drift by up to 5 %, enough to skip a second.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &WindowTimer::fire);
    setEnabled(enabled);
}

void WindowTimer::setInterval(int ms)
{
    at_ = -1;
    timer_.setSingleShot(false);
    timer_.setInterval(ms);
    if (enabled_) start();
}

void WindowTimer::setEnabled(bool on)
{
    if (on == enabled_) return;
    enabled_ = on;
    if (on)
        start();
    else
        timer_.stop();
}

void WindowTimer::setHeld(bool held)
{
    if (held == held_) return;
    held_ = held;
    if (held)
        timer_.stop();
    else if (enabled_)
        start();
}

void WindowTimer::alignToSeconds(int atMs)
{
    at_ = std::clamp(atMs, 0, 999);
    // Each firing arms the next one from the clock, so a late wake-up or a change of the clock
    // does not carry over to the seconds after it.
    timer_.setSingleShot(true);
    if (enabled_) start();
}

int WindowTimer::msToNextFiring() const
{
    const int left = (at_ - clock().now().millisecond + 1000) % 1000;
    return left == 0 ? 1000 : left;
}

void WindowTimer::start()
{
    if (held_) return;
    if (at_ >= 0) {
        timer_.start(msToNextFiring());
        return;
    }
    if (timer_.interval() > 0) timer_.start();
}

void WindowTimer::fire()
{
    // The next firing is armed before the work, so that an error escaping from it (the
    // application reports it) cannot end the tick; a handler that switches the timer off stops it.
    if (held_) return;
    if (at_ >= 0 && enabled_) start();
    emit timer();
}

}  // namespace platform
