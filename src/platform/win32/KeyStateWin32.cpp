#include "platform/win32/KeyStateWin32.h"

#include <windows.h>

namespace platform::win32 {

namespace {

// The high bit of GetAsyncKeyState's answer: the key is down now. The low bit (pressed since
// the last call) is not asked for: another program calling it would take it away.
bool held(int key) { return (static_cast<unsigned short>(GetAsyncKeyState(key)) & 0x8000u) != 0; }

}  // namespace

bool ctrlAndAltHeld() { return held(VK_CONTROL) && held(VK_MENU); }

}  // namespace platform::win32
