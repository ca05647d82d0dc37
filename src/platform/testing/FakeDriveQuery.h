#pragma once
// A machine described drive by drive, for tests of the drive survey. Installing it makes
// the whole program ask it instead of the system.
#include <optional>
#include <string>
#include <vector>

#include "platform/DriveQuery.h"

namespace platform {

struct FakeDrive {
    std::string root;                         // "C:\" or "/data/"
    unsigned type = DriveFixed;               // the value driveType answers
    std::optional<VolumeInformation> volume;  // nothing: the volume query fails
    std::optional<DiskFreeSpace> space;       // nothing: the free-space query fails
    std::string device;                       // the device of its volume; empty: made from the root
};

class FakeDriveQuery final : public DriveQuery {
public:
    // Installs itself as the program's drive query for its lifetime.
    FakeDriveQuery();
    ~FakeDriveQuery() override;
    FakeDriveQuery(const FakeDriveQuery&) = delete;
    FakeDriveQuery& operator=(const FakeDriveQuery&) = delete;

    // Adds a drive or replaces the one with the same root.
    void add(FakeDrive drive);
    // Takes the drive with that root away (as if unplugged).
    void remove(const std::string& root);

    // A fixed disk whose queries succeed, with exactly these sizes in bytes.
    static FakeDrive fixedDisk(const std::string& root, const std::string& label, std::uint32_t serial,
                               const std::string& fileSystem, std::uint64_t totalBytes, std::uint64_t freeBytes);

    // Roots in byte order, so "A:\" to "Z:\" come in letter order.
    std::vector<std::string> rootPaths() const override;
    unsigned driveType(const std::string& root) const override;
    bool volumeInformation(const std::string& root, VolumeInformation& info) const override;
    bool diskFreeSpace(const std::string& root, DiskFreeSpace& space) const override;
    // The drive's device, and the UUID its serial number stands for; nothing once removed.
    std::optional<VolumeId> volumeId(const std::string& root) const override;

    // How many times volumeInformation and diskFreeSpace were asked, to check what a survey skips.
    int volumeQueries() const { return volumeQueries_; }
    int spaceQueries() const { return spaceQueries_; }

private:
    const FakeDrive* find(const std::string& root) const;

    std::vector<FakeDrive> drives_;
    mutable int volumeQueries_ = 0;
    mutable int spaceQueries_ = 0;
};

}  // namespace platform
