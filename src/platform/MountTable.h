#pragma once
// The Linux mount table read as a list of drives: which mounts count as drives, of what
// type, under which root path. Pure text and rule work, so it can be checked against any
// mount table; DriveQueryLinux.cpp feeds it the live one.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::mounts {

// One line of /proc/self/mountinfo, escapes (\040 and the like) decoded.
struct MountEntry {
    unsigned major = 0;  // the file system's device number, shared by all its mounts
    unsigned minor = 0;
    std::string root;  // the folder of the file system that is mounted ("/" for all of it)
    std::string mountPoint;
    std::string fsType;
    std::string source;
};

// Parses mountinfo text; lines that do not have the mountinfo shape are skipped.
std::vector<MountEntry> parseMountInfo(std::string_view text);

// What the block layer says about the device under a mount.
struct BlockDevice {
    std::string path;        // device node to probe, e.g. /dev/sda1
    bool removable = false;  // the disk reports removable media
    bool optical = false;    // a CD/DVD/BD drive
    bool loop = false;       // a loop device (a file used as a disk)
    bool ram = false;        // a RAM-backed disk (zram, brd)
};

// A mount that is listed as a drive.
struct MountedVolume {
    std::string rootPath;  // mount point followed by "/" ("/" for the root file system)
    std::string mountPoint;
    unsigned type = 0;  // a DriveTypeValue
    std::string fsType;
    std::string devicePath;  // empty when not on a block device
};

// The block device under a mount, or nothing for a file system without one (proc, overlay...).
using BlockLookup = std::function<std::optional<BlockDevice>(const MountEntry&)>;
// Whether a mount point is a folder (bind mounts of single files are not drives).
using IsFolder = std::function<bool(const std::string&)>;

// The drives of a mount table, in mount-point order: one per mounted file system on a
// block device, network share, tmpfs or ramfs; pseudo file systems and read-only images on
// loop devices are left out. A mount hidden by a later one on the same point does not
// count, and a file system mounted at several places is listed once, preferring the mount
// of its whole tree.
std::vector<MountedVolume> selectVolumes(const std::vector<MountEntry>& entries, const BlockLookup& lookup,
                                         const IsFolder& isFolder);

// The 32-bit volume serial number carried by a file-system UUID: the first 8 hex digits of
// a 128-bit UUID, the last 8 of a shorter serial (FAT "1234-ABCD", NTFS 64-bit). 0 for none.
std::uint32_t serialFromUuid(std::string_view uuid);

// Undoes udev's \xHH escaping of the names in /dev/disk/by-label.
std::string decodeUdevName(std::string_view name);

}  // namespace platform::mounts
