// The sleep prevention: start and stop, the access passes on temporary folders standing in for
// drive roots, the interval and access type, the settings section and the automatic start.
#include <QElapsedTimer>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "HddFixture.h"
#include "RootWatch.h"
#include "platform/qt/desktop/Application.h"
#include "platform/qt/controls/Fonts.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/SpeedButton.h"
#include "platform/qt/controls/StaticText.h"
#include "platform/qt/controls/StatusBar.h"
#include "platform/qt/desktop/WindowTimer.h"
#include "platform/testing/FakeClock.h"

namespace testing_hdd {
namespace {

const std::string Dummy = TF_Hdd_NoSleep::DummyName;
const std::string DummyTxt = Dummy + ".txt";

// Three fixed disks A, B and C; A and C are chosen.
class Run : public HddTest {
protected:
    void SetUp() override
    {
        HddTest::SetUp();
        for (const char* d : {"A", "B", "C"}) addDrive(d, static_cast<std::uint32_t>(d[0]));
    }
    void openWithType(int type)
    {
        writeSettings("[Hdd_NoSleep]\r\nAccessType=" + std::to_string(type) + "\r\n");
        openShown();
        check(0, true);
        check(2, true);
    }
    void start() { w().SpB_HddNoSleepRun->click(); }
    std::string logLine(const std::string& drive, const char* stamp, int ms = 360000) const
    {
        return std::string(stamp) + " NoSleep " + root(drive) + Dummy + "   Timer.interval=" + std::to_string(ms);
    }
    static std::vector<std::string> operations(int type, bool fileThere = false)
    {
        switch (type) {
            case 1:
                return {"+dir " + Dummy, "-dir " + Dummy};
            case 2:
                return {"+file " + DummyTxt, "written " + DummyTxt, "-file " + DummyTxt};
            default:
                if (fileThere) return {"written " + DummyTxt};
                return {"+file " + DummyTxt, "written " + DummyTxt};
        }
    }
    std::string dummyFile(const std::string& drive) const { return dir.read(drive + "/" + DummyTxt); }
    QStringList letters() const
    {
        return {QString::fromStdString(root("A")).chopped(1), QString::fromStdString(root("C")).chopped(1)};
    }
};

class AccessTypes : public Run, public testing::WithParamInterface<int> {};

// Each type does exactly its operations in the roots of the chosen drives, at the start and at
// every tick, with one log line per drive.
TEST_P(AccessTypes, TouchExactlyTheChosenDrives)
{
    const int type = GetParam();
    openWithType(type);
    RootWatch a(root("A")), b(root("B")), c(root("C"));

    start();

    EXPECT_EQ(a.take(), operations(type));
    EXPECT_EQ(b.take(), std::vector<std::string>{});
    EXPECT_EQ(c.take(), operations(type));
    EXPECT_EQ(noSleepLog(), QStringList({QString::fromStdString(logLine("A", "2026/03/14 09:26:53")),
                                         QString::fromStdString(logLine("C", "2026/03/14 09:26:53"))}));
    EXPECT_EQ(w().Timer1->interval(), 360000);
    EXPECT_TRUE(w().Timer1->enabled());

    clock.advance(360);
    w().Timer1->timer();  // the tick, without waiting six minutes

    EXPECT_EQ(a.take(), operations(type, true));
    EXPECT_EQ(c.take(), operations(type, true));
    EXPECT_EQ(b.take(), std::vector<std::string>{});
    EXPECT_EQ(noSleepLog().size(), 4);
    EXPECT_EQ(noSleepLog()[3].toStdString(), logLine("C", "2026/03/14 09:32:53"));
    for (const char* d : {"A", "C"}) {
        EXPECT_EQ(dir.exists(std::string(d) + "/" + Dummy), false);
        EXPECT_EQ(dir.exists(std::string(d) + "/" + DummyTxt), type == 3);
        if (type == 3) {
            EXPECT_EQ(dummyFile(d), "2026/03/14 09:32:53\r\nPlovenix NoSleep dummy file\r\n");
        }
    }
    EXPECT_TRUE(seam.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Run, AccessTypes, testing::Values(1, 2, 3));

TEST_F(Run, TheMenuKeyAndShiftF10OpenTheAccessTypeMenuAtTheChosenType)
{
    openWithType(2);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
    w().SpB_TimeUp->setFocus();
    const struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{"Menu", Qt::Key_Menu, Qt::NoModifier}, {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier}};
    for (const auto& k : keys) {
        QTest::keyClick(&w(), k.key, k.modifiers);
        QMenu* menu = w().PopupMenu_HddNoSleep;
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000)) << k.what;
        EXPECT_EQ(menu->activeAction(), w().PM_NoSleepAccessType2) << k.what;
        // Below the interval it belongs to.
        const QRect interval(w().St_Time->mapToGlobal(QPoint(0, 0)), w().St_Time->size());
        EXPECT_LE(std::abs(menu->geometry().top() - interval.bottom()), 2) << k.what;
        // Down and Enter choose the next type, as with the mouse.
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        EXPECT_FALSE(menu->isVisible()) << k.what;
        EXPECT_TRUE(w().PM_NoSleepAccessType3->isChecked()) << k.what;
        w().PM_NoSleepAccessType2->trigger();
    }
    // On the other page the interval is not there, and the keys open nothing.
    w().PageControl1->setCurrentIndex(1);
    QTest::keyClick(&w(), Qt::Key_Menu);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w().PopupMenu_HddNoSleep->isVisible());
}

TEST_F(Run, ATypeChosenWhileRunningAppliesFromTheNextPass)
{
    openWithType(1);
    start();
    RootWatch a(root("A"));
    w().PM_NoSleepAccessType2->trigger();
    EXPECT_TRUE(w().PM_NoSleepAccessType2->isChecked());
    EXPECT_FALSE(w().PM_NoSleepAccessType1->isChecked());
    EXPECT_EQ(a.take(), std::vector<std::string>{});

    w().Timer1->timer();

    EXPECT_EQ(a.take(), operations(2));
}

TEST_F(Run, StartAndStopShowTheStateInBothWindows)
{
    openWithType(1);
    const std::vector<QWidget*> locked = {w().CheckListBox_DriveList, w().SpB_TimeUp,       w().SpB_TimeDown,
                                          w().SpB_DriveUpdate,        w().SpB_DriveList_Up, w().SpB_DriveList_Down,
                                          w().SpB_DriveList_Chreck};
    const std::vector<QWidget*> usable = {w().SpB_StartUp_NoSleep,  w().Button1,
                                          w().SpB_HddNoSleepRun,    w().SpeedButton1,
                                          w().SpB_NoSleepList_Save, w().SpB_NoSleepList_Load};

    start();

    EXPECT_TRUE(w().Running());
    EXPECT_EQ(w().SpB_HddNoSleepRun->fontColor(), platform::colors::Blue);
    EXPECT_EQ(w().StaticText_State->caption(), QStringLiteral("動作中"));
    EXPECT_EQ(w().StaticText_State->color(), platform::colors::Aqua);
    for (QWidget* c : locked) EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    for (QWidget* c : usable) EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_EQ(w().StatusBar1->panelText(0), QStringLiteral(" No Sleep [ON] : ") + letters().join(' ') + ' ');
    EXPECT_TRUE(menuChecked);
    EXPECT_EQ(mainStatus, QStringLiteral(" NoSleep[ON]: ") + letters().join(' ') + ' ');

    w().SpB_HddNoSleepRun->click();

    EXPECT_FALSE(w().Running());
    EXPECT_EQ(w().SpB_HddNoSleepRun->fontColor(), platform::colors::Red);
    EXPECT_EQ(w().StaticText_State->caption(), QStringLiteral("停止"));
    EXPECT_EQ(w().StaticText_State->color(), platform::colors::rgb(255, 128, 192));
    for (QWidget* c : locked) EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_EQ(w().StatusBar1->panelText(0), QStringLiteral(" No Sleep [OFF]"));
    EXPECT_FALSE(menuChecked);
    EXPECT_EQ(mainStatus, QStringLiteral(" NoSleep[OFF]"));
    // Stopping changes neither the marks nor the saved list.
    EXPECT_EQ(checks(), (QList<bool>{true, false, true}));
    EXPECT_EQ(w().NoSleepHddDrives.DriveL.Count(), 2);
}

TEST_F(Run, StartAddsTheCheckedDrivesToTheSavedListAndWritesIt)
{
    const auto b = addDrive("B", 'B');
    writeSavedList({b});
    openWithType(1);  // B checked from the saved list, A and C checked by hand
    check(1, false);  // left out of this run, but stays saved

    start();

    const auto lines = savedListLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], nosleep::EncodeDriveLine(b));
    nosleep::TDiskDriveRec rec;
    nosleep::DecodeDriveLine(lines[1], rec);
    EXPECT_EQ(rec.Drive, root("A"));
    EXPECT_TRUE(rec.NoSleep);
    EXPECT_EQ(w().ListBox_NoSleepHddList->count(), 3);
    EXPECT_EQ(noSleepLog().size(), 2);  // A and C only
    w().SpB_HddNoSleepRun->click();
    w().SpB_DriveUpdate->click();
    EXPECT_EQ(checks(), (QList<bool>{true, true, true}));
}

TEST_F(Run, AStartWithNoCheckedDriveWritesTheListAndTouchesNothing)
{
    const auto gone = addDrive("Z", 'Z');
    drives.remove(root("Z"));
    writeSavedList({gone});
    openShown();

    start();

    EXPECT_EQ(savedListLines(), std::vector<std::string>{nosleep::EncodeDriveLine(gone)});
    EXPECT_TRUE(noSleepLog().isEmpty());
    EXPECT_TRUE(w().Running());
    EXPECT_EQ(w().StatusBar1->panelText(0), QStringLiteral(" No Sleep [ON] : "));
    EXPECT_EQ(mainStatus, QStringLiteral(" NoSleep[ON]: "));
    w().Timer1->timer();
    EXPECT_TRUE(noSleepLog().isEmpty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("Z")));
}

struct Refusal {
    const char* what;
    std::function<void(const std::string& root)> plant;  // makes drive B refuse
    std::function<void(const std::string& root)> mend;
};

// Ways in which drive B refuses the operation (tests run as root, so no permission bits).
const std::vector<Refusal>& refusals()
{
    static const std::vector<Refusal> r = {
        {"root missing", [](const std::string& root) { std::filesystem::remove_all(root); },
         [](const std::string& root) { std::filesystem::create_directories(root); }},
        {"a file where the root folder should be",
         [](const std::string& root) {
             std::filesystem::remove_all(root);
             std::ofstream(root.substr(0, root.size() - 1)) << "x";
         },
         [](const std::string& root) {
             std::filesystem::remove(root.substr(0, root.size() - 1));
             std::filesystem::create_directories(root);
         }},
        {"dummy name a non-empty folder",
         [](const std::string& root) { std::filesystem::create_directories(root + Dummy + "/x"); },
         [](const std::string& root) { std::filesystem::remove_all(root + Dummy); }},
        {"dummy file name a non-empty folder",
         [](const std::string& root) { std::filesystem::create_directories(root + DummyTxt + "/x"); },
         [](const std::string& root) { std::filesystem::remove_all(root + DummyTxt); }},
    };
    return r;
}

// (access type, refusal): the folder name is met only by type 1, the file name only by 2 and 3.
std::vector<std::tuple<int, int>> refusalCases()
{
    return {{1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 3}, {3, 3}};
}

class RefusingDrive : public Run, public testing::WithParamInterface<std::tuple<int, int>> {};

// A drive that refuses the operation ends the pass there: the drives before it are done and
// logged, it is not logged, the ones after it are untouched; the error is shown once, the timer
// runs on, and the next pass starts again with the first drive.
TEST_P(RefusingDrive, EndsThePassThereAndTheNextPassStartsOver)
{
    const auto [type, refusalIndex] = GetParam();
    const Refusal& refusal = refusals()[refusalIndex];
    SCOPED_TRACE(refusal.what);
    openWithType(type);
    check(1, true);
    refusal.plant(rootPath("B"));
    RootWatch c(root("C"));

    start();

    EXPECT_EQ(noSleepLog(), QStringList{QString::fromStdString(logLine("A", "2026/03/14 09:26:53"))});
    EXPECT_EQ(c.take(), std::vector<std::string>{});
    ASSERT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(boxTexts()[0].contains(QString::fromStdString(rootPath("B") + Dummy))) << boxTexts()[0].toStdString();
    // Running, and shown so.
    EXPECT_TRUE(w().Running());
    EXPECT_TRUE(menuChecked);
    EXPECT_TRUE(w().StatusBar1->panelText(0).startsWith(QStringLiteral(" No Sleep [ON] : ")));

    refusal.mend(rootPath("B"));
    debug->Button1Click();
    clock.advance(60);
    w().Timer1->timer();

    EXPECT_EQ(noSleepLog().size(), 3);
    EXPECT_TRUE(noSleepLog()[0].contains(QString::fromStdString(root("A"))));
    EXPECT_TRUE(noSleepLog()[2].contains(QString::fromStdString(root("C"))));
    EXPECT_EQ(c.take(), operations(type));
    EXPECT_EQ(boxTexts().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Run, RefusingDrive, testing::ValuesIn(refusalCases()));

// A link planted at the dummy path is never followed; the pass fails there with a clear error.
TEST_F(Run, ALinkAtTheDummyPathIsRefused)
{
    for (int type : {1, 2, 3}) {
        SCOPED_TRACE(type);
        const std::string target = dir.file("target-" + std::to_string(type));
        std::filesystem::create_directories(dir.file("elsewhere"));
        {
            std::ofstream(target) << "keep";
        }
        const std::string link = root("A") + (type == 1 ? Dummy : DummyTxt);
        std::filesystem::create_symlink(type == 1 ? dir.file("elsewhere") : target, link);
        openWithType(type);

        start();

        ASSERT_EQ(boxTexts().size(), 1);
        EXPECT_TRUE(boxTexts()[0].contains(QStringLiteral("シンボリックリンク"))) << boxTexts()[0].toStdString();
        EXPECT_EQ(dir.read("target-" + std::to_string(type)), "keep");
        EXPECT_TRUE(std::filesystem::is_empty(dir.file("elsewhere")));
        EXPECT_TRUE(noSleepLog().isEmpty());
        std::filesystem::remove(link);
        window.reset();
        seam.clear();
    }
}

// While the error box is open nobody is there to answer it: later failures go to the debug log.
TEST_F(Run, FailuresWhileTheErrorBoxIsOpenOnlyGoToTheDebugLog)
{
    openWithType(3);
    std::filesystem::create_directories(root("A") + DummyTxt + "/x");
    int passesWhileOpen = 0;
    seam.whileOpen = [&](const platform::ShownBox&) {
        if (passesWhileOpen++ > 0) return;  // the boxes of this test, were any to follow
        ASSERT_TRUE(platform::Application::instance()->errorBoxOpen());
        clock.advance(60);
        w().Timer1->timer();
        clock.advance(60);
        w().Timer1->timer();
    };

    start();

    EXPECT_EQ(boxTexts().size(), 1);
    const QStringList errors = debug->lines().filter(QStringLiteral(" NoSleep エラー: "));
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("2026/03/14 09:27:53 NoSleep エラー: ファイル ")));
    EXPECT_TRUE(w().Running());

    // Once the box is closed a new failure is shown again.
    w().Timer1->timer();
    EXPECT_EQ(boxTexts().size(), 2);
}

TEST_F(Run, AListFileThatCannotBeWrittenLeavesItStopped)
{
    std::filesystem::create_directories(dir.file(TF_Hdd_NoSleep::ListFileName) + "/x");
    openWithType(1);

    start();

    ASSERT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(boxTexts()[0].endsWith(QStringLiteral("を作成できません\nIs a directory")));
    EXPECT_FALSE(w().Running());
    EXPECT_FALSE(w().SpB_HddNoSleepRun->down());
    EXPECT_EQ(w().StaticText_State->caption(), QStringLiteral("停止"));
    EXPECT_TRUE(w().SpB_DriveUpdate->isEnabled());
    EXPECT_FALSE(menuChecked);
    EXPECT_EQ(mainStatus, QStringLiteral(" NoSleep[OFF]"));
    EXPECT_TRUE(noSleepLog().isEmpty());

    // Pressing the button again repeats the attempt.
    std::filesystem::remove_all(dir.file(TF_Hdd_NoSleep::ListFileName));
    start();
    EXPECT_TRUE(w().Running());
    EXPECT_EQ(noSleepLog().size(), 2);
}

// Stopping and starting again runs a pass at once and the next one a full interval later.
TEST_F(Run, StoppingAndStartingRestartsTheInterval)
{
    openWithType(1);
    w().MinuteMs = 1000;
    for (int i = 0; i < 5; ++i) w().SpB_TimeDown->click();
    ASSERT_EQ(w().Interval(), 1);
    QElapsedTimer sinceRestart;
    qint64 firstTick = -1;
    QObject::connect(w().Timer1, &platform::WindowTimer::timer, [&] {
        if (firstTick < 0 && sinceRestart.isValid()) firstTick = sinceRestart.elapsed();
    });

    start();
    QTest::qWait(500);
    w().SpB_HddNoSleepRun->click();
    EXPECT_EQ(noSleepLog().size(), 2);
    sinceRestart.start();
    start();
    EXPECT_EQ(noSleepLog().size(), 4);  // a pass at once
    EXPECT_TRUE(noSleepLog()[3].endsWith(QStringLiteral("NoSleep_DummyFile   Timer.interval=1000")))
        << noSleepLog()[3].toStdString();

    ASSERT_TRUE(QTest::qWaitFor([&] { return firstTick >= 0; }, 5000));
    EXPECT_GE(firstTick, 990);  // a full interval after the restart, not 500 ms
    EXPECT_EQ(noSleepLog().size(), 6);
}

struct SettingsCase {
    const char* file;  // "Plovenix.ini"; nullptr for none
    bool autoStart;
    const char* shown;
    int accessType;
};

TEST_F(Run, SettingsAreReadWithTheirRules)
{
    const SettingsCase cases[] = {
        {nullptr, false, "06", 1},
        {"[Form]\r\nLeft=3\r\n", false, "06", 1},
        {"[Hdd_NoSleep]\r\nAutoStart=0\r\nInterval_min=150\r\nAccessType=7\r\n", false, "99", 1},
        {"[Hdd_NoSleep]\r\nInterval_min=0\r\nAccessType=2\r\n", false, "01", 2},
        {"[hdd_nosleep]\r\ninterval_min=-5\r\nAccessType=3\r\n", false, "01", 3},
        {"[Hdd_NoSleep]\r\nInterval_min=ten\r\nAccessType=x\r\nAutoStart=yes\r\n", false, "06", 1},
        {"[Hdd_NoSleep]\r\nInterval_min=42\r\nAccessType=0\r\n", false, "42", 1},
        {"[Hdd_NoSleep]\r\nInterval_min=$9\r\n", false, "09", 1},
        {"[Hdd_NoSleep]\r\nAutoStart=2\r\n", true, "06", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        if (c.file) writeSettings(c.file);
        openShown();
        EXPECT_EQ(w().SpB_StartUp_NoSleep->down(), c.autoStart);
        EXPECT_EQ(w().SpB_StartUp_NoSleep->fontColor(), c.autoStart ? platform::colors::Blue : platform::colors::Red);
        EXPECT_EQ(w().Running(), c.autoStart);
        EXPECT_EQ(w().St_Time->caption(), QString::fromLatin1(c.shown));
        EXPECT_EQ(w().AccessType(), c.accessType);
        const platform::MenuItem* items[] = {w().PM_NoSleepAccessType1, w().PM_NoSleepAccessType2,
                                             w().PM_NoSleepAccessType3};
        for (int t = 1; t <= 3; ++t) EXPECT_EQ(items[t - 1]->isChecked(), t == c.accessType);
        window.reset();
        std::filesystem::remove(dir.file("Plovenix.ini"));
    }
}

TEST_F(Run, IntervalButtonsStayWithinOneToNinetyNine)
{
    const struct {
        const char* from;
        bool up;
        const char* after1;
        const char* after2;
    } cases[] = {{"2", false, "01", "01"}, {"98", true, "99", "99"}, {"9", true, "10", "11"}};
    for (const auto& c : cases) {
        writeSettings(std::string("[Hdd_NoSleep]\r\nInterval_min=") + c.from + "\r\n");
        openShown();
        auto* b = c.up ? w().SpB_TimeUp : w().SpB_TimeDown;
        b->click();
        EXPECT_EQ(w().St_Time->caption(), QString::fromLatin1(c.after1));
        b->click();
        EXPECT_EQ(w().St_Time->caption(), QString::fromLatin1(c.after2));
        window.reset();
    }
}

TEST_F(Run, AutoStartButtonOnlyChangesColour)
{
    openShown();
    w().SpB_StartUp_NoSleep->click();
    EXPECT_TRUE(w().SpB_StartUp_NoSleep->down());
    EXPECT_EQ(w().SpB_StartUp_NoSleep->fontColor(), platform::colors::Blue);
    w().SpB_StartUp_NoSleep->click();
    EXPECT_FALSE(w().SpB_StartUp_NoSleep->down());
    EXPECT_EQ(w().SpB_StartUp_NoSleep->fontColor(), platform::colors::Red);
    EXPECT_FALSE(dir.exists("Plovenix.ini"));
    EXPECT_FALSE(w().Running());
}

// With automatic start on, the passes run from program start though the window is never shown.
TEST_F(Run, AutomaticStartRunsFromProgramStartWithTheWindowHidden)
{
    const auto c = addDrive("C", 'C');
    writeSavedList({c});
    writeSettings("[Hdd_NoSleep]\r\nAutoStart=1\r\nInterval_min=15\r\nAccessType=3\r\n");

    open();

    EXPECT_FALSE(w().isVisible());
    EXPECT_FALSE(w().ControlsBuilt());
    EXPECT_TRUE(w().Running());
    EXPECT_EQ(w().Timer1->interval(), 15 * 60000);
    EXPECT_EQ(dummyFile("C"), "2026/03/14 09:26:53\r\nPlovenix NoSleep dummy file\r\n");
    EXPECT_FALSE(dir.exists("A/" + DummyTxt));
    EXPECT_EQ(noSleepLog(), QStringList{QString::fromStdString(logLine("C", "2026/03/14 09:26:53", 15 * 60000))});
    EXPECT_TRUE(menuChecked);
    EXPECT_EQ(mainStatus, QStringLiteral(" NoSleep[ON]: ") + QString::fromStdString(root("C")).chopped(1) + ' ');
    EXPECT_EQ(drives.volumeQueries(), 3);  // one survey, for the start

    // Every interval, still never shown.
    clock.advance(15 * 60);
    w().Timer1->timer();
    EXPECT_FALSE(w().isVisible());
    EXPECT_EQ(dummyFile("C"), "2026/03/14 09:41:53\r\nPlovenix NoSleep dummy file\r\n");
    EXPECT_EQ(noSleepLog().size(), 2);

    // Opened later: the run as the window shows it, the list of that start locked, and no second survey.
    w().ShowWindow();
    EXPECT_TRUE(w().SpB_StartUp_NoSleep->down());
    EXPECT_EQ(w().SpB_StartUp_NoSleep->fontColor(), platform::colors::Blue);
    EXPECT_TRUE(w().SpB_HddNoSleepRun->down());
    EXPECT_EQ(w().SpB_HddNoSleepRun->fontColor(), platform::colors::Blue);
    EXPECT_EQ(w().StaticText_State->caption(), QStringLiteral("動作中"));
    EXPECT_EQ(w().St_Time->caption(), QStringLiteral("15"));
    EXPECT_TRUE(w().PM_NoSleepAccessType3->isChecked());
    EXPECT_EQ(w().StatusBar1->panelText(0),
              QStringLiteral(" No Sleep [ON] : ") + QString::fromStdString(root("C")).chopped(1) + ' ');
    EXPECT_EQ(checks(), (QList<bool>{false, false, true}));
    EXPECT_FALSE(w().CheckListBox_DriveList->isEnabled());
    EXPECT_EQ(drives.volumeQueries(), 3);
    EXPECT_TRUE(seam.shown().empty());
}

}  // namespace
}  // namespace testing_hdd

namespace testing_hdd {
namespace {

// A chosen disk that is unmounted while kept awake leaves its mount point as an empty folder on
// the system disk. The next pass must not write there: the error box names the drive, the pass
// ends at it, and the folder stays empty. Drives before it in the pass are still touched.
TEST_F(Run, ADriveThatIsNoLongerMountedIsNotWrittenInto)
{
    const int type = 3;  // the type that leaves a file behind
    openWithType(type);
    start();
    ASSERT_TRUE(w().Running());
    RootWatch a(root("A")), c(root("C"));
    std::filesystem::remove(root("C") + DummyTxt);
    c.take();
    drives.remove(root("C"));  // unmounted: the folder stays behind
    const int logged = noSleepLog().size();

    clock.advance(360);
    w().Timer1->timer();

    EXPECT_EQ(a.take(), operations(type, true));
    EXPECT_EQ(c.take(), std::vector<std::string>{});
    ASSERT_EQ(boxTexts().size(), 1);
    EXPECT_EQ(boxTexts()[0].toStdString(),
              "ドライブ " + root("C") +
                  " はもうありません。調べたときのボリュームがそこにマウントされていないため、書き込みませんでした。");
    EXPECT_EQ(noSleepLog().size(), logged + 1);  // only drive A's line
    EXPECT_TRUE(std::filesystem::is_empty(root("C")));
    EXPECT_TRUE(w().Timer1->enabled());

    // Another volume mounted at the same place is not the drive that was chosen either.
    auto other = platform::FakeDriveQuery::fixedDisk(root("C"), "OTHER", 0xC0FFEE, "ext4", 1 * GiB, 1 * GiB);
    other.device = "8:99";
    drives.add(other);
    w().Timer1->timer();
    EXPECT_EQ(c.take(), std::vector<std::string>{});
    EXPECT_EQ(boxTexts().size(), 2);
    EXPECT_TRUE(std::filesystem::is_empty(root("C")));

    // The same volume back at its place (the same UUID, a new device number) is written again.
    auto back = platform::FakeDriveQuery::fixedDisk(root("C"), "DATA_C", 'C', "ext4", 500 * GiB, 120 * GiB);
    back.device = "8:100";
    drives.add(back);
    w().Timer1->timer();
    EXPECT_EQ(c.take(), operations(type));
    EXPECT_EQ(boxTexts().size(), 2);
}

}  // namespace
}  // namespace testing_hdd
