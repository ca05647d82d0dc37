#pragma once
// The drives of this machine, surveyed through the platform's drive queries and kept as
// drive lines, with the rules that match drives across two lists and the two fixed-column
// display lines of a drive.
#include <cstdint>
#include <map>
#include <string>

#include "platform/DriveQuery.h"

#include "nosleep/DiskDriveL.h"

namespace nosleep {

class TDiskDriveList {
public:
    TDiskDriveL DriveL;

    // Rebuilds DriveL from the system: one record per drive, in the system's drive order
    // (letter order on Windows, mount-point order on Linux), all with the same SurveyTime.
    // With HddOnly, fixed disks only. A drive that cannot be queried is listed with empty
    // texts, serial "0x00000000" and zero sizes.
    void Survey(bool HddOnly);
    // Survey(true).
    void SurveyHdd();

    // True when the drive's root is still the mount point of the volume the last survey found
    // there. False when it was unmounted (an empty folder left on the system disk), holds
    // another volume now, or was never surveyed: writing there would not reach the drive.
    bool StillMounted(const TDiskDriveRec& rec) const;

    // Same volume: equal VolumeName, DriveType, SerialNo, FileSystem (byte for byte) and
    // TotalSize. Drive letter, free space, flags and survey time take no part.
    static bool SameDrive(const TDiskDriveRec& a, const TDiskDriveRec& b);
    // Index of the first record of DriveL that is the same drive as r, or -1. Leaves the
    // last record examined selected in DriveL.Current.
    int FindDrive(const TDiskDriveRec& r);
    // Sets NoSleep on each own record that is the same drive as a record of the list text;
    // other records keep their NoSleep. Decoding errors of the text are raised.
    void MarkNoSleep(const std::string& text);
    // Appends, exactly as decoded, each record of the list text that has NoSleep and is not
    // yet in DriveL. Nothing is removed. Decoding errors of the text are raised.
    void AddNoSleep(const std::string& text);
    // The letters of the chosen drives in list order, each followed by a blank
    // ("C E " for C:\ and E:\; "/ /home " for mount points); empty when none is chosen.
    std::string NoSleepLetters();

    // Size in gibibytes with one decimal, cut (not rounded): 1073741823 gives "0.9".
    static std::string SizeText(std::int64_t bytes);

    // The 109-cell line of a surveyed drive: drive, label, size, used, free, file system, serial.
    static std::string CurrentDriveLine(const TDiskDriveRec& rec);
    // The 103-cell line of a saved drive: drive, label, size, file system, serial, survey time.
    static std::string SavedDriveLine(const TDiskDriveRec& rec);

private:
    std::map<std::string, platform::VolumeId> surveyed_;  // by root, from the last survey
};

}  // namespace nosleep
