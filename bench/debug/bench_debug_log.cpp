// Cost of one log entry once the log already holds many lines: the log has no limit and
// grows until "Clear", so an entry must stay cheap however long it has run.
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QPlainTextEdit>

#include "windows/Debug.h"

namespace {

void BM_AppendToLongLog(benchmark::State& state)
{
    TF_Debug debug;
    debug.CheckBox1->setChecked(true);
    const QString line =
        QStringLiteral("2013/06/10 12:34:56 NoSleep /Plovenix_NoSleep_DummyFile   Timer.interval=60000");
    for (int i = 0; i < state.range(0); ++i) debug.DebugLog(line);
    for (auto _ : state) debug.DebugLog(line);
    state.counters["lines"] = static_cast<double>(debug.Memo1->blockCount());
}
BENCHMARK(BM_AppendToLongLog)->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The thirteen-line time-up record, logged as one text.
void BM_AppendRecord(benchmark::State& state)
{
    TF_Debug debug;
    debug.CheckBox1->setChecked(true);
    QString record;
    for (int i = 0; i < 13; ++i) record += QStringLiteral("2013/06/10 12:34:56 field %1\r\n").arg(i);
    for (auto _ : state) debug.DebugLog(record);
}
BENCHMARK(BM_AppendRecord)->Unit(benchmark::kMicrosecond);

void BM_Stamp(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(LogStamp());
}
BENCHMARK(BM_Stamp);

}  // namespace
