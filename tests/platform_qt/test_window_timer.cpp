#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "platform/qt/desktop/WindowTimer.h"
#include "platform/testing/FakeClock.h"

using platform::WindowTimer;

// Where in the second the clock stands, and when the aligned timer must fire next.
TEST(WindowTimerTest, AlignedTimerAimsAtTheChosenMillisecondOfTheClock)
{
    platform::FakeClock clock;
    WindowTimer t(nullptr, 500, true);
    t.alignToSeconds(505);
    EXPECT_TRUE(t.alignedToSeconds());
    EXPECT_EQ(t.interval(), 1000);
    const struct {
        int ms, expected;
    } cases[] = {{0, 505}, {300, 205}, {504, 1}, {505, 1000}, {506, 999}, {999, 506}};
    for (const auto& c : cases) {
        clock.set(2026, 12, 16, 7, 31, 11, c.ms);
        EXPECT_EQ(t.msToNextFiring(), c.expected) << "at millisecond " << c.ms;
    }
    // Back to a plain interval.
    t.setInterval(200);
    EXPECT_FALSE(t.alignedToSeconds());
    EXPECT_EQ(t.interval(), 200);
}

// It keeps firing: every firing arms the next from the clock, and switching it off and on
// (as the modal boxes do) neither loses nor doubles the next firing.
TEST(WindowTimerTest, AlignedTimerRearmsAfterEveryFiringAndAfterBeingSwitchedOff)
{
    platform::FakeClock clock;
    clock.set(2026, 12, 16, 7, 31, 11, 490);  // every arming is 15 ms away
    WindowTimer t(nullptr, 1000, true);
    t.alignToSeconds(505);
    QSignalSpy fired(&t, &WindowTimer::timer);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fired.count() >= 3; }, 5000));

    int switches = 0;
    QObject::connect(&t, &WindowTimer::timer, [&] {
        if (switches++ > 0) return;
        t.setEnabled(false);
        t.setEnabled(true);
    });
    fired.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fired.count() >= 3; }, 5000));

    t.setEnabled(false);
    fired.clear();
    QTest::qWait(100);
    EXPECT_EQ(fired.count(), 0);
}

// Held, it does not fire, even when a box switches it off and on again while it is held; the
// release lets it go on as it was asked to (on, or off).
TEST(WindowTimerTest, AHeldTimerWaitsForTheReleaseWhateverSwitchesItMeanwhile)
{
    platform::FakeClock clock;
    clock.set(2026, 12, 16, 7, 31, 11, 490);  // an aligned arming is 15 ms away
    for (const bool aligned : {false, true}) {
        SCOPED_TRACE(aligned ? "aligned" : "plain interval");
        WindowTimer t(nullptr, 20, true);
        if (aligned) t.alignToSeconds(505);
        t.setHeld(true);
        QSignalSpy fired(&t, &WindowTimer::timer);
        t.setEnabled(false);
        t.setEnabled(true);
        if (aligned) t.alignToSeconds(505);
        QTest::qWait(150);
        EXPECT_EQ(fired.count(), 0);
        EXPECT_TRUE(t.enabled());

        t.setHeld(false);
        EXPECT_TRUE(QTest::qWaitFor([&] { return fired.count() >= 2; }, 5000));

        // Released while switched off: it stays off.
        t.setHeld(true);
        t.setEnabled(false);
        t.setHeld(false);
        fired.clear();
        QTest::qWait(100);
        EXPECT_EQ(fired.count(), 0);
    }
}
