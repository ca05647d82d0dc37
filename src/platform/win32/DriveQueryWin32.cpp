// The drive queries on Windows: the drive letters the system reports and its own volume calls.
#include <windows.h>

#include <cstdio>

#include "platform/DriveQuery.h"
#include "platform/win32/Win32Text.h"

namespace platform {

namespace {

// No "insert a disk" box for an empty floppy or card reader while the survey asks.
class QuietErrors {
public:
    QuietErrors() { ::SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &old_); }
    ~QuietErrors() { ::SetThreadErrorMode(old_, nullptr); }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    DWORD old_ = 0;
};

std::wstring wideRoot(const std::string& root)
{
    std::wstring w = win32::widePath(root);
    if (!w.empty() && w.back() != L'\\') w += L'\\';
    return w;
}

class Win32DriveQuery final : public DriveQuery {
public:
    std::vector<std::string> rootPaths() const override
    {
        std::vector<std::string> roots;
        std::wstring buf(1024, L'\0');
        DWORD n = ::GetLogicalDriveStringsW(static_cast<DWORD>(buf.size()), buf.data());
        if (n > buf.size()) {
            buf.assign(n + 1, L'\0');
            n = ::GetLogicalDriveStringsW(static_cast<DWORD>(buf.size()), buf.data());
        }
        if (n == 0 || n > buf.size()) return roots;
        // "A:\", NUL, "C:\", NUL, ..., NUL: already in letter order.
        for (const wchar_t* p = buf.c_str(); *p != L'\0'; p += std::wcslen(p) + 1) roots.push_back(win32::narrow(p));
        return roots;
    }

    unsigned driveType(const std::string& root) const override
    {
        return static_cast<unsigned>(::GetDriveTypeW(wideRoot(root).c_str()));
    }

    bool volumeInformation(const std::string& root, VolumeInformation& info) const override
    {
        const QuietErrors quiet;
        wchar_t name[MAX_PATH + 1] = {};
        wchar_t fileSystem[MAX_PATH + 1] = {};
        DWORD serial = 0;
        if (!::GetVolumeInformationW(wideRoot(root).c_str(), name, MAX_PATH + 1, &serial, nullptr, nullptr,
                                     fileSystem, MAX_PATH + 1))
            return false;
        info.volumeName = win32::narrow(name);
        info.fileSystem = win32::narrow(fileSystem);
        info.serialNumber = serial;
        return true;
    }

    bool diskFreeSpace(const std::string& root, DiskFreeSpace& space) const override
    {
        const QuietErrors quiet;
        const std::wstring w = wideRoot(root);
        DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
        if (!::GetDiskFreeSpaceW(w.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters))
            return false;
        // The byte counts are exact beyond the 32-bit cluster counts of the older call, and give
        // what this user may fill (quotas).
        ULARGE_INTEGER available{}, total{}, free{};
        if (!::GetDiskFreeSpaceExW(w.c_str(), &available, &total, &free)) return false;
        const std::uint64_t cluster = static_cast<std::uint64_t>(sectorsPerCluster) * bytesPerSector;
        if (cluster == 0) return false;
        space.sectorsPerCluster = sectorsPerCluster;
        space.bytesPerSector = bytesPerSector;
        space.freeClusters = available.QuadPart / cluster;
        space.totalClusters = total.QuadPart / cluster;
        return true;
    }

    std::optional<VolumeId> volumeId(const std::string& root) const override
    {
        // The volume in the drive now: its serial number tells a replaced disk from the one that
        // was there; the volume's GUID name, where it has one, tells the same disk back.
        VolumeInformation info;
        if (!volumeInformation(root, info)) return std::nullopt;
        VolumeId id;
        char serial[16];
        std::snprintf(serial, sizeof serial, "%04X-%04X", static_cast<unsigned>(info.serialNumber >> 16),
                      static_cast<unsigned>(info.serialNumber & 0xFFFF));
        if (info.serialNumber != 0) id.uuid = serial;
        wchar_t guid[64] = {};
        if (::GetVolumeNameForVolumeMountPointW(wideRoot(root).c_str(), guid, 64)) id.device = win32::narrow(guid);
        // A volume without either (some network drives) is known by what it reports of itself.
        if (id.uuid.empty() && id.device.empty()) id.device = root + "|" + info.fileSystem + "|" + info.volumeName;
        return id;
    }
};

}  // namespace

const DriveQuery& systemDriveQuery()
{
    static const Win32DriveQuery query;
    return query;
}

}  // namespace platform
