/*
 * Reads and writes the snooze length and the one-minute warning through a fresh TIniFile on each
 * call, so the other keys of the file are kept. Both directions pass the minutes through
 * ValidSnoozeMinutes.
 */
#include "files/NotifySettings.h"

#include "files/IniFile.h"
#include "files/Settings.h"

namespace files {

namespace {
constexpr const char* Section = "Timer";
constexpr const char* SnoozeKey = "SnoozeMinutes";
constexpr const char* WarnKey = "Notify1Min";
}  // namespace

std::int32_t ValidSnoozeMinutes(std::int64_t minutes)
{
    return minutes >= 1 && minutes <= MaxSnoozeMinutes ? static_cast<std::int32_t>(minutes) : DefaultSnoozeMinutes;
}

TNotifySettings LoadNotifySettings()
{
    const TIniFile ini(SettingsFileName());
    TNotifySettings s;
    // Parsed from the string so that both a malformed value and one outside 1 to 60 fall back to
    // 5: "abc" and "90" both give 5.
    const auto minutes = TIniFile::ParseInteger(ini.ReadString(Section, SnoozeKey, ""));
    s.SnoozeMinutes = minutes ? ValidSnoozeMinutes(*minutes) : DefaultSnoozeMinutes;
    s.Warn1Min = ini.ReadBool(Section, WarnKey, false);
    return s;
}

void SaveNotifySettings(const TNotifySettings& s)
{
    TIniFile ini(SettingsFileName());
    ini.WriteInteger(Section, SnoozeKey, ValidSnoozeMinutes(s.SnoozeMinutes));
    ini.WriteBool(Section, WarnKey, s.Warn1Min);
    ini.UpdateFile();
}

}  // namespace files
