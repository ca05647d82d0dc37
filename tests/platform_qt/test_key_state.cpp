/*
 * Checks that a KeyStateOverride makes ctrlAndAltDown report the value it was given or last set,
 * and that the real answer comes back once the override leaves scope.
 */
#include <gtest/gtest.h>

#include "platform/qt/desktop/KeyState.h"

using platform::ctrlAndAltDown;
using platform::KeyStateOverride;

TEST(KeyStateTest, OverrideStandsInForTheDesktopAndEndsWithItsScope)
{
    const bool real = ctrlAndAltDown();  // nobody holds keys on the offscreen desktop
    EXPECT_FALSE(real);
    {
        KeyStateOverride keys(true);
        EXPECT_TRUE(ctrlAndAltDown());
        keys.set(false);
        EXPECT_FALSE(ctrlAndAltDown());
        keys.set(true);
        EXPECT_TRUE(ctrlAndAltDown());
    }
    EXPECT_EQ(ctrlAndAltDown(), real);
}
