#pragma once
// "TimerRestore.dat": the whole timer list kept for the next start while the setting
// "タイマーを次回起動時に復元" is on. Unlike "Timer.dat", which only the user's "保存" writes, the
// program rewrites this file by itself at every change of the list and at exit, and reads it
// at start. The first line names the selected tab, every further line is one timer line in tab
// order:
//
//     "Selected","1"
//     "Tea","0","0","0","3580027200","300","300","1","0","30","0","2","0"
//
// The setting lives in "Plovenix.ini", section "Timer", key "Restore" (1 on, 0 or missing off).
#include <optional>
#include <string>
#include <vector>

#include "timer/CTime.h"

namespace files {

// The full path of "TimerRestore.dat" in the program folder.
std::string RestoreFileName();

struct TRestoredList {
    std::vector<std::string> Lines;  // the timer lines, one per tab
    int Selected = 0;                // the tab that was selected, 0 to Lines.size() - 1
};

// The file's lines for a list and its selected tab.
std::vector<std::string> EncodeRestoreLines(const std::vector<std::string>& timerLines, int selected);

// Checks every line of a restore file read from path. Throws platform::Error naming the file
// and the line (counted from 1) for a first line that is not the selected tab, a line that is
// no timer line, a selected tab beyond the timers, or a file without any timer.
TRestoredList DecodeRestoreLines(const std::vector<std::string>& raw, const std::string& path);

// What can still be restored from a damaged file: every timer line that reads (also a first line that
// is one), in order; the selected tab when its line reads and names a timer kept, else the first.
// `lost` gets the number of the other non-blank lines after the first. nullopt when no timer line reads.
std::optional<TRestoredList> SalvageRestoreLines(const std::vector<std::string>& raw, std::size_t& lost);

// nullopt when there is no restore file. Throws platform::EFOpenError when it cannot be read and
// platform::Error (as DecodeRestoreLines) when it is damaged.
std::optional<TRestoredList> ReadRestoreFile();

// Replaces the restore file atomically. Throws platform::EFCreateError; the old file then stays.
void WriteRestoreFile(const std::vector<std::string>& timerLines, int selected);

// What the file must keep up with: every field of every timer and the selected tab, except the
// two counters the engine recomputes every second from absolute times (Remaining while a run goes
// on, AlarmRemaining while an alarm period goes on). The file is up to date when its key equals
// the list's. The window does not build keys: it follows the list's change count
// (timer::TTimerL::Changes), which leaves out the same two counters.
std::string RestoreKey(const std::vector<std::string>& timerLines, int selected);

// Brings restored timers in line with a wall clock that was set back while the program was off.
// A run or alarm period that seems to begin after now cannot be measured against this clock:
// a countdown keeps the time it had left when the file was written (counted from the moment
// `now`, as a run started then), a time-of-day alarm aims at the next occurrence of its time from
// now, an alarm period keeps what it had left. Timers whose runs began before now are left exactly
// as they are: the engine's first second ends those that came due meanwhile, with their time-up
// and sound.
void ReviveTimerLines(std::vector<std::string>& timerLines, const timer::NowReading& now);

// The setting, read from "Plovenix.ini" afresh: nullopt when the key is missing, which counts as
// off and leaves the restore file alone. Throws platform::EFOpenError.
std::optional<bool> RestoreSetting();
// Writes the setting into "Plovenix.ini" at once, keeping everything else in the file.
// Throws platform::EFOpenError / EFCreateError; the file is then as it was.
void SaveRestoreSetting(bool on);

}  // namespace files
