// The presets in "Plovenix.ini": what each kind of line reads as, that a damaged line is never offered
// and never lost, and that saving replaces by name and leaves the rest of the file alone.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "files/Presets.h"
#include "files/Settings.h"
#include "files/TempDir.h"
#include "timer/TimerL.h"

using files::TIniFile;
using files::TPresets;
using timer::TTimerRec;

namespace {

// Builds a countdown record as a preset read back from a line carries it: Remaining equals
// Duration and TimerState is 2, as the running case below expects, with sound 5 and alarm length
// 60 unless given.
TTimerRec countdown(const std::string& title, timer::Sec seconds, int sound = 5, int alarmTime = 60)
{
    TTimerRec r;
    r.Title = title;
    r.Duration = seconds;
    r.Remaining = seconds;
    r.TimerState = 2;
    r.AlarmType = sound;
    r.AlarmTime = alarmTime;
    return r;
}

// Builds a time-of-day alarm: Mezamasi set, Kurikaesi from `daily`, Days defaulting to
// timer::EveryDay, with sound 7 and an alarm length of 300.
TTimerRec alarm(const std::string& title, timer::Sec at, bool daily, timer::WeekDays days = timer::EveryDay)
{
    TTimerRec r;
    r.Title = title;
    r.Mezamasi = true;
    r.Kurikaesi = daily;
    r.Days = days;
    r.SetTime = at;
    r.AlarmType = 7;
    r.AlarmTime = 300;
    return r;
}

// The line of rec with item `item` (from 0) replaced by `value`.
std::string withItem(const TTimerRec& rec, int item, const std::string& value)
{
    // Splits on every comma, so it relies on no item of rec holding a comma; items.at throws if
    // `item` is past the last item.
    std::vector<std::string> items;
    std::stringstream in(timer::EncodeTimerLine(rec));
    for (std::string part; std::getline(in, part, ',');) items.push_back(part);
    // The value replaces the item whole, so a quoted item must be given with its quotes, as in
    // "\"1x\"" for the bad-number case.
    items.at(static_cast<std::size_t>(item)) = value;
    std::string out;
    for (std::size_t k = 0; k < items.size(); ++k) out += (k ? "," : "") + items[k];
    return out;
}

// Numbers the values Preset1, Preset2, … between a [Form] and a [Hdd_NoSleep] section, so tests
// can check that writing presets leaves the neighbouring sections as they were.
TIniFile iniWith(const std::vector<std::string>& values)
{
    std::vector<std::string> lines{"[Form]", "Language=1", "[Presets]"};
    for (std::size_t k = 0; k < values.size(); ++k) lines.push_back("Preset" + std::to_string(k + 1) + "=" + values[k]);
    lines.push_back("[Hdd_NoSleep]");
    lines.push_back("AutoStart=1");
    TIniFile ini;
    ini.SetLines(lines);
    return ini;
}

// One input line, the record it should be offered as and the name PresetName should give it;
// `name` is not checked when `offered` is nullopt.
struct LineCase {
    const char* what;
    std::string value;
    std::optional<TTimerRec> offered;  // nullopt: damaged
    std::string name;
};

}  // namespace

TEST(Presets, EachLineReadsAsAPresetOrIsDamaged)
{
    TTimerRec running = countdown("パスタ", 540);
    running.TimerState = 1;
    running.StartTime = 1000;
    running.Remaining = 20;
    running.AlarmState = 1;
    running.AlarmStart = 1500;
    // 6 * 3600 + 30 * 60 = 23400 seconds, read back by name as 06:30 of the day.
    const TTimerRec weekdays = alarm("起床", 6 * 3600 + 30 * 60, true, 0x1F);
    // 257 characters, one more than the 256 the case below allows.
    const std::string longTitle(257, 'x');
    // Worked names: a 90-second countdown without a title is "00:01:30", an untitled alarm at 7 *
    // 3600 is "07:00"; 100 * 3600 seconds would be 100:00:00, and 86400 is a whole day, both out
    // of range.
    const std::vector<LineCase> cases = {
        {"a countdown", timer::EncodeTimerLine(countdown("紅茶", 180)), countdown("紅茶", 180), "紅茶"},
        {"a running countdown keeps only its set-up", timer::EncodeTimerLine(running), countdown("パスタ", 540),
         "パスタ"},
        {"a daily alarm on weekdays (the 14th item)", timer::EncodeTimerLine(weekdays), weekdays, "起床"},
        {"a time of day once", timer::EncodeTimerLine(alarm("会議", 14 * 3600 + 30 * 60, false)),
         alarm("会議", 14 * 3600 + 30 * 60, false), "会議"},
        {"no title: named by its length", timer::EncodeTimerLine(countdown("", 90)), countdown("", 90), "00:01:30"},
        {"no title: named by its time of day", timer::EncodeTimerLine(alarm("", 7 * 3600, false)),
         alarm("", 7 * 3600, false), "07:00"},
        {"an alarm length of 0 sounds the default 30 seconds", timer::EncodeTimerLine(countdown("a", 60, 2, 0)),
         countdown("a", 60, 2, 30), "a"},
        {"not a timer line", "garbage", std::nullopt, ""},
        {"empty", "", std::nullopt, ""},
        {"twelve items",
         timer::EncodeTimerLine(countdown("b", 60)).substr(0, timer::EncodeTimerLine(countdown("b", 60)).rfind(',')),
         std::nullopt, ""},
        {"a bad number", withItem(countdown("c", 60), 5, "\"1x\""), std::nullopt, ""},
        {"a title over 256 characters", timer::EncodeTimerLine(countdown(longTitle, 60)), std::nullopt, ""},
        {"a countdown of no length", timer::EncodeTimerLine(countdown("d", 0)), std::nullopt, ""},
        {"a countdown beyond 99:59:59", timer::EncodeTimerLine(countdown("e", 100 * 3600)), std::nullopt, ""},
        {"a time of day beyond the day", withItem(alarm("f", 0, false), 3, "\"86400\""), std::nullopt, ""},
    };
    // Each case is read alone as Preset1, so Lines always holds exactly one entry; a damaged line
    // keeps its Key and Value but has no Rec, carries a Problem text and is listed only by
    // Damaged.
    for (const LineCase& c : cases) {
        TPresets presets;
        presets.Read(iniWith({c.value}));
        ASSERT_EQ(presets.Lines().size(), 1u) << c.what;
        const files::TPresetLine& line = presets.Lines()[0];
        EXPECT_EQ(line.Value, c.value) << c.what;
        EXPECT_EQ(line.Key, "Preset1") << c.what;
        if (!c.offered) {
            EXPECT_FALSE(line.Rec.has_value()) << c.what;
            EXPECT_FALSE(line.Problem.empty()) << c.what;
            EXPECT_TRUE(presets.Usable().empty()) << c.what;
            EXPECT_EQ(presets.Damaged().size(), 1u) << c.what;
            continue;
        }
        ASSERT_TRUE(line.Rec.has_value()) << c.what << ": " << line.Problem;
        EXPECT_EQ(*line.Rec, *c.offered) << c.what;
        EXPECT_EQ(files::PresetName(*line.Rec), c.name) << c.what;
        // Find hands back a pointer into Lines, so the address of the read line is compared.
        EXPECT_EQ(presets.Find(c.name), &line) << c.what;
        EXPECT_TRUE(presets.Damaged().empty()) << c.what;
    }
}

// Written and read back: the same lines in the same order, damaged ones as they were; the other
// sections untouched; saving a taken name replaces that preset where it stands.
TEST(Presets, RoundTripKeepsDamagedLinesAndReplacesByName)
{
    // Two good lines, an unclosed quote and a zero-length countdown: the last two are the damaged
    // ones.
    const std::string tea = timer::EncodeTimerLine(countdown("紅茶", 180));
    const std::string wake = timer::EncodeTimerLine(alarm("起床", 7 * 3600, true));
    TIniFile ini = iniWith({tea, "\"broken", wake, timer::EncodeTimerLine(countdown("x", 0))});
    TPresets presets;
    presets.Read(ini);
    ASSERT_EQ(presets.Usable().size(), 2u);
    ASSERT_EQ(presets.Damaged().size(), 2u);

    // Tea again, longer and with another sound: it stays first, the damaged lines stay in their places.
    bool replaced = false;
    // A taken name sets `replaced` and rewrites that line in place, keeping it first.
    ASSERT_TRUE(presets.Save(countdown("紅茶", 240, 9, 10), &replaced));
    EXPECT_TRUE(replaced);
    // A new name is appended after all four lines, damaged ones included, and so becomes Preset5
    // on writing.
    ASSERT_TRUE(presets.Save(countdown("パスタ", 540), &replaced));
    EXPECT_FALSE(replaced);
    presets.Write(ini);

    TPresets back;
    back.Read(ini);
    ASSERT_EQ(back.Lines().size(), 5u);
    EXPECT_EQ(back.Lines()[0].Value, timer::EncodeTimerLine(countdown("紅茶", 240, 9, 10)));
    EXPECT_EQ(back.Lines()[1].Value, "\"broken");
    EXPECT_EQ(back.Lines()[2].Value, wake);
    EXPECT_FALSE(back.Lines()[3].Rec.has_value());
    EXPECT_EQ(back.Lines()[4].Key, "Preset5");
    EXPECT_EQ(files::PresetName(*back.Lines()[4].Rec), "パスタ");
    EXPECT_EQ(ini.ReadInteger("Form", "Language", 0), 1);
    EXPECT_EQ(ini.ReadInteger("Hdd_NoSleep", "AutoStart", 0), 1);

    // Taken out: the others close up, the damaged lines still there.
    ASSERT_TRUE(back.Remove("紅茶"));
    EXPECT_FALSE(back.Remove("紅茶"));
    // Write numbers the four remaining lines from Preset1 again, so Preset5 is gone and the
    // unclosed quote is now Preset1.
    back.Write(ini);
    EXPECT_FALSE(ini.ValueExists("Presets", "Preset5"));
    EXPECT_EQ(ini.ReadString("Presets", "Preset1", ""), "\"broken");
    TPresets again;
    again.Read(ini);
    EXPECT_EQ(again.Damaged().size(), 2u);
    EXPECT_EQ(again.Usable().size(), 2u);

    // A countdown without a length is no preset: nothing changes.
    EXPECT_FALSE(again.Save(countdown("空", 0)));
    EXPECT_EQ(again.Lines().size(), 4u);
}

// Two hand-made lines of one name: the first is offered, and a save replaces it and drops the other.
TEST(Presets, DuplicateNamesOfferTheFirst)
{
    TPresets presets;
    // Both lines share one name, so Usable lists one preset and Find picks the 60-second line that
    // comes first.
    presets.Read(iniWith({timer::EncodeTimerLine(countdown("茶", 60)), timer::EncodeTimerLine(countdown("茶", 120))}));
    ASSERT_EQ(presets.Usable().size(), 1u);
    EXPECT_EQ(presets.Find("茶")->Rec->Duration, 60);
    // Saving replaces the first line and drops the second, leaving one line.
    ASSERT_TRUE(presets.Save(countdown("茶", 300)));
    ASSERT_EQ(presets.Lines().size(), 1u);
    EXPECT_EQ(presets.Lines()[0].Rec->Duration, 300);
}

// Through the settings file: the other windows' settings and a damaged line survive a save.
TEST(Presets, SavedIntoTheSettingsFile)
{
    // As the override test shows, a TempDir makes the program folder its own path, so
    // SettingsFileName points inside it.
    testing_files::TempDir dir;
    {
        std::ofstream out(files::SettingsFileName(), std::ios::binary);
        // A window's section and a damaged preset that must both outlive the saves below.
        out << "[Hdd_NoSleep]\r\nInterval_min=42\r\n[Presets]\r\nPreset1=not a timer\r\n";
    }
    TPresets presets = files::LoadPresets();
    // The damaged Preset1 stays where it is, so the alarm is written after it.
    ASSERT_TRUE(presets.Save(alarm("起床", 6 * 3600, true)));
    files::SavePresets(presets);
    // Main settings are saved after the presets, so the checks below also cover that this second
    // save keeps the Presets section and the other window's values.
    files::TMainSettings settings;
    settings.Language = 1;
    files::SaveMainSettings(settings);

    const TIniFile ini(files::SettingsFileName());
    EXPECT_EQ(ini.ReadInteger("Hdd_NoSleep", "Interval_min", 0), 42);
    EXPECT_EQ(ini.ReadString("Presets", "Preset1", ""), "not a timer");
    const TPresets back = files::LoadPresets();
    ASSERT_NE(back.Find("起床"), nullptr);
    EXPECT_EQ(*back.Find("起床")->Rec, alarm("起床", 6 * 3600, true));
}
