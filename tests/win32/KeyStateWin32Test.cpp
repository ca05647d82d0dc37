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

// Every case starts and ends with both keys up, whatever an earlier case left held.
class CtrlAndAltHeld : public ::testing::Test {
protected:
    void SetUp() override { releaseBoth(); }
    void TearDown() override { releaseBoth(); }
    static void releaseBoth()
    {
        sendKey(VK_MENU, false);
        sendKey(VK_CONTROL, false);
    }
};

}  // namespace

TEST_F(CtrlAndAltHeld, FalseWithNoKeyHeld) { EXPECT_FALSE(ctrlAndAltHeld()); }

TEST_F(CtrlAndAltHeld, TrueOnlyWhileBothAreHeld)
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
    EXPECT_FALSE(ctrlAndAltHeld()) << "Ctrl alone after Alt came up";
    ASSERT_TRUE(sendKey(VK_CONTROL, false));
    EXPECT_FALSE(ctrlAndAltHeld()) << "both released";
}
