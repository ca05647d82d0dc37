#pragma once
// A window timer: while enabled it fires every interval milliseconds on the user-interface
// thread. Enabling starts a fresh interval; changing the interval of a running timer restarts it.
#include <QObject>
#include <QTimer>

namespace platform {

class WindowTimer : public QObject {
    Q_OBJECT
public:
    explicit WindowTimer(QObject* parent = nullptr, int intervalMs = 1000, bool enabled = true);

    int interval() const { return timer_.interval(); }
    void setInterval(int ms);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);

signals:
    void timer();

private:
    QTimer timer_;
    bool enabled_ = false;
};

}  // namespace platform
