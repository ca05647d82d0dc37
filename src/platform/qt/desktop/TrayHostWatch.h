#pragma once
// News of a task-tray host that starts, or starts again (a desktop panel restarted), so that the
// program hears of it when it happens instead of asking every second.
//
// On X11 the new owner of the tray selection "_NET_SYSTEM_TRAY_S<screen>" announces itself to
// every client with a "MANAGER" message on the root window; the watch reads it from the toolkit's
// own X connection, whose root window already delivers it. On the session bus a tray host shows
// up as the StatusNotifierWatcher service appearing or registering a host. Qt docks a shown tray
// icon into the new host by itself; the watch only tells.
#include <QObject>
#include <memory>

namespace platform {

class TrayHostWatch final : public QObject {
    Q_OBJECT
public:
    explicit TrayHostWatch(QObject* parent = nullptr);
    ~TrayHostWatch() override;

    // Whether any news can come: an X11 display, or a session bus. False on the offscreen platform
    // of the tests without a bus.
    bool listening() const;

signals:
    // A tray host has started; emitted from the event loop, after the message that told of it.
    void hostStarted();

private:
    class XManagerFilter;
    std::unique_ptr<XManagerFilter> x_;
    bool bus_ = false;
};

}  // namespace platform
