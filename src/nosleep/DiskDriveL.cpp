/*
 * Converts drive records to and from drive lines and keeps a list of such lines. EncodeDriveLine
 * quotes every field and joins them with commas. DecodeDriveLine splits a line by the comma-text
 * rule and then checks each field in record order, so it throws at the first bad one. TDiskDriveL
 * stores only the text lines and decodes a line each time it is read. Every indexed access goes
 * through checkIndex.
 */
#include "nosleep/DiskDriveL.h"

#include <array>
#include <charconv>
#include <optional>
#include <string_view>

#include "platform/CivilDate.h"
#include "platform/Errors.h"
#include "timer/CTime.h"

namespace nosleep {

namespace {

constexpr int FieldCount = 12;

// Indexed by field position in record order; the error messages name a field by this index, so the
// order must match EncodeDriveLine and DecodeDriveLine.
constexpr std::array<const char*, FieldCount> FieldNames{
    "Drive",      "DriveType", "IsHdd",    "IsRemovable", "VolumeName", "SerialNo",
    "FileSystem", "TotalSize", "FreeSize", "UsedSize",    "NoSleep",    "SurveyTime",
};

[[noreturn]] void throwIndex(int index)
{
    throw platform::EListError("List index out of bounds (" + std::to_string(index) + ")");
}

[[noreturn]] void throwMissingField(int index)
{
    throw platform::EListError("List index out of bounds (" + std::to_string(index) +
                               "): the drive line ends before field " + std::to_string(index) + " (" +
                               FieldNames[static_cast<std::size_t>(index)] + ")");
}

bool isBlank(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // NUL (0) and bytes above 127 are not blanks, so UTF-8 text in an unquoted field stays whole.
    return u >= 1 && u <= 32;
}

// Splits a line by the comma-text rule: blanks and control characters before a field are
// skipped; a quoted field runs to its closing quote with "" standing for one quote; any
// other field runs to the next comma or blank; a comma as the very last character adds an
// empty field.
std::vector<std::string> splitCommaText(std::string_view s)
{
    std::vector<std::string> fields;
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < s.size() && isBlank(s[i])) ++i;
    };
    skipBlanks();
    while (i < s.size()) {
        std::string field;
        // A quote that is never closed makes its field run to the end of the line.
        if (s[i] == '"') {
            ++i;
            while (i < s.size()) {
                if (s[i] == '"') {
                    if (i + 1 < s.size() && s[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += s[i++];
            }
        } else {
            const std::size_t start = i;
            while (i < s.size() && s[i] != ',' && !isBlank(s[i])) ++i;
            field.assign(s.substr(start, i - start));
        }
        fields.push_back(std::move(field));
        skipBlanks();
        if (i < s.size() && s[i] == ',') {
            // Only a comma that is the very last byte adds the empty field; `a, ` ends in a blank,
            // so it yields just "a".
            if (i + 1 == s.size()) fields.emplace_back();
            ++i;
            skipBlanks();
        }
    }
    return fields;
}

std::string quoted(const std::string& text)
{
    // A quote inside the text is doubled, or it would end the field early when read back.
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// Decimal digits of a size in bytes, 0 to MaxDriveSize; no sign at all (a size is never
// negative, and "+-5" or "--5" are no numbers).
std::int64_t toSize(const std::string& text, int field)
{
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    const std::string name = FieldNames[static_cast<std::size_t>(field)];
    // Checking the first character rejects "+5", "-5" and " 5", which from_chars would otherwise
    // partly accept. A number too large for 64 bits sets ec and gets the "not a valid integer"
    // message.
    if (text.empty() || text[0] < '0' || text[0] > '9' || ec != std::errc() || ptr != end) {
        // A well-formed negative such as "-5" gets the range message instead; "12a" stops ptr
        // early and is reported as not valid.
        if (!text.empty() && text[0] == '-' && ec == std::errc() && ptr == end)
            throw platform::EConvertError("'" + text + "' is out of range (" + name + ": 0 to " +
                                          std::to_string(MaxDriveSize) + ")");
        throw platform::EConvertError("'" + text + "' is not a valid integer value (" + name + ")");
    }
    // MaxDriveSize is 1152921504606846976, so "2000000000000000000" parses but is out of range.
    if (value > MaxDriveSize)
        throw platform::EConvertError("'" + text + "' is out of range (" + name + ": 0 to " +
                                      std::to_string(MaxDriveSize) + ")");
    return value;
}

// Reads 1 to maxDigits decimal digits at pos.
std::optional<int> digits(std::string_view s, std::size_t& pos, std::size_t maxDigits)
{
    const std::size_t start = pos;
    int value = 0;
    // With at most four digits the value cannot overflow. Reading stops after maxDigits, so
    // "20245/1/1" reads year 2024 and then fails on the '5'.
    while (pos < s.size() && pos - start < maxDigits && s[pos] >= '0' && s[pos] <= '9')
        value = value * 10 + (s[pos++] - '0');
    if (pos == start) return std::nullopt;
    return value;
}

int daysInMonth(int year, int month)
{
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[static_cast<std::size_t>(month - 1)];
}

std::optional<timer::Sec> parseDateTime(std::string_view s)
{
    std::size_t pos = 0;
    const std::optional<int> year = digits(s, pos, 4);
    if (!year || pos >= s.size() || (s[pos] != '/' && s[pos] != '-')) return std::nullopt;
    const char dateSep = s[pos++];
    const std::optional<int> month = digits(s, pos, 2);
    // The second separator must repeat the first, so "2024/01-05" is rejected.
    if (!month || pos >= s.size() || s[pos++] != dateSep) return std::nullopt;
    const std::optional<int> day = digits(s, pos, 2);
    // The || evaluates left to right, so daysInMonth only ever sees a valid month.
    if (!day || *year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > daysInMonth(*year, *month)) return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    if (pos < s.size()) {
        // After the date, only a single space followed by a time is accepted; anything else
        // rejects the whole text.
        if (s[pos++] != ' ') return std::nullopt;
        const std::optional<int> h = digits(s, pos, 2);
        if (!h || pos >= s.size() || s[pos++] != ':') return std::nullopt;
        const std::optional<int> n = digits(s, pos, 2);
        if (!n) return std::nullopt;
        std::optional<int> sec = 0;
        if (pos < s.size()) {
            if (s[pos++] != ':' || !(sec = digits(s, pos, 2))) return std::nullopt;
        }
        // Trailing characters are rejected. For example, "2024-2-29 7:05" is accepted: 2024 is a
        // leap year, the seconds default to 0, and the time is 07:05:00.
        if (pos != s.size() || *h > 23 || *n > 59 || *sec > 59) return std::nullopt;
        hour = *h;
        minute = *n;
        second = *sec;
    }
    return platform::daysFromCivil(*year, *month, *day) * timer::SecPerDay + hour * 3600 + minute * 60 + second;
}

}  // namespace

std::string SurveyTimeText(double surveyTime) { return timer::DateTimeText(surveyTime); }

double ParseSurveyTime(const std::string& text)
{
    const std::optional<timer::Sec> sec = parseDateTime(text);
    if (!sec) throw platform::EConvertError("'" + text + "' is not a valid date and time (SurveyTime)");
    return timer::SecToDateTime(*sec);
}

std::string EncodeDriveLine(const TDiskDriveRec& rec)
{
    const auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
    const std::array<std::string, FieldCount> texts{
        rec.Drive,
        rec.DriveType,
        flag(rec.IsHdd),
        flag(rec.IsRemovable),
        rec.VolumeName,
        rec.SerialNo,
        rec.FileSystem,
        std::to_string(rec.TotalSize),
        std::to_string(rec.FreeSize),
        std::to_string(rec.UsedSize),
        flag(rec.NoSleep),
        SurveyTimeText(rec.SurveyTime),
    };
    std::string line;
    for (const std::string& t : texts) {
        if (!line.empty()) line += ',';
        // Every field is quoted, numbers and flags included, so commas or blanks in a label
        // survive splitting. For example, `My "Disk"` becomes `"My ""Disk"""`.
        line += quoted(t);
    }
    return line;
}

void DecodeDriveLine(const std::string& line, TDiskDriveRec& rec)
{
    TDiskDriveL::ClearRec(rec);
    const std::vector<std::string> f = splitCommaText(line);
    const auto field = [&](int i) -> const std::string& {
        if (i >= static_cast<int>(f.size())) throwMissingField(i);
        return f[static_cast<std::size_t>(i)];
    };
    // The fields are filled in order, so when a later field throws, the earlier ones stay set.
    // Fields past the twelfth are ignored.
    rec.Drive = field(0);
    rec.DriveType = field(1);
    rec.IsHdd = field(2) == "1";
    rec.IsRemovable = field(3) == "1";
    rec.VolumeName = field(4);
    rec.SerialNo = field(5);
    rec.FileSystem = field(6);
    rec.TotalSize = toSize(field(7), 7);
    rec.FreeSize = toSize(field(8), 8);
    rec.UsedSize = toSize(field(9), 9);
    rec.NoSleep = field(10) == "1";
    rec.SurveyTime = ParseSurveyTime(field(11));
}

void TDiskDriveL::checkIndex(int index) const
{
    if (index < 0 || index >= Count()) throwIndex(index);
}

void TDiskDriveL::Delete(int index)
{
    checkIndex(index);
    Lines.erase(Lines.begin() + index);
}

const std::string& TDiskDriveL::Line(int index) const
{
    checkIndex(index);
    return Lines[static_cast<std::size_t>(index)];
}

std::string TDiskDriveL::Text() const
{
    std::string text;
    // An empty list gives an empty text.
    for (const std::string& line : Lines) text += line + "\r\n";
    return text;
}

void TDiskDriveL::SetText(const std::string& text)
{
    Lines.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            Lines.push_back(text.substr(start));
            break;
        }
        Lines.push_back(text.substr(start, end - start));
        // CR LF counts as one break, but LF CR counts as two, leaving an empty line between. A
        // final break adds no empty line: "a\r\nb\n" gives ["a","b"], and "a\n\nb" gives
        // ["a","","b"].
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
}

void TDiskDriveL::ReadRec(int index, TDiskDriveRec& rec) const
{
    ClearRec(rec);
    DecodeDriveLine(Line(index), rec);
}

void TDiskDriveL::WriteRec(int index, const TDiskDriveRec& rec)
{
    checkIndex(index);
    Lines[static_cast<std::size_t>(index)] = EncodeDriveLine(rec);
}

int TDiskDriveL::AddRec(const TDiskDriveRec& rec)
{
    // The line is appended first so that WriteRec's index check passes for the new last index.
    Lines.emplace_back();
    const int index = Count() - 1;
    WriteRec(index, rec);
    return index;
}

void TDiskDriveL::SelectRec(int index)
{
    TDiskDriveRec rec;
    // The line is decoded into a local record first, so a decoding error leaves Current and
    // CurrentIndex as they were.
    ReadRec(index, rec);
    Current = rec;
    CurrentIndex = index;
}

void TDiskDriveL::StoreRec()
{
    // Any index other than -1 is still range-checked by WriteRec, so a stale index after Delete
    // throws.
    if (CurrentIndex != -1) WriteRec(CurrentIndex, Current);
}

}  // namespace nosleep
