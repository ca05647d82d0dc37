// The sleep-prevention window outside the test runner, for what a test cannot show:
//
//   hdd_nosleep_demo shot PAGE SECONDS
//       shows the window on page PAGE (0 or 1) with a few made-up disks for SECONDS seconds,
//       to take a screenshot of (run it on a real display, QT_QPA_PLATFORM=xcb).
//   hdd_nosleep_demo run FOLDER TYPE MINUTES
//       treats FOLDER as the root of a chosen disk, starts the sleep prevention automatically
//       with a 1-minute interval and access type TYPE, and runs for MINUTES real minutes,
//       printing every debug-log line and every change in FOLDER as the kernel reports it.
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "RootWatch.h"
#include "files/FileNameEx.h"
#include "files/TempDir.h"
#include "nosleep/DiskDriveL.h"
#include "nosleep/Hdd_NoSleep.h"
#include "platform/qt/desktop/Application.h"
#include "platform/testing/FakeDriveQuery.h"
#include "windows/Debug.h"

namespace {

constexpr std::uint64_t GiB = 1024ull * 1024 * 1024;

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

int usage()
{
    std::fprintf(stderr, "usage: hdd_nosleep_demo shot PAGE SECONDS | run FOLDER TYPE MINUTES\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5) return usage();
    const std::string mode = argv[1];
    platform::Application app(argc, argv);
    app.setApplicationDisplayName(QStringLiteral("Plovenix"));
    testing_files::TempDir programFolder;
    platform::FakeDriveQuery drives;
    TF_Debug debug;
    debug.CheckBox1->setChecked(true);

    if (mode == "shot" && argc == 4) {
        drives.add(
            platform::FakeDriveQuery::fixedDisk("/", "", 0x1A2B3C4D, "ext4", 465 * GiB + 7 * GiB / 10, 120 * GiB));
        drives.add(platform::FakeDriveQuery::fixedDisk("/home/", "ホーム", 0x00C0FFEE, "xfs", 1863 * GiB, 934 * GiB));
        drives.add(platform::FakeDriveQuery::fixedDisk("/mnt/data/", "DATA", 0x5EED1234, "ntfs", 2000398934016ull,
                                                       1200000000000ull));
        drives.add(platform::FakeDriveQuery::fixedDisk("/srv/archive/", "アーカイブ2024", 0xDEADBEEF, "btrfs",
                                                       3725 * GiB, 3001 * GiB));
        // A saved list as earlier runs left it: the data disk, and a disk not connected now.
        nosleep::TDiskDriveList now;
        now.SurveyHdd();
        now.DriveL.SelectRec(2);
        now.DriveL.Current.NoSleep = true;
        now.DriveL.Current.SurveyTime = 46087.4375;
        std::string list = nosleep::EncodeDriveLine(now.DriveL.Current) + "\r\n";
        nosleep::TDiskDriveRec gone = now.DriveL.Current;
        gone.Drive = "/media/usb/";
        gone.VolumeName = "BACKUP";
        gone.SerialNo = "0x0BADF00D";
        gone.FileSystem = "exfat";
        gone.TotalSize = 931 * static_cast<std::int64_t>(GiB);
        gone.SurveyTime = 46050.75;
        list += nosleep::EncodeDriveLine(gone) + "\r\n";
        writeFile(programFolder.file("NoSleep_HddList.dat"), list);

        TF_Hdd_NoSleep window;
        window.ShowWindow();
        window.PageControl1->setCurrentIndex(std::atoi(argv[2]));
        QTimer::singleShot(std::atoi(argv[3]) * 1000, &app, &QApplication::quit);
        return QApplication::exec();
    }

    if (mode == "run" && argc == 5) {
        std::string root = std::filesystem::absolute(argv[2]).string();
        if (root.back() != '/') root += '/';
        drives.add(platform::FakeDriveQuery::fixedDisk(root, "STANDIN", 0x12345678, "ext4", 100 * GiB, 50 * GiB));
        nosleep::TDiskDriveList now;
        now.SurveyHdd();
        now.DriveL.SelectRec(0);
        now.DriveL.Current.NoSleep = true;
        writeFile(programFolder.file("NoSleep_HddList.dat"), nosleep::EncodeDriveLine(now.DriveL.Current) + "\r\n");
        writeFile(programFolder.file("Plovenix.ini"),
                  std::string("[Hdd_NoSleep]\r\nAutoStart=1\r\nInterval_min=1\r\nAccessType=") + argv[3] + "\r\n");

        testing_hdd::RootWatch watch(root);
        int printed = 0;
        auto report = [&] {
            const QString now = QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss.zzz"));
            for (const std::string& e : watch.take()) std::printf("%s  fs   %s\n", qPrintable(now), e.c_str());
            const QStringList lines = debug.lines();
            for (; printed < lines.size(); ++printed)
                std::printf("%s  log  %s\n", qPrintable(now), qPrintable(lines[printed]));
            std::fflush(stdout);
        };
        TF_Hdd_NoSleep window;  // starts at once: the automatic start
        report();
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, report);
        poll.start(100);
        QTimer::singleShot(std::atoi(argv[4]) * 60000 + 2000, &app, &QApplication::quit);
        const int code = QApplication::exec();
        report();
        std::printf("running at the end: %s\n", window.Running() ? "yes" : "no");
        return code;
    }
    return usage();
}
