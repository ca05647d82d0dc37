#pragma once
// Everything known about one drive as a record, and the drive list that keeps every drive
// as one text line (the drive line). The same lines make up the saved HDD list file.
//
// The drive line: the twelve fields in record order, each between double quotes, joined
// by commas. A double quote inside a text is written twice. SurveyTime is written as
// yyyy/mm/dd hh:nn:ss whatever the regional settings, so a list reads back anywhere.
#include <cstdint>
#include <string>
#include <vector>

namespace nosleep {

struct TDiskDriveRec {
    std::string Drive;      // root path: "C:\", or a mount point followed by "/"
    std::string DriveType;  // "HDD", "Removable", "Network", "CD-ROM", "RamDisk", "Unknown"
    bool IsHdd = false;
    bool IsRemovable = false;
    std::string VolumeName;
    std::string SerialNo;  // "0x" and eight upper-case hex digits
    std::string FileSystem;
    std::int64_t TotalSize = 0;  // bytes
    std::int64_t FreeSize = 0;
    std::int64_t UsedSize = 0;  // TotalSize - FreeSize
    bool NoSleep = false;       // chosen for sleep prevention
    double SurveyTime = 0;      // days since 1899-12-30, time of day as the fraction

    bool operator==(const TDiskDriveRec&) const = default;
};

// The largest size a drive line may give, in bytes (an exbibyte, far above any disk). Sizes are
// never negative, so sums and differences of them stay inside 64 bits.
constexpr std::int64_t MaxDriveSize = std::int64_t{1} << 60;

// The drive line of a record.
std::string EncodeDriveLine(const TDiskDriveRec& rec);

// Clears rec, then decodes a drive line into it. Of the comma-separated fields the first
// twelve are used. Throws platform::EListError for a missing field (naming its index) and
// platform::EConvertError for a bad size, a size outside 0 to MaxDriveSize or a bad date-time
// (quoting the text and naming the field); rec is then
// filled up to the failing field.
void DecodeDriveLine(const std::string& line, TDiskDriveRec& rec);

// SurveyTime as written in a drive line.
std::string SurveyTimeText(double surveyTime);
// Reads "yyyy/mm/dd hh:nn:ss" (also "-" between the date parts, one-digit parts, a time
// without seconds, or the date alone); throws platform::EConvertError quoting the text.
double ParseSurveyTime(const std::string& text);

class TDiskDriveL {
public:
    std::int32_t CurrentIndex = -1;
    TDiskDriveRec Current;

    // The drive lines; the list's own operations leave Current and CurrentIndex alone.
    std::vector<std::string> Lines;

    int Count() const { return static_cast<int>(Lines.size()); }
    void Clear() { Lines.clear(); }
    // Removes line index; throws platform::EListError when out of range.
    void Delete(int index);
    const std::string& Line(int index) const;
    // All lines, each ended by CR LF.
    std::string Text() const;
    // Replaces all lines by those of text, which may end its lines in CR LF, CR or LF.
    void SetText(const std::string& text);

    static void ClearRec(TDiskDriveRec& rec) { rec = TDiskDriveRec{}; }
    // Clears rec, then decodes line index into it.
    void ReadRec(int index, TDiskDriveRec& rec) const;
    // Replaces line index with the record's drive line.
    void WriteRec(int index, const TDiskDriveRec& rec);
    // Appends the record; returns its index.
    int AddRec(const TDiskDriveRec& rec);
    // Decodes line index into Current and makes it CurrentIndex; on failure both stay as they were.
    void SelectRec(int index);
    // Writes Current back into line CurrentIndex; nothing when CurrentIndex is -1.
    void StoreRec();

private:
    void checkIndex(int index) const;
};

}  // namespace nosleep
