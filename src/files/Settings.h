#pragma once
// The main window's part of "Plovenix.ini": window place, tab look, time-signal interval and
// pitches, language. The file is opened afresh for every load and save, so the sections other
// windows keep in it (the HDD window's "Hdd_NoSleep") survive the main window's save.
#include <cstdint>
#include <string>
#include <vector>

#include "files/IniFile.h"

namespace files {

// The time-signal interval in seconds of interval entry 1 to 9 ("１分" to "６時間").
constexpr std::int32_t JihouIntervals[9] = {60, 180, 300, 600, 900, 1800, 3600, 10800, 21600};

// The sound of every alarm and the user's sound files: "[Sound]" "Volume" 0..100 (100 when missing or
// not a number; numbers beyond are taken as the nearest end), "FadeIn" (0/1, off when missing), and
// "[AlarmFiles]" "File1", "File2", ... the full paths by place. A place may be empty ("File2=", a file
// taken off the list) or missing; the list ends at the last key there is, at most MaxAlarmFilePlaces.
inline constexpr int MaxAlarmFilePlaces = 1000;
struct TSoundSettings {
    std::int32_t Volume = 100;
    bool FadeIn = false;
    std::vector<std::string> AlarmFiles;

    void Read(const TIniFile& ini);
    // Writes the keys; "File" keys beyond the list are removed.
    void Write(TIniFile& ini) const;
};

struct TMainSettings {
    std::int32_t Left = 0;  // "Form": the main window's left and top edge
    std::int32_t Top = 0;
    std::int32_t Language = 0;      // "Form": 0 Japanese, 1 English
    bool Button = false;            // "Tab": tabs drawn as buttons
    std::int32_t Width = 0;         // "Tab": fixed tab width in pixels, 0 = as wide as the caption
    std::int32_t kankaku = 7;       // "Jihou": time-signal interval entry, 1 to 9
    std::int32_t Frequency1 = 440;  // "Jihou": pitches of the time-signal sound in Hz
    std::int32_t Frequency2 = 880;
    // "[Sound]" and "[AlarmFiles]": read with the rest, but written at each change (SaveSoundSettings),
    // not by Write, so a file that never saw a sound setting keeps its form.
    TSoundSettings Sound;

    // Fills every field from ini, missing or malformed values taking their defaults, with the
    // range rules: kankaku outside 1 to 9 gives 7, Width outside 0 to 32767 gives 0, Language
    // other than 0 and 1 gives 0 (Japanese), any Button other than 0 is true.
    void Read(const TIniFile& ini);
    // Writes the eight keys in the program's fixed order: Left, Top, Button, Width, kankaku,
    // Frequency1, Frequency2, Language. Other keys and sections are left alone.
    void Write(TIniFile& ini) const;

    // The saved place is used only when Left + Top is not 0; otherwise the desktop places the
    // window. The test is on the sum, so (-8, 8) leaves the place to the desktop too.
    bool HasPlace() const { return static_cast<std::int64_t>(Left) + Top != 0; }
    // The interval of entry kankaku in seconds.
    std::int32_t JihouInterval() const { return JihouIntervals[kankaku - 1]; }
};

// The program folder followed by "Plovenix.ini".
std::string SettingsFileName();

// Reads the settings file for a window's start. No file gives an empty one. A file that cannot
// be read (or is too large) throws its error for the first reader only: later readers of the
// same unreadable file get an empty one, so the user sees one box, not one per window. A
// successful read starts the count again.
TIniFile ReadSettingsForLoad();

// Reads the settings file through ReadSettingsForLoad; no file gives the defaults.
// Throws platform::EFOpenError or EFTooLargeError as ReadSettingsForLoad does.
TMainSettings LoadMainSettings();
// Writes the sound keys at once (a choice in the menu, a file added or removed), keeping the rest of the
// file. Throws platform::EFOpenError / EFCreateError; on failure the file is as it was.
void SaveSoundSettings(const TSoundSettings& s);

// Reads the whole settings file, writes the main window's keys into it and writes it back.
// Throws platform::EFOpenError / EFCreateError; on failure the file is as it was.
void SaveMainSettings(const TMainSettings& s);

}  // namespace files
