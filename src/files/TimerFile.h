#pragma once
// "Timer.dat": the whole timer list, one timer line per timer in tab order. Written only by the
// File menu's "保存" and read only by its "読み込み".
#include <optional>
#include <string>
#include <vector>

namespace files {

// The full path of "Timer.dat" in the program folder.
std::string TimerFileName();

// The timer lines of "Timer.dat"; nullopt when there is no such file (or a folder of that name),
// in which case the load does nothing. Lines that are blank are no timers and are skipped.
// Throws platform::EFOpenError when the file exists but cannot be read.
std::optional<std::vector<std::string>> ReadTimerFile();

// Replaces "Timer.dat" with the lines, each ended by CR LF.
// Throws platform::EFCreateError; the earlier file then stays as it was.
void WriteTimerFile(const std::vector<std::string>& lines);

}  // namespace files
