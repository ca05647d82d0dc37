// The real ALSA tone output, end to end and without sound hardware: ALSA's "default" device is pointed
// at a WAV file (a "file" device over "null"), the player plays through it, and the samples are checked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/AlsaToneOutput.h"
#include "sound/BeepAlarm.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// A private folder with an ALSA configuration whose only device is "default". The configuration
// replaces the system's for this process, so nothing depends on the machine's sound setup.
class AlsaConfig {
public:
    AlsaConfig()
    {
        std::string tmpl = (fs::temp_directory_path() / "plovenix-alsa-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        dir_ = tmpl;
    }
    void setDefault(const std::string& pcm) const
    {
        std::ofstream(dir_ / "asound.conf") << "pcm.!default " << pcm << "\n";
        ::setenv("ALSA_CONFIG_PATH", (dir_ / "asound.conf").c_str(), 1);
    }
    ~AlsaConfig()
    {
        ::unsetenv("ALSA_CONFIG_PATH");
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path path(const char* name) const { return dir_ / name; }

private:
    fs::path dir_;
};

std::string fileDevice(const fs::path& wav)
{
    return "{\n type file\n slave.pcm { type null }\n file \"" + wav.string() + "\"\n format \"wav\"\n}";
}

struct Wav {
    unsigned rate = 0;
    unsigned channels = 0;
    std::vector<std::int16_t> mono;  // the first channel
};

// Reads a 16-bit PCM WAV. The data runs to the end of the file; its size field is not relied on.
Wav readWav(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wav w;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return w;
    const auto u16 = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                                                 << 8);
    };
    const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id(bytes.data() + at, 4);
        const std::size_t size = u32(at + 4);
        if (id == "fmt ") {
            EXPECT_EQ(u16(at + 8), 1U) << "not PCM";
            w.channels = u16(at + 10);
            w.rate = u32(at + 12);
            EXPECT_EQ(u16(at + 22), 16U) << "not 16-bit";
        } else if (id == "data") {
            for (std::size_t i = at + 8; i + 2 * w.channels <= bytes.size(); i += 2 * w.channels) {
                w.mono.push_back(static_cast<std::int16_t>(u16(i)));
            }
            break;
        }
        at += 8 + size + (size & 1);
    }
    return w;
}

// A stretch of the recording: silence, or a square wave of one frequency.
struct Segment {
    bool silent;
    double ms;
    double hz;
};

// Cuts the samples into silences (runs of zero) and tones. A tone is a train of half-periods of one length;
// where the length jumps, the next tone has begun (a lone odd half-period at the seam goes with the tone before).
std::vector<Segment> segments(const Wav& w)
{
    struct Run {
        int sign;
        std::size_t start, length;
    };
    std::vector<Run> runs;
    for (std::size_t i = 0; i < w.mono.size(); ++i) {
        const int sign = (w.mono[i] > 0) - (w.mono[i] < 0);
        if (!runs.empty() && runs.back().sign == sign) {
            ++runs.back().length;
        } else {
            runs.push_back({sign, i, 1});
        }
    }
    std::vector<Segment> out;
    const double msPerSample = 1000.0 / w.rate;
    std::vector<std::size_t> halves;  // half-period lengths of the tone being gathered
    std::size_t toneSamples = 0;
    const auto endTone = [&] {
        if (halves.empty()) return;
        // The first and last half-periods may be cut; the frequency comes from the whole ones between.
        double sum = 0;
        std::size_t n = 0;
        for (std::size_t i = 1; i + 1 < halves.size(); ++i, ++n) sum += static_cast<double>(halves[i]);
        const double hz = n ? w.rate / (2.0 * sum / static_cast<double>(n)) : 0.0;
        out.push_back({false, static_cast<double>(toneSamples) * msPerSample, hz});
        halves.clear();
        toneSamples = 0;
    };
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Run& r = runs[i];
        if (r.sign == 0) {
            endTone();
            out.push_back({true, static_cast<double>(r.length) * msPerSample, 0});
            continue;
        }
        const auto near = [](std::size_t a, std::size_t b) { return (a > b ? a - b : b - a) <= 4; };
        if (halves.size() >= 2 && !near(r.length, halves.back())) {
            // Either the cut last half-period of this tone (silence or another pitch follows), or the
            // first of the next tone (more of its kind follow).
            const bool nextLikeThis =
                i + 1 < runs.size() && runs[i + 1].sign != 0 && near(r.length, runs[i + 1].length);
            if (!nextLikeThis) {
                halves.push_back(r.length);
                toneSamples += r.length;
                endTone();
                continue;
            }
            endTone();
        }
        halves.push_back(r.length);
        toneSamples += r.length;
    }
    endTone();
    return out;
}

// Checks the recording against the expected steps, after any leading silence. A tone is "hz/ms", a
// silence "-/ms" (consecutive rests sound as one silence).
void expectSegments(const std::vector<Segment>& got, const std::vector<std::pair<int, int>>& expected)
{
    std::size_t first = (!got.empty() && got.front().silent) ? 1 : 0;
    std::string seen;
    for (const Segment& s : got)
        seen += (s.silent ? "-" : std::to_string(std::lround(s.hz))) + "/" + std::to_string(s.ms) + " ";
    ASSERT_EQ(got.size() - first, expected.size()) << seen;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Segment& s = got[first + i];
        const auto [hz, ms] = expected[i];
        SCOPED_TRACE("segment " + std::to_string(i + 1));
        EXPECT_NEAR(s.ms, ms, 10.0);
        if (hz == 0) {
            EXPECT_TRUE(s.silent);
        } else {
            EXPECT_FALSE(s.silent);
            EXPECT_NEAR(s.hz, hz, hz * 0.02);
        }
    }
}

// Passes steps on to the real output, measures how long each held the player, and stops the player
// as the given step begins, so exactly the steps up to it are heard.
class StopAtStep final : public platform::ToneOutput {
public:
    explicit StopAtStep(platform::ToneOutput& inner) : inner_(inner) {}
    void tone(int hz, int ms) override
    {
        step(ms, [&] { inner_.tone(hz, ms); });
    }
    void rest(int ms) override
    {
        step(ms, [&] { inner_.rest(ms); });
    }

    sound::TBeepAlarm* alarm = nullptr;
    int stopAt = 0;
    int count = 0;
    std::vector<std::pair<int, double>> held;  // duration asked, real ms from the first step's start to this one's end

private:
    template <class F>
    void step(int ms, F play)
    {
        if (++count == stopAt) alarm->StopSound();
        if (count == 1) first_ = SteadyClock::now();
        play();
        held.emplace_back(ms, std::chrono::duration<double, std::milli>(SteadyClock::now() - first_).count());
    }
    platform::ToneOutput& inner_;
    SteadyClock::time_point first_;
};

TEST(AlsaToneOutput, PlaysTheBeepPatternsThroughTheDefaultDevice)
{
    AlsaConfig config;
    const fs::path wav = config.path("out.wav");
    config.setDefault(fileDevice(wav));
    {
        auto out = std::make_unique<platform::AlsaToneOutput>();
        StopAtStep probe(*out);
        sound::TBeepAlarm alarm(probe);
        probe.alarm = &alarm;
        EXPECT_FALSE(fs::exists(wav)) << "the device must be opened at the first step, not before";

        for (const int type : {4, 2}) {
            probe.count = 0;
            probe.held.clear();
            probe.stopAt = 5;  // both passes have five steps
            alarm.SetSoundType(type);
            alarm.StartSound();
            ASSERT_TRUE(alarm.WaitIdle(20s));
            // A sound that follows within the pacer's slack continues the previous timeline;
            // after a pause each pass starts a timeline of its own, which is what is checked below.
            std::this_thread::sleep_for(2 * platform::StepPacer::kSlack);
        }
        EXPECT_GT(out->framesWritten(), 0U);
        ASSERT_EQ(probe.held.size(), 5U);
        // Steps keep one timeline: each ends no earlier than the sum of the durations so far.
        double sum = 0;
        for (const auto& [ms, realMs] : probe.held) {
            sum += ms;
            EXPECT_GE(realMs, sum - 0.5) << "the sound ran ahead of its durations";
        }
    }  // closing the device completes the file

    const Wav w = readWav(wav);
    ASSERT_GT(w.rate, 0U);
    ASSERT_GT(w.channels, 0U);
    expectSegments(segments(w), {{262, 50}, {330, 50}, {392, 50}, {0, 2000}, {2000, 300}, {0, 4000}});
}

TEST(AlsaToneOutput, FrequenciesItCannotMakeAreSilenceOfTheSameLength)
{
    AlsaConfig config;
    const fs::path wav = config.path("direct.wav");
    config.setDefault(fileDevice(wav));
    {
        platform::AlsaToneOutput out;
        out.tone(440, 100);
        out.tone(-5, 50);
        out.tone(30000, 50);
        out.tone(20, 50);
        out.rest(0);
        out.tone(1000, 100);
    }
    expectSegments(segments(readWav(wav)), {{440, 100}, {0, 150}, {1000, 100}});
}

TEST(AlsaToneOutput, WithoutADeviceStepsStillTakeTheirTimeAndNothingIsReported)
{
    AlsaConfig config;
    config.setDefault("{ type plug\n slave.pcm \"plovenix_no_such_device\" }");
    ::testing::internal::CaptureStderr();
    platform::AlsaToneOutput out;
    const std::pair<int, int> steps[] = {{440, 120}, {0, 80}, {2000, 50}};
    const auto t0 = SteadyClock::now();
    double sum = 0;
    for (const auto& [hz, ms] : steps) {
        if (hz) {
            out.tone(hz, ms);
        } else {
            out.rest(ms);
        }
        sum += ms;
        const double held = std::chrono::duration<double, std::milli>(SteadyClock::now() - t0).count();
        EXPECT_GE(held, sum - 0.5);
    }
    EXPECT_EQ(out.framesWritten(), 0U);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // Nothing on the error output, but the failure is known with its reason, as one failure.
    const platform::ToneFault fault = out.fault();
    EXPECT_TRUE(fault.failing);
    EXPECT_EQ(fault.serial, 1U);
    EXPECT_EQ(fault.reason.rfind("cannot open sound device \"default\" (", 0), 0u) << fault.reason;
}

TEST(AlsaToneOutput, AWorkingDeviceReportsNoFailure)
{
    AlsaConfig config;
    config.setDefault(fileDevice(config.path("ok.wav")));
    platform::AlsaToneOutput out;
    EXPECT_FALSE(out.fault().failing);
    out.tone(440, 20);
    EXPECT_FALSE(out.fault().failing);
    EXPECT_EQ(out.fault().serial, 0U);
}

}  // namespace

namespace {

// The samples of a sound file and the level of a step reach the device as they are: the file's samples
// scaled, a tone at a lower level with a lower amplitude, a fade a rising one.
TEST(AlsaToneOutput, SamplesAndLevelsReachTheDeviceExactly)
{
    AlsaConfig config;
    const fs::path wav = config.path("levels.wav");
    config.setDefault(fileDevice(wav));
    std::vector<std::int16_t> clip(4800);
    for (std::size_t i = 0; i < clip.size(); ++i)
        clip[i] = static_cast<std::int16_t>(std::lround(20000 * std::sin(2 * M_PI * 440 * static_cast<double>(i) / 48000)));
    {
        platform::AlsaToneOutput out;
        out.samples(clip.data(), clip.size(), {});
        out.samples(clip.data(), clip.size(), {0.5f, 0.5f});
        out.toneAt(1000, 100, {0.25f, 0.25f});
        out.toneAt(1000, 100, {0.0f, 1.0f});
    }
    const Wav w = readWav(wav);
    ASSERT_EQ(w.rate, 48000U);
    // The device starts with its short lead of silence; the file's first sample is the first non-zero one
    // (sin 0 is 0, so the match is looked for from one sample before it).
    std::size_t at = 0;
    while (at < w.mono.size() && w.mono[at] == 0) ++at;
    ASSERT_GT(at, 0U);
    --at;
    ASSERT_GE(w.mono.size(), at + 2 * clip.size() + 9600);
    for (std::size_t i = 0; i < clip.size(); ++i) ASSERT_EQ(w.mono[at + i], clip[i]) << "sample " << i;
    for (std::size_t i = 0; i < clip.size(); ++i)
        ASSERT_EQ(w.mono[at + clip.size() + i], static_cast<std::int16_t>(std::lround(clip[i] * 0.5))) << "sample " << i;
    const std::size_t tone = at + 2 * clip.size();
    int quarter = 0;
    for (std::size_t i = tone; i < tone + 4800; ++i) quarter = std::max(quarter, std::abs(static_cast<int>(w.mono[i])));
    EXPECT_EQ(quarter, 1500) << "a quarter of the tone's 6000";
    // The fade: each half-period's level is at least that of the one before, from silence to full.
    int previous = 0;
    for (std::size_t i = tone + 4800; i < tone + 9600; i += 24) {
        const int level = std::abs(static_cast<int>(w.mono[i]));
        EXPECT_GE(level, previous) << "sample " << i - tone - 4800;
        previous = level;
    }
    EXPECT_LT(std::abs(static_cast<int>(w.mono[tone + 4800])), 10);
    EXPECT_GT(previous, 5900);
}

}  // namespace
