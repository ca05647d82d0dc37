// The survey of the machine the tests run on, checked against what findmnt, df and blkid
// report about it. Nothing here knows in advance which disks the machine has.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "nosleep/DiskDriveList.h"
#include "platform/DriveQuery.h"
#include "platform/MountTable.h"

namespace nosleep {
namespace {

// Runs the command through the shell with stderr discarded and collects all of stdout in 4096-byte
// reads. When popen fails it returns an empty string, so an empty result stands both for "no
// output" and for "could not run", which is what SetUp's command -v checks rely on.
std::string run(const std::string& command)
{
    std::unique_ptr<FILE, decltype(&pclose)> pipe(popen((command + " 2>/dev/null").c_str(), "r"), &pclose);
    std::string out;
    if (!pipe) return out;
    std::array<char, 4096> buf{};
    std::size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe.get())) > 0) out.append(buf.data(), n);
    return out;
}

// Wraps the text in single quotes and turns each embedded quote into '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s' and a path with spaces or quotes stays one shell word.
std::string shellQuote(const std::string& s)
{
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Only trailing newlines and spaces go, e.g. blkid's "1234-ABCD\n" becomes "1234-ABCD"; leading
// blanks stay.
std::string trim(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// One findmnt row; majMin is the "major:minor" text used to match drives to mounts and to find the
// sysfs entry.
struct Mount {
    std::string target, source, fsType, majMin;
};

// findmnt's raw listing, \x20-style escapes decoded. Later mounts on a point replace earlier ones.
std::map<std::string, Mount> findmnt()
{
    const std::string out = run("findmnt -rn -o TARGET,SOURCE,FSTYPE,MAJ:MIN");
    std::cout << "findmnt -rn -o TARGET,SOURCE,FSTYPE,MAJ:MIN\n" << out;
    std::map<std::string, Mount> mounts;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream f(line);
        Mount m;
        // A plain whitespace split works because raw (-r) output writes spaces inside fields as
        // \x20, so each field is one token; decoding happens only after the split.
        f >> m.target >> m.source >> m.fsType >> m.majMin;
        m.target = platform::mounts::decodeUdevName(m.target);
        m.source = platform::mounts::decodeUdevName(m.source);
        // Rows with no device-number field are skipped; keying by decoded target lets a later row
        // on the same point overwrite the earlier one.
        if (!m.majMin.empty()) mounts[m.target] = m;
    }
    return mounts;
}

bool isBlockDevice(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISBLK(st.st_mode);
}

bool isFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string sysfs(const std::string& path)
{
    std::ifstream in(path);
    std::string s;
    std::getline(in, s);
    return s;
}

// Whether the disk under a device number reports removable media (the partition's disk
// holds the flag).
bool removable(const std::string& majMin)
{
    const std::string dir = "/sys/dev/block/" + majMin;
    // /sys/dev/block/MAJ:MIN leads to the device's directory; for a partition the flag sits one
    // level up on its disk, so either file reading "1" counts as removable.
    return sysfs(dir + "/removable") == "1" || sysfs(dir + "/../removable") == "1";
}

class MachineSurvey : public ::testing::Test {
protected:
    void SetUp() override
    {
        // command -v prints nothing for a missing tool, and run also returns empty on failure, so
        // either case skips the whole fixture before any survey.
        if (run("command -v findmnt").empty() || run("command -v df").empty())
            GTEST_SKIP() << "findmnt or df is missing";
        mounts = findmnt();
        // findmnt is read before the survey; each record of DriveL is then copied out by index,
        // from 0 to Count()-1, into hdds for the tests to walk.
        list.SurveyHdd();
        for (int i = 0; i < list.DriveL.Count(); ++i) {
            TDiskDriveRec r;
            list.DriveL.ReadRec(i, r);
            std::cout << TDiskDriveList::CurrentDriveLine(r) << "\n";
            hdds.push_back(r);
        }
    }

    std::map<std::string, Mount> mounts;
    TDiskDriveList list;
    std::vector<TDiskDriveRec> hdds;
};

TEST_F(MachineSurvey, FixedDrivesAreMountedBlockDevicesWithTheSizesDfReports)
{
    for (const TDiskDriveRec& r : hdds) {
        // driveLetter drops the trailing slash of a root such as "/home/" so it matches findmnt's
        // target "/home".
        const std::string point = platform::driveLetter(r.Drive);
        SCOPED_TRACE(point);
        // ASSERT leaves the whole test, so the first drive missing from findmnt ends the checks of
        // all later drives.
        ASSERT_TRUE(mounts.count(point)) << "not in findmnt";
        const Mount& m = mounts[point];
        EXPECT_EQ(r.DriveType, "HDD");
        EXPECT_TRUE(r.IsHdd);
        EXPECT_FALSE(r.IsRemovable);
        EXPECT_TRUE(m.fsType == r.FileSystem || m.fsType == "fuseblk") << m.fsType << " vs " << r.FileSystem;
        // Fails only when the device number has major 0 and the source is not a block device node;
        // "8:1" passes outright, and "0:30" with /dev/nvme0n1p2 passes through the stat check.
        EXPECT_TRUE(isBlockDevice(m.source) || m.majMin.rfind("0:", 0) != 0) << m.source;
        EXPECT_GT(r.TotalSize, 0);
        EXPECT_GE(r.FreeSize, 0);
        EXPECT_LE(r.FreeSize, r.TotalSize);
        EXPECT_EQ(r.UsedSize, r.TotalSize - r.FreeSize);

        // -B1 gives sizes in bytes and tail drops df's header; if parsing fails both values stay
        // -1 and the equality check fails.
        const std::string df = run("df -B1 --output=size,avail " + shellQuote(point) + " | tail -n 1");
        std::cout << "df " << point << ": " << df;
        std::istringstream sizes(df);
        std::int64_t size = -1, avail = -1;
        sizes >> size >> avail;
        EXPECT_EQ(r.TotalSize, size);
        // Other programs write while the test runs; free space may move a little.
        EXPECT_NEAR(static_cast<double>(r.FreeSize), static_cast<double>(avail), 4.0 * 1024 * 1024 * 1024);

        if (isBlockDevice(m.source) && !run("command -v blkid").empty()) {
            const std::string uuid = trim(run("blkid -o value -s UUID " + shellQuote(m.source)));
            const std::string label = trim(run("blkid -o value -s LABEL " + shellQuote(m.source)));
            std::cout << "blkid " << m.source << ": UUID='" << uuid << "' LABEL='" << label << "'\n";
            if (!uuid.empty()) {
                char expected[16];
                // The expected serial is 0x followed by eight uppercase hex digits, e.g.
                // "1234-ABCD" gives "0x1234ABCD"; 10 characters plus the terminator fit in 16.
                std::snprintf(expected, sizeof expected, "0x%08X", platform::mounts::serialFromUuid(uuid));
                EXPECT_EQ(r.SerialNo, expected) << uuid;
                EXPECT_EQ(r.VolumeName, label);
            }
        }
    }
}

TEST_F(MachineSurvey, EveryFixedFileSystemIsListed)
{
    std::set<std::string> listed;  // device numbers of the listed drives
    // operator[] inserts an empty Mount for a drive findmnt lacks, so that drive adds "" rather
    // than a real device number.
    for (const TDiskDriveRec& r : hdds) listed.insert(mounts[platform::driveLetter(r.Drive)].majMin);
    const std::set<std::string> images{"squashfs", "iso9660", "erofs", "cramfs"};
    for (const auto& [target, m] : mounts) {
        // A mount counts as a fixed disk only if its source is a block device that is not a loop,
        // optical or zram device, its type is not a read-only image format, its disk is not
        // removable and its target is a directory; each such mount's device number must be among
        // the listed drives.
        const bool fixedDisk = isBlockDevice(m.source) && m.source.rfind("/dev/loop", 0) != 0 &&
                               m.source.rfind("/dev/sr", 0) != 0 && m.source.rfind("/dev/zram", 0) != 0 &&
                               !images.count(m.fsType) && !removable(m.majMin) && isFolder(target);
        if (fixedDisk) {
            EXPECT_TRUE(listed.count(m.majMin)) << target << " on " << m.source << " is missing";
        }
    }
}

TEST_F(MachineSurvey, FullSurveyAddsRamDisksAndLeavesPseudoFileSystemsOut)
{
    TDiskDriveList all;
    // The full survey, compared with SurveyHdd in SetUp; its types are keyed by the same short
    // names as the findmnt targets.
    all.Survey(false);
    std::map<std::string, std::string> types;
    for (int i = 0; i < all.DriveL.Count(); ++i) {
        TDiskDriveRec r;
        all.DriveL.ReadRec(i, r);
        types[platform::driveLetter(r.Drive)] = r.DriveType;
    }
    // operator[] yields "" for a name missing from the full survey, so a dropped HDD fails here
    // instead of being skipped.
    for (const TDiskDriveRec& r : hdds) EXPECT_EQ(types[platform::driveLetter(r.Drive)], "HDD");
    for (const auto& [target, m] : mounts) {
        if (m.fsType == "tmpfs" && isFolder(target)) {
            EXPECT_EQ(types[target], "RamDisk") << target;
        }
        if (m.fsType == "proc" || m.fsType == "sysfs" || m.fsType == "cgroup" || m.fsType == "devpts") {
            // count() is used so that the check itself inserts nothing into types.
            EXPECT_FALSE(types.count(target)) << target;
        }
    }
}

}  // namespace
}  // namespace nosleep
