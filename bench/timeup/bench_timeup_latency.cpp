// How late the alarm starts: a countdown of two seconds runs on the real main window (offscreen,
// real clock, the window's own tick) and the alarm player plays into an output that notes when
// it is handed its first step. The figure is the time from the moment the due second begins to
// that first step, the moment the first audio frame would be written.
//
//   BM_DueSecondToFirstAudioStep/0   a built-in alarm sound (type 2)
//   BM_DueSecondToFirstAudioStep/1   a sound file of the user's: a minute of 44.1 kHz stereo WAV (10 MB),
//                                    which takes far longer than the goal to decode, so the figure shows
//                                    that it was decoded before the time-up and only handed over at it
//   BM_DueSecondToFirstAudioStep/2   a sound file type whose place of the list holds no file: the fallback
//                                    beep, which must come as soon as a file's sound, the notice after it
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "files/TempDir.h"
#include "sound/AlarmFiles.h"
#include "sound/SoundFiles.h"
#include "mainwindow/Timer.h"
#include "platform/ToneOutput.h"
#include "platform/qt/controls/TabControl.h"
#include "sound/BeepAlarm.h"
#include "timer/CTime.h"
#include "timer/TimerL.h"
#include "timer/TimerList.h"

namespace {

using SysClock = std::chrono::system_clock;

// Notes the moment of the first step it is given; every step takes a millisecond.
class FirstStepOutput final : public platform::ToneOutput {
public:
    void tone(int, int) override { step(); }
    void rest(int) override { step(); }
    void samples(const std::int16_t*, std::size_t, platform::Level) override { step(); }
    void reset() { first_.store(SysClock::time_point{}); }
    SysClock::time_point first() const { return first_.load(); }

private:
    void step()
    {
        SysClock::time_point none{};
        first_.compare_exchange_strong(none, SysClock::now());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::atomic<SysClock::time_point> first_{};
};

void BM_DueSecondToFirstAudioStep(benchmark::State& state)
{
    testing_files::TempDir folder;
    FirstStepOutput out;
    TF_Timer::ToneOutputForNextWindow = &out;
    TF_Timer window;
    TF_Timer::ToneOutputForNextWindow = nullptr;
    const bool soundFile = state.range(0) == 1;
    int alarmType = 2;
    if (soundFile) {
        constexpr int fileRate = 44100;
        const std::vector<std::int16_t> mono = testsound::sine(440, 60, fileRate);
        std::vector<std::int16_t> stereo;
        stereo.reserve(2 * mono.size());
        for (std::int16_t v : mono) stereo.insert(stereo.end(), {v, v});
        const std::string path = folder.file("alarm.wav");
        testsound::writeFile(path, testsound::wavBytes(stereo, fileRate, 2));
        window.AlarmFiles->BeginAdd(path);
        window.AlarmFiles->WaitForDecodes();
        const auto added = window.AlarmFiles->TakeAdded();
        if (!added || added->decoded.problem != platform::SoundFileProblem::None) {
            state.SkipWithError("the sound file could not be read");
            return;
        }
        window.FillAlarmFileItems();
        alarmType = sound::TAlarmFiles::TypeOf(added->index);
    }
    // Type 12 with no list: nothing to play but the fallback.
    if (state.range(0) == 2) alarmType = sound::kFirstFileType;
    constexpr int Runs = 5;
    constexpr timer::Sec Length = 2;
    for (auto _ : state) {
        std::vector<double> late;
        for (int run = 0; run < Runs; ++run) {
            out.reset();
            // The countdown starts at a different point of the second each run, once the window's
            // tick has taken the current second, as it has while the program runs.
            QEventLoop settle;
            QTimer::singleShot(300 + 190 * run, &settle, &QEventLoop::quit);
            settle.exec();
            for (int i = 0; i < 300 && window.TimerList->TickNow != timer::NowSec(); ++i) {
                QEventLoop step;
                QTimer::singleShot(10, &step, &QEventLoop::quit);
                step.exec();
            }
            // The wall-clock second that TickNow stands for, and the moment it began.
            timer::Sec now;
            SysClock::time_point wall;
            do {
                now = timer::NowSec();
                wall = SysClock::now();
            } while (timer::NowSec() != now);
            // The time base's seconds are the wall clock's: second N begins at the wall clock's N.
            const auto began = std::chrono::floor<std::chrono::seconds>(wall);
            timer::TTimerRec rec;
            const int index = window.TabControl1->tabIndex();
            window.TimerList->TimerL.ReadRec(index, rec);
            rec.Mezamasi = false;
            rec.TimerState = 1;
            rec.AlarmState = 0;
            rec.AlarmType = alarmType;
            rec.AlarmTime = 10;
            rec.StartTime = window.TimerList->TickNow;
            rec.Duration = Length;
            rec.Remaining = Length;
            window.TimerList->TimerL.WriteRec(index, rec);
            const auto due = began + std::chrono::seconds(rec.StartTime + Length - now);

            QEventLoop wait;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, &wait, [&] {
                if (out.first() != SysClock::time_point{} || SysClock::now() > due + std::chrono::seconds(3)) wait.quit();
            });
            poll.start(20);
            wait.exec();
            window.BeepAlarm->StopSound();
            window.SpB_StopClick();
            if (out.first() == SysClock::time_point{}) {
                state.SkipWithError("the alarm did not start");
                return;
            }
            late.push_back(std::chrono::duration<double, std::milli>(out.first() - due).count());
        }
        std::sort(late.begin(), late.end());
        state.counters["median_ms"] = late[late.size() / 2];
        state.counters["max_ms"] = late.back();
        state.counters["goal_max_ms"] = 50;
        state.SetIterationTime(late.back() / 1000.0);
    }
}
BENCHMARK(BM_DueSecondToFirstAudioStep)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
