// The two lists of the sleep-prevention window, their buttons, and the saved list file.
#include <QFontMetrics>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "HddFixture.h"
#include "nosleep/DiskDriveList.h"
#include "nosleep/StringEx.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/SpeedButton.h"
#include "platform/qt/controls/StaticText.h"
#include "platform/qt/controls/StatusBar.h"
#include "platform/qt/desktop/WindowTimer.h"

namespace testing_hdd {
namespace {

using Lists = HddTest;

TEST_F(Lists, TheWindowOpensInTheMiddleOfTheScreenAndThenStaysWhereItWasPut)
{
    open();
    w().ShowWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w()));
    const QRect area = w().screen()->availableGeometry();
    // Within the 2-pixel frame the headless platform adds around a window on its first showing.
    EXPECT_LE((w().geometry().center() - area.center()).manhattanLength(), 4)
        << w().geometry().x() << "," << w().geometry().y() << " " << w().width() << "x" << w().height() << " in "
        << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();

    w().move(area.topLeft() + QPoint(10, 20));
    w().hide();
    w().ShowWindow();
    EXPECT_EQ(w().pos(), area.topLeft() + QPoint(10, 20));
}

TEST_F(Lists, CreationChecksTheSavedDrivesWhateverTheirRootIsNow)
{
    addDrive("A", 0xA1);
    auto b = addDrive("B", 0xB2);
    addDrive("C", 0xC3);
    const auto gone = addDrive("Z", 0x26);  // saved, not connected now
    drives.remove(root("Z"));
    b.Drive = "/old/";  // saved under another root before
    writeSavedList({b, gone});

    open();

    EXPECT_FALSE(w().isVisible());
    // Stopped, in both windows.
    EXPECT_FALSE(w().Running());
    EXPECT_FALSE(menuChecked);
    EXPECT_EQ(mainStatus, QStringLiteral(" NoSleep[OFF]"));

    w().ShowWindow();  // the controls are made, and the drives surveyed, when first looked at

    EXPECT_EQ(w().PageControl1->currentWidget(), w().TabSheet_NowPC);
    EXPECT_EQ(w().StaticText_State->caption(), QStringLiteral("停止"));
    EXPECT_EQ(w().StatusBar1->panelText(0), QStringLiteral(" No Sleep [OFF]"));
    ASSERT_EQ(w().CheckListBox_DriveList->count(), 3);
    EXPECT_EQ(checks(), (QList<bool>{false, true, false}));
    w().NowPCDrives.DriveL.SelectRec(1);
    EXPECT_EQ(w().NowPCDrives.DriveL.Current.Drive, root("B"));
    EXPECT_EQ(w().CheckListBox_DriveList->currentRow(), 0);
    // The saved list keeps both, the old root and the drive that is not there.
    const QStringList saved = texts(w().ListBox_NoSleepHddList);
    ASSERT_EQ(saved.size(), 2);
    EXPECT_TRUE(saved[0].startsWith(QStringLiteral(" /old/ ")));
    EXPECT_EQ(w().ListBox_NoSleepHddList->currentRow(), 0);
    EXPECT_FALSE(w().Running());
    EXPECT_TRUE(seam.shown().empty());
}

// Most runs never open this window: its controls are made and the drives surveyed when it is
// first shown, not when it is made, and what is drawn then is the machine as it is at that moment.
TEST_F(Lists, TheDrivesAreSurveyedWhenTheWindowIsFirstShown)
{
    addDrive("A", 0xA1);
    const auto b = addDrive("B", 0xB2);
    writeSavedList({b});
    open();
    EXPECT_FALSE(w().ControlsBuilt());
    EXPECT_EQ(w().findChildren<QWidget*>().size(), 0);
    EXPECT_EQ(drives.volumeQueries(), 0);
    EXPECT_EQ(drives.spaceQueries(), 0);
    EXPECT_EQ(w().NowPCDrives.DriveL.Count(), 0);
    addDrive("C", 0xC3);  // plugged in after the program started

    w().ShowWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    EXPECT_EQ(drives.volumeQueries(), 3);
    EXPECT_EQ(drives.spaceQueries(), 3);
    EXPECT_EQ(checks(), (QList<bool>{false, true, false}));
    // Drawn: something on each of the three lines, nothing below them.
    QListWidget* list = w().CheckListBox_DriveList;
    const QImage shot = list->viewport()->grab().toImage();
    const auto inked = [&](const QRect& r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom() && y < shot.height(); ++y)
            for (int x = r.left(); x <= r.right() && x < shot.width(); ++x)
                if (shot.pixelColor(x, y) != QColor(Qt::white)) ++n;
        return n;
    };
    for (int i = 0; i < 3; ++i) EXPECT_GT(inked(list->visualItemRect(list->item(i))), 50) << "line " << i;
    const int below = list->visualItemRect(list->item(2)).bottom() + 1;
    EXPECT_EQ(inked(QRect(0, below, shot.width(), shot.height() - below)), 0);

    // Once made, the list stays as it is until "ドライブ情報を更新", as it always did.
    w().hide();
    w().ShowWindow();
    EXPECT_EQ(drives.volumeQueries(), 3);
    w().SpB_DriveUpdate->click();
    EXPECT_EQ(drives.volumeQueries(), 6);
    EXPECT_TRUE(seam.shown().empty());
}

// The columns line up under their headings only when every cell is equally wide and a
// full-width character takes exactly two.
TEST_F(Lists, LinesAreDrawnInCellsOfEqualWidth)
{
    addDrive("A", 0xA1);
    auto rec = addDrive("B", 0xB2);
    rec.VolumeName = "ボリューム";
    writeSavedList({rec});
    openShown();
    for (const QListWidget* list : {w().CheckListBox_DriveList, w().ListBox_NoSleepHddList}) {
        const QFontMetrics fm(list->font());
        const int cell = fm.horizontalAdvance(QLatin1Char('0'));
        EXPECT_GT(cell, 0);
        for (const QString& line : texts(list))
            EXPECT_EQ(fm.horizontalAdvance(line), cell * static_cast<int>(nosleep::Cells(line.toStdString())))
                << line.toStdString();
    }
}

struct MoveCase {
    int lines;
    int from;  // selected line before, -1 for none
    bool up;
    int to;
};

class ArrowButtons : public HddTest, public testing::WithParamInterface<std::tuple<bool, MoveCase>> {};

// Both lists: only the selection moves, within the list, and only with two lines or more.
TEST_P(ArrowButtons, MoveTheSelectionOneLine)
{
    const auto [savedList, c] = GetParam();
    std::vector<nosleep::TDiskDriveRec> recs;
    for (int i = 0; i < c.lines; ++i) recs.push_back(addDrive(std::string(1, char('A' + i)), 0x100u + i));
    if (savedList) writeSavedList(recs);
    openShown();
    QListWidget* list = savedList ? w().ListBox_NoSleepHddList : w().CheckListBox_DriveList;
    ASSERT_EQ(list->count(), c.lines);
    const QStringList before = texts(list);
    list->setCurrentRow(c.from);

    platform::SpeedButton* button = savedList ? (c.up ? w().SpB_NoSleepHddList_Up : w().SpB_NoSleepHddList_Down)
                                              : (c.up ? w().SpB_DriveList_Up : w().SpB_DriveList_Down);
    button->click();

    EXPECT_EQ(list->currentRow(), c.to);
    EXPECT_EQ(texts(list), before);
}

INSTANTIATE_TEST_SUITE_P(Lists, ArrowButtons,
                         testing::Combine(testing::Bool(),
                                          testing::Values(MoveCase{0, -1, true, -1}, MoveCase{0, -1, false, -1},
                                                          MoveCase{1, 0, true, 0}, MoveCase{1, 0, false, 0},
                                                          MoveCase{3, 0, true, 0}, MoveCase{3, 2, true, 1},
                                                          MoveCase{3, 2, false, 2}, MoveCase{3, 0, false, 1},
                                                          MoveCase{3, -1, false, 0}, MoveCase{3, -1, true, -1})));

struct DeleteCase {
    const char* what;
    int lines;
    int selected;
    std::vector<int> left;  // the drives left, by their number
    int selectedAfter;
};

TEST_F(Lists, DeleteRemovesTheSelectedSavedDriveWithoutWritingTheFile)
{
    const DeleteCase cases[] = {
        {"the last of three", 3, 2, {0, 1}, 1},  {"the middle one", 3, 1, {0, 2}, 1},
        {"the first one", 3, 0, {1, 2}, 0},      {"the only one", 1, 0, {}, -1},
        {"nothing selected", 2, -1, {0, 1}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<nosleep::TDiskDriveRec> recs;
        for (int i = 0; i < c.lines; ++i) recs.push_back(addDrive(std::string(1, char('A' + i)), 0x200u + i));
        writeSavedList(recs);
        const std::string file = dir.read(TF_Hdd_NoSleep::ListFileName);
        openShown();
        w().ListBox_NoSleepHddList->setCurrentRow(c.selected);

        w().SpeedButton1->click();

        std::vector<std::string> expected;
        for (int i : c.left) expected.push_back(nosleep::EncodeDriveLine(recs[i]));
        EXPECT_EQ(w().NoSleepHddDrives.DriveL.Lines, expected);
        ASSERT_EQ(w().ListBox_NoSleepHddList->count(), static_cast<int>(c.left.size()));
        for (int i = 0; i < static_cast<int>(c.left.size()); ++i)
            EXPECT_EQ(w().ListBox_NoSleepHddList->item(i)->text().toStdString(),
                      nosleep::TDiskDriveList::SavedDriveLine(recs[c.left[i]]));
        if (c.selectedAfter >= 0) {
            EXPECT_EQ(w().ListBox_NoSleepHddList->currentRow(), c.selectedAfter);
            EXPECT_TRUE(w().ListBox_NoSleepHddList->currentItem()->isSelected());
        } else {
            EXPECT_EQ(w().ListBox_NoSleepHddList->selectedItems().size(), 0);
        }
        EXPECT_EQ(dir.read(TF_Hdd_NoSleep::ListFileName), file);
        window.reset();
    }
}

// "削除" and a close by the title bar leave the file as it was: the next start checks it again.
TEST_F(Lists, ADriveDeletedButNotSavedIsCheckedAgainAtTheNextStart)
{
    const auto a = addDrive("A", 0xA1);
    writeSavedList({a});
    open();
    w().show();
    w().SpeedButton1->click();
    EXPECT_EQ(w().NoSleepHddDrives.DriveL.Count(), 0);
    w().close();
    EXPECT_FALSE(w().isVisible());
    window.reset();

    openShown();
    EXPECT_EQ(checks(), QList<bool>{true});
    EXPECT_EQ(w().ListBox_NoSleepHddList->count(), 1);
}

TEST_F(Lists, CheckButtonSwitchesTheSelectedLine)
{
    addDrive("A", 0xA1);
    addDrive("B", 0xB2);
    openShown();
    w().CheckListBox_DriveList->setCurrentRow(1);
    w().SpB_DriveList_Chreck->click();
    EXPECT_EQ(checks(), (QList<bool>{false, true}));
    w().SpB_DriveList_Chreck->click();
    EXPECT_EQ(checks(), (QList<bool>{false, false}));
    w().CheckListBox_DriveList->setCurrentRow(-1);
    w().SpB_DriveList_Chreck->click();
    EXPECT_EQ(checks(), (QList<bool>{false, false}));
}

// The check box is where the headings expect the line to begin; a click there switches the
// mark, a click on the text only selects, and a locked list takes no clicks.
TEST_F(Lists, AClickOnTheCheckBoxSwitchesTheMark)
{
    addDrive("A", 0xA1);
    addDrive("B", 0xB2);
    open();
    w().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QListWidget* list = w().CheckListBox_DriveList;
    const QRect line = list->visualItemRect(list->item(1));
    const QPoint box(line.left() + 8, line.center().y());
    const QPoint text(line.left() + 120, line.center().y());

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(checks(), (QList<bool>{false, true}));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, text);
    EXPECT_EQ(checks(), (QList<bool>{false, true}));
    EXPECT_EQ(list->currentRow(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(checks(), (QList<bool>{false, false}));

    w().SpB_HddNoSleepRun->click();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(checks(), (QList<bool>{false, false}));
}

TEST_F(Lists, WithNoFixedDiskTheListButtonsDoNothing)
{
    drives.add({root("CD"), platform::DriveCdRom, platform::VolumeInformation{"DISC", "iso9660", 1}, std::nullopt, {}});
    openShown();
    EXPECT_EQ(w().CheckListBox_DriveList->count(), 0);
    for (auto* b : {w().SpB_DriveList_Up, w().SpB_DriveList_Down, w().SpB_DriveList_Chreck}) b->click();
    EXPECT_EQ(w().CheckListBox_DriveList->count(), 0);
    EXPECT_EQ(w().CheckListBox_DriveList->currentRow(), -1);
}

TEST_F(Lists, SaveAndLoadGoThroughTheListFile)
{
    const auto a = addDrive("A", 0xA1);
    const auto b = addDrive("B", 0xB2);
    openShown();
    EXPECT_FALSE(dir.exists(TF_Hdd_NoSleep::ListFileName));  // creation and showing write nothing

    // An empty saved list makes an empty file, which reads back as an empty list.
    w().SpB_NoSleepList_Save->click();
    EXPECT_EQ(dir.read(TF_Hdd_NoSleep::ListFileName), "");
    w().SpB_NoSleepList_Load->click();
    EXPECT_EQ(w().NoSleepHddDrives.DriveL.Count(), 0);

    // Lines may end in CR, LF or CR LF; what is written ends every line in CR LF.
    dir.write(TF_Hdd_NoSleep::ListFileName, nosleep::EncodeDriveLine(a) + "\n" + nosleep::EncodeDriveLine(b) + "\r");
    w().SpB_NoSleepList_Load->click();
    EXPECT_EQ(w().ListBox_NoSleepHddList->count(), 2);
    EXPECT_EQ(w().ListBox_NoSleepHddList->currentRow(), 0);
    // Loading does not touch the check marks; the next survey does.
    EXPECT_EQ(checks(), (QList<bool>{false, false}));
    w().SpB_DriveUpdate->click();
    EXPECT_EQ(checks(), (QList<bool>{true, true}));

    w().SpB_NoSleepList_Save->click();
    EXPECT_EQ(dir.read(TF_Hdd_NoSleep::ListFileName),
              nosleep::EncodeDriveLine(a) + "\r\n" + nosleep::EncodeDriveLine(b) + "\r\n");

    // A list without a checked drive: the check stays until the next survey.
    writeSavedList({a});
    w().SpB_NoSleepList_Load->click();
    EXPECT_EQ(checks(), (QList<bool>{true, true}));
    w().SpB_DriveUpdate->click();
    EXPECT_EQ(checks(), (QList<bool>{true, false}));

    // No file: the list shown and the list kept are both empty, so "保存" brings nothing back.
    std::filesystem::remove(dir.file(TF_Hdd_NoSleep::ListFileName));
    w().SpB_NoSleepList_Load->click();
    EXPECT_EQ(w().ListBox_NoSleepHddList->count(), 0);
    EXPECT_EQ(w().NoSleepHddDrives.DriveL.Count(), 0);
    EXPECT_TRUE(seam.shown().empty());
}

TEST_F(Lists, AListFileThatCannotBeWrittenIsReportedAndTheListKept)
{
    const auto a = addDrive("A", 0xA1);
    writeSavedList({a});
    openShown();
    std::filesystem::remove(dir.file(TF_Hdd_NoSleep::ListFileName));
    std::filesystem::create_directories(dir.file(TF_Hdd_NoSleep::ListFileName) + "/x");

    w().SpB_NoSleepList_Save->click();

    ASSERT_EQ(boxTexts().size(), 1);
    // The program's text, then the system's reason on the second line.
    EXPECT_EQ(boxTexts()[0], QString::fromStdString("ファイル " + dir.file(TF_Hdd_NoSleep::ListFileName) +
                                                    " を作成できません\nIs a directory"));
    EXPECT_EQ(w().NoSleepHddDrives.DriveL.Lines, std::vector<std::string>{nosleep::EncodeDriveLine(a)});
}

// A damaged line: the lines before it are shown, the error is reported, and the creation goes
// no further (no survey, no settings, no automatic start).
TEST_F(Lists, ADamagedListLineStopsTheCreationAfterTheLoad)
{
    const auto a = addDrive("A", 0xA1);
    const auto b = addDrive("B", 0xB2);
    dir.write(TF_Hdd_NoSleep::ListFileName, nosleep::EncodeDriveLine(a) + "\r\n\"only\",\"three\",\"fields\"\r\n" +
                                                nosleep::EncodeDriveLine(b) + "\r\n");
    writeSettings("[Hdd_NoSleep]\r\nAutoStart=1\r\nInterval_min=10\r\n");

    open();

    ASSERT_EQ(boxTexts().size(), 1);
    EXPECT_EQ(w().Interval(), 6);
    EXPECT_FALSE(w().Running());
    EXPECT_FALSE(menuChecked);

    // Opened, it shows what the creation got to; the survey waits for "ドライブ情報を更新".
    w().ShowWindow();
    EXPECT_EQ(w().ListBox_NoSleepHddList->count(), 1);
    EXPECT_EQ(w().CheckListBox_DriveList->count(), 0);
    EXPECT_EQ(drives.volumeQueries(), 0);
    EXPECT_FALSE(w().SpB_StartUp_NoSleep->down());
    EXPECT_EQ(w().St_Time->caption(), QStringLiteral("06"));
    EXPECT_EQ(boxTexts().size(), 1);
}

TEST_F(Lists, CloseButtonSavesSettingsAndListAndHides)
{
    const auto a = addDrive("A", 0xA1);
    writeSettings("[Form]\r\nLeft=10\r\n");
    writeSavedList({a});
    open();
    w().show();
    w().SpB_TimeUp->click();
    w().SpB_StartUp_NoSleep->click();
    w().PM_NoSleepAccessType3->trigger();
    w().SpB_NoSleepList_Save->click();  // the same file as before
    std::filesystem::remove(dir.file(TF_Hdd_NoSleep::ListFileName));

    w().Button1->click();

    EXPECT_FALSE(w().isVisible());
    EXPECT_EQ(savedListLines(), std::vector<std::string>{nosleep::EncodeDriveLine(a)});
    EXPECT_EQ(dir.read("Plovenix.ini"),
              "[Form]\r\nLeft=10\r\n\r\n[Hdd_NoSleep]\r\nAutoStart=1\r\nInterval_min=7\r\nAccessType=3\r\n\r\n");
    EXPECT_TRUE(seam.shown().empty());
}

TEST_F(Lists, ClosingByTheTitleBarWritesNothing)
{
    addDrive("A", 0xA1);
    open();
    w().show();
    check(0, true);
    w().SpB_TimeUp->click();
    w().close();
    EXPECT_FALSE(w().isVisible());
    EXPECT_FALSE(dir.exists("Plovenix.ini"));
    EXPECT_FALSE(dir.exists(TF_Hdd_NoSleep::ListFileName));
}

TEST_F(Lists, ShowingBringsTheFirstPageToTheFront)
{
    open();
    w().ShowWindow();
    w().PageControl1->setCurrentIndex(1);
    w().hide();
    w().ShowWindow();
    EXPECT_EQ(w().PageControl1->currentIndex(), 0);
    EXPECT_TRUE(w().isVisible());
}

}  // namespace
}  // namespace testing_hdd

namespace testing_hdd {
namespace {

// Damaged saved lists, read at the window's creation: what the user is told, how much of the
// list is shown, and that the file stays exactly as it was.
TEST_F(Lists, DamagedListFilesAreReportedAndLeftAlone)
{
    const auto a = addDrive("A", 0xA1);
    auto b = addDrive("B", 0xB2);
    const std::string lineA = nosleep::EncodeDriveLine(a);
    const std::string file = dir.file(TF_Hdd_NoSleep::ListFileName);
    b.VolumeName = "\x83\x66\x81\x5b\x83\x5e";  // "データ" in CP932
    const std::string lineB932 = nosleep::EncodeDriveLine(b);
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        const char* what;
        std::string bytes;
        int shown;        // lines in the saved list box
        std::string box;  // the one box shown, "" for none
    };
    const std::string unreadable2 =
        "ファイル " + file + " の 2 行目に読めない文字があります。\n読めない文字は " + fffd + " として読み込みます。";
    const Case cases[] = {
        {"UTF-8 and CP932 lines", lineA + "\r\n" + lineB932 + "\r\n", 2, ""},
        {"CR-only line ends", lineA + "\r" + lineA + "\r", 2, ""},
        {"NUL inside a label",
         lineA + "\r\n" + std::string(lineA).replace(lineA.find("DATA_A"), 1, std::string(1, '\0')), 2, unreadable2},
        {"byte CP932 does not define", lineA + "\r\n" + std::string(lineA).replace(lineA.find("DATA_A"), 1, "\xA0"), 2,
         unreadable2},
        {"NUL where a line should start", lineA + "\r\n" + std::string(1, '\0') + "\r\n", 1,
         unreadable2 /* then the decoding error, logged while the box is open */},
        {"size out of range", lineA + "\r\n" + std::string(lineA).replace(lineA.find("536870912000"), 12, "-1"), 1,
         "ファイル " + file +
             " の 2 行目はドライブの行として読めません。\n'-1' is out of range (TotalSize: 0 to 1152921504606846976)"},
        {"not a number", lineA + "\r\n" + std::string(lineA).replace(lineA.find("536870912000"), 12, "\xef\xbe\x98"), 1,
         "ファイル " + file +
             " の 2 行目はドライブの行として読めません。\n'ﾘ' is not a valid integer value (TotalSize)"},
        {"huge", lineA + "\r\n" + std::string(300 * 1024, ' '), 0,
         "ファイル " + file + " は大きすぎるため読み込みません（上限 256 KiB）。ファイルはそのままです。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write(TF_Hdd_NoSleep::ListFileName, c.bytes);
        seam.clear();
        open();
        if (c.box.empty()) {
            EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join("|").toStdString();
        } else {
            ASSERT_FALSE(boxTexts().isEmpty());
            EXPECT_EQ(boxTexts()[0].toStdString(), c.box);
        }
        const int boxes = boxTexts().size();
        w().ShowWindow();
        EXPECT_EQ(w().ListBox_NoSleepHddList->count(), c.shown);
        EXPECT_EQ(boxTexts().size(), boxes);  // reported once, when read
        EXPECT_EQ(dir.read(TF_Hdd_NoSleep::ListFileName), c.bytes);
        window.reset();
    }
}

// Paths that are no list file: a folder or a FIFO counts as no file; a link is read through.
TEST_F(Lists, ListPathsThatAreNoFile)
{
    const auto a = addDrive("A", 0xA1);
    const std::string file = dir.file(TF_Hdd_NoSleep::ListFileName);
    std::filesystem::create_directory(file);
    openShown();
    EXPECT_EQ(w().ListBox_NoSleepHddList->count(), 0);
    EXPECT_TRUE(boxTexts().isEmpty());
    window.reset();
    std::filesystem::remove(file);

    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    openShown();  // must not wait for a writer
    EXPECT_EQ(w().ListBox_NoSleepHddList->count(), 0);
    window.reset();
    std::filesystem::remove(file);

    dir.write("elsewhere.dat", nosleep::EncodeDriveLine(a) + "\r\n");
    std::filesystem::create_symlink("elsewhere.dat", file);
    openShown();
    EXPECT_EQ(w().ListBox_NoSleepHddList->count(), 1);
    w().SpB_NoSleepList_Save->click();
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(dir.read("elsewhere.dat"), nosleep::EncodeDriveLine(a) + "\r\n");
}

TEST_F(Lists, UnreadableListFileIsReported)
{
    if (::geteuid() == 0) GTEST_SKIP() << "runs as root, where permission bits do not stop a read";
    addDrive("A", 0xA1);
    dir.write(TF_Hdd_NoSleep::ListFileName, "x\r\n");
    ::chmod(dir.file(TF_Hdd_NoSleep::ListFileName).c_str(), 0);
    open();
    ASSERT_EQ(boxTexts().size(), 1);
    EXPECT_EQ(boxTexts()[0].toStdString(), "ファイル " + dir.file(TF_Hdd_NoSleep::ListFileName) + " は開けません");
}

}  // namespace
}  // namespace testing_hdd
