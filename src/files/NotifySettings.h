#pragma once
// The alarm's reach beyond the window, kept in "Plovenix.ini", section "Timer": how long a snooze
// puts a time-up off ("SnoozeMinutes", 1 to 60, 5 when missing or anything else) and whether a
// notice comes one minute before a timer ends ("Notify1Min", 1 on, 0 or missing off).
#include <cstdint>

namespace files {

constexpr std::int32_t DefaultSnoozeMinutes = 5;
constexpr std::int32_t MaxSnoozeMinutes = 60;

struct TNotifySettings {
    std::int32_t SnoozeMinutes = DefaultSnoozeMinutes;
    bool Warn1Min = false;
};

// A snooze time as the setting keeps it: 1 to 60 stays, anything else is the default.
std::int32_t ValidSnoozeMinutes(std::int64_t minutes);

// Read afresh; missing or malformed keys take their defaults. Throws platform::EFOpenError.
TNotifySettings LoadNotifySettings();
// Writes both keys at once, keeping everything else in the file. Throws platform::EFOpenError /
// EFCreateError; the file is then as it was.
void SaveNotifySettings(const TNotifySettings& s);

}  // namespace files
