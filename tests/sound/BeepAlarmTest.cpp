// The alarm player against the recording tone output: what every alarm type plays, and how stops and
// starts interrupt a sound. Virtual time keeps these exact and fast.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/RecordingToneOutput.h"
#include "sound/BeepAlarm.h"

namespace {

using platform::RecordingToneOutput;
using sound::TBeepAlarm;
using Step = RecordingToneOutput::Step;
using namespace std::chrono_literals;

// "262/300" is a tone of 262 Hz for 300 ms, "r1000" a rest of 1000 ms.
std::vector<Step> parseSteps(const std::string& text)
{
    // Builds the expected steps from the notation above; the start time, the fourth field, is left
    // 0 here, and the tests check start times separately against running sums.
    std::vector<Step> out;
    std::istringstream in(text);
    std::string tok;
    while (in >> tok) {
        // A token starting with 'r' is a rest, so its pitch is 0 and the rest of the token is the
        // duration: "r1000" gives a 1000 ms rest.
        if (tok[0] == 'r') {
            out.push_back({Step::Rest, 0, std::stoi(tok.substr(1)), 0});
        } else {
            // The number before the slash is the pitch and the one after it is the duration:
            // "262/300" gives 262 Hz for 300 ms.
            const auto slash = tok.find('/');
            out.push_back({Step::Tone, std::stoi(tok.substr(0, slash)), std::stoi(tok.substr(slash + 1)), 0});
        }
    }
    return out;
}

// Gives the length of a pass, so the typed pass string can be checked against its stated length.
// For example, "2000/300 r1000 r1000" sums to 2300, Beep3's passMs.
std::int64_t totalMs(const std::vector<Step>& steps)
{
    std::int64_t sum = 0;
    for (const Step& s : steps) sum += s.ms;
    return sum;
}

// ---------------------------------------------------------------------------------------------------------
// One pass of every alarm type.

struct SoundCase {
    const char* name;
    int type;
    // Copied into alarm.Frequency1 before the start. The time-signal rows show that type 7's three
    // pips take this pitch, and that a zero turns each pip into a rest of the same length.
    int frequency1;
    // Copied into alarm.Frequency2. For type 7 it is the pitch of the closing 1500 ms tone, and a
    // zero makes that tone a 1500 ms rest.
    int frequency2;
    // Together with passMs, this guards the typed pass string: the test first checks that the
    // string parses to this many steps and this many milliseconds.
    std::size_t stepCount;
    std::int64_t passMs;
    // When true, the sound starts its next pass right after the last step. When false, the player
    // goes idle with the virtual clock exactly at passMs.
    bool repeats;
    const char* pass;
};

// One row per alarm type, plus extra type-7 rows for silent and custom pips. The name becomes the
// test's suffix through the generator at the suite's instantiation.
const SoundCase kSoundCases[] = {
    {"Beep1", 1, 440, 880, 7, 6050, true, "2000/50 r1000 r1000 r1000 r1000 r1000 r1000"},
    {"Beep2", 2, 440, 880, 5, 4300, true, "2000/300 r1000 r1000 r1000 r1000"},
    {"Beep3", 3, 440, 880, 3, 2300, true, "2000/300 r1000 r1000"},
    {"Beep4", 4, 440, 880, 5, 2150, true, "262/50 330/50 392/50 r1000 r1000"},
    {"DoMiSo", 5, 440, 880, 3, 900, true, "262/300 330/300 392/300"},
    {"Chime", 6, 440, 880, 21, 17400, true,
     "262/700 330/700 294/700 196/1000 r1000 196/700 294/700 330/700 "
     "262/1000 r1000 330/700 262/700 294/700 196/1000 r1000 196/700 "
     "294/700 330/700 262/1000 r1000 r1000"},
    {"TimeSignal", 7, 440, 880, 7, 4500, false, "440/100 r900 440/100 r900 440/100 r900 880/1500"},
    {"TimeSignalSilentPips", 7, 0, 880, 7, 4500, false, "r100 r900 r100 r900 r100 r900 880/1500"},
    {"TimeSignalSilentClose", 7, 440, 0, 7, 4500, false, "440/100 r900 440/100 r900 440/100 r900 r1500"},
    {"TimeSignalOwnPitches", 7, 1000, 2000, 7, 4500, false, "1000/100 r900 1000/100 r900 1000/100 r900 2000/1500"},
    {"MoriNoKumaSan", 8, 440, 880, 37, 18600, true,
     "392/300 370/300 392/300 330/600 r600 330/300 311/300 330/300 "
     "262/600 r600 330/300 294/300 262/300 294/600 r600 392/300 "
     "440/300 392/300 330/600 r600 392/300 440/300 494/300 523/600 "
     "392/600 330/600 262/600 440/1200 440/300 494/300 440/300 392/600 "
     "349/600 330/600 294/600 262/1200 r1200"},
    {"Tooryanse", 9, 440, 880, 74, 27000, true,
     "330/1000 330/500 294/500 330/500 330/250 294/250 247/1000 349/500 "
     "349/250 349/250 440/500 349/250 330/250 349/250 330/250 294/250 "
     "294/250 330/1000 349/250 349/250 349/250 349/500 440/250 349/250 "
     "330/250 349/250 330/250 294/250 294/250 330/1000 262/750 262/250 "
     "330/500 262/250 247/250 262/250 247/250 220/250 220/250 247/1000 "
     "r250 330/250 330/250 330/250 330/250 330/250 330/250 294/250 "
     "330/250 330/250 330/250 294/250 220/250 220/250 247/500 r250 "
     "220/250 247/250 262/250 294/250 330/250 349/250 330/250 349/500 "
     "440/500 494/250 440/250 349/500 330/500 330/250 294/250 247/1000 "
     "r500 r500"},
    {"FurusatoNoSora", 10, 440, 880, 55, 25000, true,
     "294/500 294/250 294/500 494/250 440/500 392/250 440/500 494/250 "
     "294/500 294/250 330/500 294/250 392/1500 294/500 294/250 587/500 "
     "494/250 440/500 392/250 440/500 494/250 294/500 294/250 330/500 "
     "294/250 392/1500 587/500 494/250 392/500 494/250 440/500 392/250 "
     "440/500 494/250 587/500 494/250 392/500 587/250 659/1250 659/250 "
     "587/500 494/250 523/500 440/250 494/500 392/250 440/500 494/250 "
     "294/500 294/250 330/500 294/250 392/1500 r500 r500"},
    {"KagomeKagome", 11, 440, 880, 56, 25000, true,
     "440/1000 440/500 494/500 440/500 440/500 440/500 r500 440/500 "
     "440/250 440/250 440/500 392/250 392/250 440/500 440/250 392/250 "
     "330/500 r500 440/500 392/500 440/500 392/500 440/500 440/250 "
     "392/250 330/500 r500 440/500 440/500 440/500 494/500 440/500 "
     "440/500 440/500 r500 440/500 392/250 392/250 440/500 392/250 "
     "392/250 440/500 440/500 330/500 r500 440/250 440/250 440/250 "
     "440/250 440/500 494/500 440/750 392/250 440/500 r500 r1000"},
};

class AlarmSoundTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(AlarmSoundTest, OnePassPlaysExactlyItsSteps)
{
    const SoundCase& c = GetParam();
    const std::vector<Step> expected = parseSteps(c.pass);
    ASSERT_EQ(expected.size(), c.stepCount) << "the expected pass is mistyped";
    ASSERT_EQ(totalMs(expected), c.passMs) << "the expected pass is mistyped";

    RecordingToneOutput out;
    TBeepAlarm alarm(out);
    alarm.Frequency1 = c.frequency1;
    alarm.Frequency2 = c.frequency2;
    alarm.SetSoundType(c.type);
    alarm.StartSound();
    // Lets virtual time run through the whole pass. The player then waits either in the first step
    // of the next pass or, for a sound that does not repeat, goes idle.
    out.runUntil(c.passMs);

    if (c.repeats) {
        // The pass ends and the next one begins at once with step 1, which waits at the horizon.
        ASSERT_TRUE(out.waitForSteps(c.stepCount + 1));
        ASSERT_TRUE(out.waitUntilHeld());
    } else {
        ASSERT_TRUE(alarm.WaitIdle());
        EXPECT_FALSE(alarm.Playing);
        EXPECT_EQ(out.now(), c.passMs);
    }
    const std::vector<Step> got = out.steps();
    ASSERT_EQ(got.size(), c.stepCount + (c.repeats ? 1 : 0));
    // Each step must start where the steps before it ended. For Beep3 the expected starts are 0,
    // 300 and 1300.
    std::int64_t at = 0;
    for (std::size_t i = 0; i < c.stepCount; ++i) {
        EXPECT_EQ(got[i], expected[i]) << "step " << i + 1;
        EXPECT_EQ(got[i].startMs, at) << "step " << i + 1;
        at += expected[i].ms;
    }
    if (c.repeats) {
        // The repeat begins with the pass's first step, at the exact millisecond where the pass
        // ended.
        EXPECT_EQ(got.back(), expected.front());
        EXPECT_EQ(got.back().startMs, c.passMs);
        // The stop is asked while time is still held, so the step that is waiting becomes the last
        // one once time is released.
        alarm.StopSound();
    }
    // Releasing time lets the held step finish, so the worker can act on the stop and go idle.
    out.release();
    EXPECT_TRUE(alarm.WaitIdle());
}

INSTANTIATE_TEST_SUITE_P(AllTypes, AlarmSoundTest, ::testing::ValuesIn(kSoundCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Types that play nothing leave the player idle and ready for the next start at once.
class SilentTypeTest : public ::testing::TestWithParam<int> {};

TEST_P(SilentTypeTest, PlaysNothingAndLeavesThePlayerReady)
{
    RecordingToneOutput out;
    TBeepAlarm alarm(out);
    alarm.SetSoundType(GetParam());
    alarm.StartSound();
    ASSERT_TRUE(alarm.WaitIdle());
    EXPECT_FALSE(alarm.Playing);
    EXPECT_EQ(out.stepCount(), 0U);

    alarm.SetSoundType(2);
    alarm.StartSound();
    ASSERT_TRUE(out.waitForSteps(1));
    // Type 2's first step is recorded at virtual time 0, so the silent start before it used no
    // time.
    EXPECT_EQ(out.steps().front(), (Step{Step::Tone, 2000, 300, 0}));
    alarm.StopSound();
    out.release();
    EXPECT_TRUE(alarm.WaitIdle());
}

// Zero, negative values, values just past the last type (11) and far beyond it, and the extreme
// negative value.
INSTANTIATE_TEST_SUITE_P(OutsideAndZero, SilentTypeTest, ::testing::Values(0, -1, 12, 1000, INT_MIN));

// ---------------------------------------------------------------------------------------------------------
// Interruptions.

class PlayerTest : public ::testing::Test {
protected:
    // Starts `type` and lets virtual time run to `ms`, where the player waits inside a step.
    void playUntil(int type, std::int64_t ms)
    {
        alarm.SetSoundType(type);
        alarm.StartSound();
        // Time stops at ms, so waitUntilHeld confirms that the worker is blocked inside the step
        // that covers that moment.
        out.runUntil(ms);
        ASSERT_TRUE(out.waitUntilHeld());
    }

    void TearDown() override
    {
        // Stopping before releasing time keeps the released worker from running a repeating sound
        // on at full speed.
        alarm.StopSound();
        out.release();
        EXPECT_TRUE(alarm.WaitIdle());
    }

    RecordingToneOutput out;
    // Declared after out, so it is destroyed first: members are destroyed in reverse order, and
    // the alarm holds a reference to out.
    TBeepAlarm alarm{out};
};

struct StopCase {
    const char* name;
    int type;
    std::int64_t stopAt;      // virtual ms at which the stop is asked
    std::size_t stepsPlayed;  // steps begun, the interrupted one included
    std::int64_t endsAt;      // end of the interrupted step
};

// Worked for Furusato: steps 1 to 12 sum to 4500 ms, so at 5200 the 13th step, 392/1500, is
// playing and ends at 6000. For Beep1: 50 plus three 1000 ms rests puts 2500 in step 4, which ends
// at 3050.
const StopCase kStopCases[] = {
    {"LongNoteOfFurusato", 10, 5200, 13, 6000},     // the 1500 ms G4 from 4500 ms
    {"ClosingToneOfTimeSignal", 7, 3001, 7, 4500},  // the 1500 ms closing tone
    {"OneSecondRestOfBeep1", 1, 2500, 4, 3050},     // silence is a run of steps, not one long one
    {"SecondPassOfDoMiSo", 5, 1000, 4, 1200},       // the repeat begins again at step 1
};

class StopTest : public PlayerTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, TakesEffectWhenTheCurrentStepEnds)
{
    const StopCase& c = GetParam();
    playUntil(c.type, c.stopAt);
    ASSERT_EQ(out.stepCount(), c.stepsPlayed);
    alarm.StopSound();

    // Up to the last millisecond of the step the player stays inside it.
    out.runUntil(c.endsAt - 1);
    // At endsAt - 1 the step is not over, so a short wait for idle must fail and no new step may
    // appear.
    EXPECT_FALSE(alarm.WaitIdle(20ms));
    EXPECT_EQ(out.stepCount(), c.stepsPlayed);

    out.release();
    ASSERT_TRUE(alarm.WaitIdle());
    // After release, the clock stops at the interrupted step's end and not later, because no step
    // follows the stop.
    EXPECT_EQ(out.now(), c.endsAt) << "the interrupted step was not played to its end";
    EXPECT_EQ(out.stepCount(), c.stepsPlayed) << "a step began after the stop";
    EXPECT_FALSE(alarm.Playing);
}

INSTANTIATE_TEST_SUITE_P(Steps, StopTest, ::testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, StartWhileAMelodyPlaysBeginsTheNewSoundRightAfterTheCurrentNote)
{
    // Tooryanse's first three steps take 1000 + 500 + 500 ms, so 2200 falls in the fourth,
    // 330/500, which ends at 2500.
    playUntil(9, 2200);  // inside step 4 of Tooryanse, 330 Hz from 2000 to 2500 ms
    ASSERT_EQ(out.stepCount(), 4U);
    alarm.SetSoundType(3);
    alarm.StartSound();
    out.runUntil(2500 + 2300);  // the new sound's first pass, then its repeat waits at the horizon
    ASSERT_TRUE(out.waitForSteps(8));
    ASSERT_TRUE(out.waitUntilHeld());

    const std::vector<Step> got = out.steps();
    ASSERT_EQ(got.size(), 8U);
    EXPECT_EQ(got[3], (Step{Step::Tone, 330, 500, 0}));
    const std::vector<Step> beep3 = parseSteps("2000/300 r1000 r1000 2000/300");
    // Beep3 begins where the interrupted note ends, at 2500. Its steps are 300, 1000 and 1000 ms
    // long, and its repeat begins at 2500 + 2300 = 4800.
    const std::int64_t starts[] = {2500, 2800, 3800, 4800};
    for (std::size_t i = 0; i < beep3.size(); ++i) {
        EXPECT_EQ(got[4 + i], beep3[i]) << "step " << 5 + i;
        EXPECT_EQ(got[4 + i].startMs, starts[i]) << "step " << 5 + i;
    }
}

TEST_F(PlayerTest, TwoStartsBeforeTheFirstIsServedGiveOneSoundOfTheTypeSetLast)
{
    playUntil(5, 100);  // the worker is busy inside the 300 ms first note
    alarm.SetSoundType(2);
    alarm.StartSound();
    alarm.SetSoundType(4);
    alarm.StartSound();
    // The first note ends at 300, and Beep4's pass takes 2150 ms, so time stops where Beep4's
    // repeat begins. Type 2 never plays.
    out.runUntil(300 + 2150);
    ASSERT_TRUE(out.waitForSteps(7));
    ASSERT_TRUE(out.waitUntilHeld());

    const std::vector<Step> got = out.steps();
    const std::vector<Step> expected = parseSteps("262/300 262/50 330/50 392/50 r1000 r1000 262/50");
    EXPECT_EQ(got, expected);
}

TEST_F(PlayerTest, StopDropsAStartThatWasNotServedYet)
{
    playUntil(5, 100);
    alarm.SetSoundType(2);
    alarm.StartSound();
    alarm.StopSound();
    out.release();
    ASSERT_TRUE(alarm.WaitIdle());
    // Only the note in progress when the stop came is recorded; the queued start of type 2 is
    // gone.
    EXPECT_EQ(out.steps(), parseSteps("262/300"));
}

TEST_F(PlayerTest, StartOfTypeZeroEndsTheSoundAfterItsCurrentStep)
{
    playUntil(6, 1000);  // inside the chime's second note
    alarm.SetSoundType(0);
    alarm.StartSound();
    out.release();
    ASSERT_TRUE(alarm.WaitIdle());
    // The second chime note runs from 700 to 1400 ms, and nothing follows it.
    EXPECT_EQ(out.steps(), parseSteps("262/700 330/700"));
    EXPECT_EQ(out.now(), 1400);
}

TEST_F(PlayerTest, StopWhileIdleChangesNothing)
{
    ASSERT_TRUE(alarm.WaitIdle());
    alarm.StopSound();
    ASSERT_TRUE(alarm.WaitIdle());
    EXPECT_EQ(out.stepCount(), 0U);

    // With time held at 0, the first step is recorded and the worker waits in it.
    playUntil(3, 0);
    EXPECT_EQ(out.steps(), parseSteps("2000/300"));
}

TEST_F(PlayerTest, SoundTypeChangedWhilePlayingWaitsForTheNextStart)
{
    playUntil(5, 100);
    alarm.SetSoundType(2);
    // DoMiSo's pass ends at 900. Running to 1000 shows that the repeat is still DoMiSo's first
    // note and not type 2.
    out.runUntil(900 + 100);
    ASSERT_TRUE(out.waitForSteps(4));
    ASSERT_TRUE(out.waitUntilHeld());
    EXPECT_EQ(out.steps(), parseSteps("262/300 330/300 392/300 262/300"));
}

TEST_F(PlayerTest, AStoppedMelodyStartsAgainFromItsFirstStep)
{
    playUntil(8, 1000);  // inside step 4 of Mori no kuma-san
    alarm.StopSound();
    out.release();
    ASSERT_TRUE(alarm.WaitIdle());
    // The recording is emptied and time is held again at the present moment, so the restart can be
    // checked from its own first step.
    out.clear();
    out.runUntil(out.now());

    playUntil(8, out.now());
    // A restart after a stop begins with step 1, 392/300, not with the interrupted fourth step.
    EXPECT_EQ(out.steps(), parseSteps("392/300"));
}

// ---------------------------------------------------------------------------------------------------------
// Destruction.

TEST(PlayerLifetime, DestructionDuringALongToneReturnsOnlyAfterThatTone)
{
    RecordingToneOutput out;
    auto alarm = std::make_unique<TBeepAlarm>(out);
    TBeepAlarm* raw = alarm.get();
    alarm->SetSoundType(10);
    alarm->StartSound();
    // Furusato's 13th step, 392/1500, covers 4500 to 6000 ms.
    out.runUntil(5000);  // inside the 1500 ms note from 4500 ms
    ASSERT_TRUE(out.waitUntilHeld());
    ASSERT_EQ(out.stepCount(), 13U);

    std::atomic<bool> destroyed{false};
    std::thread destroyer([&] {
        alarm.reset();
        destroyed = true;
    });
    // The destructor stops the sound first, then waits for the worker, which is still inside the tone.
    while (raw->Playing) std::this_thread::yield();
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(destroyed);

    // Time runs only to the tone's end, so the destructor can return without any later step being
    // recorded.
    out.runUntil(6000);
    destroyer.join();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(out.now(), 6000);
    EXPECT_EQ(out.stepCount(), 13U);
}

TEST(PlayerLifetime, DestructionRightAfterAStartEndsWithoutPlayingOn)
{
    // Whether or not the worker has taken the start, destruction must not leave a repeating sound running.
    // Time is released, so a worker left running would add steps at full speed.
    for (int i = 0; i < 200; ++i) {
        RecordingToneOutput out;
        out.release();
        auto alarm = std::make_unique<TBeepAlarm>(out);
        // Cycles through types 1 to 11, so every playing type is destroyed right after its start.
        alarm->SetSoundType(1 + i % 11);
        alarm->StartSound();
        alarm.reset();
        const std::size_t atDestruction = out.stepCount();
        // The step count must not grow after destruction. Because time is released, any worker
        // still running would add steps within this millisecond.
        std::this_thread::sleep_for(1ms);
        ASSERT_EQ(out.stepCount(), atDestruction) << "type " << 1 + i % 11 << ", round " << i;
    }
}

TEST(PlayerLifetime, RealTimeOutputKeepsTheStepsAndNeedsNoRelease)
{
    // Steps take real time scaled by 0.01, but the recorded durations and start times stay in
    // unscaled milliseconds.
    RecordingToneOutput out(RecordingToneOutput::Timing::RealTime, 0.01);  // 100 times faster
    TBeepAlarm alarm(out);
    alarm.SetSoundType(4);
    alarm.StartSound();
    ASSERT_TRUE(out.waitForSteps(6));
    const std::vector<Step> got = out.steps();
    const std::vector<Step> expected = parseSteps("262/50 330/50 392/50 r1000 r1000 262/50");
    EXPECT_EQ(std::vector<Step>(got.begin(), got.begin() + 6), expected);
    // Step 6 is the repeat, starting after 50 + 50 + 50 + 1000 + 1000 = 2150 ms; one millisecond
    // is allowed for rounding.
    EXPECT_GE(got[5].startMs, 2150 - 1);
}

// ---------------------------------------------------------------------------------------------------------
// Commands from the user-interface thread racing the worker.

TEST(PlayerRaces, AFinalStopAlwaysBringsThePlayerToRest)
{
    RecordingToneOutput out;
    out.release();  // steps take no time: the worker runs through sounds as fast as it can
    TBeepAlarm alarm(out);
    // A fixed seed keeps the sequence of commands the same from run to run.
    std::mt19937 rng(12345);
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 40; ++i) {
            // Cases 1 and 2 both start, so a start is twice as likely as a type change or a stop.
            switch (rng() % 4) {
                case 0:
                    // Gives types from -1 to 12, so invalid types and type 0 are mixed in with the
                    // real ones.
                    alarm.SetSoundType(static_cast<int>(rng() % 14) - 1);
                    break;
                case 1:
                case 2:
                    alarm.StartSound();
                    break;
                default:
                    alarm.StopSound();
                    break;
            }
            if (rng() % 8 == 0) std::this_thread::yield();
        }
        alarm.StopSound();
        ASSERT_TRUE(alarm.WaitIdle()) << "round " << round;
        const std::size_t steps = out.stepCount();
        std::this_thread::sleep_for(1ms);
        // One millisecond later the count must be unchanged, so no start that came before the
        // final stop was served after it.
        ASSERT_EQ(out.stepCount(), steps) << "a sound came back after the stop, round " << round;
        out.clear();
    }
}

}  // namespace
