#include "files/Settings.h"

#include "files/FileNameEx.h"
#include "platform/Errors.h"

namespace files {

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
    Language = ini.ReadInteger("Form", "Language", 0);
    if (Language != 0 && Language != 1) Language = 0;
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

void SaveMainSettings(const TMainSettings& s)
{
    TIniFile ini(SettingsFileName());
    s.Write(ini);
    ini.UpdateFile();
}

}  // namespace files
