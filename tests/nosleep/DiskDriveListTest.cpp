/*
 * Tests the drive survey and the saved list of drives to keep awake, using a fake drive query and
 * a fake clock. Survey and SurveyHdd replace DriveL with one record per listed drive. Each record
 * is built from the drive's type, volume information and free-space counts, and stamped with the
 * clock's time. FindDrive and SameDrive match a saved record to a live one by volume identity.
 * MarkNoSleep uses this to mark live drives from saved text, and AddNoSleep to append chosen
 * drives not yet saved. Static helpers format sizes and the fixed-width display lines of a drive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nosleep/DiskDriveList.h"
#include "nosleep/StringEx.h"
#include "platform/Errors.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/FakeDriveQuery.h"
#include "timer/CTime.h"

namespace nosleep {
namespace {

using platform::FakeDrive;
using platform::FakeDriveQuery;

// Capacity of the D: disk; it is larger than 32 bits can hold, so its sizes exercise 64-bit
// arithmetic.
constexpr std::int64_t TB2 = 2000398934016;

// A machine: fixed disks C: and D:, a CD-ROM E:, a network drive Z:, a USB stick F:, a
// RAM disk R:, an unreadable letter B: (type 0), an unused letter Q: (type 1) and a drive
// of a type the survey does not know (S:).
class SurveyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every record this survey writes must carry this time, 3986792430 seconds.
        clock.set(2026, 5, 1, 10, 20, 30);
        // fixedDisk builds a fixed-disk entry from label, serial, file system and byte totals;
        // here C: has 500000000000 bytes, with 120000000000 free.
        drives.add(FakeDriveQuery::fixedDisk("C:\\", "System", 0x1A2B3C4D, "NTFS", 500000000000, 120000000000));
        drives.add(FakeDriveQuery::fixedDisk("D:\\", "DATA", 0xABCD, "NTFS", TB2, 1000000000000));
        // Free-space counts are sectors per cluster, bytes per sector, free clusters and total
        // clusters. E: has 1 x 2048 x 300000 = 614400000 bytes and no free cluster.
        drives.add(FakeDrive{"E:\\", platform::DriveCdRom, platform::VolumeInformation{"DISC", "CDFS", 7},
                             platform::DiskFreeSpace{1, 2048, 0, 300000}, {}});
        drives.add(FakeDrive{"Z:\\", platform::DriveRemote, platform::VolumeInformation{"share", "NTFS", 9},
                             platform::DiskFreeSpace{8, 512, 10, 20}, {}});
        drives.add(FakeDrive{"F:\\", platform::DriveRemovable, platform::VolumeInformation{"USB", "FAT32", 1},
                             platform::DiskFreeSpace{8, 512, 1, 2}, {}});
        drives.add(FakeDrive{"R:\\", platform::DriveRamDisk, platform::VolumeInformation{"RAM", "FAT", 2},
                             platform::DiskFreeSpace{1, 512, 1, 2}, {}});
        // B: and Q: carry no volume or space data, and Survey leaves both out of its list.
        drives.add(FakeDrive{"B:\\", platform::DriveUnknown, {}, {}, {}});
        drives.add(FakeDrive{"Q:\\", platform::DriveNoRootDir, {}, {}, {}});
        // A raw type value with no name in the survey; the drive is listed as Unknown.
        drives.add(
            FakeDrive{"S:\\", 9, platform::VolumeInformation{"odd", "X", 3}, platform::DiskFreeSpace{1, 1, 1, 1}, {}});
    }

    // Decodes every line of DriveL in order, so tests can compare whole records.
    std::vector<TDiskDriveRec> records(TDiskDriveList& list)
    {
        std::vector<TDiskDriveRec> out(static_cast<std::size_t>(list.DriveL.Count()));
        for (int i = 0; i < list.DriveL.Count(); ++i) list.DriveL.ReadRec(i, out[static_cast<std::size_t>(i)]);
        return out;
    }

    // Set in SetUp; a survey stamps its records with this time.
    platform::FakeClock clock;
    // Fake drives the survey enumerates; tests add and remove entries before surveying.
    FakeDriveQuery drives;
    TDiskDriveList list;
};

TEST_F(SurveyTest, SurveyHddListsTheFixedDisksInLetterOrder)
{
    // SurveyHdd keeps only fixed disks, so of the nine drives only C: and D: appear.
    list.SurveyHdd();
    const std::vector<TDiskDriveRec> r = records(list);
    ASSERT_EQ(r.size(), 2u);
    const double now = timer::SecToDateTime(3986792430);

    // The full expected record: type HDD, and the serial as 0x with eight upper-case hex digits.
    // UsedSize is TotalSize minus FreeSize, and IsRemovable and NoSleep stay false.
    TDiskDriveRec c;
    c.Drive = "C:\\";
    c.DriveType = "HDD";
    c.IsHdd = true;
    c.VolumeName = "System";
    c.SerialNo = "0x1A2B3C4D";
    c.FileSystem = "NTFS";
    c.TotalSize = 500000000000;
    c.FreeSize = 120000000000;
    c.UsedSize = 380000000000;
    c.SurveyTime = now;
    EXPECT_EQ(r[0], c);

    EXPECT_EQ(r[1].Drive, "D:\\");
    EXPECT_EQ(r[1].SerialNo, "0x0000ABCD");  // leading zeros, upper case
    EXPECT_EQ(r[1].TotalSize, TB2);
    // Used is total minus free: 2000398934016 - 1000000000000 = 1000398934016.
    EXPECT_EQ(r[1].UsedSize, TB2 - 1000000000000);
    EXPECT_TRUE(r[1].IsHdd);
    EXPECT_FALSE(r[1].IsRemovable);
    EXPECT_FALSE(r[1].NoSleep);
    EXPECT_EQ(r[1].SurveyTime, now);

    // Drives that are not fixed disks are never asked about their volume or space.
    EXPECT_EQ(drives.volumeQueries(), 2);
    EXPECT_EQ(drives.spaceQueries(), 2);
}

TEST_F(SurveyTest, SurveyListsEveryDriveWithItsTypeAndFlags)
{
    // Survey(false) lists every drive with a usable type in letter order, leaving out B: and Q:.
    list.Survey(false);
    struct Expect {
        const char* drive;
        const char* type;
        bool hdd, removable;
        std::int64_t total;
    };
    // Totals are sectors per cluster x bytes per sector x total clusters: Z: 8 x 512 x 20 = 81920,
    // F: 8 x 512 x 2 = 8192, R: 1 x 512 x 2 = 1024, S: 1 x 1 x 1 = 1. Only the removable drive
    // sets IsRemovable, and only fixed disks set IsHdd.
    const std::vector<Expect> expected{
        {"C:\\", "HDD", true, false, 500000000000},  {"D:\\", "HDD", true, false, TB2},
        {"E:\\", "CD-ROM", false, false, 614400000}, {"F:\\", "Removable", false, true, 8192},
        {"R:\\", "RamDisk", false, false, 1024},     {"S:\\", "Unknown", false, false, 1},
        {"Z:\\", "Network", false, false, 81920},
    };
    const std::vector<TDiskDriveRec> r = records(list);
    ASSERT_EQ(r.size(), expected.size());
    for (std::size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i].Drive, expected[i].drive);
        EXPECT_EQ(r[i].DriveType, expected[i].type) << r[i].Drive;
        EXPECT_EQ(r[i].IsHdd, expected[i].hdd) << r[i].Drive;
        EXPECT_EQ(r[i].IsRemovable, expected[i].removable) << r[i].Drive;
        EXPECT_EQ(r[i].TotalSize, expected[i].total) << r[i].Drive;
        // One survey stamps every record with the same time.
        EXPECT_EQ(r[i].SurveyTime, r[0].SurveyTime);
    }
}

TEST_F(SurveyTest, SurveyReplacesTheWholeList)
{
    // A later survey drops earlier records rather than merging. After Survey found seven drives
    // and D: went away, SurveyHdd leaves just C:.
    list.Survey(false);
    drives.remove("D:\\");
    list.SurveyHdd();
    ASSERT_EQ(list.DriveL.Count(), 1);
    EXPECT_EQ(records(list)[0].Drive, "C:\\");
}

TEST_F(SurveyTest, UnreadyDiskIsListedWithEmptyFields)
{
    // A fixed disk with no volume or space data still appears, with empty texts, a zero serial and
    // zero sizes.
    drives.add(FakeDrive{"G:\\", platform::DriveFixed, {}, {}, {}});
    list.SurveyHdd();
    const std::vector<TDiskDriveRec> r = records(list);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[2].Drive, "G:\\");
    EXPECT_EQ(r[2].DriveType, "HDD");
    EXPECT_EQ(r[2].VolumeName, "");
    EXPECT_EQ(r[2].FileSystem, "");
    EXPECT_EQ(r[2].SerialNo, "0x00000000");
    EXPECT_EQ(r[2].TotalSize, 0);
    EXPECT_EQ(r[2].FreeSize, 0);
    EXPECT_EQ(r[2].UsedSize, 0);
    const std::string line = TDiskDriveList::CurrentDriveLine(r[2]);
    // Characters from 26 hold the total column of 10, used of 15 and free of 14, each
    // right-aligned, here all showing 0.0 GB.
    EXPECT_EQ(line.substr(26, 39), "    0.0 GB         0.0 GB        0.0 GB");
}

TEST_F(SurveyTest, SizesBeyondThirtyTwoBitCountsMultiplyExactly)
{
    // 5 000 000 000 clusters of 8 x 512 bytes: neither count nor product fits 32 bits.
    drives.add(FakeDrive{"C:\\", platform::DriveFixed, platform::VolumeInformation{"Big", "NTFS", 1},
                         platform::DiskFreeSpace{8, 512, 4000000000, 5000000000}, {}});
    list.SurveyHdd();
    const TDiskDriveRec c = records(list)[0];
    // 8 x 512 = 4096 bytes per cluster. Total is 4096 x 5000000000 = 20480000000000, free is 4096
    // x 4000000000 = 16384000000000, and used is their difference.
    EXPECT_EQ(c.TotalSize, 20480000000000);
    EXPECT_EQ(c.FreeSize, 16384000000000);
    EXPECT_EQ(c.UsedSize, 4096000000000);
}

// Sizes at the edge of what a drive line carries: up to MaxDriveSize exactly, beyond it the cap,
// also where the 64-bit product of clusters and cluster size would wrap round to a small number.
TEST_F(SurveyTest, SizesAtTheCapAndBeyondSixtyFourBitsAreHeldToTheCap)
{
    // The cap as unsigned, so max / 4096 gives the cluster count of 4096-byte clusters that fills
    // it.
    constexpr std::uint64_t max = static_cast<std::uint64_t>(MaxDriveSize);
    constexpr std::uint64_t u64max = ~std::uint64_t{0};
    constexpr std::uint32_t u32max = ~std::uint32_t{0};
    struct Case {
        const char* what;
        platform::DiskFreeSpace space;
        std::int64_t total, free;
    };
    // Each case gives sectors per cluster, bytes per sector, free and total clusters, then the
    // total and free the survey must report. A product above the cap reports the cap, even when
    // its true value passes 2^64. For example, 2 x 512 x 2^54 is exactly 2^64, which would wrap to
    // 0. Free is capped the same way, and a zero in either per-cluster factor gives zero sizes.
    const Case cases[] = {
        {"exactly the cap", {8, 512, 0, max / 4096}, MaxDriveSize, 0},
        {"one cluster below the cap", {8, 512, 1, max / 4096 - 1}, MaxDriveSize - 4096, 4096},
        {"one cluster over the cap", {8, 512, max / 4096, max / 4096 + 1}, MaxDriveSize, MaxDriveSize},
        {"one byte clusters at the cap", {1, 1, max, max + 1}, MaxDriveSize, MaxDriveSize},
        {"product 2^64 would wrap to 0", {2, 512, 1, std::uint64_t{1} << 54}, MaxDriveSize, 1024},
        {"product 2^64 + 4096 would wrap to 4096", {8, 512, 3, (std::uint64_t{1} << 52) + 1}, MaxDriveSize, 12288},
        {"largest counts", {u32max, u32max, u64max, u64max}, MaxDriveSize, MaxDriveSize},
        {"largest cluster, one of it", {u32max, u32max, 0, 1}, MaxDriveSize, 0},
        {"no sectors", {0, 512, u64max, u64max}, 0, 0},
        {"no bytes per sector", {8, 0, u64max, u64max}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // C: is re-added with this case's counts before each survey, and the assert below checks
        // it comes first.
        drives.add(FakeDrive{"C:\\", platform::DriveFixed, platform::VolumeInformation{"Big", "NTFS", 1}, c.space, {}});
        list.SurveyHdd();
        const TDiskDriveRec r = records(list)[0];
        ASSERT_EQ(r.Drive, "C:\\");
        EXPECT_EQ(r.TotalSize, c.total);
        EXPECT_EQ(r.FreeSize, c.free);
        // Used is the capped total minus the capped free. In the one-cluster-over case both are at
        // the cap, so used is 0.
        EXPECT_EQ(r.UsedSize, c.total - c.free);
        // Every size the survey gives can be written as a line and read back.
        TDiskDriveL saved;
        saved.AddRec(r);
        TDiskDriveL back;
        // Text and SetText carry the record through its text form, so a capped size must still
        // pass the decoder's range check.
        back.SetText(saved.Text());
        ASSERT_EQ(back.Count(), 1);
        TDiskDriveRec b;
        back.ReadRec(0, b);
        EXPECT_EQ(b.TotalSize, c.total);
    }
}

// The saved list as the window keeps it: lines of chosen drives from an earlier survey.
std::string savedList(const std::vector<TDiskDriveRec>& recs)
{
    TDiskDriveL l;
    for (TDiskDriveRec r : recs) {
        // r is a copy, so marking it leaves the caller's records as they were.
        r.NoSleep = true;
        l.AddRec(r);
    }
    return l.Text();
}

TEST_F(SurveyTest, MovedDriveIsFoundAndMarkedUnderItsNewLetter)
{
    list.SurveyHdd();
    TDiskDriveRec old = records(list)[1];  // DATA, surveyed as D:
    old.Drive = "E:\\";
    old.FreeSize = 5;  // written to since
    old.UsedSize = 7;
    old.SurveyTime = 1.0;

    // Letter, free space, used space and time all differ, yet FindDrive matches the live D: at
    // index 1 by its volume identity.
    EXPECT_EQ(list.FindDrive(old), 1);
    // MarkNoSleep marks the matching live record and keeps its live letter D rather than the saved
    // E.
    list.MarkNoSleep(savedList({old}));
    const std::vector<TDiskDriveRec> r = records(list);
    EXPECT_FALSE(r[0].NoSleep);
    EXPECT_TRUE(r[1].NoSleep);
    EXPECT_EQ(r[1].Drive, "D:\\");
    // NoSleepLetters gives each marked drive's letter followed by one blank.
    EXPECT_EQ(list.NoSleepLetters(), "D ");
}

TEST_F(SurveyTest, IdentityRule)
{
    list.SurveyHdd();
    const TDiskDriveRec base = records(list)[1];
    struct Change {
        const char* what;
        void (*apply)(TDiskDriveRec&);
        bool same;
    };
    // Letter, free and used space, flags and survey time are ignored. Serial, label (case
    // included), type, file system and total size must all agree. FindDrive returns the matching
    // index, 1 for D:, or -1 when nothing matches.
    const std::vector<Change> changes{
        {"letter", [](TDiskDriveRec& r) { r.Drive = "X:\\"; }, true},
        {"free space",
         [](TDiskDriveRec& r) {
             r.FreeSize += 1;
             r.UsedSize -= 1;
         },
         true},
        {"flags",
         [](TDiskDriveRec& r) {
             r.IsHdd = false;
             r.IsRemovable = true;
             r.NoSleep = true;
         },
         true},
        {"survey time", [](TDiskDriveRec& r) { r.SurveyTime = 0; }, true},
        {"reformat", [](TDiskDriveRec& r) { r.SerialNo = "0x0000ABCE"; }, false},
        {"label", [](TDiskDriveRec& r) { r.VolumeName = "DATA2"; }, false},
        {"label case", [](TDiskDriveRec& r) { r.VolumeName = "data"; }, false},
        {"type", [](TDiskDriveRec& r) { r.DriveType = "Removable"; }, false},
        {"file system", [](TDiskDriveRec& r) { r.FileSystem = "exFAT"; }, false},
        {"capacity", [](TDiskDriveRec& r) { r.TotalSize -= 1; }, false},
    };
    for (const Change& c : changes) {
        TDiskDriveRec other = base;
        c.apply(other);
        EXPECT_EQ(TDiskDriveList::SameDrive(base, other), c.same) << c.what;
        EXPECT_EQ(list.FindDrive(other), c.same ? 1 : -1) << c.what;
    }
}

TEST_F(SurveyTest, MarkNoSleepKeepsMarksOfDrivesNotInTheText)
{
    list.SurveyHdd();
    // C: is marked by hand through select, change and store, so its mark does not come from saved
    // text.
    list.DriveL.SelectRec(0);
    list.DriveL.Current.NoSleep = true;
    list.DriveL.StoreRec();
    TDiskDriveRec stranger = records(list)[1];
    stranger.SerialNo = "0x99999999";
    // The stranger's serial matches no live drive, so nothing new is marked and C:'s mark stays.
    list.MarkNoSleep(savedList({stranger}));
    EXPECT_EQ(list.NoSleepLetters(), "C ");
    // Empty text leaves C:'s mark in place as well.
    list.MarkNoSleep("");
    EXPECT_EQ(list.NoSleepLetters(), "C ");
}

TEST_F(SurveyTest, ClonedVolumesMatchOnlyTheFirst)
{
    const FakeDrive data = FakeDriveQuery::fixedDisk("D:\\", "DATA", 0xABCD, "NTFS", TB2, 1000000000000);
    FakeDrive clone = data;
    clone.root = "H:\\";
    // The clone's free space differs, which identity ignores, so H: and D: count as the same
    // drive.
    clone.space->freeClusters = 1;  // free space differs, identity does not
    drives.add(clone);
    list.SurveyHdd();
    ASSERT_EQ(list.DriveL.Count(), 3);
    const TDiskDriveRec saved = records(list)[2];

    // The saved record is H:'s, yet FindDrive returns the first match, D: at index 1, so only D is
    // marked.
    EXPECT_EQ(list.FindDrive(saved), 1);
    list.MarkNoSleep(savedList({saved}));
    EXPECT_EQ(list.NoSleepLetters(), "D ");

    TDiskDriveList target;
    TDiskDriveList source;
    source.SurveyHdd();
    // All three live drives are marked, so AddNoSleep considers each one.
    for (int i = 0; i < source.DriveL.Count(); ++i) {
        source.DriveL.SelectRec(i);
        source.DriveL.Current.NoSleep = true;
        source.DriveL.StoreRec();
    }
    // Into an empty list, AddNoSleep appends C: and D:, then skips H: because D: already has its
    // identity.
    target.AddNoSleep(source.DriveL.Text());
    ASSERT_EQ(target.DriveL.Count(), 2);
    EXPECT_EQ(target.DriveL.Line(1), source.DriveL.Line(1));
}

TEST_F(SurveyTest, AddNoSleepAppendsChosenNewDrivesAsTheyAre)
{
    list.SurveyHdd();  // the live survey: C and D
    TDiskDriveList saved;
    TDiskDriveRec elsewhere = records(list)[0];
    elsewhere.Drive = "K:\\";
    elsewhere.NoSleep = true;
    saved.DriveL.AddRec(elsewhere);  // C's volume, saved under another letter

    // C: and D: are marked live, so the incoming text carries both as chosen.
    for (int i : {0, 1}) {
        list.DriveL.SelectRec(i);
        list.DriveL.Current.NoSleep = true;
        list.DriveL.StoreRec();
    }
    // An unmarked record, which AddNoSleep is expected to skip.
    TDiskDriveRec unchosen;
    unchosen.Drive = "M:\\";
    unchosen.SerialNo = "0x00000042";
    TDiskDriveL incoming;
    incoming.SetText(list.DriveL.Text());
    incoming.AddRec(unchosen);

    // K: keeps its line although C: matches it, D: is appended as encoded live, and M: is skipped,
    // giving the letters K then D.
    saved.AddNoSleep(incoming.Text());
    ASSERT_EQ(saved.DriveL.Count(), 2);  // C is there already, M is not chosen
    EXPECT_EQ(saved.DriveL.Line(0), EncodeDriveLine(elsewhere));
    EXPECT_EQ(saved.DriveL.Line(1), list.DriveL.Line(1));
    EXPECT_EQ(saved.NoSleepLetters(), "K D ");
}

TEST_F(SurveyTest, DamagedListTextEndsTheOperationWithItsError)
{
    list.SurveyHdd();
    const std::vector<std::string> before = list.DriveL.Lines;
    // A two-field line makes MarkNoSleep fail on the missing third field with an index error.
    EXPECT_THROW(list.MarkNoSleep("\"C:\\\",\"HDD\""), platform::EListError);
    // The first saved line is valid and is C:, which is already present. The next line puts big in
    // field 7, TotalSize, causing a conversion error.
    EXPECT_THROW(list.AddNoSleep(savedList({records(list)[0]}) + "\"X\",\"HDD\",\"1\",\"0\",\"\",\"\",\"\",\"big\""),
                 platform::EConvertError);
    // Neither failed call changes the live lines.
    EXPECT_EQ(list.DriveL.Lines, before);
}

TEST(NoSleepLetters, ListsChosenDrivesInOrder)
{
    struct Case {
        std::vector<std::pair<std::string, bool>> drives;
        std::string expected;
    };
    const std::vector<Case> cases{
        {{{"C:\\", true}, {"D:\\", false}, {"E:\\", true}}, "C E "},
        {{{"C:\\", false}}, ""},
        {{}, ""},
        {{{"", true}, {"C:\\", true}}, "C "},
        {{{"/", true}, {"/home/", true}, {"/mnt/usb disk/", true}}, "/ /home /mnt/usb disk "},
    };
    for (const Case& c : cases) {
        TDiskDriveList l;
        for (const auto& [drive, chosen] : c.drives) {
            TDiskDriveRec r;
            r.Drive = drive;
            r.NoSleep = chosen;
            l.DriveL.AddRec(r);
        }
        EXPECT_EQ(l.NoSleepLetters(), c.expected);
    }
}

TEST(SizeText, CutsToTenthsOfAGibibyte)
{
    // SizeText divides by 1073741824 and cuts to one decimal rather than rounding. 500000000000
    // gives 465.66..., shown as 465.6, and 107374591 lies just below a tenth, so it shows 0.0.
    // Negatives cut toward zero the same way, so -107374592 shows -0.1.
    const std::vector<std::pair<std::int64_t, std::string>> cases{
        {0, "0.0"},
        {107374591, "0.0"},
        {107374592, "0.1"},
        {1073741823, "0.9"},
        {1073741824, "1.0"},
        {500000000000, "465.6"},
        {2000398934016, "1863.0"},
        {10737418240, "10.0"},
        {107374182400000, "100000.0"},
        {-1073741824, "-1.0"},
        {-107374592, "-0.1"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(TDiskDriveList::SizeText(bytes), text) << bytes;
}

// Sample for the display tests: the data disk without flags, since the display lines show text
// fields and sizes.
TDiskDriveRec displayDisk()
{
    TDiskDriveRec r;
    r.Drive = "C:\\";
    r.DriveType = "HDD";
    r.VolumeName = "DATA";
    r.SerialNo = "0x1A2B3C4D";
    r.FileSystem = "NTFS";
    r.TotalSize = 500000000000;
    r.FreeSize = 120000000000;
    r.UsedSize = 380000000000;
    r.SurveyTime = timer::SecToDateTime(3986792430);
    return r;
}

std::string blanks(std::size_t n) { return std::string(n, ' '); }

TEST(DisplayLines, ColumnsSitWhereTheHeadingsAre)
{
    const TDiskDriveRec r = displayDisk();
    // Columns in cells: drive 11, label 15, total 10, used 15, free 14, file system 13 and serial
    // 22, in all 109. Used 380000000000 shows as 353.9 GB and free 120000000000 as 111.7 GB.
    EXPECT_EQ(TDiskDriveList::CurrentDriveLine(r), " C:\\" + blanks(7) + "DATA" + blanks(11) + "  465.6 GB" +
                                                       blanks(7) + "353.9 GB" + blanks(6) + "111.7 GB" + blanks(9) +
                                                       "NTFS" + blanks(9) + "0x1A2B3C4D" + blanks(12));
    // The saved line has no used or free columns, ten blanks before the file system, and adds the
    // survey time and three blanks, in all 103 cells.
    EXPECT_EQ(TDiskDriveList::SavedDriveLine(r), " C:\\" + blanks(7) + "DATA" + blanks(11) + "  465.6 GB" + blanks(10) +
                                                     "NTFS" + blanks(9) + "0x1A2B3C4D" + blanks(12) +
                                                     "2026/05/01 10:20:30" + blanks(3));
}

TEST(DisplayLines, KeepTheirWidthWhateverTheFields)
{
    struct Case {
        const char* what;
        void (*apply)(TDiskDriveRec&);
    };
    const std::vector<Case> cases{
        {"plain", [](TDiskDriveRec&) {}},
        {"full-width label", [](TDiskDriveRec& r) { r.VolumeName = "ボリュームラベル"; }},  // 16 cells in 15
        {"full-width label that fits", [](TDiskDriveRec& r) { r.VolumeName = "データ"; }},
        {"half-width kana label", [](TDiskDriveRec& r) { r.VolumeName = "ﾃﾞｰﾀﾃﾞｨｽｸﾊﾞｯｸｱｯﾌﾟ"; }},
        {"long mount point", [](TDiskDriveRec& r) { r.Drive = "/media/backup-disk-2024/"; }},
        {"full-width mount point", [](TDiskDriveRec& r) { r.Drive = "/mnt/バックアップ/"; }},
        {"empty", [](TDiskDriveRec& r) { r = TDiskDriveRec{}; }},
        {"huge", [](TDiskDriveRec& r) { r.TotalSize = r.UsedSize = r.FreeSize = 107374182400000; }},
        {"long file system", [](TDiskDriveRec& r) { r.FileSystem = "fuse.some-long-filesystem-name"; }},
    };
    for (const Case& c : cases) {
        TDiskDriveRec r = displayDisk();
        c.apply(r);
        // Cells measures display width, with a full-width character taking two cells. Both lines
        // must keep their fixed widths whatever is cut or padded.
        EXPECT_EQ(Cells(TDiskDriveList::CurrentDriveLine(r)), 109u) << c.what;
        EXPECT_EQ(Cells(TDiskDriveList::SavedDriveLine(r)), 103u) << c.what;
    }
}

TEST(DisplayLines, ALongMountPointShowsItsEndSoDrivesStayApart)
{
    const struct {
        const char* drive;
        const char* column;  // the first 11 cells of both lines
    } cases[] = {
        {"C:\\", " C:\\       "},
        {"/", " /         "},
        {"/mnt/data/", " /mnt/data/"},    // exactly fits: unchanged
        {"/tmp/disk/a/", " ../disk/a "},  // cut: the end, marked, a blank before the next column
        {"/tmp/disk/b/", " ../disk/b "},
        {"/media/backup-disk-2024/", " ..sk-2024 "},
        {"/mnt/バックアップ/", " .. アップ "},  // a cut through a wide character leaves a blank
    };
    // Each drive column is a leading blank and ten cells. A path that fits is padded; a longer one
    // shows .. and its end, then a closing blank, as the expected texts give.
    for (const auto& c : cases) {
        TDiskDriveRec r = displayDisk();
        r.Drive = c.drive;
        const std::string current = TDiskDriveList::CurrentDriveLine(r);
        const std::string saved = TDiskDriveList::SavedDriveLine(r);
        EXPECT_EQ(current.substr(0, std::string(c.column).size()), c.column) << c.drive;
        EXPECT_EQ(saved.substr(0, std::string(c.column).size()), c.column) << c.drive;
        EXPECT_EQ(Cells(current), 109u) << c.drive;
        // The list file keeps the whole mount point.
        TDiskDriveRec back;
        DecodeDriveLine(EncodeDriveLine(r), back);
        EXPECT_EQ(back.Drive, c.drive);
    }
}

TEST(DisplayLines, CutLabelAndOversizedNumberKeepTheNeighbouringColumnsInPlace)
{
    TDiskDriveRec r = displayDisk();
    r.VolumeName = "ボリュームラベル";
    r.TotalSize = 107374182400000;  // 100000.0 GB: the 10-cell column keeps the right end
    const std::string line = TDiskDriveList::CurrentDriveLine(r);
    // substr counts bytes; the drive column here is plain ASCII, so 11 bytes are 11 cells.
    EXPECT_EQ(line.substr(0, 11), " C:\\" + blanks(7));
    // Seven of the eight katakana (14 cells) and a blank fill the 15-cell column. label.size() is
    // its byte length in UTF-8, which is where the next column starts.
    const std::string label = "ボリュームラベ ";
    EXPECT_EQ(line.substr(11, label.size()), label);
    // 100000.0 GB needs 11 cells, so the 10-cell total column keeps its last 10.
    EXPECT_EQ(line.substr(11 + label.size(), 10), "00000.0 GB");
}

}  // namespace
}  // namespace nosleep
