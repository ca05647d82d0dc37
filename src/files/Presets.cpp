/*
 * Keeps the presets as lines in key-number order, each with its raw value and, when it decodes and
 * passes PresetProblem, a stripped record. Read and Write move them to and from the "Presets"
 * section; Find, Save, Remove and Usable go by PresetName. LoadPresets and SavePresets open the
 * settings file afresh each time.
 */
#include "files/Presets.h"

#include "files/Settings.h"
#include "timer/CTime.h"
#include "timer/TimerList.h"

namespace files {

namespace {

// The longest countdown the window can show and run: 99:59:59.
constexpr timer::Sec LongestCountdown = 99 * 3600 + 59 * 60 + 59;

// Places are 0-based: keyOf(0) is "Preset1".
std::string keyOf(std::size_t place) { return "Preset" + std::to_string(place + 1); }

TPresetLine lineOf(std::string key, std::string value)
{
    // A damaged line keeps Value as read and Rec empty, with Problem set, so Write puts it back
    // unchanged.
    TPresetLine line{std::move(key), std::move(value), std::nullopt, {}};
    timer::TTimerRec rec;
    try {
        timer::DecodeTimerLine(line.Value, rec);
    } catch (const std::exception& e) {
        line.Problem = e.what();
        return line;
    }
    line.Problem = PresetProblem(rec);
    if (line.Problem.empty()) line.Rec = PresetOf(rec);
    return line;
}

}  // namespace

std::string PresetName(const timer::TTimerRec& rec)
{
    if (!rec.Title.empty()) return rec.Title;
    // Only the first five characters of the time text are kept.
    if (rec.Mezamasi) return timer::TimeText(rec.SetTime).substr(0, 5);
    return timer::TimeText(rec.Duration);
}

timer::TTimerRec PresetOf(const timer::TTimerRec& rec)
{
    timer::TTimerRec out;
    out.Title = rec.Title;
    out.Mezamasi = rec.Mezamasi;
    out.AlarmType = rec.AlarmType;
    out.AlarmTime = timer::AlarmPeriod(rec.AlarmTime);
    if (rec.Mezamasi) {
        out.Kurikaesi = rec.Kurikaesi;
        out.Days = rec.Days;
        out.SetTime = rec.SetTime;
        out.TimerState = 0;
    } else {
        // Stopped with its whole length before it, as a countdown its start button runs again.
        out.Duration = rec.Duration;
        out.Remaining = rec.Duration;
        out.TimerState = 2;
    }
    return out;
}

std::string PresetProblem(const timer::TTimerRec& rec)
{
    if (rec.Mezamasi) return {};
    if (rec.Duration <= 0) return "a countdown without a length";
    // The limit is 99*3600 + 59*60 + 59 = 359999 seconds.
    if (rec.Duration > LongestCountdown) return "a countdown longer than 99:59:59";
    return {};
}

void TPresets::Read(const TIniFile& ini)
{
    lines_.clear();
    // Read by number, so the order is number order and gaps are passed over.
    for (int k = 1; k <= MaxPresets; ++k) {
        const std::string key = "Preset" + std::to_string(k);
        if (!ini.ValueExists(PresetSection, key)) continue;
        lines_.push_back(lineOf(key, ini.ReadString(PresetSection, key, "")));
    }
}

void TPresets::Write(TIniFile& ini) const
{
    // Every possible key goes first, so a list that shrank leaves no stale keys: three lines after
    // five remove Preset4 and Preset5, and the lines are renumbered from Preset1.
    for (int k = 1; k <= MaxPresets; ++k) ini.DeleteKey(PresetSection, "Preset" + std::to_string(k));
    for (std::size_t k = 0; k < lines_.size(); ++k) ini.WriteString(PresetSection, keyOf(k), lines_[k].Value);
}

std::vector<const TPresetLine*> TPresets::Usable() const
{
    std::vector<const TPresetLine*> out;
    for (const TPresetLine& line : lines_)
        if (line.Rec && Find(PresetName(*line.Rec)) == &line) out.push_back(&line);
    return out;
}

std::vector<const TPresetLine*> TPresets::Damaged() const
{
    std::vector<const TPresetLine*> out;
    for (const TPresetLine& line : lines_)
        if (!line.Rec) out.push_back(&line);
    return out;
}

const TPresetLine* TPresets::Find(const std::string& name) const
{
    for (const TPresetLine& line : lines_)
        if (line.Rec && PresetName(*line.Rec) == name) return &line;
    return nullptr;
}

bool TPresets::Save(const timer::TTimerRec& rec, bool* replaced)
{
    if (!PresetProblem(rec).empty()) return false;
    const timer::TTimerRec kept = PresetOf(rec);
    const std::string name = PresetName(kept);
    TPresetLine line{{}, timer::EncodeTimerLine(kept), kept, {}};
    const TPresetLine* taken = Find(name);
    if (replaced) *replaced = taken != nullptr;
    if (!taken) {
        // The limit holds only for a new name; replacing works even when the list is full.
        if (lines_.size() >= static_cast<std::size_t>(MaxPresets)) return false;
        lines_.push_back(std::move(line));
        return true;
    }
    // The index comes from the pointer, because lines_ is unchanged since Find.
    const auto at = static_cast<std::size_t>(taken - lines_.data());
    lines_[at] = std::move(line);
    // Hand-made duplicates of the name after it go with the old preset.
    for (std::size_t k = lines_.size(); k-- > at + 1;)
        if (lines_[k].Rec && PresetName(*lines_[k].Rec) == name) lines_.erase(lines_.begin() + static_cast<long>(k));
    return true;
}

bool TPresets::Remove(const std::string& name)
{
    // Every usable line of the name goes; damaged lines are never touched.
    return std::erase_if(lines_, [&name](const TPresetLine& l) { return l.Rec && PresetName(*l.Rec) == name; }) > 0;
}

TPresets LoadPresets()
{
    TPresets presets;
    presets.Read(TIniFile(SettingsFileName()));
    return presets;
}

void SavePresets(const TPresets& presets)
{
    TIniFile ini(SettingsFileName());
    presets.Write(ini);
    ini.UpdateFile();
}

}  // namespace files
