#include "platform/qt/KeyState.h"

#include <QGuiApplication>
#include <optional>

namespace platform {

namespace {
std::optional<bool> overridden;
}

bool ctrlAndAltDown()
{
    if (overridden) return *overridden;
    // queryKeyboardModifiers asks the window system now; keyboardModifiers() would only
    // know the state of the last input event delivered to us.
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    return (m & Qt::ControlModifier) && (m & Qt::AltModifier);
}

KeyStateOverride::KeyStateOverride(bool down) { overridden = down; }

KeyStateOverride::~KeyStateOverride() { overridden.reset(); }

void KeyStateOverride::set(bool down) { overridden = down; }

}  // namespace platform
