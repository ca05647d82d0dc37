#pragma once
// The most each data file may hold. Far above real use (thousands of timers, a memo of a few
// hundred pages), and low enough that reading one never makes the program unresponsive.
// A larger file is refused with a box naming the file and the limit, and left as it is.
#include <cstddef>

namespace files {

inline constexpr std::size_t TimerFileLimit = 1024 * 1024;   // "Timer.dat": about 10 000 timers
inline constexpr std::size_t MemoFileLimit = 1024 * 1024;    // "Memo.dat"
inline constexpr std::size_t SettingsFileLimit = 64 * 1024;  // "Plovenix.ini"
inline constexpr std::size_t HddListFileLimit = 256 * 1024;  // "NoSleep_HddList.dat": about 1 000 drives

// The names of the files the program saves, whose temporary files a killed save can leave.
inline constexpr const char* SavedFileNames[] = {"Timer.dat", "Plovenix.ini", "Memo.dat", "NoSleep_HddList.dat",
                                                  "TimerRestore.dat"};

// Removes the temporary files that killed saves left in the program folder (see
// platform::removeStrayTempFiles). Gives how many went.
int RemoveStrayTempFiles();

}  // namespace files
