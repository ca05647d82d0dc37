/*
 * Tests the INI layer (TIniFile) and the settings built on it: how the main window's save merges
 * into an existing file, integer parsing, defaults and ranges on read, and the desktop language on
 * first start. It also covers failed saves, reporting a file that is too large to read, and the
 * alarm sound settings. Most cases parse text in memory through SetLines. The file cases write
 * Plovenix.ini into a TempDir, which serves as program folder, then go through SaveMainSettings,
 * LoadMainSettings or SaveSoundSettings.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <filesystem>

#include "files/IniFile.h"
#include "files/Settings.h"
#include "files/TempDir.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"

using files::TIniFile;
using files::TMainSettings;

namespace {

// Ends every line with LF, so a Lines() result can be compared with one literal string.
std::string join(const std::vector<std::string>& lines)
{
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

// A settings file as found (LF for readability) and as the main window's save leaves it.
struct SaveCase {
    const char* what;
    const char* before;  // nullptr: no file
    const char* after;
};

// Settings that differ from the defaults in every field the save writes except Frequency1 and
// Frequency2. The expected files show those two at 440 and 880, their default values.
const TMainSettings Saved = [] {
    TMainSettings s;
    s.Left = 120;
    s.Top = -8;
    s.Language = 1;
    s.Button = true;
    s.Width = 80;
    s.kankaku = 3;
    return s;
}();

// Sections and keys are matched without regard to case, and the file's own spelling ("jihou",
// "FREQUENCY2") is kept. Comments, blank lines and keys that come before any section are dropped.
// Keys the file lacks are appended to their section, new sections go at the end, and every section
// is followed by one blank line.
const SaveCase SaveCases[] = {
    {"from scratch, sections in first-written order",
     nullptr,
     "[Form]\nLeft=120\nTop=-8\nLanguage=1\n\n"
     "[Tab]\nButton=1\nWidth=80\n\n"
     "[Jihou]\nkankaku=3\nFrequency1=440\nFrequency2=880\n\n"},
    {"keys replaced in place, new keys at the end of their section, comments dropped",
     "; written by hand\nstray=before any section\n"
     "[Hdd_NoSleep]\nAutoStart=1\nInterval_min=12\n\n; interval note\nAccessType=3\n"
     "[jihou]\nFREQUENCY2=1000\nkankaku=9\n\n"
     "[Form]\nTop=5\nUser=kept\n",
     "[Hdd_NoSleep]\nAutoStart=1\nInterval_min=12\nAccessType=3\n\n"
     "[jihou]\nFREQUENCY2=880\nkankaku=3\nFrequency1=440\n\n"
     "[Form]\nTop=-8\nUser=kept\nLeft=120\nLanguage=1\n\n"
     "[Tab]\nButton=1\nWidth=80\n\n"},
    {"a repeated section continues the first one; lines without = survive",
     "[Form]\nLeft=1\n[Tab]\nWidth=3\n[FORM]\n  Top = 2 \nno equals sign\n",
     "[Form]\nLeft=120\nTop=-8\nno equals sign\nLanguage=1\n\n"
     "[Tab]\nWidth=80\nButton=1\n\n"
     "[Jihou]\nkankaku=3\nFrequency1=440\nFrequency2=880\n\n"},
};

TEST(IniFile, MainWindowSaveProducesTheExpectedFile)
{
    for (const auto& c : SaveCases) {
        testing_files::TempDir dir;
        if (c.before) dir.write("Plovenix.ini", c.before);
        files::SaveMainSettings(Saved);
        std::string expected;
        // The save writes CRLF line endings, so each LF in the case text becomes CRLF before the
        // comparison.
        for (const char* p = c.after; *p; ++p) expected += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
        EXPECT_EQ(dir.read("Plovenix.ini"), expected) << c.what;
        EXPECT_EQ(files::LoadMainSettings().Left, 120) << c.what;
    }
}

// The [Hdd_NoSleep] section is written by a plain TIniFile and the rest by the main window's save.
// Each writer must keep the other's keys through its own UpdateFile.
TEST(IniFile, HddSectionSurvivesTheMainWindowAndTheReverse)
{
    testing_files::TempDir dir;
    {
        TIniFile hdd(files::SettingsFileName());
        hdd.WriteInteger("Hdd_NoSleep", "AutoStart", 1);
        hdd.WriteInteger("Hdd_NoSleep", "Interval_min", 42);
        hdd.UpdateFile();
    }
    files::SaveMainSettings(Saved);
    {
        TIniFile hdd(files::SettingsFileName());
        EXPECT_EQ(hdd.ReadInteger("Hdd_NoSleep", "Interval_min", 6), 42);
        hdd.WriteInteger("Hdd_NoSleep", "Interval_min", 43);
        hdd.UpdateFile();
    }
    const TMainSettings back = files::LoadMainSettings();
    EXPECT_EQ(back.kankaku, 3);
    EXPECT_EQ(back.Language, 1);
    // Both the section and the key are looked up without regard to case.
    EXPECT_EQ(TIniFile(files::SettingsFileName()).ReadInteger("hdd_nosleep", "INTERVAL_MIN", 6), 43);
}

TEST(IniFile, IntegerForms)
{
    // Accepted forms are decimal with optional sign and surrounding blanks, and hex with "$" or
    // "0x". Hex of up to eight digits wraps into int32, so "$FFFFFFFF" is -1. Decimal outside
    // int32, an empty number, a trailing character or a space after the sign gives nullopt.
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        {"42", 42},          {" -17 ", -17},       {"+5", 5},           {"$1F", 31},
        {"0x1f", 31},        {"0XFF", 255},        {"$FFFFFFFF", -1},   {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},  {"$123456789", std::nullopt}, {"", std::nullopt},
        {"$", std::nullopt}, {"0x", std::nullopt}, {"12abc", std::nullopt}, {"1.5", std::nullopt},
        {"-", std::nullopt}, {"- 3", std::nullopt}, {"ten", std::nullopt},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(TIniFile::ParseInteger(text), value) << text;
}

struct ReadCase {
    const char* file;
    TMainSettings expected;
};

// Default settings with one change applied, to build expected values compactly.
TMainSettings with(std::function<void(TMainSettings&)> change)
{
    TMainSettings s;
    change(s);
    return s;
}

// Compares only these fields; the sound settings are left out.
bool same(const TMainSettings& a, const TMainSettings& b)
{
    return a.Left == b.Left && a.Top == b.Top && a.Language == b.Language && a.Button == b.Button &&
           a.Width == b.Width && a.kankaku == b.kankaku && a.Frequency1 == b.Frequency1 &&
           a.Frequency2 == b.Frequency2;
}

#ifndef _WIN32
// A settings file without a language takes the desktop's; one with a language keeps it.
TEST(Settings, FirstStartSpeaksTheDesktopsLanguage)
{
    // The environment is read in the order LC_ALL, LC_MESSAGES, LANG, and an empty value counts as
    // unset. Japanese, C, POSIX or no value at all give 0, and any other language gives 1. A
    // Language key already in the file wins, and when it is out of range it reads as 0.
    const struct {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* file;
        int language;
    } cases[] = {
        {"", "", "en_US.UTF-8", "", 1},
        {"", "", "ja_JP.UTF-8", "", 0},
        {"", "", "ja", "[Form]\nLeft=3\n", 0},
        {"", "", "de_DE@euro", "", 1},
        {"", "", "en_US.UTF-8", "[Form]\nLanguage=0\n", 0},  // an existing setting stays
        {"", "", "ja_JP.UTF-8", "[Form]\nLanguage=1\n", 1},
        {"", "", "en_US.UTF-8", "[Form]\nLanguage=7\n", 0},  // a damaged one is the program's default
        {"fr_FR.UTF-8", "", "ja_JP.UTF-8", "", 1},          // LC_ALL first
        {"", "ja_JP.UTF-8", "en_US.UTF-8", "", 0},          // then LC_MESSAGES
        {"C.UTF-8", "", "en_US.UTF-8", "", 0},              // no language: the program's own
        {"", "", "POSIX", "", 0},
        {"", "", "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lcAll) + "|" + c.lcMessages + "|" + c.lang + "|" + c.file);
        ::setenv("LC_ALL", c.lcAll, 1);
        ::setenv("LC_MESSAGES", c.lcMessages, 1);
        ::setenv("LANG", c.lang, 1);
        // Parsed in memory, so no file or TempDir is involved.
        TIniFile ini;
        ini.SetLines(platform::splitLines(c.file));
        TMainSettings s;
        s.Read(ini);
        EXPECT_EQ(s.Language, c.language);
    }
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::unsetenv("LC_MESSAGES");
    ::unsetenv("LANG");
}
#endif

TEST(Settings, ReadAppliesDefaultsAndRanges)
{
    // Button counts as set for any nonzero value. Language accepts only 0 or 1, and kankaku only 1
    // to 9, or it reads as the default. Width must be within 0 to 32767. A value that fails to
    // parse keeps its default, as Frequency2=abc does. Keys before any section and commented lines
    // are ignored.
    const ReadCase cases[] = {
        {"", TMainSettings{}},
        {"[Tab]\nButton=5\n", with([](auto& s) { s.Button = true; })},
        {"[Tab]\nButton=$0\n", TMainSettings{}},
        {"[Form]\nLanguage=7\n", TMainSettings{}},
        {"[Form]\nLanguage=2\n", TMainSettings{}},
        {"[Form]\nLanguage=1\n", with([](auto& s) { s.Language = 1; })},
        {"[Jihou]\nkankaku=0\n", TMainSettings{}},
        {"[Jihou]\nkankaku=10\n", TMainSettings{}},
        {"[Jihou]\nkankaku=$9\nFrequency1=0x1B8\nFrequency2=abc\n",
         with([](auto& s) { s.kankaku = 9; s.Frequency1 = 440; })},
        {"[Jihou]\nFrequency1=0\nFrequency2=2000\n", with([](auto& s) { s.Frequency1 = 0; s.Frequency2 = 2000; })},
        {"[Tab]\nWidth=-1\n", TMainSettings{}},
        {"[Tab]\nWidth=32768\n", TMainSettings{}},
        {"[Tab]\nWidth=32767\n", with([](auto& s) { s.Width = 32767; })},
        {"[form]\nleft=-8\nTOP=8\n", with([](auto& s) { s.Left = -8; s.Top = 8; })},
        {"Left=99\n[Form]\n;Left=50\nLeft=30\n", with([](auto& s) { s.Left = 30; })},
    };
    for (const auto& c : cases) {
        TIniFile ini;
        ini.SetLines(platform::splitLines(c.file));
        TMainSettings s;
        // Starts from a non-default kankaku, so a value kept over from before would show.
        s.kankaku = 1;  // Read must not keep anything from before
        s.Read(ini);
        EXPECT_TRUE(same(s, c.expected)) << c.file;
    }
}

TEST(Settings, OddValuesAreWrittenBackNormalised)
{
    testing_files::TempDir dir;
    // After load and save: Button=5 goes to 1, Width=-3 to 0, Language=7 to 0, and kankaku=12 to
    // 7, the default.
    dir.write("Plovenix.ini", "[Tab]\r\nButton=5\r\nWidth=-3\r\n[Form]\r\nLanguage=7\r\n[Jihou]\r\nkankaku=12\r\n");
    files::SaveMainSettings(files::LoadMainSettings());
    const TIniFile ini(files::SettingsFileName());
    EXPECT_EQ(ini.ReadString("Tab", "Button", ""), "1");
    EXPECT_EQ(ini.ReadString("Tab", "Width", ""), "0");
    EXPECT_EQ(ini.ReadString("Form", "Language", ""), "0");
    EXPECT_EQ(ini.ReadString("Jihou", "kankaku", ""), "7");
}

TEST(Settings, PlaceIsUsedOnlyWhenLeftPlusTopIsNotZero)
{
    // The place is used when Left+Top is nonzero. The expected results show the sum is not
    // wrapped: INT32_MAX+INT32_MAX and INT32_MIN+0 both count as a place.
    const std::tuple<int, int, bool> cases[] = {
        {0, 0, false}, {-8, 8, false}, {100, 0, true}, {0, -1, true}, {INT32_MAX, INT32_MAX, true},
        {INT32_MIN, 0, true},
    };
    for (const auto& [left, top, placed] : cases) {
        TMainSettings s;
        s.Left = left;
        s.Top = top;
        EXPECT_EQ(s.HasPlace(), placed) << left << "," << top;
    }
}

TEST(Settings, IntervalOfEveryEntry)
{
    // Seconds for kankaku 1 to 9. The default of 3600 is entry 7, which is why kankaku falls back
    // to 7.
    const std::int32_t seconds[] = {60, 180, 300, 600, 900, 1800, 3600, 10800, 21600};
    TMainSettings s;
    EXPECT_EQ(s.JihouInterval(), 3600);
    for (int k = 1; k <= 9; ++k) {
        s.kankaku = k;
        EXPECT_EQ(s.JihouInterval(), seconds[k - 1]);
    }
}

TEST(Settings, FailedSaveReportsTheFileAndLeavesItAlone)
{
    testing_files::TempDir dir;
    const std::string before = "[Hdd_NoSleep]\r\nAutoStart=1\r\n\r\n";
    dir.write("Plovenix.ini", before);
    // Points the program folder at a subfolder that does not exist. The error text is "ファイル <path>
    // を作成できません" and a newline, then the system's reason, which is strerror(ENOENT) on POSIX.
    files::TFileNameEx::OverrideProgramFolder(dir.file("missing/"));
    try {
        files::SaveMainSettings(Saved);
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const platform::EFCreateError& e) {
        const std::string head = "ファイル " + dir.file("missing/Plovenix.ini") + " を作成できません\n";
        const std::string what = e.what();
        ASSERT_EQ(what.substr(0, head.size()), head);
#ifdef _WIN32
        EXPECT_GT(what.size(), head.size()) << "the system's reason is missing";
#else
        EXPECT_EQ(what.substr(head.size()), std::strerror(ENOENT));
#endif
    }
    // Points back at the real folder to check that the failed save left the old file byte for
    // byte.
    files::TFileNameEx::OverrideProgramFolder(dir.path());
    EXPECT_EQ(dir.read("Plovenix.ini"), before);

    // A folder named like the settings file reads as no file: defaults, and the save reports.
    std::filesystem::remove(dir.file("Plovenix.ini"));
    // A folder named like the settings file loads the defaults (kankaku 7), and the save reports
    // it as not creatable.
    std::filesystem::create_directory(dir.file("Plovenix.ini"));
    EXPECT_EQ(files::LoadMainSettings().kankaku, 7);
    EXPECT_THROW(files::SaveMainSettings(Saved), platform::EFCreateError);
}

TEST(IniFile, WrittenValuesStayOnOneLine)
{
    // In written values each CR and LF becomes a space, so "\r\n" turns into two spaces and no
    // section header can be smuggled in. Writing "NOTE" replaces the existing "Note" key and keeps
    // its first spelling.
    TIniFile ini;
    ini.WriteString("Form", "Note", "a\r\n[Tab]\nButton=1");
    ini.WriteString("Form", "NOTE", "b");
    EXPECT_EQ(join(ini.Lines()), "[Form]\nNote=b\n\n");
    ini.WriteString("Form", "Note", "a\r\n[Tab]\nButton=1");
    TIniFile reread;
    reread.SetLines(ini.Lines());
    EXPECT_FALSE(reread.SectionExists("Tab"));
    EXPECT_EQ(reread.ReadString("form", "note", ""), "a  [Tab] Button=1");
}

}  // namespace

namespace {

// Both windows read the settings file at start: a file that cannot be read is reported to the
// first of them only, and nothing is written over it.
TEST(SettingsFile, AnUnreadableFileIsReportedOnceAndLeftAlone)
{
    testing_files::TempDir dir;
    // About 70 KiB, which is over the 64 KiB limit the error text names.
    const std::string huge = "[Form]\r\nLeft=5\r\n" + std::string(70 * 1024, ';') + "\r\n";
    dir.write("Plovenix.ini", huge);
    try {
        files::LoadMainSettings();
        ADD_FAILURE() << "a settings file over the limit was read";
    } catch (const platform::EFTooLargeError& e) {
        EXPECT_EQ(std::string(e.what()), "ファイル " + dir.file("Plovenix.ini") +
                                             " は大きすぎるため読み込みません（上限 64 KiB）。ファイルはそのままです。");
    }
    // The second window's read: the defaults, no second report.
    EXPECT_NO_THROW(EXPECT_FALSE(files::ReadSettingsForLoad().ValueExists("Form", "Left")));
    // A save must not replace the file it could not read.
    EXPECT_THROW(files::SaveMainSettings(files::TMainSettings{}), platform::EFTooLargeError);
    // The failed save must leave the oversized file exactly as it was.
    EXPECT_EQ(dir.read("Plovenix.ini"), huge);

    // Once readable, it reads; a later failure is reported again.
    dir.write("Plovenix.ini", "[Form]\r\nLeft=5\r\n");
    EXPECT_EQ(files::LoadMainSettings().Left, 5);
    dir.write("Plovenix.ini", huge);
    // After a successful read in between, the next failure is reported again, and the read after
    // that stays silent.
    EXPECT_THROW(files::LoadMainSettings(), platform::EFTooLargeError);
    EXPECT_NO_THROW(files::LoadMainSettings());
    dir.write("Plovenix.ini", "");
    files::LoadMainSettings();
}

}  // namespace

TEST(SoundSettings, ReadTakesDefaultsAndNearestEndsAndTheFileListUpToItsFirstGap)
{
    // Volume is clamped to 0..100, and a value that is no number keeps 100. AlarmFiles is indexed
    // by the key's number from File1 up to the highest one present: a missing number or an empty
    // value becomes an empty entry in its place, and keys match without regard to case.
    const struct {
        const char* file;
        int volume;
        bool fadeIn;
        std::vector<std::string> files;
    } cases[] = {
        {"", 100, false, {}},
        {"[Sound]\nVolume=50\nFadeIn=1\n", 50, true, {}},
        {"[Sound]\nVolume=-4\n", 0, false, {}},
        {"[Sound]\nVolume=250\nFadeIn=0\n", 100, false, {}},
        {"[Sound]\nVolume=loud\n", 100, false, {}},
        {"[AlarmFiles]\nFile1=/a/x.wav\nFile2=/b/音.ogg\n", 100, false, {"/a/x.wav", "/b/音.ogg"}},
        // Every place keeps its number: a missing or emptied place stays, empty, before the files after it.
        {"[alarmfiles]\nfile2=/b.wav\nFile1=/a.wav\nFile4=/d.wav\n", 100, false, {"/a.wav", "/b.wav", "", "/d.wav"}},
        {"[AlarmFiles]\nFile2=/b.wav\n", 100, false, {"", "/b.wav"}},
        {"[AlarmFiles]\nFile1=/a.wav\nFile2=\nFile3=/c.wav\n", 100, false, {"/a.wav", "", "/c.wav"}},
        {"[AlarmFiles]\nFile1=/a.wav\nFile2=\n", 100, false, {"/a.wav", ""}},
    };
    for (const auto& c : cases) {
        TIniFile ini;
        ini.SetLines(platform::splitLines(c.file));
        files::TSoundSettings s;
        s.Read(ini);
        EXPECT_EQ(s.Volume, c.volume) << c.file;
        EXPECT_EQ(s.FadeIn, c.fadeIn) << c.file;
        EXPECT_EQ(s.AlarmFiles, c.files) << c.file;
    }
}

TEST(SoundSettings, AnEmptiedPlaceIsWrittenAsAnEmptyKeyAndReadBackInItsPlace)
{
    testing_files::TempDir dir;
    // File7 is in the file but not in the new list, and the expected output drops it. Empty
    // entries are written as "FileN=", and the [Sound] section is added with its values.
    dir.write("Plovenix.ini", "[AlarmFiles]\r\nFile1=/a.wav\r\nFile2=/b.wav\r\nFile3=/c.wav\r\nFile7=/g.wav\r\n");
    files::TSoundSettings s;
    s.AlarmFiles = {"/a.wav", "", "/c.wav", ""};
    files::SaveSoundSettings(s);
    EXPECT_EQ(dir.read("Plovenix.ini"), "[AlarmFiles]\r\nFile1=/a.wav\r\nFile2=\r\nFile3=/c.wav\r\nFile4=\r\n\r\n"
                                        "[Sound]\r\nVolume=100\r\nFadeIn=0\r\n\r\n");
    EXPECT_EQ(files::LoadMainSettings().Sound.AlarmFiles, s.AlarmFiles);
}

TEST(SoundSettings, SavingAShorterListLeavesNoStaleKeyAndKeepsTheOtherSections)
{
    testing_files::TempDir dir;
    // The [Hdd_NoSleep] section must come through the sound save unchanged, and File3 must go
    // because the new list has only two entries.
    dir.write("Plovenix.ini", "[Hdd_NoSleep]\r\nkankaku=5\r\n[AlarmFiles]\r\nFile1=/a.wav\r\nFile2=/b.wav\r\n"
                              "File3=/c.wav\r\n");
    files::TSoundSettings s;
    s.Volume = 75;
    s.FadeIn = true;
    s.AlarmFiles = {"/a.wav", "/c.wav"};
    files::SaveSoundSettings(s);
    EXPECT_EQ(dir.read("Plovenix.ini"), "[Hdd_NoSleep]\r\nkankaku=5\r\n\r\n[AlarmFiles]\r\nFile1=/a.wav\r\n"
                                        "File2=/c.wav\r\n\r\n[Sound]\r\nVolume=75\r\nFadeIn=1\r\n\r\n");
    // The main window's save at exit leaves them as they are.
    files::SaveMainSettings(files::LoadMainSettings());
    // The main window's save must keep the sound values written just before.
    const files::TMainSettings again = files::LoadMainSettings();
    EXPECT_EQ(again.Sound.Volume, 75);
    EXPECT_TRUE(again.Sound.FadeIn);
    EXPECT_EQ(again.Sound.AlarmFiles, (std::vector<std::string>{"/a.wav", "/c.wav"}));
}
