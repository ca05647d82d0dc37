// Ctrl+Alt as the owner polls it on Windows: the keys' state on the whole desktop.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/KeyStateWin32.h"

using platform::win32::ctrlAndAltHeld;

namespace {

// Presses (down) or releases one key as if typed, through the system's input queue.
bool sendKey(WORD key, bool down)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = key;
    in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    return SendInput(1, &in, sizeof in) == 1;
}

}  // namespace

TEST(CtrlAndAltHeld, FalseWithNoKeyHeld) { EXPECT_FALSE(ctrlAndAltHeld()); }

TEST(CtrlAndAltHeld, TrueOnlyWhileBothAreHeld)
{
    ASSERT_TRUE(sendKey(VK_CONTROL, true));
    EXPECT_FALSE(ctrlAndAltHeld()) << "Ctrl alone";
    ASSERT_TRUE(sendKey(VK_MENU, true));
    EXPECT_TRUE(ctrlAndAltHeld()) << "Ctrl and Alt";
    ASSERT_TRUE(sendKey(VK_CONTROL, false));
    EXPECT_FALSE(ctrlAndAltHeld()) << "Alt alone";
    ASSERT_TRUE(sendKey(VK_CONTROL, true));
    EXPECT_TRUE(ctrlAndAltHeld()) << "Ctrl again with Alt";
    ASSERT_TRUE(sendKey(VK_MENU, false));
    ASSERT_TRUE(sendKey(VK_CONTROL, false));
    EXPECT_FALSE(ctrlAndAltHeld()) << "both released";
}
