#include "nosleep/DiskDriveList.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "nosleep/StringEx.h"
#include "platform/DriveQuery.h"
#include "timer/CTime.h"

namespace nosleep {

namespace {

struct TypeName {
    const char* name;
    bool hdd;
    bool removable;
};

TypeName typeName(unsigned type)
{
    switch (type) {
        case platform::DriveRemovable:
            return {"Removable", false, true};
        case platform::DriveFixed:
            return {"HDD", true, false};
        case platform::DriveRemote:
            return {"Network", false, false};
        case platform::DriveCdRom:
            return {"CD-ROM", false, false};
        case platform::DriveRamDisk:
            return {"RamDisk", false, false};
        default:
            return {"Unknown", false, false};
    }
}

std::string serialText(std::uint32_t serial)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08" PRIX32, serial);
    return buf;
}

// Clusters to bytes, held to what a drive line can carry so that every surveyed drive can be
// saved and read back.
std::int64_t sizeOf(std::uint64_t clusters, const platform::DiskFreeSpace& space)
{
    // Two 32-bit counts always fit 64 bits; the clusters are checked against the cap before they
    // are multiplied, so the product never wraps.
    const std::uint64_t clusterBytes = std::uint64_t{space.bytesPerSector} * space.sectorsPerCluster;
    if (clusterBytes == 0) return 0;
    constexpr auto cap = static_cast<std::uint64_t>(MaxDriveSize);
    if (clusters > cap / clusterBytes) return MaxDriveSize;
    return static_cast<std::int64_t>(clusters * clusterBytes);
}

std::string gigabytes(std::int64_t bytes) { return TDiskDriveList::SizeText(bytes) + " GB"; }

}  // namespace

void TDiskDriveList::Survey(bool HddOnly)
{
    const platform::DriveQuery& query = platform::driveQuery();
    const double surveyTime = timer::Now();
    DriveL.Clear();
    surveyed_.clear();
    for (const std::string& root : query.rootPaths()) {
        const unsigned type = query.driveType(root);
        if (type < platform::DriveRemovable) continue;
        TDiskDriveRec rec;
        if (HddOnly && type != platform::DriveFixed) continue;
        const TypeName t = typeName(type);
        rec.DriveType = t.name;
        rec.IsHdd = t.hdd;
        rec.IsRemovable = t.removable;
        rec.Drive = root;

        // A failed query leaves these starting values: no label, serial 0, no sizes.
        platform::VolumeInformation volume;
        query.volumeInformation(root, volume);
        rec.VolumeName = volume.volumeName;
        rec.FileSystem = volume.fileSystem;
        rec.SerialNo = serialText(volume.serialNumber);

        platform::DiskFreeSpace space;
        query.diskFreeSpace(root, space);
        rec.TotalSize = sizeOf(space.totalClusters, space);
        rec.FreeSize = std::min(sizeOf(space.freeClusters, space), rec.TotalSize);
        rec.UsedSize = rec.TotalSize - rec.FreeSize;

        rec.NoSleep = false;
        rec.SurveyTime = surveyTime;
        DriveL.AddRec(rec);
        if (const std::optional<platform::VolumeId> id = query.volumeId(root)) surveyed_[root] = *id;
    }
}

void TDiskDriveList::SurveyHdd() { Survey(true); }

bool TDiskDriveList::StillMounted(const TDiskDriveRec& rec) const
{
    const auto it = surveyed_.find(rec.Drive);
    if (it == surveyed_.end()) return false;
    const std::optional<platform::VolumeId> now = platform::driveQuery().volumeId(rec.Drive);
    return now && now->sameVolume(it->second);
}

bool TDiskDriveList::SameDrive(const TDiskDriveRec& a, const TDiskDriveRec& b)
{
    return a.VolumeName == b.VolumeName && a.DriveType == b.DriveType && a.SerialNo == b.SerialNo &&
           a.FileSystem == b.FileSystem && a.TotalSize == b.TotalSize;
}

int TDiskDriveList::FindDrive(const TDiskDriveRec& r)
{
    for (int i = 0; i < DriveL.Count(); ++i) {
        DriveL.SelectRec(i);
        if (SameDrive(DriveL.Current, r)) return i;
    }
    return -1;
}

void TDiskDriveList::MarkNoSleep(const std::string& text)
{
    TDiskDriveL other;
    other.SetText(text);
    for (int j = 0; j < other.Count(); ++j) {
        other.SelectRec(j);
        const int i = FindDrive(other.Current);
        if (i != -1) {
            DriveL.SelectRec(i);
            DriveL.Current.NoSleep = true;
            DriveL.StoreRec();
        }
    }
}

void TDiskDriveList::AddNoSleep(const std::string& text)
{
    TDiskDriveL other;
    other.SetText(text);
    for (int j = 0; j < other.Count(); ++j) {
        other.SelectRec(j);
        if (other.Current.NoSleep && FindDrive(other.Current) == -1) DriveL.AddRec(other.Current);
    }
}

std::string TDiskDriveList::NoSleepLetters()
{
    std::string letters;
    for (int i = 0; i < DriveL.Count(); ++i) {
        DriveL.SelectRec(i);
        if (DriveL.Current.NoSleep && !DriveL.Current.Drive.empty())
            letters += platform::driveLetter(DriveL.Current.Drive) + " ";
    }
    return letters;
}

std::string TDiskDriveList::SizeText(std::int64_t bytes)
{
    // The order of the divisions decides where each tenth begins; keep it.
    const std::int64_t t = bytes / 1024 * 10 / 1024 / 1024;
    // Only a damaged list holds a negative size; it still reads as a number.
    const std::string sign = t < 0 ? "-" : "";
    const std::int64_t tenths = t < 0 ? -t : t;
    if (tenths < 10) return sign + "0." + std::to_string(tenths);
    TStringEx se;
    SetStr(se, std::to_string(tenths));
    std::string last;
    GetRight(se, 1, last);
    DropRight(se, 1);
    return sign + se.Str + "." + last;
}

namespace {

// Column 1 of both lines: a blank and the drive. A mount point too long for the column shows
// the end of its path, which tells drives apart (/media/disk/a/ and /media/disk/b/), marked
// ".." where it was cut and followed by a blank, so it does not run into the next column.
std::string driveColumn(const std::string& drive)
{
    constexpr std::size_t Width = 11;
    TStringEx se;
    SetStr(se, " " + drive);
    if (Cells(se.Str) > Width) {
        std::string path = drive;
        if (path.size() > 1 && path.back() == '/') path.pop_back();
        SetStr(se, path);
        KeepRight(se, Width - 4);
        SetStr(se, " .." + se.Str + " ");
    }
    FitLeft(se, Width);
    return se.Str;
}

}  // namespace

std::string TDiskDriveList::CurrentDriveLine(const TDiskDriveRec& rec)
{
    TStringEx se;
    SetStr(se, driveColumn(rec.Drive));
    AddLeft(se, 15, rec.VolumeName);
    AddRight(se, 10, gigabytes(rec.TotalSize));
    AddRight(se, 15, gigabytes(rec.UsedSize));
    AddRight(se, 14, gigabytes(rec.FreeSize));
    AddLeft(se, 22, "         " + rec.FileSystem);
    AddLeft(se, 22, rec.SerialNo);
    return se.Str;
}

std::string TDiskDriveList::SavedDriveLine(const TDiskDriveRec& rec)
{
    TStringEx se;
    SetStr(se, driveColumn(rec.Drive));
    AddLeft(se, 15, rec.VolumeName);
    AddRight(se, 10, gigabytes(rec.TotalSize));
    AddLeft(se, 23, "          " + rec.FileSystem);
    AddLeft(se, 22, rec.SerialNo);
    AddLeft(se, 22, timer::DateTimeText(rec.SurveyTime));
    return se.Str;
}

}  // namespace nosleep
