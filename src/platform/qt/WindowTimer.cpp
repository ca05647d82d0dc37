#include "platform/qt/WindowTimer.h"

namespace platform {

WindowTimer::WindowTimer(QObject* parent, int intervalMs, bool enabled) : QObject(parent)
{
    // A coarse timer would let the 500 ms tick drift by up to 5 %, enough to skip a second.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &WindowTimer::timer);
    setEnabled(enabled);
}

void WindowTimer::setInterval(int ms)
{
    timer_.setInterval(ms);
    if (enabled_) timer_.start();
}

void WindowTimer::setEnabled(bool on)
{
    if (on == enabled_) return;
    enabled_ = on;
    if (on && timer_.interval() > 0)
        timer_.start();
    else
        timer_.stop();
}

}  // namespace platform
