// What "タイマーを次回起動時に復元" costs the tick: one processed second of the real main window
// (offscreen, fake clock) with 1000 running daily alarms, the setting off (0) and on (1). With
// the setting on the tick only compares the list's change count with that of the last write, so
// both figures should agree within their noise; nothing is written while the alarms only count down.
#include <benchmark/benchmark.h>

#include <string>

#include "files/TempDir.h"
#include "mainwindow/Timer.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/TabControl.h"
#include "platform/qt/desktop/WindowTimer.h"
#include "platform/testing/FakeClock.h"
#include "timer/TimerL.h"
#include "timer/TimerList.h"

namespace {

// Daily alarms keep running when loaded: every one of them counts down at every second.
std::string dailyAlarms(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i) {
        timer::TTimerRec r;
        r.Title = "目覚まし " + std::to_string(i);
        r.Mezamasi = true;
        r.Kurikaesi = true;
        r.SetTime = (12 * 3600 + i * 7) % 86400;  // none due while the benchmark runs
        r.TimerState = 1;
        r.AlarmType = 2;
        r.AlarmTime = 30;
        text += timer::EncodeTimerLine(r) + "\r\n";
    }
    return text;
}

void BM_TickWithRestoreSetting(benchmark::State& state)
{
    constexpr int Timers = 1000;
    testing_files::TempDir folder;
    platform::FakeClock clock;
    clock.set(2026, 12, 17, 7, 31, 11);
    folder.write("Timer.dat", dailyAlarms(Timers));
    TF_Timer window;
    emit window.Timer1->timer();
    window.LoadTimerList();
    if (state.range(0) == 1) window.MM_RestoreTimers->trigger();
    if (window.TimerList->TimerL.Count() != Timers || window.MM_RestoreTimers->isChecked() != (state.range(0) == 1))
        state.SkipWithError("the timers or the setting are not as meant");
    const std::string written = state.range(0) == 1 ? folder.read("TimerRestore.dat") : std::string();
    for (auto _ : state) {
        clock.advance(1);
        emit window.Timer1->timer();
    }
    if (state.range(0) == 1 && folder.read("TimerRestore.dat") != written)
        state.SkipWithError("a second that only counted down wrote the restore file");
    state.SetItemsProcessed(state.iterations() * Timers);
}
BENCHMARK(BM_TickWithRestoreSetting)->ArgName("restore")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
