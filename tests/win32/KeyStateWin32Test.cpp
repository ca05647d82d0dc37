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
    // The right-hand keys are the extended ones.
    if (key == VK_RCONTROL || key == VK_RMENU) in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    return SendInput(1, &in, sizeof in) == 1;
}

// Every case starts and ends with both keys up, whatever an earlier case left held.
class CtrlAndAltHeld : public ::testing::Test {
protected:
    void SetUp() override { releaseBoth(); }
    void TearDown() override { releaseBoth(); }
    static void releaseBoth()
    {
        for (WORD key : {VK_MENU, VK_RMENU, VK_CONTROL, VK_RCONTROL}) sendKey(key, false);
    }
};

}  // namespace

TEST_F(CtrlAndAltHeld, FalseWithNoKeyHeld) { EXPECT_FALSE(ctrlAndAltHeld()); }

TEST_F(CtrlAndAltHeld, TrueOnlyWhileBothAreHeld)
{
    // One key goes down or up, then the state is read.
    const struct {
        WORD key;
        bool down;
        bool both;
        const char* what;
    } steps[] = {
        {VK_CONTROL, true, false, "Ctrl alone"},
        {VK_MENU, true, true, "Ctrl and Alt"},
        {VK_CONTROL, false, false, "Alt alone"},
        {VK_CONTROL, true, true, "Ctrl again with Alt"},
        {VK_MENU, false, false, "Ctrl alone after Alt came up"},
        {VK_CONTROL, false, false, "both released"},
        // The keys on the right hand count as well.
        {VK_RCONTROL, true, false, "right Ctrl alone"},
        {VK_RMENU, true, true, "right Ctrl and right Alt"},
        {VK_RCONTROL, false, false, "right Alt alone"},
        {VK_RMENU, false, false, "right keys released"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(sendKey(s.key, s.down));
        EXPECT_EQ(ctrlAndAltHeld(), s.both);
    }
}
