/*
 * Tests the text form of one surveyed drive and the list of lines that holds such drives.
 * EncodeDriveLine turns a record into one line of twelve quoted, comma-separated fields.
 * DecodeDriveLine reads a line back into a record: it throws EListError when fields run out and
 * EConvertError when a field's text does not convert. TDiskDriveL keeps these lines in Lines.
 * SelectRec decodes one line into Current, and StoreRec writes Current back over the selected
 * line. Text and SetText join and split the whole list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nosleep/DiskDriveL.h"
#include "platform/Errors.h"
#include "timer/CTime.h"

namespace nosleep {
namespace {

// 2026-05-01 10:20:30 as a date-time value.
const double May1 = timer::SecToDateTime(3986792430);

// Sample fixed disk whose fields match line()'s default texts, so encoding dataDisk() gives line()
// unchanged. UsedSize is TotalSize minus FreeSize: 500000000000 - 120000000000 = 380000000000.
TDiskDriveRec dataDisk()
{
    TDiskDriveRec r;
    r.Drive = "C:\\";
    r.DriveType = "HDD";
    r.IsHdd = true;
    r.VolumeName = "DATA";
    r.SerialNo = "0x1A2B3C4D";
    r.FileSystem = "NTFS";
    r.TotalSize = 500000000000;
    r.FreeSize = 120000000000;
    r.UsedSize = 380000000000;
    r.NoSleep = true;
    r.SurveyTime = May1;
    return r;
}

// Twelve quoted fields; the ones given replace the sample drive's.
std::string line(std::vector<std::pair<int, std::string>> replace = {}, int count = 12)
{
    // Field positions used by the tests below: 0 Drive, 1 DriveType, 2 IsHdd, 3 IsRemovable, 4
    // VolumeName, 5 SerialNo, 6 FileSystem, 7 to 9 the total, free and used sizes, 10 NoSleep, 11
    // SurveyTime.
    std::vector<std::string> f{"C:\\",         "HDD",          "1",    "0",
                               "DATA",         "0x1A2B3C4D",   "NTFS", "500000000000",
                               "120000000000", "380000000000", "1",    "2026/05/01 10:20:30"};
    for (auto& [i, text] : replace) f[static_cast<std::size_t>(i)] = text;
    std::string out;
    // A count below 12 builds a short line for the damage tests, and a replacement at or past
    // count is dropped. Replacement text goes between the quotes as given, with no quote doubling.
    for (int i = 0; i < count; ++i) out += (i ? ",\"" : "\"") + f[static_cast<std::size_t>(i)] + "\"";
    return out;
}

TEST(DriveLine, WritesTheFieldsQuotedInRecordOrder)
{
    // Flags are written as 1 or 0, and the survey time as year/month/day hour:minute:second with
    // two-digit parts.
    EXPECT_EQ(EncodeDriveLine(dataDisk()),
              "\"C:\\\",\"HDD\",\"1\",\"0\",\"DATA\",\"0x1A2B3C4D\",\"NTFS\",\"500000000000\",\"120000000000\","
              "\"380000000000\",\"1\",\"2026/05/01 10:20:30\"");
}

class DriveLineRoundTrip : public ::testing::TestWithParam<TDiskDriveRec> {};

// Decoding the encoded form must give a record equal to the original in every field. The encoded
// line is printed on failure to show how it was quoted.
TEST_P(DriveLineRoundTrip, ReadsBackEveryField)
{
    TDiskDriveRec back;
    DecodeDriveLine(EncodeDriveLine(GetParam()), back);
    EXPECT_EQ(back, GetParam()) << EncodeDriveLine(GetParam());
}

// Copies the sample disk and lets one captureless lambda change it; such a lambda converts to the
// plain function pointer taken here.
TDiskDriveRec with(void (*change)(TDiskDriveRec&))
{
    TDiskDriveRec r = dataDisk();
    change(r);
    return r;
}

// The cases stress quoting and conversion: an all-default record, commas and edge blanks inside a
// quoted label (blanks an unquoted field would lose), embedded quotes, full-width text, a path
// with a space, sizes beyond 32 bits, the size cap, other flag values and a time at midnight.
INSTANTIATE_TEST_SUITE_P(
    Records, DriveLineRoundTrip,
    ::testing::Values(dataDisk(), TDiskDriveRec{}, with([](TDiskDriveRec& r) { r.VolumeName = "a,b, c"; }),
                      with([](TDiskDriveRec& r) { r.VolumeName = "  lead and trail  "; }),
                      with([](TDiskDriveRec& r) { r.VolumeName = "say \"hi\", \"\""; }),
                      with([](TDiskDriveRec& r) { r.VolumeName = "ボリューム　ラベル"; }), with([](TDiskDriveRec& r) {
                          r.Drive = "/mnt/my disk/";
                          r.FileSystem = "ext4";
                      }),
                      with([](TDiskDriveRec& r) {
                          r.TotalSize = 2000398934016;
                          r.FreeSize = 4294967296;
                          // UsedSize is derived so the three sizes stay consistent: 2000398934016
                          // - 4294967296 = 1996103966720.
                          r.UsedSize = r.TotalSize - r.FreeSize;
                      }),
                      with([](TDiskDriveRec& r) {
                          // MaxDriveSize is the largest size a line may carry; the damage cases
                          // show it as the upper bound in the out-of-range message.
                          r.TotalSize = MaxDriveSize;
                          r.FreeSize = 0;
                          r.UsedSize = MaxDriveSize;
                      }),
                      with([](TDiskDriveRec& r) {
                          r.IsHdd = false;
                          r.IsRemovable = true;
                          r.NoSleep = false;
                      }),
                      with([](TDiskDriveRec& r) { r.SurveyTime = timer::SecToDateTime(3986755200); })  // midnight
                      ));

TEST(DriveLine, FlagIsSetOnlyByTheTextOne)
{
    // Only the exact text 1 reads as true. Other digits, words, empty text, a leading blank or a
    // leading zero all read as false and raise no error.
    const std::vector<std::pair<std::string, bool>> cases{{"1", true}, {"0", false},  {"true", false}, {"2", false},
                                                          {"", false}, {" 1", false}, {"01", false}};
    for (const auto& [text, expected] : cases) {
        // The same rule is checked on each flag field: 2 IsHdd, 3 IsRemovable and 10 NoSleep.
        for (int field : {2, 3, 10}) {
            TDiskDriveRec r;
            DecodeDriveLine(line({{field, text}}), r);
            const bool got = field == 2 ? r.IsHdd : field == 3 ? r.IsRemovable : r.NoSleep;
            EXPECT_EQ(got, expected) << "field " << field << " = '" << text << "'";
        }
    }
}

TEST(DriveLine, ReadsByTheCommaTextRule)
{
    TDiskDriveRec r;
    // Blanks around unquoted fields, a doubled quote, and a 13th field that is ignored.
    DecodeDriveLine(" C:\\ ,  HDD,1,0,\"a \"\"b\"\"\",0x00000001,NTFS,10,4,6,1,\"2026/05/01 10:20:30\",extra", r);
    EXPECT_EQ(r.Drive, "C:\\");
    EXPECT_EQ(r.DriveType, "HDD");
    EXPECT_EQ(r.VolumeName, "a \"b\"");
    EXPECT_EQ(r.TotalSize, 10);
    EXPECT_EQ(r.UsedSize, 6);
    // The quoted survey time in field 11 is read as usual, and the extra thirteenth field does not
    // disturb it.
    EXPECT_EQ(r.SurveyTime, May1);
}

TEST(DriveLine, ReadsSurveyTimesInTheOtherCommonForms)
{
    // Each form must give the same seconds count as the canonical one. A date alone gives
    // midnight, and dashes read like slashes. One-digit parts are accepted: 9:05:07 is 32707
    // seconds past midnight's count, which is 9 x 3600 + 5 x 60 + 7. Missing seconds count as zero
    // (3986792430 - 30 = 3986792400), and the zero point of the date-time value maps to 0 seconds.
    const std::vector<std::pair<std::string, timer::Sec>> cases{
        {"2026/05/01 10:20:30", 3986792430}, {"2026/05/01", 3986755200},       {"2026-05-01 10:20:30", 3986792430},
        {"2026/5/1 9:05:07", 3986787907},    {"2026/05/01 10:20", 3986792400}, {"1899/12/30 00:00:00", 0},
        {"2024/02/29 23:59:59", 3918412799},
    };
    for (const auto& [text, sec] : cases) {
        TDiskDriveRec r;
        DecodeDriveLine(line({{11, text}}), r);
        EXPECT_EQ(timer::DateTimeToSec(r.SurveyTime), sec) << text;
    }
}

// A damaged line names what is wrong, and the record holds the fields before the damage.
struct Damage {
    std::string line;
    bool listError;            // else a conversion error
    std::string message;       // a part of the message
    std::string fieldsBefore;  // the last text field that was read, or "" for none
};

class DamagedLine : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedLine, RaisesAClearError)
{
    const Damage& d = GetParam();
    // The record starts filled with the sample disk, and the checks below expect SurveyTime 0
    // afterwards. This shows DecodeDriveLine clears the record before reading.
    TDiskDriveRec r = dataDisk();
    try {
        DecodeDriveLine(d.line, r);
        // Reaching this line means the damaged line was accepted, which counts as a failure.
        FAIL() << "no error for " << d.line;
    } catch (const platform::EListError& e) {
        EXPECT_TRUE(d.listError) << e.what();
        EXPECT_NE(std::string(e.what()).find(d.message), std::string::npos) << e.what();
    } catch (const platform::EConvertError& e) {
        EXPECT_FALSE(d.listError) << e.what();
        EXPECT_NE(std::string(e.what()).find(d.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(r.Drive, d.fieldsBefore.empty() ? "" : "C:\\");
    // SurveyTime is the last field, so every damage leaves it cleared.
    EXPECT_EQ(r.SurveyTime, 0.0);
}

// Empty and blank lines fail on field 0 with an index error. Short lines fail at the first missing
// field, whose index is in the message. Conversion errors quote the bad text and, for sizes, name
// the field. Out-of-range sizes show the allowed range, from 0 to the cap.
INSTANTIATE_TEST_SUITE_P(
    Lines, DamagedLine,
    ::testing::Values(Damage{"", true, "List index out of bounds (0)", ""},
                      Damage{"   ", true, "List index out of bounds (0)", ""},
                      Damage{line({}, 11), true, "List index out of bounds (11)", "C"},
                      Damage{line({}, 4), true, "(4): the drive line ends before field 4 (VolumeName)", "C"},
                      // A comma at the very end adds an empty 12th field, which is no date.
                      Damage{line({}, 11) + ",", false, "'' is not a valid date and time", "C"},
                      Damage{line({{7, "12a"}}), false, "'12a' is not a valid integer value (TotalSize)", "C"},
                      Damage{line({{9, ""}}), false, "'' is not a valid integer value (UsedSize)", "C"},
                      Damage{line({{8, "99999999999999999999"}}), false, "'99999999999999999999'", "C"},
                      Damage{line({{7, "+5"}}), false, "'+5'", "C"},
                      // Sizes are never negative and stay far inside 64 bits.
                      Damage{line({{7, "+-5"}}), false, "'+-5' is not a valid integer value (TotalSize)", "C"},
                      Damage{line({{8, "--5"}}), false, "'--5' is not a valid integer value (FreeSize)", "C"},
                      Damage{line({{9, "-1"}}), false, "'-1' is out of range (UsedSize: 0 to 1152921504606846976)", "C"},
                      Damage{line({{7, "-9223372036854775808"}}), false, "is out of range (TotalSize", "C"},
                      Damage{line({{7, "1152921504606846977"}}), false, "is out of range (TotalSize", "C"},
                      Damage{line({{11, "0000/01/01 00:00:00"}}), false, "'0000/01/01 00:00:00'", "C"},
                      Damage{line({{11, "2026/13/01 00:00:00"}}), false, "'2026/13/01 00:00:00' is not a valid date",
                             "C"},
                      Damage{line({{11, "2026/02/30 10:00:00"}}), false, "'2026/02/30 10:00:00'", "C"},
                      Damage{line({{11, "2026/01/01 24:00:00"}}), false, "'2026/01/01 24:00:00'", "C"},
                      Damage{line({{11, "2026/01/01 10:00:00x"}}), false, "'2026/01/01 10:00:00x'", "C"},
                      Damage{line({{11, "2026/01-01"}}), false, "'2026/01-01'", "C"},
                      Damage{line({{11, "yesterday"}}), false, "'yesterday'", "C"}));

TEST(DriveLine, FailedReadLeavesFieldsBeforeTheDamageFilled)
{
    TDiskDriveRec r = dataDisk();
    // Field 8, FreeSize, holds x. FileSystem and TotalSize keep the values just read, and FreeSize
    // stays at the cleared 0. NoSleep comes after the failure, so it is false rather than the
    // sample's true.
    EXPECT_THROW(DecodeDriveLine(line({{8, "x"}}), r), platform::EConvertError);
    EXPECT_EQ(r.FileSystem, "NTFS");
    EXPECT_EQ(r.TotalSize, 500000000000);
    EXPECT_EQ(r.FreeSize, 0);
    EXPECT_FALSE(r.NoSleep);
}

class DriveListTest : public ::testing::Test {
protected:
    // Fills the list with four sample disks lettered C to F, each added as an encoded line.
    void SetUp() override
    {
        for (const char* d : {"C:\\", "D:\\", "E:\\", "F:\\"}) {
            TDiskDriveRec r = dataDisk();
            r.Drive = d;
            list.AddRec(r);
        }
    }
    // The list under test; tests read and overwrite its Lines vector directly.
    TDiskDriveL list;
};

TEST_F(DriveListTest, StoreRecRewritesTheSelectedLineOnly)
{
    // Snapshot of the encoded lines, compared after StoreRec to prove only the selected line
    // changed.
    const std::vector<std::string> before = list.Lines;
    list.SelectRec(2);
    EXPECT_EQ(list.CurrentIndex, 2);
    EXPECT_EQ(list.Current.Drive, "E:\\");
    list.Current.NoSleep = false;
    list.StoreRec();
    for (int i = 0; i < list.Count(); ++i) {
        if (i == 2) {
            EXPECT_NE(list.Lines[2], before[2]);
        } else {
            EXPECT_EQ(list.Lines[static_cast<std::size_t>(i)], before[static_cast<std::size_t>(i)]);
        }
    }
    TDiskDriveRec r;
    // Reading the line back shows the change reached the stored text, not only Current.
    list.ReadRec(2, r);
    EXPECT_FALSE(r.NoSleep);
}

TEST_F(DriveListTest, StoreRecOnANewListChangesNothing)
{
    TDiskDriveL fresh;
    // A new list has no selection, CurrentIndex -1, and StoreRec then neither writes nor appends a
    // line.
    EXPECT_EQ(fresh.CurrentIndex, -1);
    fresh.StoreRec();
    EXPECT_EQ(fresh.Count(), 0);
}

TEST_F(DriveListTest, FailedSelectKeepsTheCurrentRecord)
{
    list.SelectRec(1);
    // A one-field line makes decoding fail once field 1 is missing, raising an index error.
    list.Lines[3] = "\"broken\"";
    EXPECT_THROW(list.SelectRec(3), platform::EListError);
    // Both CurrentIndex and Current keep the earlier selection, even though decoding clears a
    // record before reading it.
    EXPECT_EQ(list.CurrentIndex, 1);
    EXPECT_EQ(list.Current.Drive, "D:\\");
}

TEST_F(DriveListTest, IndexOutsideTheListIsAnIndexError)
{
    TDiskDriveRec r;
    // -1, the count 4 and a far index all lie outside 0 to 3. Each access method raises
    // EListError, and the read's message names the index in parentheses.
    for (int bad : {-1, 4, 100}) {
        const std::string name = "(" + std::to_string(bad) + ")";
        try {
            list.ReadRec(bad, r);
            FAIL() << bad;
        } catch (const platform::EListError& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
        EXPECT_THROW(list.WriteRec(bad, r), platform::EListError);
        EXPECT_THROW(list.SelectRec(bad), platform::EListError);
        EXPECT_THROW(list.Delete(bad), platform::EListError);
    }
    // None of the failed calls, Delete included, changed the count.
    EXPECT_EQ(list.Count(), 4);
}

TEST_F(DriveListTest, AddRecAppendsAndGivesTheNewIndex)
{
    TDiskDriveRec r = dataDisk();
    r.Drive = "G:\\";
    // AddRec appends the encoded record and returns its index, which equals the old count.
    EXPECT_EQ(list.AddRec(r), 4);
    EXPECT_EQ(list.Line(4), EncodeDriveLine(r));
}

TEST_F(DriveListTest, TextRoundTripsWithAnyLineEnd)
{
    const std::string text = list.Text();
    // Text puts CRLF after every line, the last one included.
    EXPECT_EQ(text, list.Lines[0] + "\r\n" + list.Lines[1] + "\r\n" + list.Lines[2] + "\r\n" + list.Lines[3] + "\r\n");
    TDiskDriveL copy;
    // SetText splits at LF, CR or CRLF, and a last line with no line end is still read.
    copy.SetText(list.Lines[0] + "\n" + list.Lines[1] + "\r" + list.Lines[2] + "\r\n" + list.Lines[3]);
    EXPECT_EQ(copy.Lines, list.Lines);
    copy.SetText("");
    // Empty text gives no lines rather than one empty line.
    EXPECT_EQ(copy.Count(), 0);
    copy.SetText("a\r\n\r\nb\r\n");
    // An empty line between two line ends is kept, while the final CRLF adds no empty line.
    EXPECT_EQ(copy.Lines, (std::vector<std::string>{"a", "", "b"}));
}

}  // namespace
}  // namespace nosleep
