#pragma once
// One timer as a record, and the timer list that keeps every timer as one line of text.
// The line is the only copy of a timer: code decodes it, changes the record and encodes it
// back. The same lines make up the timer list file.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "timer/CTime.h"
#include "timer/WeekDays.h"

namespace timer {

struct TTimerRec {
    std::string Title;        // typed by the user; empty for none
    bool Mezamasi = false;    // time-of-day alarm mode (false: countdown)
    bool Kurikaesi = false;   // daily repeat (time-of-day mode only)
    Sec SetTime = 0;          // time-of-day mode: seconds since midnight
    Sec StartTime = 0;        // second at which the current run started
    Sec Duration = 0;         // length of the current run
    Sec Remaining = 0;        // seconds left, as of the last processed second
    std::int32_t TimerState = 0;  // 0 new, 1 running, 2 stopped, 3 time up, 4 ended
    Sec AlarmStart = 0;       // second at which the alarm period began
    Sec AlarmTime = 0;        // length of the alarm period
    Sec AlarmRemaining = 0;   // seconds of the alarm period left
    std::int32_t AlarmType = 0;   // index of the alarm sound, 0 = none
    std::int32_t AlarmState = 0;  // 0 none, 1 under way, 2 over
    WeekDays Days = EveryDay;     // the days a repeating alarm rings on (an item after the 13)

    bool operator==(const TTimerRec&) const = default;
};

// What a timer line may hold, so that the engine's arithmetic on any record it accepts stays
// far inside 64 bits: times within the calendar the time base shows (years 1 to 9999),
// lengths from 0 to that whole span, a time of day within one day.
constexpr Sec MinTime = -693593 * SecPerDay;             // 0001-01-01 00:00:00
constexpr Sec MaxTime = 2958465 * SecPerDay + 86399;     // 9999-12-31 23:59:59
constexpr Sec MaxSpan = MaxTime - MinTime;
// The longest title, in characters; the title box takes no more either.
constexpr int MaxTitleLength = 256;

// The timer line of a record: 13 double-quoted items joined by commas, double quotes in
// the title doubled; a 14th, the days (DaysItem), when they are not every day.
std::string EncodeTimerLine(const TTimerRec& rec);

// Decodes a timer line into rec (cleared first). A 14th item is read as the days (DaysOfItem: every
// day for anything it cannot read); items after it are skipped. Throws platform::EListError for a missing
// item (naming its index) and platform::EConvertError for a bad number, a number outside its
// field's range or a title over MaxTitleLength (naming the text and the field); rec is then
// filled up to the failing item. Numbers are decimal digits with at most one sign.
void DecodeTimerLine(const std::string& line, TTimerRec& rec);

// The timer line as "TimerRestore.dat" keeps it: the 13 items, then the snooze's due second ("" for
// none), then the days (left out for every day); a line with neither is the plain 13 items. A copy
// that reads only the 13 items skips the rest and rings every day.
std::string EncodeRestoreTimerLine(const TTimerRec& rec, std::optional<Sec> snoozeDue);
// Decodes such a line (errors as DecodeTimerLine); a 14th item that is not a whole number is no
// snooze, a 15th that is no days list is every day.
void DecodeRestoreTimerLine(const std::string& line, TTimerRec& rec, std::optional<Sec>& snoozeDue);

// A timer's identity: given when the timer is made, unique in the run and never given again,
// kept while the timer exists (moved, renamed, edited, saved). 0 is no timer.
using TimerId = std::uint64_t;
constexpr TimerId NoTimer = 0;

class TTimerL {
public:
    std::int32_t CurrentIndex = -1;
    TTimerRec Current;

    // The lines themselves; index i is timer i and tab i. Changed only through the methods
    // below, so that Changes() sees every change.
    std::vector<std::string> Lines;

    // How many times the lines have changed: every method below that changes them counts one;
    // a write that leaves its line as it was counts nothing, and neither does WriteCountdown.
    // Whoever keeps a copy of the list (the restore file) compares this number, not the lines.
    std::uint64_t Changes() const { return changes_; }

    int Count() const { return static_cast<int>(Lines.size()); }
    void Clear();
    // Replaces all the lines (a list read from a file).
    void SetLines(std::vector<std::string> lines);
    // Removes line index; throws platform::EListError when out of range.
    void Delete(int index);
    // Moves line from to position to (both in range).
    void Move(int from, int to);
    const std::string& Line(int index) const;

    static void ClearRec(TTimerRec& rec) { rec = TTimerRec{}; }
    // Clears rec, then decodes line index into it.
    void ReadRec(int index, TTimerRec& rec) const;
    // Replaces line index with the encoded record.
    void WriteRec(int index, const TTimerRec& rec);
    // The same for a record whose line differs only in Remaining and AlarmRemaining, the two
    // counters the engine works out again every second from absolute times: not a change worth
    // keeping a copy for, so not counted.
    void WriteCountdown(int index, const TTimerRec& rec);
    // Appends the record; returns its index.
    int AddRec(const TTimerRec& rec);
    // Inserts the record at index (0 to count).
    void InsertRec(int index, const TTimerRec& rec);
    // Decodes line index into Current; on failure Current and CurrentIndex stay as they were.
    void SelectRec(int index);
    // Writes Current back into line CurrentIndex; nothing when CurrentIndex is -1.
    void StoreRec();

    // The identity of line index (a line put in by hand gets its identity when first asked about);
    // throws platform::EListError when out of range.
    TimerId IdOf(int index) const;
    // The line of a timer, or -1 when no line has that identity (never made, or deleted).
    int IndexOf(TimerId id) const;

private:
    void checkIndex(int index, int limit) const;
    // One identity per line, in step with Lines.
    void syncIds() const;
    // The record last decoded from each line, with the line it came from: the display, the tray
    // tip and the tick read every record several times a second, and decoding a line costs far
    // more than comparing it. A line that no longer matches is decoded again.
    struct Decoded {
        std::string line;
        TTimerRec rec;
        bool valid = false;
    };
    // After line index was rewritten from rec: kept decoded when rec differs from the line's last
    // decoded record only in the two counters, each within what a line may hold.
    void keepDecoded(int index, const std::string& before, const TTimerRec& rec);
    std::uint64_t changes_ = 0;
    mutable std::vector<TimerId> ids_;
    mutable std::vector<Decoded> decoded_;
};

}  // namespace timer
