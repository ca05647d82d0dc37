/*
 * Tests for turning mountinfo-format text into drive volumes, run on fixed text so the results do
 * not depend on the machine. parseMountInfo turns the text into MountEntry rows. selectVolumes
 * takes those rows plus two injected checks, a block-device lookup by source and a folder test by
 * path, and returns MountedVolume records ordered by root path. serialFromUuid, decodeUdevName and
 * driveLetter are each checked against a table of inputs and expected outputs.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/DriveQuery.h"
#include "platform/MountTable.h"

namespace platform::mounts {
namespace {

// A desktop with the usual mix: disks, a USB stick, a DVD, snaps, a disk image, a NAS,
// tmpfs, pseudo file systems, a bind mount, btrfs subvolumes and an over-mounted point.
const char* const DesktopMountInfo =
    "22 1 0:21 / /proc rw,nosuid - proc proc rw\n"
    "23 1 0:22 / /sys rw,nosuid - sysfs sysfs rw\n"
    "25 1 0:30 /@ / rw,relatime shared:1 - btrfs /dev/nvme0n1p2 rw,subvol=/@\n"
    "26 25 0:30 /@home /home rw,relatime shared:2 - btrfs /dev/nvme0n1p2 rw,subvol=/@home\n"
    "27 25 259:1 / /boot/efi rw,relatime shared:3 - vfat /dev/nvme0n1p1 rw\n"
    "28 25 0:24 / /run rw,nosuid - tmpfs tmpfs rw\n"
    "29 25 0:25 / /dev/shm rw - tmpfs tmpfs rw\n"
    "30 25 0:26 / /dev/shm rw - tmpfs tmpfs rw\n"
    "31 25 7:0 / /snap/core/123 ro - squashfs /dev/loop0 ro\n"
    "32 25 7:1 / /mnt/image rw - ext4 /dev/loop1 rw\n"
    "33 25 7:2 / /mnt/iso ro - iso9660 /dev/loop2 ro\n"
    "34 25 8:17 / /media/usb\\040stick rw,nosuid master:4 - vfat /dev/sdb1 rw\n"
    "35 25 11:0 / /media/dvd ro - iso9660 /dev/sr0 ro\n"
    "36 25 0:50 / /mnt/nas rw - nfs4 nas:/export rw\n"
    "37 25 8:1 / /data rw - ext4 /dev/sda1 rw\n"
    "38 25 8:1 /projects /srv/projects rw - ext4 /dev/sda1 rw\n"
    "39 25 8:2 /hosts /etc/hosts rw - ext4 /dev/sda2 rw\n"
    "40 25 252:0 / /mnt/ramdisk rw - ext4 /dev/zram0 rw\n"
    "41 25 0:60 / /mnt/share rw - cifs //pc/share rw\n"
    "42 25 0:61 / /var/lib/docker/overlay2/x/merged rw - overlay overlay rw\n"
    "43 25 8:3 / /mnt/old rw - ext4 /dev/sda3 rw\n"
    "44 25 0:62 / /mnt/old rw - tmpfs tmpfs rw\n"
    "this line is not a mount\n"
    "45 25 8:4 / relative rw - ext4 /dev/sda4 rw\n";

// What the block layer would say, by source.
std::optional<BlockDevice> fakeLookup(const MountEntry& e)
{
    // Sources absent from this table (tmpfs, proc, network shares, overlay) get no block device.
    // The flags are given by position; the expected types line up with /dev/sdb1's flag as
    // removable, /dev/sr0's two as CD-ROM, the loop flag and /dev/zram0's as RAM disk.
    static const std::map<std::string, BlockDevice> devices{
        {"/dev/nvme0n1p2", {"/dev/nvme0n1p2"}},
        {"/dev/nvme0n1p1", {"/dev/nvme0n1p1"}},
        {"/dev/loop0", {"/dev/loop0", false, false, true}},
        {"/dev/loop1", {"/dev/loop1", false, false, true}},
        {"/dev/loop2", {"/dev/loop2", false, false, true}},
        {"/dev/sdb1", {"/dev/sdb1", true}},
        {"/dev/sr0", {"/dev/sr0", true, true}},
        {"/dev/sda1", {"/dev/sda1"}},
        {"/dev/sda2", {"/dev/sda2"}},
        {"/dev/sda3", {"/dev/sda3"}},
        {"/dev/zram0", {"/dev/zram0", false, false, false, true}},
    };
    const auto it = devices.find(e.source);
    if (it == devices.end()) return std::nullopt;
    return it->second;
}

// Every path counts as a folder except /etc/hosts, so the file bind mount of that path is treated
// as a file.
bool folderUnlessHosts(const std::string& path) { return path != "/etc/hosts"; }

TEST(MountTable, ParsesFieldsAndDecodesEscapes)
{
    const std::vector<MountEntry> e = parseMountInfo(DesktopMountInfo);
    // 23 rows have mountinfo shape; row 45 is dropped for its relative mount point, leaving 22.
    // e[2] is row 25 and e[11] is row 34.
    ASSERT_EQ(e.size(), 22u);  // the line without mountinfo shape and the relative point are dropped
    EXPECT_EQ(e[2].major, 0u);
    EXPECT_EQ(e[2].minor, 30u);
    EXPECT_EQ(e[2].root, "/@");
    EXPECT_EQ(e[2].mountPoint, "/");
    EXPECT_EQ(e[2].fsType, "btrfs");
    EXPECT_EQ(e[2].source, "/dev/nvme0n1p2");
    EXPECT_EQ(e[11].mountPoint, "/media/usb stick");
    EXPECT_EQ(e[11].major, 8u);
    EXPECT_EQ(e[11].minor, 17u);
    // Optional fields before the separator do not shift the fields after it.
    EXPECT_EQ(e[11].fsType, "vfat");
    // Octal escapes are decoded in both path fields: \011 is a tab, \012 a newline and \134 a
    // backslash.
    EXPECT_EQ(parseMountInfo("1 2 3:4 /a\\134b /m\\011n\\012o rw - ext4 /dev/x rw")[0].mountPoint, "/m\tn\no");
    EXPECT_EQ(parseMountInfo("1 2 3:4 /a\\134b /m rw - ext4 /dev/x rw")[0].root, "/a\\b");
}

TEST(MountTable, SelectsOneDrivePerFileSystemInMountPointOrder)
{
    // 12 of the 22 rows survive. Dropped are proc and sysfs, /home (same 0:30 file system as /),
    // the earlier /dev/shm, /snap/core/123 and /mnt/iso, /srv/projects (a part of sda1 whose root
    // is mounted at /data), /etc/hosts (not a folder), the overlay and the ext4 at /mnt/old under
    // the tmpfs.
    const std::vector<MountedVolume> v = selectVolumes(parseMountInfo(DesktopMountInfo), fakeLookup, folderUnlessHosts);
    struct Expect {
        const char* root;
        unsigned type;
        const char* fsType;
        const char* device;
    };
    const std::vector<Expect> expected{
        {"/", DriveFixed, "btrfs", "/dev/nvme0n1p2"},  // the @home subvolume is the same file system
        {"/boot/efi/", DriveFixed, "vfat", "/dev/nvme0n1p1"},
        {"/data/", DriveFixed, "ext4", "/dev/sda1"},  // not /srv/projects, a part of it
        {"/dev/shm/", DriveRamDisk, "tmpfs", ""},     // the later of the two mounts
        {"/media/dvd/", DriveCdRom, "iso9660", "/dev/sr0"},
        {"/media/usb stick/", DriveRemovable, "vfat", "/dev/sdb1"},
        {"/mnt/image/", DriveFixed, "ext4", "/dev/loop1"},
        {"/mnt/nas/", DriveRemote, "nfs4", ""},
        {"/mnt/old/", DriveRamDisk, "tmpfs", ""},  // the disk under it is hidden
        {"/mnt/ramdisk/", DriveRamDisk, "ext4", "/dev/zram0"},
        {"/mnt/share/", DriveRemote, "cifs", ""},
        {"/run/", DriveRamDisk, "tmpfs", ""},
    };
    ASSERT_EQ(v.size(), expected.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i].rootPath, expected[i].root);
        EXPECT_EQ(v[i].type, expected[i].type) << v[i].rootPath;
        EXPECT_EQ(v[i].fsType, expected[i].fsType) << v[i].rootPath;
        EXPECT_EQ(v[i].devicePath, expected[i].device) << v[i].rootPath;
    }
    // rootPath ends in a slash, while mountPoint keeps findmnt's form without one.
    EXPECT_EQ(v[3].mountPoint, "/dev/shm");
}

TEST(MountTable, SubtreeMountStandsInWhenTheWholeTreeIsNotMounted)
{
    // Only parts of the disk are mounted (as in a container): the shortest part is listed.
    const char* info =
        "1 0 0:40 / / rw - overlay overlay rw\n"
        "2 1 8:1 /var/lib/volumes/a/_data /data rw - ext4 /dev/sda1 rw\n"
        "3 1 8:1 /var/lib /srv rw - ext4 /dev/sda1 rw\n"
        "4 1 8:1 /etc-hosts /etc/hosts rw - ext4 /dev/sda1 rw\n";
    // Both folder mounts are sda1 (8:1); root /var/lib is shorter than /var/lib/volumes/a/_data,
    // so /srv wins. /etc/hosts fails the folder test, and the overlay has no block device and is
    // not listed.
    const std::vector<MountedVolume> v = selectVolumes(parseMountInfo(info), fakeLookup, folderUnlessHosts);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].rootPath, "/srv/");
}

TEST(MountTable, SerialFromUuid)
{
    // Dashes are skipped. A 36-character UUID gives its first eight hex digits, a 16-digit serial
    // its last eight, a short value is read as a number, and empty text or any non-hex digit gives
    // 0.
    const std::vector<std::pair<std::string, std::uint32_t>> cases{
        {"1234-ABCD", 0x1234ABCD},                             // FAT, exFAT
        {"f81d4fae-7dec-11d0-a765-00a0c91e6bf6", 0xF81D4FAE},  // 128-bit
        {"0123456789ABCDEF", 0x89ABCDEF},                      // NTFS
        {"abcd", 0xABCD},
        {"", 0},
        {"zz-qq", 0},
    };
    for (const auto& [uuid, serial] : cases) EXPECT_EQ(serialFromUuid(uuid), serial) << uuid;
}

TEST(MountTable, DecodesUdevNames)
{
    // Only \x followed by two hex digits is decoded; a cut or non-hex escape is kept as it is, and
    // non-ASCII bytes pass through.
    EXPECT_EQ(decodeUdevName("My\\x20Disk"), "My Disk");
    EXPECT_EQ(decodeUdevName("a\\x2fb"), "a/b");
    EXPECT_EQ(decodeUdevName("データ"), "データ");
    EXPECT_EQ(decodeUdevName("cut\\x2"), "cut\\x2");
    EXPECT_EQ(decodeUdevName("\\xzz"), "\\xzz");
}

TEST(DriveLetter, ShortNameOfARoot)
{
    // A drive-letter root keeps only the letter; a trailing slash goes unless the result would be
    // empty, so "/" and "//" both give "/".
    const std::vector<std::pair<std::string, std::string>> cases{
        {"C:\\", "C"}, {"/", "/"}, {"/home/", "/home"}, {"/mnt/a b/", "/mnt/a b"}, {"", ""}, {"//", "/"},
    };
    for (const auto& [root, letter] : cases) EXPECT_EQ(driveLetter(root), letter) << root;
}

}  // namespace
}  // namespace platform::mounts
