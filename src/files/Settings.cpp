#include "files/Settings.h"

#include <algorithm>

#include "files/DesktopLanguage.h"
#include "files/FileNameEx.h"
#include "platform/Errors.h"

namespace files {

void TSoundSettings::Read(const TIniFile& ini)
{
    *this = TSoundSettings{};
    Volume = std::clamp(ini.ReadInteger("Sound", "Volume", 100), 0, 100);
    FadeIn = ini.ReadBool("Sound", "FadeIn", false);
    // Every place up to the last key there is: an empty or missing place keeps the numbers of the files
    // after it (a file taken off the list leaves "FileN=" behind).
    for (int k = 1; k <= MaxAlarmFilePlaces; ++k) {
        const std::string key = "File" + std::to_string(k);
        if (!ini.ValueExists("AlarmFiles", key)) continue;
        AlarmFiles.resize(static_cast<std::size_t>(k));
        AlarmFiles.back() = ini.ReadString("AlarmFiles", key, "");
    }
}

void TSoundSettings::Write(TIniFile& ini) const
{
    ini.WriteInteger("Sound", "Volume", Volume);
    ini.WriteBool("Sound", "FadeIn", FadeIn);
    // The old list is cleared first, so no stale key stays behind; an empty place is written as "FileN=".
    for (int k = 1; k <= MaxAlarmFilePlaces; ++k) ini.DeleteKey("AlarmFiles", "File" + std::to_string(k));
    for (std::size_t k = 0; k < AlarmFiles.size(); ++k)
        ini.WriteString("AlarmFiles", "File" + std::to_string(k + 1), AlarmFiles[k]);
}

void TMainSettings::Read(const TIniFile& ini)
{
    *this = TMainSettings{};
    Left = ini.ReadInteger("Form", "Left", 0);
    Top = ini.ReadInteger("Form", "Top", 0);
    Button = ini.ReadBool("Tab", "Button", false);
    Width = ini.ReadInteger("Tab", "Width", 0);
    if (Width < 0 || Width > 32767) Width = 0;
    kankaku = ini.ReadInteger("Jihou", "kankaku", 7);
    if (kankaku < 1 || kankaku > 9) kankaku = 7;
    Frequency1 = ini.ReadInteger("Jihou", "Frequency1", 440);
    Frequency2 = ini.ReadInteger("Jihou", "Frequency2", 880);
    // A first start speaks the desktop's language; a language once saved stays.
    Language = ini.ValueExists("Form", "Language") ? ini.ReadInteger("Form", "Language", 0) : DesktopLanguage();
    if (Language != 0 && Language != 1) Language = 0;
    Sound.Read(ini);
}

void TMainSettings::Write(TIniFile& ini) const
{
    ini.WriteInteger("Form", "Left", Left);
    ini.WriteInteger("Form", "Top", Top);
    ini.WriteBool("Tab", "Button", Button);
    ini.WriteInteger("Tab", "Width", Width);
    ini.WriteInteger("Jihou", "kankaku", kankaku);
    ini.WriteInteger("Jihou", "Frequency1", Frequency1);
    ini.WriteInteger("Jihou", "Frequency2", Frequency2);
    ini.WriteInteger("Form", "Language", Language);
}

std::string SettingsFileName() { return TFileNameEx::ProgramFolder() + "Plovenix.ini"; }

TIniFile ReadSettingsForLoad()
{
    static bool failureShown = false;
    try {
        TIniFile ini(SettingsFileName());
        failureShown = false;
        return ini;
    } catch (const platform::Error&) {
        if (failureShown) return TIniFile();
        failureShown = true;
        throw;
    }
}

TMainSettings LoadMainSettings()
{
    TMainSettings s;
    s.Read(ReadSettingsForLoad());
    return s;
}

void SaveSoundSettings(const TSoundSettings& s)
{
    TIniFile ini(SettingsFileName());
    s.Write(ini);
    ini.UpdateFile();
}

void SaveMainSettings(const TMainSettings& s)
{
    TIniFile ini(SettingsFileName());
    s.Write(ini);
    ini.UpdateFile();
}

}  // namespace files
