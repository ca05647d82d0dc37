// Cost of one processed engine second with many running timers, and of one timer line
// encode and decode.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

#include "platform/testing/FakeClock.h"
#include "timer/TimerList.h"

namespace {

timer::TTimerRec runningTimer(timer::Sec now, int i)
{
    timer::TTimerRec r;
    r.Title = "Timer " + std::to_string(i);
    r.TimerState = 1;
    r.StartTime = now;
    r.Duration = 1000000 + i;  // never ends during the benchmark
    r.AlarmTime = 30;
    r.AlarmType = 2;
    return r;
}

// One engine second after another with state.range(0) running countdowns.
void tickRunningTimers(benchmark::State& state, bool followSystemZone)
{
    platform::FakeClock clock;
    if (followSystemZone) clock.followSystemZone();
    clock.set(2026, 12, 16, 7, 0, 0, 250);
    timer::TTimerList engine;
    engine.Tick();
    engine.TimerL.Clear();
    for (int i = 0; i < state.range(0); ++i) engine.TimerL.AddRec(runningTimer(engine.TickNow, i));
    for (auto _ : state) {
        clock.advance(1);
        benchmark::DoNotOptimize(engine.Tick());
    }
    state.counters["timers"] = static_cast<double>(state.range(0));
}

void BM_Tick(benchmark::State& state)
{
    tickRunningTimers(state, false);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Tick)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

// The same in a zone with daylight saving, where every running countdown looks up the UTC offset of its
// start in the system's time-zone data.
void BM_TickZoned(benchmark::State& state)
{
    ::setenv("TZ", "America/New_York", 1);
    ::tzset();
    tickRunningTimers(state, true);
    ::unsetenv("TZ");
    ::tzset();
}
BENCHMARK(BM_TickZoned)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_EncodeLine(benchmark::State& state)
{
    const timer::TTimerRec r = runningTimer(4006540800, 7);
    for (auto _ : state) benchmark::DoNotOptimize(timer::EncodeTimerLine(r));
}
BENCHMARK(BM_EncodeLine);

void BM_DecodeLine(benchmark::State& state)
{
    const std::string line = timer::EncodeTimerLine(runningTimer(4006540800, 7));
    timer::TTimerRec r;
    for (auto _ : state) {
        timer::DecodeTimerLine(line, r);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_DecodeLine);

}  // namespace
