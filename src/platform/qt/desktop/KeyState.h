#pragma once
// The state of the keyboard, read from the desktop whatever window has the focus, and a watch
// that tells when Ctrl and Alt go down together.
#include <QObject>
#include <memory>

namespace platform {

// True while both Ctrl and Alt are held down. Under X11 this is the global state; under
// Wayland it is known only while a window of this program has the focus.
bool ctrlAndAltDown();

// Makes ctrlAndAltDown() report a fixed state for its lifetime (tests).
class KeyStateOverride final {
public:
    explicit KeyStateOverride(bool down);
    ~KeyStateOverride();
    KeyStateOverride(const KeyStateOverride&) = delete;
    KeyStateOverride& operator=(const KeyStateOverride&) = delete;
    void set(bool down);
};

// Listens, anywhere on the desktop, for Ctrl and Alt going down together and coming up again.
//
// On X11 with XInput2 it reads raw key events on an X connection of its own: nothing wakes while
// no key moves, and the keys are read only when a Ctrl or Alt key moves. Where the desktop cannot
// tell us (no XInput2, another window system, the offscreen platform of the tests) listening()
// is false and the owner has to poll ctrlAndAltDown().
class CtrlAltWatch final : public QObject {
    Q_OBJECT
public:
    explicit CtrlAltWatch(QObject* parent = nullptr);
    ~CtrlAltWatch() override;

    // Whether key events arrive; false: poll instead.
    bool listening() const;
    // Both keys down, as of the last key event.
    bool bothDown() const { return down_; }

signals:
    // Both keys went down (true), or one of them came up (false).
    void changed(bool bothDown);

private:
    void readEvents();
    void readKeys();

    struct X;
    std::unique_ptr<X> x_;
    bool down_ = false;
};

}  // namespace platform
