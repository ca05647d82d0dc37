/*
 * Reads, writes and checks the restore file, whose first line names the selected tab and whose
 * further lines are timer lines. EncodeRestoreLines builds what WriteRestoreFile writes.
 * ReadRestoreFile reads the file back and passes it to DecodeRestoreLines, which throws at the
 * first line it cannot read, while SalvageRestoreLines keeps every timer line that still decodes.
 * RestoreKey gives a string that stays equal while only the running counters move.
 * ReviveTimerLines moves runs that seem to start after now. The setting itself lives in the
 * settings file under "Timer" / "Restore".
 */
#include "files/RestoreFile.h"

#include "platform/CivilDate.h"

#include <algorithm>
#include <charconv>

#include "files/FileNameEx.h"
#include "files/IniFile.h"
#include "files/Limits.h"
#include "files/Settings.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "timer/RunStart.h"
#include "timer/TimerL.h"

namespace files {

namespace {

// Written by EncodeRestoreLines and matched by selectedOf, so both sides change together.
constexpr const char* SelectedPrefix = "\"Selected\",\"";
constexpr const char* SettingSection = "Timer";
constexpr const char* SettingKey = "Restore";

std::string trimmed(const std::string& s)
{
    // Every byte up to and including space counts as blank, control characters too; the cast keeps
    // bytes of 0x80 and above (UTF-8 text) from comparing as negative and being trimmed.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    const auto b = std::find_if_not(s.begin(), s.end(), blank);
    // base() of the reverse iterator is one past the last non-blank byte; for an all-blank string
    // b is end() and e is begin(), so the test below yields an empty string.
    const auto e = std::find_if_not(s.rbegin(), s.rend(), blank).base();
    return b < e ? std::string(b, e) : std::string();
}

// The tab of a first line "Selected","n"; nullopt for anything else.
std::optional<int> selectedOf(const std::string& line)
{
    const std::string t = trimmed(line);
    const std::string prefix = SelectedPrefix;
    // At least two bytes must follow the prefix, a digit and the closing quote, so "Selected",""
    // is refused.
    if (t.size() < prefix.size() + 2 || t.compare(0, prefix.size(), prefix) != 0 || t.back() != '"') return {};
    const char* first = t.data() + prefix.size();
    const char* last = t.data() + t.size() - 1;
    int n = -1;
    // The number must fill the whole span up to the closing quote: "12" gives 12, while "1x" stops
    // at x (end != last). "-3" parses but is refused for being below 0, and a number too large for
    // int sets ec.
    const auto [end, ec] = std::from_chars(first, last, n);
    if (ec != std::errc() || end != last || n < 0) return {};
    return n;
}

std::string lineError(const std::string& path, std::size_t line, const std::string& what)
{
    // Callers pass line numbers counted from 1.
    return "ファイル " + path + " の " + std::to_string(line) + " 行目" + what;
}

}  // namespace

std::string RestoreFileName() { return DataFile("TimerRestore.dat"); }

std::vector<std::string> EncodeRestoreLines(const std::vector<std::string>& timerLines, int selected)
{
    std::vector<std::string> out;
    out.reserve(timerLines.size() + 1);
    // For example, selected 2 gives "Selected","2".
    out.push_back(SelectedPrefix + std::to_string(selected) + "\"");
    out.insert(out.end(), timerLines.begin(), timerLines.end());
    return out;
}

TRestoredList DecodeRestoreLines(const std::vector<std::string>& raw, const std::string& path)
{
    // A file of blank lines only is treated as an empty one.
    if (raw.empty() || std::all_of(raw.begin(), raw.end(), [](const std::string& l) { return trimmed(l).empty(); }))
        throw platform::Error("ファイル " + path + " にはタイマーがありません。");
    const std::optional<int> selected = selectedOf(raw[0]);
    if (!selected) throw platform::Error(lineError(path, 1, "は選択中のタブの行として読めません。"));
    TRestoredList list;
    for (std::size_t i = 1; i < raw.size(); ++i) {
        // The program writes no blank lines; one left by an editor carries no timer.
        if (trimmed(raw[i]).empty()) continue;
        timer::TTimerRec rec;
        try {
            // Decoded only to prove the line readable; rec is dropped and the raw line is kept as
            // written.
            timer::DecodeTimerLine(raw[i], rec);
        } catch (const std::exception& e) {
            // i + 1 turns the index into a line number counted from 1; skipped blank lines still
            // count, so the number matches the file.
            throw platform::Error(lineError(path, i + 1, "はタイマーの行として読めません。\n") + e.what());
        }
        list.Lines.push_back(raw[i]);
    }
    // Reached when the selected line is followed only by blank lines.
    if (list.Lines.empty()) throw platform::Error("ファイル " + path + " にはタイマーがありません。");
    // Selected indexes the kept timer lines, not the file's lines: with three timers only 0 to 2
    // pass.
    if (*selected >= static_cast<int>(list.Lines.size()))
        throw platform::Error(lineError(path, 1, "の選択中のタブ " + std::to_string(*selected) + " はありません。"));
    list.Selected = *selected;
    return list;
}

std::optional<TRestoredList> SalvageRestoreLines(const std::vector<std::string>& raw, std::size_t& lost)
{
    lost = 0;
    TRestoredList list;
    std::optional<int> selected;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (trimmed(raw[i]).empty()) continue;
        // Only the first line may name the tab. A first line that does not match falls through and
        // is tried as a timer line, and if it fails there it is not counted in lost.
        if (i == 0 && (selected = selectedOf(raw[i]))) continue;
        timer::TTimerRec rec;
        try {
            timer::DecodeTimerLine(raw[i], rec);
        } catch (const std::exception&) {
            if (i > 0) ++lost;
            continue;
        }
        list.Lines.push_back(raw[i]);
    }
    if (list.Lines.empty()) return std::nullopt;
    // For example, a selected 5 with two lines salvaged gives 0.
    list.Selected = selected && *selected < static_cast<int>(list.Lines.size()) ? *selected : 0;
    return list;
}

std::optional<TRestoredList> ReadRestoreFile()
{
    const std::string path = RestoreFileName();
    // A folder of that name also gives nullopt.
    if (platform::pathKind(path) != platform::PathKind::File) return std::nullopt;
    return DecodeRestoreLines(platform::readTextLines(path, TimerFileLimit), path);
}

void WriteRestoreFile(const std::vector<std::string>& timerLines, int selected)
{
    platform::writeTextLines(RestoreFileName(), EncodeRestoreLines(timerLines, selected));
}

std::string RestoreKey(const std::vector<std::string>& timerLines, int selected)
{
    // The key is the selected tab followed by one '\n'-led entry per line.
    std::string key = std::to_string(selected);
    for (const std::string& line : timerLines) {
        timer::TTimerRec rec;
        try {
            timer::DecodeTimerLine(line, rec);
        } catch (const std::exception&) {
            // A line the engine cannot read either: compared as it stands.
            key += '\n' + line;
            continue;
        }
        // State 1 is a running timer; zeroing its counter and re-encoding makes two keys for the
        // same running list equal whatever second they were built in.
        if (rec.TimerState == 1) rec.Remaining = 0;
        if (rec.AlarmState == 1) rec.AlarmRemaining = 0;
        key += '\n' + timer::EncodeTimerLine(rec);
    }
    return key;
}

void ReviveTimerLines(std::vector<std::string>& timerLines, const timer::NowReading& at)
{
    const timer::Sec now = at.now;
    // floorDiv rounds down, so a now before the epoch still gets the midnight at or before it; if
    // SecPerDay is 86400, now = 90061 gives today = 86400 and timeOfDay = 3661.
    const timer::Sec today = platform::floorDiv(now, timer::SecPerDay) * timer::SecPerDay;
    const timer::Sec timeOfDay = now - today;
    for (std::string& line : timerLines) {
        timer::TTimerRec rec;
        std::optional<timer::Sec> snoozeDue;
        // The snooze time is read only so it can be written back unchanged.
        timer::DecodeRestoreTimerLine(line, rec, snoozeDue);
        bool changed = false;
        if (rec.TimerState == 1 && rec.StartTime > now) {
            // A time-of-day alarm gets a fresh run from now on its days, or on every day when it
            // does not repeat. A countdown's elapsed time Duration - Remaining is clamped to
            // 0..Duration (the max keeps the bounds ordered for a negative Duration): Duration 300
            // and Remaining 120 start the run 180 s before RunStartSec, leaving 120.
            if (rec.Mezamasi) {
                rec.StartTime = now;
                rec.Duration = timer::NextOccurrenceOnDays(now, today, timeOfDay, rec.SetTime,
                                                           rec.Kurikaesi ? rec.Days : timer::EveryDay);
            } else {
                // What is left runs from the next full second, as any run started now.
                rec.StartTime = timer::RunStartSec(at) - std::clamp<timer::Sec>(rec.Duration - rec.Remaining, 0,
                                                                                std::max<timer::Sec>(rec.Duration, 0));
            }
            changed = true;
        }
        if (rec.AlarmState == 1 && rec.AlarmStart > now) {
            // Same reckoning against now itself: AlarmTime 60 and AlarmRemaining 20 give
            // AlarmStart = now - 40.
            rec.AlarmStart = now - std::clamp<timer::Sec>(rec.AlarmTime - rec.AlarmRemaining, 0,
                                                          std::max<timer::Sec>(rec.AlarmTime, 0));
            changed = true;
        }
        // The snooze and the days stay on the line.
        if (changed) line = timer::EncodeRestoreTimerLine(rec, snoozeDue);
    }
}

std::optional<bool> RestoreSetting()
{
    const TIniFile ini(SettingsFileName());
    // A missing key is told apart from an explicit off.
    if (!ini.ValueExists(SettingSection, SettingKey)) return std::nullopt;
    return ini.ReadBool(SettingSection, SettingKey, false);
}

void SaveRestoreSetting(bool on)
{
    TIniFile ini(SettingsFileName());
    ini.WriteBool(SettingSection, SettingKey, on);
    // Nothing reaches the disk until UpdateFile.
    ini.UpdateFile();
}

}  // namespace files
