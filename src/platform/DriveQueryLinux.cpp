// The drive queries on Linux: drives are the mounted file systems of the mount table.
#include <blkid/blkid.h>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

#include "platform/DriveQuery.h"
#include "platform/LoadedLibrary.h"
#include "platform/MountTable.h"

namespace platform {

namespace {

using mounts::BlockDevice;
using mounts::MountedVolume;
using mounts::MountEntry;

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string firstLine(const std::string& path)
{
    std::string text = readFile(path);
    const std::size_t nl = text.find('\n');
    if (nl != std::string::npos) text.resize(nl);
    return text;
}

std::string realPath(const std::string& path)
{
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}

std::string baseName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool startsWith(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// The block device under a mount, found through its source node or, for sources such as
// /dev/root that have no node, through the device number the mount table gives.
std::optional<BlockDevice> lookupBlockDevice(const MountEntry& e)
{
    dev_t dev = 0;
    std::string path;
    struct stat st {};
    if (!e.source.empty() && e.source.front() == '/' && ::stat(e.source.c_str(), &st) == 0 && S_ISBLK(st.st_mode)) {
        dev = st.st_rdev;
        path = e.source;
    } else if (e.major != 0) {
        dev = makedev(e.major, e.minor);
    } else {
        return std::nullopt;
    }

    const std::string sysLink = "/sys/dev/block/" + std::to_string(major(dev)) + ":" + std::to_string(minor(dev));
    const std::string sysDir = realPath(sysLink);
    if (sysDir.empty()) return std::nullopt;
    if (path.empty()) {
        for (std::istringstream uevent(readFile(sysDir + "/uevent")); uevent;) {
            std::string line;
            std::getline(uevent, line);
            if (startsWith(line, "DEVNAME=")) path = "/dev/" + line.substr(8);
        }
    }
    // A partition's disk is the folder above it.
    const bool partition = ::access((sysDir + "/partition").c_str(), F_OK) == 0;
    const std::string diskDir = partition ? sysDir.substr(0, sysDir.rfind('/')) : sysDir;
    const std::string disk = baseName(diskDir);

    BlockDevice b;
    b.path = path;
    b.loop = startsWith(disk, "loop") || major(dev) == 7;
    b.optical = startsWith(disk, "sr") || major(dev) == 11 || firstLine(diskDir + "/device/type") == "5";
    b.ram = startsWith(disk, "zram") || startsWith(disk, "ram");
    b.removable = firstLine(diskDir + "/removable") == "1";
    return b;
}

bool isFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Looks for the link in a /dev/disk/by-* folder that points at the device; gives its
// decoded name. False when the folder is missing or holds no such link.
bool findUdevName(const char* folder, dev_t dev, std::string& name)
{
    struct CloseDir {
        void operator()(DIR* d) const { ::closedir(d); }
    };
    const std::unique_ptr<DIR, CloseDir> dir(::opendir(folder));
    if (!dir) return false;
    while (const dirent* ent = ::readdir(dir.get())) {
        if (ent->d_name[0] == '.') continue;
        struct stat st {};
        const std::string link = std::string(folder) + "/" + ent->d_name;
        if (::stat(link.c_str(), &st) == 0 && S_ISBLK(st.st_mode) && st.st_rdev == dev) {
            name = mounts::decodeUdevName(ent->d_name);
            return true;
        }
    }
    return false;
}

struct Identity {
    std::string label;
    std::string uuid;
    std::string type;
};

namespace {

// libblkid reads a superblock only where udev keeps no links, so it is loaded then, not at start.
struct BlkidLibrary : LoadedLibrary {
    decltype(&::blkid_new_probe_from_filename) new_probe_from_filename = nullptr;
    decltype(&::blkid_probe_enable_superblocks) probe_enable_superblocks = nullptr;
    decltype(&::blkid_probe_set_superblocks_flags) probe_set_superblocks_flags = nullptr;
    decltype(&::blkid_do_safeprobe) do_safeprobe = nullptr;
    decltype(&::blkid_probe_lookup_value) probe_lookup_value = nullptr;
    decltype(&::blkid_free_probe) free_probe = nullptr;

    // Without it no label is read, as for a device this user cannot read.
    BlkidLibrary() : LoadedLibrary(PLOVENIX_BLKID_SONAME, "the block device library")
    {
        find(new_probe_from_filename, "blkid_new_probe_from_filename");
        find(probe_enable_superblocks, "blkid_probe_enable_superblocks");
        find(probe_set_superblocks_flags, "blkid_probe_set_superblocks_flags");
        find(do_safeprobe, "blkid_do_safeprobe");
        find(probe_lookup_value, "blkid_probe_lookup_value");
        find(free_probe, "blkid_free_probe");
    }
};

const BlkidLibrary& blkid()
{
    static const BlkidLibrary library;
    return library;
}

}  // namespace

// Label and UUID from udev's links where udev runs, else read from the superblock.
Identity identify(const std::string& devicePath)
{
    Identity id;
    struct stat st {};
    if (devicePath.empty() || ::stat(devicePath.c_str(), &st) != 0 || !S_ISBLK(st.st_mode)) return id;
    if (findUdevName("/dev/disk/by-uuid", st.st_rdev, id.uuid)) {
        findUdevName("/dev/disk/by-label", st.st_rdev, id.label);
        return id;
    }
    const BlkidLibrary& lib = blkid();
    if (!lib.usable()) return id;
    const blkid_probe pr = lib.new_probe_from_filename(devicePath.c_str());
    if (!pr) return id;  // not readable by this user: no label, serial 0
    lib.probe_enable_superblocks(pr, 1);
    lib.probe_set_superblocks_flags(pr, BLKID_SUBLKS_LABEL | BLKID_SUBLKS_UUID | BLKID_SUBLKS_TYPE);
    if (lib.do_safeprobe(pr) == 0) {
        const auto value = [&lib, pr](const char* name) {
            const char* data = nullptr;
            std::size_t len = 0;
            if (lib.probe_lookup_value(pr, name, &data, &len) == 0 && data)
                return std::string(data);  // zero-terminated; len counts the terminator
            return std::string();
        };
        id.label = value("LABEL");
        id.uuid = value("UUID");
        id.type = value("TYPE");
    }
    lib.free_probe(pr);
    return id;
}

// A label ends up in a line of a list file and in a list box: a line break or other
// control character in it would split or garble the line, so it shows as a blank.
std::string printableLabel(std::string label)
{
    for (char& c : label) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) c = ' ';
    }
    return label;
}

class LinuxDriveQuery final : public DriveQuery {
public:
    std::vector<std::string> rootPaths() const override
    {
        std::vector<std::string> roots;
        for (const MountedVolume& v : refresh()) roots.push_back(v.rootPath);
        return roots;
    }

    unsigned driveType(const std::string& root) const override
    {
        const std::optional<MountedVolume> v = find(root);
        return v ? v->type : DriveNoRootDir;
    }

    bool volumeInformation(const std::string& root, VolumeInformation& info) const override
    {
        const std::optional<MountedVolume> v = find(root);
        if (!v || !isFolder(v->mountPoint)) return false;
        const Identity id = identify(v->devicePath);
        info.volumeName = printableLabel(id.label);
        // FUSE drivers (ntfs-3g) mount as "fuseblk"; the superblock knows the real format.
        info.fileSystem = v->fsType == "fuseblk" && !id.type.empty() ? id.type : v->fsType;
        info.serialNumber = mounts::serialFromUuid(id.uuid);
        return true;
    }

    bool diskFreeSpace(const std::string& root, DiskFreeSpace& space) const override
    {
        const std::optional<MountedVolume> v = find(root);
        struct statvfs sv {};
        if (!v || ::statvfs(v->mountPoint.c_str(), &sv) != 0 || sv.f_frsize == 0 || sv.f_frsize > UINT32_MAX)
            return false;
        space.sectorsPerCluster = 1;
        space.bytesPerSector = static_cast<std::uint32_t>(sv.f_frsize);
        space.totalClusters = sv.f_blocks;
        space.freeClusters = sv.f_bavail;  // what this user may still write, as df shows it
        return true;
    }

    std::optional<VolumeId> volumeId(const std::string& root) const override
    {
        if (root.empty() || root.back() != '/') return std::nullopt;
        const std::string mountPoint = root.size() > 1 ? root.substr(0, root.size() - 1) : root;
        // The last mount on a point is the one seen there; earlier ones are hidden under it.
        std::optional<MountEntry> seen;
        for (MountEntry& e : mounts::parseMountInfo(readFile("/proc/self/mountinfo")))
            if (e.mountPoint == mountPoint) seen = std::move(e);
        if (!seen) return std::nullopt;
        VolumeId id;
        id.device = std::to_string(seen->major) + ":" + std::to_string(seen->minor);
        if (const std::optional<BlockDevice> b = lookupBlockDevice(*seen)) id.uuid = identify(b->path).uuid;
        return id;
    }

private:
    // One survey asks for the roots first and then about each of them; the mount table read
    // for the roots answers the questions that follow, and is read again for a root it lacks.
    std::vector<MountedVolume> refresh() const
    {
        std::vector<MountedVolume> volumes = mounts::selectVolumes(
            mounts::parseMountInfo(readFile("/proc/self/mountinfo")), lookupBlockDevice, isFolder);
        const std::lock_guard lock(mutex_);
        volumes_ = volumes;
        return volumes;
    }

    std::optional<MountedVolume> findIn(const std::vector<MountedVolume>& volumes, const std::string& root) const
    {
        for (const MountedVolume& v : volumes) {
            if (v.rootPath == root) return v;
        }
        return std::nullopt;
    }

    std::optional<MountedVolume> find(const std::string& root) const
    {
        {
            const std::lock_guard lock(mutex_);
            if (std::optional<MountedVolume> v = findIn(volumes_, root)) return v;
        }
        return findIn(refresh(), root);
    }

    mutable std::mutex mutex_;
    mutable std::vector<MountedVolume> volumes_;
};

}  // namespace

const DriveQuery& systemDriveQuery()
{
    static const LinuxDriveQuery query;
    return query;
}

}  // namespace platform
