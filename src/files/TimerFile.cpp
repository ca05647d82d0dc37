/*
 * Names, reads and writes "Timer.dat" in the program folder. ReadTimerFile requires a file of the
 * kind ExistsKind reports as 1, reads its lines and drops the blank ones, while WriteTimerFile
 * hands the lines unchanged to platform::writeTextLines.
 */
#include "files/TimerFile.h"

#include <algorithm>

#include "files/FileNameEx.h"
#include "platform/TextFile.h"

namespace files {

std::string TimerFileName() { return DataFile("Timer.dat"); }

std::optional<std::vector<std::string>> ReadTimerFile()
{
    TFileNameEx fn;
    fn.SetProgramFolder();
    fn.SetFileName("Timer.dat");
    if (fn.ExistsKind() != 1) return std::nullopt;
    auto lines = platform::readTextLines(fn.FullName());
    std::erase_if(lines, [](const std::string& l) {
        return std::all_of(l.begin(), l.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
    });
    return lines;
}

void WriteTimerFile(const std::vector<std::string>& lines) { platform::writeTextLines(TimerFileName(), lines); }

}  // namespace files
