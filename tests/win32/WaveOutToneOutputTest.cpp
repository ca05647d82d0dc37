// The waveOut tone output where no sound device exists (Wine without audio drivers): each step
// still takes its time, and the fault says the device cannot be opened.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/win32/WaveOutToneOutput.h"

using namespace std::chrono;

TEST(WaveOutToneOutput, NoDeviceReportsTheFaultAndKeepsTheSteps)
{
    struct Case {
        const char* name;
        unsigned device;
    };
    // The default device (none here), and a device number that never exists.
    for (const Case c : {Case{"default", platform::WaveOutToneOutput::kDefaultDevice}, Case{"number 77", 77u}}) {
        SCOPED_TRACE(c.name);
        platform::WaveOutToneOutput out(c.device);
        EXPECT_FALSE(out.fault().failing);
        const auto start = steady_clock::now();
        out.tone(880, 120);
        out.rest(60);
        out.toneAt(440, 100, platform::Level{0.2f, 1.0f});
        const std::int16_t clip[4800] = {};
        out.samples(clip, 4800, platform::Level{});  // 100 ms
        const auto took = duration_cast<milliseconds>(steady_clock::now() - start);
        EXPECT_GE(took.count(), 380) << "the steps must keep their time when silent";
        const platform::ToneFault f = out.fault();
        EXPECT_TRUE(f.failing);
        EXPECT_EQ(f.serial, 1u) << "one failure, however many steps";
        EXPECT_EQ(f.steps, 4u);
        EXPECT_NE(f.reason.find("cannot open the sound device"), std::string::npos) << f.reason;
        EXPECT_EQ(out.framesWritten(), 0u);
    }
}

TEST(WaveOutToneOutput, SystemOutputIsTheWaveOutOne)
{
    auto out = platform::systemToneOutput();
    ASSERT_NE(dynamic_cast<platform::WaveOutToneOutput*>(out.get()), nullptr);
    out->tone(1000, 30);
    EXPECT_TRUE(out->fault().failing);
}
