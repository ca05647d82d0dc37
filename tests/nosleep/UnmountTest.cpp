// A real disk unmounted under the sleep prevention: a small ext2 image mounted through a loop
// device, surveyed, then unmounted. Its mount point stays as an empty folder on the disk below,
// and must no longer count as the drive. Needs root and a kernel that allows loop mounts;
// skipped with a message otherwise.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "nosleep/DiskDriveList.h"
#include "platform/DriveQuery.h"

namespace {

bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

TEST(Unmount, AnUnmountedDiskIsNoLongerTheDrive)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a loop device";
    char tmpl[] = "/tmp/plovenix-mount-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::string base = tmpl;
    const std::string image = base + "/disk.img";
    const std::string mountPoint = base + "/disk";
    const std::string root = mountPoint + "/";
    std::filesystem::create_directory(mountPoint);
    struct Cleanup {
        std::string base, mountPoint;
        ~Cleanup()
        {
            run("umount " + mountPoint);
            std::filesystem::remove_all(base);
        }
    } cleanup{base, mountPoint};

    if (!run("truncate -s 4M " + image) || !run("mkfs.ext2 -q -F " + image))
        GTEST_SKIP() << "cannot make an ext2 image (mkfs.ext2 missing?)";
    if (!run("mount -o loop " + image + " " + mountPoint))
        GTEST_SKIP() << "this system does not allow loop mounts here";

    const platform::DriveQuery& query = platform::systemDriveQuery();
    const std::optional<platform::VolumeId> mounted = query.volumeId(root);
    ASSERT_TRUE(mounted.has_value());
    EXPECT_FALSE(mounted->device.empty());

    nosleep::TDiskDriveList list;
    list.Survey(false);
    nosleep::TDiskDriveRec rec;
    rec.Drive = root;
    EXPECT_TRUE(list.StillMounted(rec)) << "the loop disk was not found by the survey";

    ASSERT_TRUE(run("umount " + mountPoint));
    EXPECT_TRUE(std::filesystem::is_directory(mountPoint));  // the folder is left behind
    EXPECT_FALSE(query.volumeId(root).has_value());
    EXPECT_FALSE(list.StillMounted(rec));

    // The system disk's folder at the same path is not the drive either, whatever is in it.
    std::filesystem::create_directory(mountPoint + "/lost+found");
    EXPECT_FALSE(list.StillMounted(rec));
}

}  // namespace
