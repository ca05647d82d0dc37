// The time signal through the window: the interval menu, the on/off button, and the sound and
// log line two seconds before each boundary of the chosen interval.
#include "ShellFixture.h"
#include "platform/qt/controls/MenuItem.h"

using Step = platform::RecordingToneOutput::Step;

namespace {

struct HMS {
    int h, m, s;
};

struct IntervalCase {
    int item;     // MM_Jihou<item>
    int seconds;  // its Tag
    HMS hit;      // a second at which the signal starts
    HMS miss;     // a nearby second, on a boundary of a shorter interval only, that stays silent
};

void PrintTo(const IntervalCase& c, std::ostream* os) { *os << "MM_Jihou" << c.item; }

class JihouIntervalTest : public ShellTest, public ::testing::WithParamInterface<IntervalCase> {};

QString stamp(HMS t)
{
    return QStringLiteral("2026/12/16 %1:%2:%3 時報")
        .arg(t.h, 2, 10, QLatin1Char('0'))
        .arg(t.m, 2, 10, QLatin1Char('0'))
        .arg(t.s, 2, 10, QLatin1Char('0'));
}

}  // namespace

TEST_P(JihouIntervalTest, SoundsTwoSecondsBeforeEachBoundaryOfTheChosenInterval)
{
    const IntervalCase& c = GetParam();
    platform::MenuItem* item = w().JihouMenu[c.item];
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    for (int n = 1; n <= 9; ++n) {
        if (n != c.item) {
            EXPECT_FALSE(w().JihouMenu[n]->isChecked()) << n;
        }
    }
    EXPECT_EQ(w().MM_Jihou->tag(), c.item);
    EXPECT_EQ(w().TimerList->JihouInterval, c.seconds);

    w().SpB_Jihou->click();
    ASSERT_TRUE(w().TimerList->JihouOn);

    // The second before and the near miss: nothing.
    setClock(c.hit.h, c.hit.m, c.hit.s - 1);
    tick();
    setClock(c.miss.h, c.miss.m, c.miss.s);
    tick();
    EXPECT_TRUE(soundEnds());
    EXPECT_EQ(tones.stepCount(), 0u);
    EXPECT_EQ(logged(QStringLiteral(" 時報")), 0);

    setClock(c.hit.h, c.hit.m, c.hit.s);
    tick();
    EXPECT_EQ(w().BeepAlarm->SoundType, 7);
    ASSERT_TRUE(tones.waitForSteps(1));
    EXPECT_EQ(tones.steps().front(), (Step{Step::Tone, 440, 100}));
    EXPECT_EQ(logged(stamp(c.hit)), 1);

    // The next second does not sound again.
    setClock(c.hit.h, c.hit.m, c.hit.s + 1);
    tick();
    EXPECT_EQ(logged(QStringLiteral(" 時報")), 1);
}

INSTANTIATE_TEST_SUITE_P(
    NineIntervals, JihouIntervalTest,
    ::testing::Values(IntervalCase{1, 60, {7, 32, 58}, {7, 32, 57}}, IntervalCase{2, 180, {7, 35, 58}, {7, 33, 58}},
                      IntervalCase{3, 300, {7, 34, 58}, {7, 35, 58}}, IntervalCase{4, 600, {7, 39, 58}, {7, 34, 58}},
                      IntervalCase{5, 900, {7, 44, 58}, {7, 39, 58}}, IntervalCase{6, 1800, {7, 59, 58}, {7, 44, 58}},
                      IntervalCase{7, 3600, {7, 59, 58}, {7, 29, 58}}, IntervalCase{8, 10800, {8, 59, 58}, {7, 59, 58}},
                      IntervalCase{9, 21600, {5, 59, 58}, {6, 59, 58}}));

TEST_F(ShellTest, TimeSignalStaysSilentWhileSwitchedOff)
{
    w().MM_Jihou7->trigger();
    ASSERT_FALSE(w().SpB_Jihou->down());  // off at every start
    setClock(7, 59, 58);
    tick();

    // On and off again by two clicks.
    w().SpB_Jihou->click();
    w().SpB_Jihou->click();
    EXPECT_FALSE(w().TimerList->JihouOn);
    setClock(8, 59, 58);
    tick();

    EXPECT_TRUE(soundEnds());
    EXPECT_EQ(tones.stepCount(), 0u);
    EXPECT_EQ(logged(QStringLiteral(" 時報")), 0);
}

TEST_F(ShellTest, TimeSignalKeepsSoundingWhileTheWindowIsHidden)
{
    w().MM_Jihou1->trigger();
    w().SpB_Jihou->click();
    w().SpB_Min2->click();
    ASSERT_TRUE(w().HiddenFlag);
    setClock(7, 32, 58);
    tick();
    ASSERT_TRUE(tones.waitForSteps(1));
    EXPECT_EQ(logged(stamp({7, 32, 58})), 1);
    // The time signal does not bring the window back.
    EXPECT_TRUE(w().isHidden());
}
