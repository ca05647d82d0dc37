#pragma once
// The three questions the drive survey asks the system about a root path, and the list of
// root paths worth asking about. Replaceable for tests (FakeDriveQuery).
//
// Root paths are what the drive record keeps as its `Drive`: "C:\" style on Windows; on
// Linux the mount point followed by "/" ("/" for the root file system).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Drive type values, numbered as the survey's type table numbers them.
enum DriveTypeValue : unsigned {
    DriveUnknown = 0,    // type cannot be determined
    DriveNoRootDir = 1,  // nothing there
    DriveRemovable = 2,
    DriveFixed = 3,
    DriveRemote = 4,
    DriveCdRom = 5,
    DriveRamDisk = 6,
};

struct VolumeInformation {
    std::string volumeName;          // label, UTF-8; empty when there is none
    std::string fileSystem;          // file system name as the system reports it
    std::uint32_t serialNumber = 0;  // 0 when the volume has none
};

// Counts from which the sizes are multiplied out: clusters x bytes per sector x sectors
// per cluster. The cluster counts are 64-bit so that volumes beyond 16 TiB stay exact.
struct DiskFreeSpace {
    std::uint32_t sectorsPerCluster = 0;
    std::uint32_t bytesPerSector = 0;
    std::uint64_t freeClusters = 0;  // clusters the user may still fill
    std::uint64_t totalClusters = 0;
};

// Which volume is mounted at a root right now: its device number ("8:17") and its file-system
// UUID (empty when it has none or it cannot be read).
struct VolumeId {
    std::string device;
    std::string uuid;

    // The same volume: the same device, or the same UUID (a disk plugged in again may get
    // another device number).
    bool sameVolume(const VolumeId& other) const
    {
        return (!device.empty() && device == other.device) || (!uuid.empty() && uuid == other.uuid);
    }
};

class DriveQuery {
public:
    virtual ~DriveQuery() = default;

    // Root paths to survey, in survey order (A:\ to Z:\ on Windows, mount-point order on
    // Linux). A root listed here may still turn out to hold no drive.
    virtual std::vector<std::string> rootPaths() const = 0;

    // One of the DriveTypeValue numbers (a value above 6 is possible and means "other").
    virtual unsigned driveType(const std::string& root) const = 0;

    // Fills `info` and returns true, or returns false and leaves `info` untouched, for
    // example for a volume that is not ready.
    virtual bool volumeInformation(const std::string& root, VolumeInformation& info) const = 0;

    // Fills `space` and returns true, or returns false and leaves `space` untouched.
    virtual bool diskFreeSpace(const std::string& root, DiskFreeSpace& space) const = 0;

    // The volume mounted at root now, read afresh from the mount table; nothing when root is
    // not (or no longer) the mount point of a volume, for example once it has been unmounted
    // and only the empty folder is left.
    virtual std::optional<VolumeId> volumeId(const std::string& root) const = 0;
};

// The drive query the program uses: the system's unless a test installed another.
const DriveQuery& driveQuery();

// Installs a drive query (nullptr restores the system's). The caller keeps ownership.
void setDriveQuery(const DriveQuery* q);

// The system's drive query (the mount table on Linux).
const DriveQuery& systemDriveQuery();

// The short name a user knows a drive by: the letter of "C:\" (C), or a mount point
// without its trailing "/" ("/" for the root). Empty for an empty root.
std::string driveLetter(std::string_view root);

}  // namespace platform
