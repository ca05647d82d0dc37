// The drive survey of this machine, and the per-line work the window does for each drive.
#include <benchmark/benchmark.h>

#include "nosleep/DiskDriveList.h"

namespace {

void BM_SurveyHdd(benchmark::State& state)
{
    nosleep::TDiskDriveList list;
    // The same list is surveyed again and again, so the timing covers repeated surveys on a filled
    // list.
    for (auto _ : state) {
        list.SurveyHdd();
        // Touching the lines' data keeps the survey's result in use.
        benchmark::DoNotOptimize(list.DriveL.Lines.data());
    }
    // The drive count comes from the last survey.
    state.counters["drives"] = list.DriveL.Count();
}
BENCHMARK(BM_SurveyHdd)->Unit(benchmark::kMillisecond);

void BM_SurveyAll(benchmark::State& state)
{
    nosleep::TDiskDriveList list;
    for (auto _ : state) {
        list.Survey(false);
        benchmark::DoNotOptimize(list.DriveL.Lines.data());
    }
    state.counters["drives"] = list.DriveL.Count();
}
BENCHMARK(BM_SurveyAll)->Unit(benchmark::kMillisecond);

nosleep::TDiskDriveRec sample()
{
    nosleep::TDiskDriveRec r;
    r.Drive = "/media/backup/";
    r.DriveType = "HDD";
    r.IsHdd = true;
    // The comma in the volume name puts a separator inside a field for the encoder and decoder.
    r.VolumeName = "バックアップ, 2024";
    r.SerialNo = "0x1A2B3C4D";
    r.FileSystem = "ext4";
    r.TotalSize = 2000398934016;
    r.FreeSize = 120000000000;
    // Used is derived so the three sizes agree: 2000398934016 - 120000000000 = 1880398934016.
    r.UsedSize = r.TotalSize - r.FreeSize;
    r.NoSleep = true;
    r.SurveyTime = 46143.43;
    return r;
}

void BM_DriveLineRoundTrip(benchmark::State& state)
{
    const nosleep::TDiskDriveRec r = sample();
    nosleep::TDiskDriveRec back;
    for (auto _ : state) {
        // Each pass encodes, then decodes into the same `back` record.
        nosleep::DecodeDriveLine(nosleep::EncodeDriveLine(r), back);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_DriveLineRoundTrip);

void BM_DisplayLines(benchmark::State& state)
{
    const nosleep::TDiskDriveRec r = sample();
    for (auto _ : state) {
        // Both lines are made from the record alone, with no list needed.
        benchmark::DoNotOptimize(nosleep::TDiskDriveList::CurrentDriveLine(r));
        benchmark::DoNotOptimize(nosleep::TDiskDriveList::SavedDriveLine(r));
    }
}
BENCHMARK(BM_DisplayLines);

}  // namespace
