#pragma once
// The sleep-prevention window on a made-up machine: drives whose roots are folders of a fresh
// temporary program folder, a fake clock, the debug log switched on, message boxes answered by
// the seam, and a stand-in for the main window's menu item and status panel.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "files/TempDir.h"
#include "nosleep/DiskDriveL.h"
#include "nosleep/Hdd_NoSleep.h"
#include "platform/qt/controls/MessageBox.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/FakeDriveQuery.h"
#include "windows/Debug.h"

namespace testing_hdd {

inline constexpr std::uint64_t GiB = 1024ull * 1024 * 1024;

class HddTest : public testing::Test {
protected:
    void SetUp() override
    {
        clock.set(2026, 3, 14, 9, 26, 53);
        debug = std::make_unique<TF_Debug>();
        debug->CheckBox1->setChecked(true);
    }
    void TearDown() override
    {
        window.reset();
        debug.reset();
    }

    // The root folder of drive name ("A", "B", ...), made on first use, ending in "/".
    std::string root(const std::string& name) const
    {
        const std::string r = rootPath(name);
        std::filesystem::create_directories(r);
        return r;
    }
    // The same path, left as it is on the disk.
    std::string rootPath(const std::string& name) const { return dir.path() + name + "/"; }
    // A fixed disk on the root folder of name; the label and serial tell the drives apart.
    nosleep::TDiskDriveRec addDrive(const std::string& name, std::uint32_t serial)
    {
        drives.add(
            platform::FakeDriveQuery::fixedDisk(root(name), "DATA_" + name, serial, "ext4", 500 * GiB, 120 * GiB));
        nosleep::TDiskDriveRec rec;
        rec.Drive = root(name);
        rec.DriveType = "HDD";
        rec.IsHdd = true;
        rec.VolumeName = "DATA_" + name;
        char serialText[16];
        std::snprintf(serialText, sizeof serialText, "0x%08X", serial);
        rec.SerialNo = serialText;
        rec.FileSystem = "ext4";
        rec.TotalSize = static_cast<std::int64_t>(500 * GiB);
        rec.FreeSize = static_cast<std::int64_t>(120 * GiB);
        rec.UsedSize = rec.TotalSize - rec.FreeSize;
        rec.NoSleep = true;
        rec.SurveyTime = 46000.5;
        return rec;
    }
    // "NoSleep_HddList.dat" holding these records, as a previous run left it.
    void writeSavedList(const std::vector<nosleep::TDiskDriveRec>& recs) const
    {
        std::string text;
        for (const auto& r : recs) text += nosleep::EncodeDriveLine(r) + "\r\n";
        dir.write(TF_Hdd_NoSleep::ListFileName, text);
    }
    std::vector<std::string> savedListLines() const
    {
        nosleep::TDiskDriveL l;
        l.SetText(dir.read(TF_Hdd_NoSleep::ListFileName));
        return l.Lines;
    }
    void writeSettings(const std::string& text) const { dir.write("Plovenix.ini", text); }

    // The program start's creation of the window.
    void open()
    {
        window = std::make_unique<TF_Hdd_NoSleep>(THddNoSleepMainView{
            [this](bool checked) { menuChecked = checked; }, [this](const QString& text) { mainStatus = text; }});
    }
    // The creation, then the user opening the window from the main window's menu: the first
    // showing is what surveys the drives and fills the check list.
    void openShown()
    {
        open();
        w().ShowWindow();
    }
    TF_Hdd_NoSleep& w() { return *window; }

    void check(int line, bool on)
    {
        w().CheckListBox_DriveList->item(line)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    QList<bool> checks()
    {
        QList<bool> c;
        for (int i = 0; i < w().CheckListBox_DriveList->count(); ++i)
            c << (w().CheckListBox_DriveList->item(i)->checkState() == Qt::Checked);
        return c;
    }
    static QStringList texts(const QListWidget* list)
    {
        QStringList t;
        for (int i = 0; i < list->count(); ++i) t << list->item(i)->text();
        return t;
    }
    // The debug-log lines of the sleep prevention.
    QStringList noSleepLog() const { return debug->lines().filter(QStringLiteral(" NoSleep ")); }
    QStringList boxTexts() const
    {
        QStringList t;
        for (const auto& b : seam.shown()) t << b.text;
        return t;
    }

    testing_files::TempDir dir;  // also the program folder
    platform::FakeClock clock;
    platform::FakeDriveQuery drives;
    platform::BoxSeam seam;
    std::unique_ptr<TF_Debug> debug;
    std::unique_ptr<TF_Hdd_NoSleep> window;
    bool menuChecked = false;
    QString mainStatus;
};

}  // namespace testing_hdd
