// "読み込み" and "保存" of Timer.dat with 10 to 1000 timers, and the language switch, on the
// real main window, offscreen, in a private program folder.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "files/TempDir.h"
#include "files/TimerFile.h"
#include "mainwindow/Timer.h"
#include "platform/qt/controls/TabControl.h"
#include "timer/TimerL.h"

namespace {

// Countdowns, running and stopped, and daily alarms that run: every branch of the load.
std::vector<std::string> timerLines(int n)
{
    // Each line goes through the real encoder, so the timers reach the load exactly as a saved
    // Timer.dat would hold them.
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i) {
        timer::TTimerRec r;
        // The comma and the quotes inside the title make every line carry them inside a field.
        r.Title = "タイマー " + std::to_string(i) + ", \"x\"";
        // Every third timer is a repeating daily alarm: i = 2, 5, 8 and so on; the others are
        // countdowns.
        r.Mezamasi = i % 3 == 2;
        r.Kurikaesi = r.Mezamasi;
        r.SetTime = 7 * 3600;
        // Odd i gets state 1 and even i state 2, so the alarms mix both states as well: i = 5 gets
        // 1, i = 2 gets 2.
        r.TimerState = i % 2 ? 1 : 2;
        r.Duration = 600;
        r.Remaining = 300;
        // The alarm types cycle through 0 to 11.
        r.AlarmType = i % 12;
        r.AlarmTime = 30;
        lines.push_back(timer::EncodeTimerLine(r));
    }
    return lines;
}

void BM_LoadTimerList(benchmark::State& state)
{
    testing_files::TempDir folder;
    files::WriteTimerFile(timerLines(static_cast<int>(state.range(0))));
    TF_Timer window;
    window.TimerList->Tick();
    for (auto _ : state) window.LoadTimerList();
    // This is checked after all iterations, so loads that added to the tabs instead of replacing
    // them would fail here too.
    if (window.TabControl1->count() != state.range(0)) state.SkipWithError("the load did not take every timer");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadTimerList)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_SaveTimerList(benchmark::State& state)
{
    testing_files::TempDir folder;
    files::WriteTimerFile(timerLines(static_cast<int>(state.range(0))));
    TF_Timer window;
    // One load before timing, so each save writes all n timers from the window.
    window.LoadTimerList();
    for (auto _ : state) window.SaveTimerList();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveTimerList)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_SetLanguage(benchmark::State& state)
{
    testing_files::TempDir folder;
    TF_Timer window;
    int n = 0;
    // n alternates 1, 0, 1, …, so every iteration really changes the language.
    for (auto _ : state) window.SetLanguage(n ^= 1);
}
BENCHMARK(BM_SetLanguage)->Unit(benchmark::kMicrosecond);

}  // namespace
