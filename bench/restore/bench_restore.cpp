// Cost of keeping the timers for the next start: the key of a whole list (what a comparison of
// the file with the list costs; the window itself follows the list's change count instead, see
// bench_restore_tick), and one atomic write of the whole list.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "files/FileNameEx.h"
#include "files/RestoreFile.h"
#include "timer/TimerL.h"

namespace {

std::vector<std::string> runningTimers(int n)
{
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i) {
        timer::TTimerRec r;
        r.Title = "紅茶 " + std::to_string(i);
        r.TimerState = 1;
        r.StartTime = 3975000000 + i;
        r.Duration = 300 + i;
        r.Remaining = 200;
        r.AlarmTime = 30;
        r.AlarmType = 2;
        lines.push_back(timer::EncodeTimerLine(r));
    }
    return lines;
}

void BM_RestoreKey(benchmark::State& state)
{
    const auto lines = runningTimers(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(files::RestoreKey(lines, 0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RestoreKey)->Arg(10)->Arg(1000);

void BM_WriteRestoreFile(benchmark::State& state)
{
    std::string folder = (std::filesystem::temp_directory_path() / "plovenix-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) std::abort();
    files::TFileNameEx::OverrideProgramFolder(folder + "/");
    const auto lines = runningTimers(static_cast<int>(state.range(0)));
    for (auto _ : state) files::WriteRestoreFile(lines, 0);
    files::TFileNameEx::OverrideProgramFolder("");
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteRestoreFile)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
