// The stopwatches, the hidden Debug menu and the alarm test.
#include <cstdlib>
#include <ctime>
#include <string>

#include "EditFixture.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/StaticText.h"

// ExtrasTest adds nothing to EditTest; it only groups these tests under their own name.
class ExtrasTest : public EditTest {};

TEST_F(ExtrasTest, StopwatchClicksStartAndStopIt)
{
    platform::SpeedButton* watch = w().SpB_StopWatch2;
    watch->click();
    EXPECT_TRUE(watch->down());
    // The second button's start is kept at index 2 and equals the tick of the click.
    EXPECT_EQ(w().StopWatchStart[2], w().TimerList->TickNow);
    nextSecond(75);
    // 75 seconds after the start read as 1 minute 15 seconds; the two idle stopwatches stay at
    // zero.
    EXPECT_EQ(watch->caption(), QStringLiteral("00:01:15"));
    EXPECT_EQ(w().SpB_StopWatch1->caption(), QStringLiteral("00:00:00"));
    EXPECT_EQ(w().SpB_StopWatch3->caption(), QStringLiteral("00:00:00"));

    watch->click();  // stopped: the caption keeps the time
    EXPECT_FALSE(watch->down());
    // Stopping clears the start to 0, and the 10 further seconds leave the caption as it was.
    EXPECT_EQ(w().StopWatchStart[2], 0);
    nextSecond(10);
    EXPECT_EQ(watch->caption(), QStringLiteral("00:01:15"));

    watch->click();  // again from zero
    nextSecond();
    EXPECT_EQ(watch->caption(), QStringLiteral("00:00:01"));
}

TEST_F(ExtrasTest, StopwatchesRunIndependently)
{
    w().SpB_StopWatch1->click();
    nextSecond(5);
    w().SpB_StopWatch3->click();
    nextSecond(5);
    // Stopwatch 1 ran through both waits (5 + 5 = 10 s), stopwatch 3 only through the second.
    EXPECT_EQ(w().SpB_StopWatch1->caption(), QStringLiteral("00:00:10"));
    EXPECT_EQ(w().SpB_StopWatch2->caption(), QStringLiteral("00:00:00"));
    EXPECT_EQ(w().SpB_StopWatch3->caption(), QStringLiteral("00:00:05"));
}

// Across the night the clocks go forward the stopwatch shows the time that really went by.
TEST_F(ExtrasTest, StopwatchShowsRealTimeAcrossADaylightSavingChange)
{
    const char* old = std::getenv("TZ");
    // The value is copied because the pointer from getenv may not outlive the setenv below.
    const std::string saved = old ? old : "";
    ::setenv("TZ", "America/New_York", 1);
    ::tzset();
    clock.followSystemZone();
    clock.set(2026, 3, 8, 1, 59, 0, 250);  // 01:59 EST; at 02:00 the clocks go to 03:00 EDT
    nextSecond();
    w().SpB_StopWatch1->click();
    for (int i = 0; i < 120; ++i) nextSecond();
    // The clock starts at 01:59:00 and advances 121 seconds in all, to 02:01:01 by the count. That
    // time lies in the skipped hour, so it reads 03:01:01, which is 3 * 3600 + 60 + 1. The
    // stopwatch still shows 120 s, not an hour more.
    EXPECT_EQ(w().TimerList->TickTimeOfDay, 3 * 3600 + 60 + 1) << "the local clock jumped an hour";
    EXPECT_EQ(w().SpB_StopWatch1->caption(), QStringLiteral("00:02:00"));
    // The earlier zone is put back, or removed if there was none, so later tests in the process
    // keep theirs.
    if (old) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

TEST_F(ExtrasTest, DoubleClickOnTheTimeOfDayLabelShowsAndHidesTheDebugMenu)
{
    w().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_FALSE(w().MM_Debug->isVisible());
    // Countdown mode: the time-of-day panel is disabled and the label does not answer.
    QTest::mouseDClick(w().Label_Mezamasi_nokori, Qt::LeftButton);
    EXPECT_FALSE(w().MM_Debug->isVisible());

    // Leaving countdown mode enables the label, and each double click then toggles the menu.
    click("SpB_Mezamasi");
    QTest::mouseDClick(w().Label_Mezamasi_nokori, Qt::LeftButton);
    EXPECT_TRUE(w().MM_Debug->isVisible());
    QTest::mouseDClick(w().Label_Mezamasi_nokori, Qt::LeftButton);
    EXPECT_FALSE(w().MM_Debug->isVisible());
}

TEST_F(ExtrasTest, AlarmTestPlaysTheChosenSoundUntilStopped)
{
    const struct {
        const char* name;
        std::function<void(TF_Timer&)> start;
    } ways[] = {
        {"menu", [](TF_Timer& t) { t.MM_Alarm->trigger(); }},
        {"label", [](TF_Timer& t) { QTest::mouseDClick(t.Label_Alarm_nokori, Qt::LeftButton); }},
    };
    w().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Clearing first makes steps[0] the first step of this round's sound.
        tones.clear();
        w().Comb_Alam->setItemIndex(3);  // 2000 Hz for 300 ms, then two rests
        way.start(w());
        // Four steps, one more than the pattern's three, show the sound has begun again.
        ASSERT_TRUE(tones.waitForSteps(4));
        const auto steps = tones.steps();
        EXPECT_EQ(steps[0],
                  (platform::RecordingToneOutput::Step{platform::RecordingToneOutput::Step::Tone, 2000, 300}));
        // No alarm period: it repeats until stopped.
        EXPECT_TRUE(soundOn());
        // Stopping here leaves the next way to start from silence.
        click("SpB_Stop");
        EXPECT_TRUE(soundEnds());
    }
}

TEST_F(ExtrasTest, TimerListGoesIntoTheLogOnlyWhileLogging)
{
    w().MM_ViewTimerList->trigger();
    EXPECT_TRUE(debug->lines().join(QString()).isEmpty());

    makeTimers(3);
    tickDebug(true);
    w().MM_ViewTimerList->trigger();
    QStringList want;
    for (const std::string& line : w().TimerList->TimerL.Lines) want << QString::fromStdString(line);
    EXPECT_EQ(debug->lines(), want);
    // Without this count the equality would also pass on two empty lists.
    EXPECT_EQ(want.size(), 3);
}

TEST_F(ExtrasTest, DebugWindowEntryEndsTheForcedDisplayAndShowsTheLog)
{
    w().StayOnTop();
    ASSERT_TRUE(w().StayOnTopFlag);
    // The entry must clear both the flag and the Qt stay-on-top hint that StayOnTop set.
    w().MM_DebugWindow->trigger();
    EXPECT_FALSE(w().StayOnTopFlag);
    EXPECT_FALSE(w().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(debug->isVisible());
}
