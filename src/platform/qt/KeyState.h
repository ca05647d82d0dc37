#pragma once
// The state of the keyboard, read from the desktop whatever window has the focus.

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

}  // namespace platform
