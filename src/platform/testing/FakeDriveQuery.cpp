/*
 * Stands in for the program's drive queries while it exists, installing itself in the constructor
 * and clearing itself in the destructor. It keeps a list of FakeDrive records, one per root, and
 * answers type, volume, free-space and volume-id questions from that list. It counts volume and
 * free-space queries, so tests can check how often they were made.
 */
#include "platform/testing/FakeDriveQuery.h"

#include <algorithm>

namespace platform {

FakeDriveQuery::FakeDriveQuery() { setDriveQuery(this); }

FakeDriveQuery::~FakeDriveQuery() { setDriveQuery(nullptr); }

void FakeDriveQuery::add(FakeDrive drive)
{
    // Removing first keeps each root at most once; adding a known root replaces it and moves it to
    // the end.
    remove(drive.root);
    drives_.push_back(std::move(drive));
}

void FakeDriveQuery::remove(const std::string& root)
{
    std::erase_if(drives_, [&](const FakeDrive& d) { return d.root == root; });
}

FakeDrive FakeDriveQuery::fixedDisk(const std::string& root, const std::string& label, std::uint32_t serial,
                                    const std::string& fileSystem, std::uint64_t totalBytes, std::uint64_t freeBytes)
{
    // Example: 1073741824 total bytes give 262144 clusters of 8 × 512 bytes, while 10000 free
    // bytes make both sizes use one-byte clusters.
    FakeDrive d;
    d.root = root;
    d.type = DriveFixed;
    d.volume = VolumeInformation{label, fileSystem, serial};
    // 8 sectors of 512 bytes per cluster where the sizes allow it, so the survey's
    // multiplication is exercised; single-byte clusters keep any other size exact.
    if (totalBytes % 4096 == 0 && freeBytes % 4096 == 0)
        d.space = DiskFreeSpace{8, 512, freeBytes / 4096, totalBytes / 4096};
    else
        d.space = DiskFreeSpace{1, 1, freeBytes, totalBytes};
    return d;
}

std::vector<std::string> FakeDriveQuery::rootPaths() const
{
    std::vector<std::string> roots;
    for (const FakeDrive& d : drives_) roots.push_back(d.root);
    // Sorted, so the order does not depend on the order of add() calls.
    std::sort(roots.begin(), roots.end());
    return roots;
}

const FakeDrive* FakeDriveQuery::find(const std::string& root) const
{
    const auto it = std::find_if(drives_.begin(), drives_.end(), [&](const FakeDrive& d) { return d.root == root; });
    // Points into drives_, so it is valid only until the next add() or remove().
    return it == drives_.end() ? nullptr : &*it;
}

unsigned FakeDriveQuery::driveType(const std::string& root) const
{
    const FakeDrive* d = find(root);
    // An unknown root answers DriveNoRootDir.
    return d ? d->type : DriveNoRootDir;
}

bool FakeDriveQuery::volumeInformation(const std::string& root, VolumeInformation& info) const
{
    // Counted even when the root is unknown or has no data.
    ++volumeQueries_;
    const FakeDrive* d = find(root);
    if (!d || !d->volume) return false;
    info = *d->volume;
    return true;
}

bool FakeDriveQuery::diskFreeSpace(const std::string& root, DiskFreeSpace& space) const
{
    ++spaceQueries_;
    const FakeDrive* d = find(root);
    if (!d || !d->space) return false;
    space = *d->space;
    return true;
}

std::optional<VolumeId> FakeDriveQuery::volumeId(const std::string& root) const
{
    const FakeDrive* d = find(root);
    if (!d) return std::nullopt;
    VolumeId id;
    // With no device set, the id is "fake:" followed by the root; uuid is set only for a nonzero
    // serial number.
    id.device = d->device.empty() ? "fake:" + d->root : d->device;
    if (d->volume && d->volume->serialNumber != 0) id.uuid = std::to_string(d->volume->serialNumber);
    return id;
}

}  // namespace platform
