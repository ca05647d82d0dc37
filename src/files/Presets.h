#pragma once
// The presets: timers the user keeps to start again with one choice, in "Plovenix.ini", section
// "[Presets]", keys "Preset1", "Preset2", ... in their order. Each value is one timer line as "保存"
// writes it into "Timer.dat" (the same encoder and decoder), holding only what a timer is set up with:
// title, mode, time of day or countdown length, daily and its days, sound and alarm length.
//
// A preset is known by its name: its title, or for a timer without one its time ("00:03:00",
// "07:30"). Saving a preset under a name that is taken replaces that preset where it stands.
//
// A line that does not decode, or decodes to a timer that could not run (a countdown of no length or
// longer than 99:59:59), is damaged: it is not offered, but it is kept as it was, in its place, by
// every write, so that nothing the user wrote is lost.
#include <optional>
#include <string>
#include <vector>

#include "files/IniFile.h"
#include "timer/TimerL.h"

namespace files {

inline constexpr const char* PresetSection = "Presets";
// The keys read: Preset1 to Preset<MaxPresets>; a missing number in between is passed over.
inline constexpr int MaxPresets = 1000;

// The name a preset of that timer has: its title, or its time when it has none.
std::string PresetName(const timer::TTimerRec& rec);

// Only the set-up of rec, as a preset keeps it: not running, no run, no alarm under way. A countdown keeps
// its length (Duration), a time of day its SetTime, daily flag and days.
timer::TTimerRec PresetOf(const timer::TTimerRec& rec);

// Why a timer cannot be a preset ("" when it can): a countdown without a length or beyond 99:59:59.
std::string PresetProblem(const timer::TTimerRec& rec);

struct TPresetLine {
    std::string Key;                      // "Preset3": where it was read from ("" for a line not yet written)
    std::string Value;                    // the line as it stands in the file
    std::optional<timer::TTimerRec> Rec;  // decoded; nullopt for a damaged line
    std::string Problem;                  // a damaged line: why it cannot be read
};

class TPresets {
public:
    // Every "PresetN" key of the section, in number order.
    void Read(const TIniFile& ini);
    // Replaces the section's keys with the lines in their order, Preset1 onwards (damaged ones as they
    // were read); the other sections and keys are left alone.
    void Write(TIniFile& ini) const;

    const std::vector<TPresetLine>& Lines() const { return lines_; }
    // The presets that can be started, in order; of two with one name only the first.
    std::vector<const TPresetLine*> Usable() const;
    std::vector<const TPresetLine*> Damaged() const;
    const TPresetLine* Find(const std::string& name) const;

    // Keeps the set-up of rec under its name: in the place of the preset of that name (any later one of
    // the same name goes), else at the end. False, with nothing changed, when rec cannot be a preset
    // (PresetProblem) or MaxPresets are kept already. `replaced` tells which it was.
    bool Save(const timer::TTimerRec& rec, bool* replaced = nullptr);
    // Takes out the preset of that name (every usable line of that name); false when there is none.
    bool Remove(const std::string& name);

private:
    std::vector<TPresetLine> lines_;
};

// The presets of the settings file, read afresh (no file: none). Throws as TIniFile does.
TPresets LoadPresets();
// Reads the settings file afresh, puts the presets' section into it and writes it back at once, so
// the other windows' settings stay as they are. Throws platform::EFOpenError / EFCreateError; on
// failure the file is as it was.
void SavePresets(const TPresets& presets);

}  // namespace files
