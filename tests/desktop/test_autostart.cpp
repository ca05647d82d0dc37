// "ログイン時に起動": the autostart entry is written, valid for the desktop, and removed; the
// menu's mark shows whether it exists. And the help texts of an installed copy.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>

#include "files/TempDir.h"
#include "mainwindow/Captions.h"
#include "mainwindow/Timer.h"
#include "platform/Autostart.h"
#include "platform/Errors.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/MessageBox.h"
#include "platform/qt/desktop/WindowTimer.h"
#include "platform/testing/FakeClock.h"
#include "windows/Help.h"

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// desktop-file-validate's verdict on a file: empty when valid, else its complaints.
QString validatorComplaints(const std::string& path)
{
    QProcess p;
    p.start(QStringLiteral("desktop-file-validate"), {QString::fromStdString(path)});
    if (!p.waitForFinished(30000)) return QStringLiteral("desktop-file-validate did not finish");
    const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    if (p.exitCode() != 0) return out.isEmpty() ? QStringLiteral("failed") : out;
    return out.trimmed();
}

// The value of key in a desktop entry's text, or nothing.
std::optional<std::string> keyOf(const std::string& text, const std::string& key)
{
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return std::nullopt;
}

// Every test gets its own configuration folder in a private temp folder.
class AutostartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty())
            GTEST_SKIP() << "desktop-file-validate not installed (scripts/install-deps installs it)";
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir.path() + "config"));
        entry = dir.path() + "config/autostart/" + platform::DesktopId + ".desktop";
    }
    void TearDown() override
    {
        if (hadConfig)
            qputenv("XDG_CONFIG_HOME", savedConfig);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

    testing_files::TempDir dir;
    std::string entry;
    QByteArray savedConfig;
    bool hadConfig = false;
};

}  // namespace

TEST_F(AutostartTest, EntryIsWrittenValidAndRemoved)
{
    EXPECT_EQ(platform::autostartEntryPath(), entry);
    EXPECT_FALSE(platform::autostartEnabled());

    platform::setAutostart(true);  // the configuration folder itself does not exist yet
    ASSERT_TRUE(std::filesystem::is_regular_file(entry));
    EXPECT_TRUE(platform::autostartEnabled());
    EXPECT_EQ(validatorComplaints(entry), QString());
    const std::string text = readFile(entry);
    EXPECT_EQ(keyOf(text, "Exec"), platform::executablePath());
    EXPECT_EQ(keyOf(text, "TryExec"), platform::executablePath());
    EXPECT_EQ(text.find('\r'), std::string::npos);
    // No stray temporary file beside it.
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path() + "config/autostart")) ++files;
    EXPECT_EQ(files, 1);

    platform::setAutostart(true);  // again: replaced, still one valid entry
    EXPECT_EQ(validatorComplaints(entry), QString());

    platform::setAutostart(false);
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_FALSE(platform::autostartEnabled());
    EXPECT_NO_THROW(platform::setAutostart(false));  // nothing to remove is fine
}

TEST_F(AutostartTest, EntryNamesTheProgramAsTheInstalledDesktopEntryDoes)
{
    const std::string installed = readFile(PLOVENIX_DESKTOP_ENTRY);
    ASSERT_FALSE(installed.empty()) << PLOVENIX_DESKTOP_ENTRY;
    const std::string autostart = platform::autostartEntryText("/usr/bin/plovenix");
    for (const char* key : {"Name", "Name[ja]", "Comment", "Comment[ja]", "Icon", "Categories"})
        EXPECT_EQ(keyOf(autostart, key), keyOf(installed, key)) << key;
}

TEST_F(AutostartTest, ExecutablePathsWithSpecialCharactersAreQuoted)
{
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/opt/plovenix/Plovenix", "/opt/plovenix/Plovenix"},
        {"/home/u/my apps/Plovenix", "\"/home/u/my apps/Plovenix\""},
        {"/home/u/a$b/100%/Plovenix", "\"/home/u/a\\\\$b/100%%/Plovenix\""},
        {"/home/u/it's \"x\"/Plovenix", "\"/home/u/it's \\\\\"x\\\\\"/Plovenix\""},
        {"/home/u/back\\slash/Plovenix", "\"/home/u/back\\\\\\\\slash/Plovenix\""},
    };
    for (const auto& c : cases) {
        const std::string text = platform::autostartEntryText(c.path);
        EXPECT_EQ(keyOf(text, "Exec"), c.exec) << c.path;
        const std::string file = dir.file("case.desktop");
        std::ofstream(file, std::ios::binary) << text;
        EXPECT_EQ(validatorComplaints(file), QString()) << c.path;
    }
}

TEST_F(AutostartTest, UnwritableFolderIsReportedWithTheEntrysPath)
{
    // A file where the autostart folder should be: nothing can be made below it.
    std::filesystem::create_directories(dir.path() + "config");
    std::ofstream(dir.path() + "config/autostart") << "x";
    try {
        platform::setAutostart(true);
        FAIL() << "no error";
    } catch (const platform::EFCreateError& e) {
        EXPECT_EQ(e.path(), entry);
        EXPECT_EQ(std::string(e.what()), "ファイル " + entry + " を作成できません");
    }
    EXPECT_FALSE(platform::autostartEnabled());
}

namespace {

class AutostartMenuTest : public AutostartTest {
protected:
    void SetUp() override
    {
        AutostartTest::SetUp();
        if (IsSkipped()) return;
        clock.set(2026, 12, 16, 7, 31, 11);
        window = std::make_unique<TF_Timer>();
    }
    void TearDown() override
    {
        window.reset();
        AutostartTest::TearDown();
    }

    // The "設定" menu as it is drawn when opened, and where the entry lies in it.
    QImage openedMenu(QRect* entryRect)
    {
        QMenu* menu = window->MM_Set->menu();
        menu->popup(QPoint(0, 0));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
        QCoreApplication::processEvents();
        *entryRect = menu->actionGeometry(window->MM_AutoStart);
        QImage image = menu->grab().toImage();
        menu->hide();
        QCoreApplication::processEvents();
        return image;
    }

    platform::FakeClock clock;
    std::unique_ptr<TF_Timer> window;
};

}  // namespace

TEST_F(AutostartMenuTest, EntryFollowsTheMenuAndItsMarkIsDrawn)
{
    platform::MenuItem* item = window->MM_AutoStart;
    // After the designed entries, behind a separator and just before whether the timers come back
    // (later groups follow behind their own separators), checkable, captioned in both languages.
    const QList<QAction*> entries = window->MM_Set->menu()->actions();
    const qsizetype at = entries.indexOf(item);
    ASSERT_GE(at, 1);
    ASSERT_LT(at + 1, entries.size());
    EXPECT_EQ(entries.at(at + 1), window->MM_RestoreTimers);
    EXPECT_TRUE(entries.at(at - 1)->isSeparator());
    EXPECT_TRUE(at + 2 == entries.size() || entries.at(at + 2)->isSeparator());
    EXPECT_TRUE(item->isCheckable());
    EXPECT_EQ(item->text(), QStringLiteral("ログイン時に起動"));
    EXPECT_STREQ(captions::CaptionOf("MM_AutoStart", 1), "Start at login");

    QRect rect;
    const QImage unchecked = openedMenu(&rect);
    ASSERT_FALSE(rect.isEmpty());
    EXPECT_FALSE(item->isChecked());

    item->trigger();
    EXPECT_TRUE(std::filesystem::is_regular_file(entry));
    EXPECT_EQ(validatorComplaints(entry), QString());
    EXPECT_TRUE(item->isChecked());
    QRect checkedRect;
    const QImage checked = openedMenu(&checkedRect);
    ASSERT_EQ(checkedRect, rect);
    // The mark is drawn: the entry's row changes, and nothing else of the menu does.
    EXPECT_NE(checked.copy(rect), unchecked.copy(rect));
    QImage outside = checked, outsideBefore = unchecked;
    for (QImage* img : {&outside, &outsideBefore})
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) img->setPixel(x, y, 0);
    EXPECT_EQ(outside, outsideBefore);

    item->trigger();
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(openedMenu(&rect).copy(rect), unchecked.copy(rect));
}

TEST_F(AutostartMenuTest, MarkFollowsTheEntryWhenTheMenuOpens)
{
    // Written by an earlier run (or by hand), removed by the desktop's settings: the mark at
    // start and on opening the menu shows what is there now.
    platform::setAutostart(true);
    window.reset();
    window = std::make_unique<TF_Timer>();
    EXPECT_TRUE(window->MM_AutoStart->isChecked());
    std::filesystem::remove(entry);
    QRect rect;
    openedMenu(&rect);
    EXPECT_FALSE(window->MM_AutoStart->isChecked());
}

TEST_F(AutostartMenuTest, AFailedWriteShowsTheErrorAndLeavesTheMarkOff)
{
    std::filesystem::create_directories(dir.path() + "config");
    std::ofstream(dir.path() + "config/autostart") << "x";
    platform::BoxSeam seam;
    window->MM_AutoStart->trigger();
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.shown()[0].text, QString::fromStdString("ファイル " + entry + " を作成できません"));
    EXPECT_FALSE(window->MM_AutoStart->isChecked());
    EXPECT_TRUE(window->Timer1->enabled());
}

// An installed copy keeps its data in one folder and reads its help texts from another: the
// help window reads the help folder, never the data folder.
TEST(HelpTexts, ComeFromTheHelpFolderNotTheDataFolder)
{
    testing_files::TempDir data;
    testing_files::TempDir share;
    share.write("Readme.txt", "installed guide\r\n");
    data.write("Readme.txt", "stray copy in the data folder\r\n");
    files::TFileNameEx::OverrideProgramFolder(data.path(), share.path());
    EXPECT_EQ(files::TFileNameEx::HelpFolder(), share.path());
    EXPECT_EQ(files::TFileNameEx::ProgramFolder(), data.path());
    {
        TF_Help help;
        help.SpB_Help_ReadmeClick();
        EXPECT_EQ(help.Memo1->toPlainText(), QStringLiteral("installed guide"));
    }
    files::TFileNameEx::OverrideProgramFolder("");
    EXPECT_EQ(files::TFileNameEx::HelpFolder(), files::TFileNameEx::ProgramFolder());
}
