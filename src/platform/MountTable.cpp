/*
 * Turns the text of /proc/self/mountinfo into a list of drives. parseMountInfo splits the text
 * into lines and parseLine turns each one into a MountEntry with its escapes decoded.
 * selectVolumes then keeps the last mount on each point and classifies each one through the
 * caller's BlockLookup and IsFolder callbacks. It keeps one volume per device number and returns
 * the volumes sorted by mount point. serialFromUuid and decodeUdevName are standalone string
 * helpers for the probing code that uses these volumes.
 */
#include "platform/MountTable.h"

#include <algorithm>
#include <array>
#include <map>

#include "platform/DriveQuery.h"

namespace platform::mounts {

namespace {

// Network shares, as the kernel or FUSE names them.
constexpr std::array networkTypes{
    std::string_view{"nfs"},         std::string_view{"nfs4"},
    std::string_view{"cifs"},        std::string_view{"smb3"},
    std::string_view{"smbfs"},       std::string_view{"ncpfs"},
    std::string_view{"afs"},         std::string_view{"ceph"},
    std::string_view{"glusterfs"},   std::string_view{"9p"},
    std::string_view{"davfs"},       std::string_view{"fuse.sshfs"},
    std::string_view{"fuse.rclone"}, std::string_view{"fuse.s3fs"},
    std::string_view{"fuse.davfs2"}, std::string_view{"fuse.glusterfs"},
};

// Formats that are read-only images by construction: on a loop device they are packages
// or disc images, not disks anyone writes to.
constexpr std::array imageTypes{std::string_view{"squashfs"}, std::string_view{"iso9660"}, std::string_view{"erofs"},
                                std::string_view{"cramfs"}};

template <std::size_t N>
bool isOneOf(const std::array<std::string_view, N>& set, std::string_view s)
{
    return std::find(set.begin(), set.end(), s) != set.end();
}

// mountinfo writes blank, tab, newline and backslash as \ooo.
std::string unescapeOctal(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    const auto isOct = [](char c) { return c >= '0' && c <= '7'; };
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() && isOct(s[i + 1]) && isOct(s[i + 2]) && isOct(s[i + 3])) {
            // Three octal digits make one byte: "\040" gives (0<<6)|(4<<3)|0 = 32, a blank.
            out += static_cast<char>(((s[i + 1] - '0') << 6) | ((s[i + 2] - '0') << 3) | (s[i + 3] - '0'));
            i += 3;
            continue;
        }
        out += s[i];
    }
    return out;
}

// Splits on blanks only, so a run of blanks yields no empty fields; tabs stay inside fields.
std::vector<std::string_view> splitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

bool parseUnsigned(std::string_view s, unsigned& value)
{
    // At most nine digits, so the value stays below 10^9 and cannot overflow a 32-bit unsigned.
    if (s.empty() || s.size() > 9) return false;
    value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return true;
}

std::optional<MountEntry> parseLine(std::string_view line)
{
    // id parent major:minor root mount-point options [optional fields...] - fstype source super-options
    const std::vector<std::string_view> f = splitFields(line);
    const auto dash = std::find(f.begin(), f.end(), std::string_view{"-"});
    // The separator "-" must have at least the six fixed fields before it and fstype, source and
    // super-options after it; otherwise the line is skipped.
    if (f.size() < 6 || dash == f.end() || dash - f.begin() < 6 || f.end() - dash < 3) return std::nullopt;
    MountEntry e;
    // The field is "major:minor", e.g. "8:1" gives major 8, minor 1; a part that is empty or not
    // decimal rejects the line.
    const std::string_view dev = f[2];
    const std::size_t colon = dev.find(':');
    if (colon == std::string_view::npos || !parseUnsigned(dev.substr(0, colon), e.major) ||
        !parseUnsigned(dev.substr(colon + 1), e.minor))
        return std::nullopt;
    e.root = unescapeOctal(f[3]);
    e.mountPoint = unescapeOctal(f[4]);
    e.fsType = unescapeOctal(*(dash + 1));
    e.source = unescapeOctal(*(dash + 2));
    // Only absolute mount points are kept, so selectVolumes can build the root path with
    // point.back().
    if (e.mountPoint.empty() || e.mountPoint.front() != '/') return std::nullopt;
    return e;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<unsigned> classify(const MountEntry& e, const BlockLookup& lookup, std::string& devicePath)
{
    // Network, tmpfs and ramfs types are decided by name before the lookup, so these volumes get
    // an empty devicePath.
    if (isOneOf(networkTypes, e.fsType)) return DriveRemote;
    if (e.fsType == "tmpfs" || e.fsType == "ramfs") return DriveRamDisk;
    const std::optional<BlockDevice> dev = lookup(e);
    if (!dev) return std::nullopt;  // proc, sysfs, overlay and the like
    // A squashfs, iso9660, erofs or cramfs file system on a loop device is not listed, whatever
    // the device's other flags.
    if (dev->loop && isOneOf(imageTypes, e.fsType)) return std::nullopt;
    devicePath = dev->path;
    // Optical is checked before ram and removable, so a device with several flags gets the first
    // matching type.
    if (dev->optical) return DriveCdRom;
    if (dev->ram) return DriveRamDisk;
    if (dev->removable) return DriveRemovable;
    return DriveFixed;
}

}  // namespace

std::vector<MountEntry> parseMountInfo(std::string_view text)
{
    std::vector<MountEntry> entries;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        const std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (std::optional<MountEntry> e = parseLine(line)) entries.push_back(std::move(*e));
    }
    return entries;
}

std::vector<MountedVolume> selectVolumes(const std::vector<MountEntry>& entries, const BlockLookup& lookup,
                                         const IsFolder& isFolder)
{
    // The last mount on a point hides the ones before it.
    std::map<std::string, const MountEntry*> visible;
    // Entries come in mount order, so a later mount on the same point overwrites the earlier
    // pointer.
    for (const MountEntry& e : entries) visible[e.mountPoint] = &e;

    struct Candidate {
        MountedVolume volume;
        std::size_t rootLength;
    };
    // One drive per file system, keyed by its device number. std::map walks mount points in
    // byte order, which is the survey order, so among equal roots the first point wins.
    std::map<std::pair<unsigned, unsigned>, Candidate> byFileSystem;
    for (const auto& [point, e] : visible) {
        std::string devicePath;
        const std::optional<unsigned> type = classify(*e, lookup, devicePath);
        if (!type || !isFolder(point)) continue;
        MountedVolume v;
        v.mountPoint = point;
        v.rootPath = point.back() == '/' ? point : point + "/";
        v.type = *type;
        v.fsType = e->fsType;
        v.devicePath = devicePath;
        // Anonymous device numbers (major 0) are unique per file system too, so tmpfs and
        // network mounts group the same way.
        const std::size_t rootLength = e->root == "/" ? 0 : e->root.size();
        const auto key = std::make_pair(e->major, e->minor);
        const auto found = byFileSystem.find(key);
        if (found == byFileSystem.end())
            byFileSystem.emplace(key, Candidate{std::move(v), rootLength});
        else if (rootLength < found->second.rootLength)
            found->second = Candidate{std::move(v), rootLength};
    }

    std::vector<MountedVolume> volumes;
    volumes.reserve(byFileSystem.size());
    for (auto& [key, c] : byFileSystem) volumes.push_back(std::move(c.volume));
    // byFileSystem is ordered by device number, so the volumes are sorted again by mount point.
    std::sort(volumes.begin(), volumes.end(),
              [](const MountedVolume& a, const MountedVolume& b) { return a.mountPoint < b.mountPoint; });
    return volumes;
}

std::uint32_t serialFromUuid(std::string_view uuid)
{
    std::string hex;
    for (char c : uuid) {
        // Only hex digits are kept, so dashes and other separators drop out: "1234-ABCD" becomes
        // "1234ABCD".
        if (hexValue(c) >= 0) hex += c;
    }
    if (hex.empty()) return 0;
    // With 32 or more digits the first 8 are used. A shorter string gives its last 8, or all of
    // them when it has fewer than 8.
    const std::string_view digits = hex.size() >= 32
                                        ? std::string_view(hex).substr(0, 8)
                                        : std::string_view(hex).substr(hex.size() > 8 ? hex.size() - 8 : 0);
    std::uint32_t serial = 0;
    // Each digit shifts in four bits: "1234ABCD" gives 0x1234ABCD. Input with no hex digits
    // returned 0 above.
    for (char c : digits) serial = (serial << 4) | static_cast<std::uint32_t>(hexValue(c));
    return serial;
}

std::string decodeUdevName(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Only the exact form "\x" plus two hex digits is decoded; any other backslash is copied
        // as it stands.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' && hexValue(name[i + 2]) >= 0 &&
            hexValue(name[i + 3]) >= 0) {
            // The two hex digits form one byte: "\x20" gives 2*16+0 = 32, a blank.
            out += static_cast<char>(hexValue(name[i + 2]) * 16 + hexValue(name[i + 3]));
            i += 3;
            continue;
        }
        out += name[i];
    }
    return out;
}

}  // namespace platform::mounts
