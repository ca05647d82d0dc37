// What the sleep-prevention window costs: its creation, which every program start pays (the saved
// list, the settings, the stopped state shown in the main window), against its first opening,
// which makes the controls and surveys this machine's drives. Offscreen, in a private program
// folder holding a saved list of three drives.
#include <benchmark/benchmark.h>

#include <string>

#include "files/TempDir.h"
#include "nosleep/DiskDriveL.h"
#include "nosleep/Hdd_NoSleep.h"

namespace {

void writeSavedList(const testing_files::TempDir& folder)
{
    std::string text;
    for (const char* name : {"DATA", "BACKUP", "ボリューム"}) {
        nosleep::TDiskDriveRec r;
        r.Drive = std::string("/mnt/") + name + "/";
        r.DriveType = "HDD";
        r.IsHdd = true;
        r.VolumeName = name;
        r.SerialNo = "0x1A2B3C4D";
        r.FileSystem = "ext4";
        r.TotalSize = 500ll << 30;
        r.NoSleep = true;
        r.SurveyTime = 46000.5;
        text += nosleep::EncodeDriveLine(r) + "\r\n";
    }
    folder.write(TF_Hdd_NoSleep::ListFileName, text);
}

void BM_HddWindowCreation(benchmark::State& state)
{
    testing_files::TempDir folder;
    writeSavedList(folder);
    for (auto _ : state) {
        TF_Hdd_NoSleep window;
        benchmark::DoNotOptimize(window.NoSleepHddDrives.DriveL.Count());
    }
}
BENCHMARK(BM_HddWindowCreation)->Unit(benchmark::kMicrosecond);

void BM_HddWindowFirstOpening(benchmark::State& state)
{
    testing_files::TempDir folder;
    writeSavedList(folder);
    for (auto _ : state) {
        TF_Hdd_NoSleep window;
        window.ShowWindow();
        benchmark::DoNotOptimize(window.NowPCDrives.DriveL.Count());
    }
}
BENCHMARK(BM_HddWindowFirstOpening)->Unit(benchmark::kMicrosecond);

}  // namespace
