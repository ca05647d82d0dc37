/*
 * Stores each timer as one comma-separated line of quoted items and converts between these lines
 * and TTimerRec records, checking every number against its field's range on the way in. TTimerL
 * keeps three vectors indexed alike: Lines; ids_, which syncIds pads or trims to the length of
 * Lines; and decoded_, a cache that ReadRec fills lazily and keepDecoded updates after a write.
 * The methods that alter Lines add one to changes_, except WriteCountdown and a write that leaves
 * its line unchanged. SelectRec and StoreRec carry one record between a line and Current.
 */
#include "timer/TimerL.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "platform/Errors.h"

namespace timer {

namespace {

// Items 0 to 12 are required; index 13 is the optional days item, so the decode loop reads one
// item past this count.
constexpr int ItemCount = 13;

// Control characters and the space count as blanks, but a NUL byte does not.
bool isBlank(unsigned char c) { return c >= 1 && c <= 32; }

// Walks a line by the comma-text rule of the string list, handing each item to fn until
// fn returns false. Items are views into the line unless a doubled quote had to be undone.
template <typename Fn>
void forEachItem(std::string_view s, Fn&& fn)
{
    const std::size_t n = s.size();
    std::size_t p = 0;
    std::string unescaped;
    auto skipBlanks = [&] {
        while (p < n && isBlank(static_cast<unsigned char>(s[p]))) ++p;
    };
    skipBlanks();
    while (p < n) {
        std::string_view item;
        // A quoted item runs to the first quote that is not followed by another quote, and an
        // unclosed quote takes the rest of the line.
        if (s[p] == '"') {
            const std::size_t begin = ++p;
            bool doubled = false;
            // A lone quote ends the loop, while a pair is stepped over whole and marks the item
            // for unescaping. For example, "a""b" first yields a""b, which is then unescaped to
            // a"b.
            while (p < n && !(s[p] == '"' && (p + 1 >= n || s[p + 1] != '"'))) {
                if (s[p] == '"') {
                    doubled = true;
                    ++p;
                }
                ++p;
            }
            item = s.substr(begin, p - begin);
            if (p < n) ++p;  // the closing quote
            if (doubled) {
                unescaped.clear();
                for (std::size_t i = 0; i < item.size(); ++i) {
                    unescaped += item[i];
                    if (item[i] == '"') ++i;
                }
                // item now views unescaped, which the next quoted item containing a pair
                // overwrites, so fn must be done with it before it returns.
                item = unescaped;
            }
        } else {
            const std::size_t begin = p;
            while (p < n && s[p] != ',' && static_cast<unsigned char>(s[p]) > 32) ++p;
            item = s.substr(begin, p - begin);
        }
        if (!fn(item)) return;
        skipBlanks();
        // One comma is taken between items. Two commas in a row produce an empty unquoted item,
        // while a trailing comma produces nothing.
        if (p < n && s[p] == ',') {
            ++p;
            skipBlanks();
        }
    }
}

// lo and hi are inclusive, and field names the item in the error text.
struct Range {
    const char* field;
    std::int64_t lo;
    std::int64_t hi;
};

constexpr Range SetTimeRange{"SetTime", 0, SecPerDay - 1};
constexpr Range StartTimeRange{"StartTime", MinTime, MaxTime};
constexpr Range DurationRange{"Duration", 0, MaxSpan};
constexpr Range RemainingRange{"Remaining", 0, MaxSpan};
constexpr Range TimerStateRange{"TimerState", 0, 4};
constexpr Range AlarmStartRange{"AlarmStart", MinTime, MaxTime};
// An alarm length of 0 or less from a hand-edited file loads and is taken as the default when the
// alarm sounds (AlarmPeriod), so the time-up still sounds and ends.
constexpr Range AlarmTimeRange{"AlarmTime", -MaxSpan, MaxSpan};
constexpr Range AlarmRemainingRange{"AlarmRemaining", 0, MaxSpan};
// A type without a sound loads: the list then shows no item and the player sounds nothing for it.
constexpr Range AlarmTypeRange{"AlarmType", INT32_MIN, INT32_MAX};
constexpr Range AlarmStateRange{"AlarmState", 0, 2};

// A decimal number with at most one sign ("+-5" and "--5" are no numbers) inside its range.
std::int64_t toInt(std::string_view text, const Range& r)
{
    std::int64_t value{};
    const char* first = text.data();
    const char* last = first + text.size();
    // One sign at most: the first character after it must be a digit.
    const char* digits = first != last && (*first == '+' || *first == '-') ? first + 1 : first;
    // from_chars accepts '-' but not '+', so a leading plus is stepped over here. digits still
    // checks the character after any sign, so "+-5" and "--5" fail because that character is no
    // digit.
    if (first != last && *first == '+') ++first;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // This also rejects an empty text, a lone sign, trailing bytes and a value beyond 64 bits, for
    // which from_chars reports an error.
    if (digits == last || *digits < '0' || *digits > '9' || ec != std::errc() || ptr != last)
        throw platform::EConvertError("'" + std::string(text) + "' is not a valid integer value (" + r.field + ")");
    if (value < r.lo || value > r.hi)
        throw platform::EConvertError("'" + std::string(text) + "' is out of range (" + r.field + ": " +
                                      std::to_string(r.lo) + " to " + std::to_string(r.hi) + ")");
    return value;
}

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx), so a title of 256 characters
// may take more than 256 bytes.
std::size_t characters(std::string_view text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Doubling each quote is the inverse of the unescaping in forEachItem: a"b is written as "a""b".
void appendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// Each number is written as a quoted item preceded by its comma. 24 bytes hold any 64-bit value
// with its sign (at most 20 characters), so to_chars has room.
template <typename Int>
void appendNumber(std::string& out, Int v)
{
    char buf[24];
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out += ",\"";
    out.append(buf, ptr);
    out += '"';
}

}  // namespace

// The order of the appends here must match the case numbers in DecodeTimerLine.
std::string EncodeTimerLine(const TTimerRec& r)
{
    std::string line;
    line.reserve(r.Title.size() + 120);
    appendQuoted(line, r.Title);
    line += r.Mezamasi ? ",\"1\"" : ",\"0\"";
    line += r.Kurikaesi ? ",\"1\"" : ",\"0\"";
    appendNumber(line, r.SetTime);
    appendNumber(line, r.StartTime);
    appendNumber(line, r.Duration);
    appendNumber(line, r.Remaining);
    appendNumber(line, r.TimerState);
    appendNumber(line, r.AlarmStart);
    appendNumber(line, r.AlarmTime);
    appendNumber(line, r.AlarmRemaining);
    appendNumber(line, r.AlarmType);
    appendNumber(line, r.AlarmState);
    const std::string days = DaysItem(r.Days);
    // An empty days item is left out, so the line then has only the 13 items.
    if (!days.empty()) {
        line += ',';
        appendQuoted(line, days);
    }
    return line;
}

void DecodeTimerLine(const std::string& line, TTimerRec& rec)
{
    // The record is reset first, so fields not reached keep their default values.
    TTimerL::ClearRec(rec);
    int index = 0;
    // Fields are assigned one by one, so a failure leaves those before it decoded.
    forEachItem(line, [&](std::string_view item) {
        switch (index) {
            case 0:
                if (characters(item) > static_cast<std::size_t>(MaxTitleLength))
                    throw platform::EConvertError("the title is longer than " + std::to_string(MaxTitleLength) +
                                                  " characters (Title)");
                rec.Title.assign(item);
                break;
            // Any text other than exactly 1 reads as false, with no error.
            case 1: rec.Mezamasi = item == "1"; break;
            case 2: rec.Kurikaesi = item == "1"; break;
            case 3: rec.SetTime = toInt(item, SetTimeRange); break;
            case 4: rec.StartTime = toInt(item, StartTimeRange); break;
            case 5: rec.Duration = toInt(item, DurationRange); break;
            case 6: rec.Remaining = toInt(item, RemainingRange); break;
            case 7: rec.TimerState = static_cast<std::int32_t>(toInt(item, TimerStateRange)); break;
            case 8: rec.AlarmStart = toInt(item, AlarmStartRange); break;
            case 9: rec.AlarmTime = toInt(item, AlarmTimeRange); break;
            case 10: rec.AlarmRemaining = toInt(item, AlarmRemainingRange); break;
            case 11: rec.AlarmType = static_cast<std::int32_t>(toInt(item, AlarmTypeRange)); break;
            case 12: rec.AlarmState = static_cast<std::int32_t>(toInt(item, AlarmStateRange)); break;
            case 13: rec.Days = DaysOfItem(item); break;
        }
        // The walk stops after index 13, so items past the days are never visited; index ends as
        // the number of items read, at most 14.
        return ++index < ItemCount + 1;
    });
    // With fewer than 13 items, index names the first missing one: a line of 12 items reports 12.
    if (index < ItemCount)
        throw platform::EListError("List index out of bounds (" + std::to_string(index) + ")");
}

std::string EncodeRestoreTimerLine(const TTimerRec& rec, std::optional<Sec> snoozeDue)
{
    // Days is forced to every day so that EncodeTimerLine adds no 14th item; the real days follow
    // the snooze item instead, in 15th place.
    TTimerRec plain = rec;
    plain.Days = EveryDay;
    std::string line = EncodeTimerLine(plain);
    const std::string days = DaysItem(rec.Days);
    // With neither a snooze nor days, the line is the plain one and DecodeTimerLine reads it the
    // same way.
    if (!snoozeDue && days.empty()) return line;
    line += ',';
    // When there are days but no snooze, an empty quoted item keeps the days in the 15th place.
    appendQuoted(line, snoozeDue ? std::to_string(*snoozeDue) : std::string());
    if (!days.empty()) {
        line += ',';
        appendQuoted(line, days);
    }
    return line;
}

void DecodeRestoreTimerLine(const std::string& line, TTimerRec& rec, std::optional<Sec>& snoozeDue)
{
    snoozeDue.reset();
    DecodeTimerLine(line, rec);
    // DecodeTimerLine took item 14, the snooze second, as days, so every day is restored before
    // the 15th item is read.
    rec.Days = EveryDay;
    int index = 0;
    forEachItem(line, [&](std::string_view item) {
        if (index == ItemCount) {
            Sec due = 0;
            const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), due);
            // A leading '+', trailing text or an empty item leaves no snooze; no range check
            // applies to the second.
            if (!item.empty() && ec == std::errc() && end == item.data() + item.size()) snoozeDue = due;
        } else if (index == ItemCount + 1) {
            rec.Days = DaysOfItem(item);
        }
        // Stops after the 15th item.
        return ++index < ItemCount + 2;
    });
}

namespace {

// One counter for every list of the run: an identity never comes back, not even in another list
// (a list read from a file replaces the one before it).
TimerId newTimerId()
{
    // The counter starts at 1, so NoTimer is never handed out, and fetch_add gives each call its
    // own value.
    static std::atomic<TimerId> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

// ids_ is matched to Lines by count only: extra ids at the end are dropped and each extra line
// gets a new id. A line pushed onto Lines directly therefore gets its id here on first use.
void TTimerL::syncIds() const
{
    if (ids_.size() > Lines.size()) ids_.resize(Lines.size());
    while (ids_.size() < Lines.size()) ids_.push_back(newTimerId());
}

TimerId TTimerL::IdOf(int index) const
{
    checkIndex(index, Count());
    syncIds();
    return ids_[static_cast<std::size_t>(index)];
}

int TTimerL::IndexOf(TimerId id) const
{
    // NoTimer is never handed out, so it matches no line.
    if (id == NoTimer) return -1;
    syncIds();
    const auto it = std::find(ids_.begin(), ids_.end(), id);
    return it == ids_.end() ? -1 : static_cast<int>(it - ids_.begin());
}

void TTimerL::checkIndex(int index, int limit) const
{
    if (index < 0 || index >= limit)
        throw platform::EListError("List index out of bounds (" + std::to_string(index) + ")");
}

void TTimerL::Clear()
{
    // Clearing a list that is already empty counts no change.
    if (Lines.empty()) return;
    Lines.clear();
    ids_.clear();
    ++changes_;
}

void TTimerL::SetLines(std::vector<std::string> lines)
{
    Lines = std::move(lines);
    // Clearing ids_ before syncIds gives every line read a new identity, so none is carried over
    // from the previous list.
    ids_.clear();
    syncIds();
    ++changes_;
}

void TTimerL::Delete(int index)
{
    checkIndex(index, Count());
    // syncIds runs first, so that ids_ has an entry at index to erase along with the line.
    syncIds();
    // decoded_ is left as it is. Each cache entry keeps its line text, so an entry that no longer
    // matches the line at its index is decoded again in ReadRec.
    Lines.erase(Lines.begin() + index);
    ids_.erase(ids_.begin() + index);
    ++changes_;
}

void TTimerL::Move(int from, int to)
{
    checkIndex(from, Count());
    checkIndex(to, Count());
    if (from == to) return;
    ++changes_;
    syncIds();
    // The lines between shift by one: moving 0 to 2 in A,B,C gives B,C,A, and ids_ shifts the same
    // way.
    std::string line = std::move(Lines[static_cast<std::size_t>(from)]);
    Lines.erase(Lines.begin() + from);
    Lines.insert(Lines.begin() + to, std::move(line));
    const TimerId id = ids_[static_cast<std::size_t>(from)];
    ids_.erase(ids_.begin() + from);
    ids_.insert(ids_.begin() + to, id);
}

const std::string& TTimerL::Line(int index) const
{
    checkIndex(index, Count());
    return Lines[static_cast<std::size_t>(index)];
}

void TTimerL::keepDecoded(int index, const std::string& before, const TTimerRec& rec)
{
    // A line never read has no cache entry, so there is nothing to keep.
    if (static_cast<std::size_t>(index) >= decoded_.size()) return;
    Decoded& d = decoded_[static_cast<std::size_t>(index)];
    // Every other item decoded from the line before to what rec holds, and the new line is that
    // record encoded: decoding it gives rec again.
    const bool countersOnly = d.valid && d.line == before && d.rec.Title == rec.Title &&
                              d.rec.Mezamasi == rec.Mezamasi && d.rec.Kurikaesi == rec.Kurikaesi &&
                              d.rec.SetTime == rec.SetTime && d.rec.StartTime == rec.StartTime &&
                              d.rec.Duration == rec.Duration && d.rec.TimerState == rec.TimerState &&
                              d.rec.AlarmStart == rec.AlarmStart && d.rec.AlarmTime == rec.AlarmTime &&
                              d.rec.AlarmType == rec.AlarmType && d.rec.AlarmState == rec.AlarmState &&
                              d.rec.Days == rec.Days;
    const auto inRange = [](Sec v, const Range& r) { return v >= r.lo && v <= r.hi; };
    // Counters outside their ranges would fail to decode from the new line, so the entry is
    // dropped and the next ReadRec decodes the line and reports the error.
    if (countersOnly && inRange(rec.Remaining, RemainingRange) && inRange(rec.AlarmRemaining, AlarmRemainingRange)) {
        d.rec.Remaining = rec.Remaining;
        d.rec.AlarmRemaining = rec.AlarmRemaining;
        // The entry takes the new line text, so the next ReadRec finds a match.
        d.line = Lines[static_cast<std::size_t>(index)];
    } else {
        d.valid = false;
    }
}

void TTimerL::ReadRec(int index, TTimerRec& rec) const
{
    const std::string& line = Line(index);
    if (decoded_.size() < Lines.size()) decoded_.resize(Lines.size());
    Decoded& d = decoded_[static_cast<std::size_t>(index)];
    // A hit compares the whole line text and returns the stored record without decoding.
    if (d.valid && d.line == line) {
        rec = d.rec;
        return;
    }
    // The entry is invalidated before decoding, so a throw leaves no stale record for this index.
    d.valid = false;
    ClearRec(rec);
    DecodeTimerLine(line, rec);  // a line that cannot be decoded throws each time it is read
    d.rec = rec;
    d.line = line;
    d.valid = true;
}

void TTimerL::WriteRec(int index, const TTimerRec& rec)
{
    checkIndex(index, Count());
    std::string& line = Lines[static_cast<std::size_t>(index)];
    std::string encoded = EncodeTimerLine(rec);
    // An unchanged encoding leaves the line, the cache and changes_ untouched.
    if (encoded == line) return;
    // The old text goes to keepDecoded, which checks that the cache entry still belonged to this
    // line.
    std::string before = std::move(line);
    line = std::move(encoded);
    keepDecoded(index, before, rec);
    ++changes_;
}

void TTimerL::WriteCountdown(int index, const TTimerRec& rec)
{
    checkIndex(index, Count());
    // Unlike WriteRec, there is no equality check and no change count.
    std::string before = std::move(Lines[static_cast<std::size_t>(index)]);
    Lines[static_cast<std::size_t>(index)] = EncodeTimerLine(rec);
    keepDecoded(index, before, rec);
}

int TTimerL::AddRec(const TTimerRec& rec)
{
    // syncIds runs before push_back, so the new id lands at the new line's index.
    syncIds();
    Lines.push_back(EncodeTimerLine(rec));
    ids_.push_back(newTimerId());
    ++changes_;
    return Count() - 1;
}

void TTimerL::InsertRec(int index, const TTimerRec& rec)
{
    // A limit of Count() + 1 allows index to equal Count, which appends at the end.
    checkIndex(index, Count() + 1);
    syncIds();
    Lines.insert(Lines.begin() + index, EncodeTimerLine(rec));
    ids_.insert(ids_.begin() + index, newTimerId());
    ++changes_;
}

void TTimerL::SelectRec(int index)
{
    // The record is decoded into a local first, so a throw from ReadRec leaves Current and
    // CurrentIndex as they were.
    TTimerRec rec;
    ReadRec(index, rec);
    Current = std::move(rec);
    CurrentIndex = index;
}

void TTimerL::StoreRec()
{
    if (CurrentIndex != -1) WriteRec(CurrentIndex, Current);
}

}  // namespace timer
