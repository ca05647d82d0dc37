// Cost of the file layer: reading text (UTF-8 and CP932), atomic saves, the settings file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/IniFile.h"
#include "files/Settings.h"
#include "platform/TextFile.h"

namespace {

// A scratch folder for the whole run, removed at its end.
struct ScratchFolder {
    ScratchFolder()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "plovenix-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        path = tmpl + "/";
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

std::string tempFolder()
{
    static const ScratchFolder folder;
    return folder.path;
}

// A timer line with a Japanese title, as "Timer.dat" holds one per timer.
std::vector<std::string> timerLines(int n)
{
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i)
        lines.push_back("\"お茶の時間 " + std::to_string(i) +
                        "\",\"0\",\"0\",\"0\",\"46000000000\",\"300\",\"120\",\"1\",\"0\",\"30\",\"30\",\"2\",\"0\"");
    return lines;
}

void BM_SaveTimerFile(benchmark::State& state)
{
    const auto lines = timerLines(static_cast<int>(state.range(0)));
    const std::string path = tempFolder() + "Timer.dat";
    for (auto _ : state) platform::writeTextLines(path, lines);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveTimerFile)->Arg(1)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ReadText(benchmark::State& state, const char* encoding)
{
    // A help-sized text (about 200 KB); the CP932 copy is what a file from Windows looks like.
    std::string utf8;
    for (int i = 0; i < 2000; ++i) utf8 += "時間になると画面が最前面に出てきます。 line " + std::to_string(i) + "\r\n";
    std::string bytes = utf8;
    if (std::string(encoding) == "cp932") {
        bytes.clear();
        for (int i = 0; i < 2000; ++i)
            bytes += "\x8e\x9e\x8a\xd4\x82\xc9\x82\xc8\x82\xe9\x82\xc6 line " + std::to_string(i) + "\r\n";
    }
    const std::string path = tempFolder() + "Readme-" + encoding + ".txt";
    std::ofstream(path, std::ios::binary) << bytes;
    for (auto _ : state) benchmark::DoNotOptimize(platform::readTextLines(path));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK_CAPTURE(BM_ReadText, utf8, "utf8")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadText, cp932, "cp932")->Unit(benchmark::kMicrosecond);

// The main window's save at program end: read the whole file, change eight keys, write it back.
void BM_SaveSettings(benchmark::State& state)
{
    const std::string path = tempFolder() + "Plovenix.ini";
    std::ofstream(path, std::ios::binary) << "[Hdd_NoSleep]\r\nAutoStart=1\r\nInterval_min=6\r\nAccessType=1\r\n\r\n";
    files::TMainSettings s;
    for (auto _ : state) {
        files::TIniFile ini(path);
        s.Write(ini);
        ini.UpdateFile();
    }
}
BENCHMARK(BM_SaveSettings)->Unit(benchmark::kMicrosecond);

}  // namespace
