// Alarm player timing through the real ALSA output.
//
//   StartToFirstFrame  how long after StartSound the first audio frame reaches the device, with the player
//                      idle (a start must not wait out the 200 ms idle poll); the first start of the run,
//                      which opens the device, is reported apart as cold_ms. /0 a built-in beep, /1 a
//                      sound file (a minute of 44.1 kHz stereo WAV, decoded before the start as the
//                      program does when the file is chosen or its timer starts; decode_ms is that).
//   MelodyDrift        one pass of the 25-second melody (alarm type 10) against the steady clock:
//                      drift_ms is how late its last step ends, worst_step_ms the largest gap between a
//                      step's actual start and its place on the ideal timeline.
//
// ALSA's "default" is pointed at the null device so the run is silent and needs no sound hardware; set
// PLOVENIX_BENCH_REAL_DEVICE=1 to measure the machine's own default device instead.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/AlsaToneOutput.h"
#include "platform/SoundFile.h"
#include "sound/SoundFiles.h"
#include "sound/BeepAlarm.h"

namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

void useNullDevice()
{
    static const bool done = [] {
        if (std::getenv("PLOVENIX_BENCH_REAL_DEVICE")) return true;
        std::string dir = (fs::temp_directory_path() / "plovenix-bench-alsa-XXXXXX").string();
        if (::mkdtemp(dir.data()) == nullptr) return false;
        const fs::path conf = fs::path(dir) / "asound.conf";
        std::ofstream(conf) << "pcm.!default { type null }\n";
        ::setenv("ALSA_CONFIG_PATH", conf.c_str(), 1);
        return true;
    }();
    (void)done;
}

double msSince(SteadyClock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - t0).count();
}

void waitForFrames(const platform::AlsaToneOutput& out, std::uint64_t before)
{
    while (out.framesWritten() == before) std::this_thread::yield();
}

void StartToFirstFrame(benchmark::State& state)
{
    useNullDevice();
    platform::AlsaToneOutput out;
    sound::TBeepAlarm alarm(out);
    alarm.SetSoundType(1);  // a 50 ms beep, then one-second rests
    if (state.range(0) == 1) {
        testsound::Folder dir;
        const std::vector<std::int16_t> mono = testsound::sine(440, 60, 44100);
        std::vector<std::int16_t> stereo;
        stereo.reserve(2 * mono.size());
        for (std::int16_t v : mono) stereo.insert(stereo.end(), {v, v});
        testsound::writeFile(dir / "alarm.wav", testsound::wavBytes(stereo, 44100, 2));
        const auto decodeStart = SteadyClock::now();
        const platform::DecodedSound d =
            platform::systemSoundDecoder()->decode((dir / "alarm.wav").string(), platform::ToneOutput::kSampleRate, nullptr);
        state.counters["decode_ms"] = msSince(decodeStart);
        if (!d.clip) {
            state.SkipWithError(d.detail.c_str());
            return;
        }
        alarm.SetSoundClip(d.clip);
        alarm.SetSoundType(sound::kFirstFileType);
    }

    auto t0 = SteadyClock::now();
    alarm.StartSound();
    waitForFrames(out, 0);
    state.counters["cold_ms"] = msSince(t0);
    alarm.StopSound();
    alarm.WaitIdle();

    double worst = 0;
    for (auto _ : state) {
        std::this_thread::sleep_for(30ms);  // well inside an idle wait, not at its edge
        const std::uint64_t before = out.framesWritten();
        t0 = SteadyClock::now();
        alarm.StartSound();
        waitForFrames(out, before);
        const double ms = msSince(t0);
        worst = std::max(worst, ms);
        state.SetIterationTime(ms / 1000.0);
        alarm.StopSound();
        alarm.WaitIdle();
    }
    state.counters["worst_ms"] = worst;
}
BENCHMARK(StartToFirstFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Notes when each step begins, then lets the real output play it.
class StepClock final : public platform::ToneOutput {
public:
    explicit StepClock(platform::ToneOutput& inner) : inner_(inner) {}
    void tone(int hz, int ms) override
    {
        note(ms);
        inner_.tone(hz, ms);
    }
    void rest(int ms) override
    {
        note(ms);
        inner_.rest(ms);
    }
    std::vector<std::pair<SteadyClock::time_point, int>> starts() const
    {
        std::lock_guard lk(m_);
        return starts_;
    }

private:
    void note(int ms)
    {
        std::lock_guard lk(m_);
        starts_.emplace_back(SteadyClock::now(), ms);
    }
    platform::ToneOutput& inner_;
    mutable std::mutex m_;
    std::vector<std::pair<SteadyClock::time_point, int>> starts_;
};

void MelodyDrift(benchmark::State& state)
{
    useNullDevice();
    constexpr std::size_t kSteps = 55;  // one pass of alarm type 10, 25 000 ms
    for (auto _ : state) {
        platform::AlsaToneOutput out;
        StepClock clock(out);
        sound::TBeepAlarm alarm(clock);
        alarm.SetSoundType(10);
        alarm.StartSound();
        while (clock.starts().size() <= kSteps) std::this_thread::sleep_for(5ms);  // the repeat has begun
        alarm.StopSound();
        const auto starts = clock.starts();

        double ideal = 0;
        double worst = 0;
        for (std::size_t i = 0; i <= kSteps; ++i) {
            const double actual = std::chrono::duration<double, std::milli>(starts[i].first - starts[0].first).count();
            worst = std::max(worst, std::abs(actual - ideal));
            ideal += starts[i].second;
        }
        const double pass = std::chrono::duration<double, std::milli>(starts[kSteps].first - starts[0].first).count();
        state.SetIterationTime(pass / 1000.0);
        state.counters["pass_ms"] = pass;
        state.counters["drift_ms"] = pass - 25000.0;
        state.counters["worst_step_ms"] = worst;
    }
}
BENCHMARK(MelodyDrift)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
