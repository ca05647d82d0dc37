// "保存" and "読み込み": the whole timer list to "Timer.dat" and back, with running timers
// brought back stopped or re-aimed, and damaged files or failed writes changing nothing.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QLineEdit>
#include <QTest>
#include <filesystem>

#include "FilesFixture.h"
#include "mainwindow/Captions.h"
#include "platform/TextFile.h"
#include "platform/qt/controls/DropDownList.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/desktop/WindowTimer.h"
#include "timer/CTime.h"

using namespace std::string_literals;
using timer::Sec;
using timer::TTimerRec;

namespace {

TTimerRec make(const std::string& title, bool mezamasi, bool kurikaesi, Sec setTime, int state, int alarmType,
               Sec alarmTime)
{
    TTimerRec r;
    r.Title = title;
    r.Mezamasi = mezamasi;
    r.Kurikaesi = kurikaesi;
    r.SetTime = setTime;
    r.TimerState = state;
    r.AlarmType = alarmType;
    r.AlarmTime = alarmTime;
    return r;
}

class TimerListFile : public MainWindowFiles {
protected:
    // Puts the records into the engine with one tab each, as the editing commands leave them.
    void setTimers(const std::vector<TTimerRec>& recs)
    {
        w().TimerList->TimerL.WriteRec(0, recs[0]);
        for (std::size_t i = 1; i < recs.size(); ++i) appendTimer(recs[i]);
    }
    std::vector<TTimerRec> records() const
    {
        std::vector<TTimerRec> recs;
        for (int i = 0; i < window->TimerList->TimerL.Count(); ++i) recs.push_back(record(i));
        return recs;
    }
    std::string timerFile() const { return programFolder.file("Timer.dat"); }
};

// A running countdown, a running daily 07:00 alarm, a running single alarm, and timers that
// are new, stopped or ended; titles with commas, quotes and full-width characters.
TEST_F(TimerListFile, SaveThenLoadGivesBackTheTimersWithRunningOnesStoppedOrReAimed)
{
    const Sec now = timer::NowSec();  // 2026/12/16 07:31:11
    TTimerRec countdown = make("Tea, \"green\"", false, false, 0, 1, 5, 60);
    countdown.StartTime = now - 100;
    countdown.Duration = 300;
    TTimerRec daily = make("起床　７時", true, true, 7 * 3600, 1, 9, 300);
    daily.StartTime = now - 60;
    daily.Duration = 85000;
    TTimerRec single = make("", true, false, 8 * 3600, 1, 3, 10);
    single.StartTime = now - 60;
    single.Duration = 1789;
    TTimerRec fresh = make("\"", false, false, 0, 0, 0, 600);
    TTimerRec stopped = make("ｶｯﾌﾟ麺,3分", false, false, 0, 2, 11, 30);
    stopped.Duration = 180;
    stopped.Remaining = 42;
    TTimerRec ended = make("end", false, false, 0, 4, 2, 30);
    ended.AlarmState = 2;
    setTimers({countdown, daily, single, fresh, stopped, ended});
    w().Timer1Timer();  // the engine's second: the countdown has 200 seconds left
    const auto saved = records();
    ASSERT_EQ(saved[0].Remaining, 200);

    w().MM_Save->trigger();
    const std::string file = programFolder.read("Timer.dat");
    std::string expected;
    for (const auto& line : w().TimerList->TimerL.Lines) expected += line + "\r\n";
    EXPECT_EQ(file, expected);
    w().MM_Save->trigger();
    EXPECT_EQ(programFolder.read("Timer.dat"), file) << "a second save writes the same file";

    // Another set of timers meanwhile, the second tab selected; an hour later the file comes back.
    for (int i = 0; i < 4; ++i) removeLastTimer();
    w().TimerList->TimerL.WriteRec(0, make("other", false, false, 0, 0, 1, 10));
    w().TimerList->TimerL.WriteRec(1, make("", true, false, 0, 2, 1, 10));
    w().TabControl1->setTabIndex(1);
    clock.advance(3600);  // 08:31:11
    w().Timer1Timer();
    w().MM_Load->trigger();

    const auto loaded = records();
    ASSERT_EQ(loaded.size(), saved.size());
    ASSERT_EQ(w().TabControl1->count(), static_cast<int>(saved.size()));
    for (std::size_t i = 0; i < saved.size(); ++i) {
        SCOPED_TRACE(i);
        TTimerRec want = saved[i];
        if (i == 0 || i == 2) want.TimerState = 2;  // stopped, with the time left when saved
        if (i == 1) {
            want.StartTime = w().TimerList->TickNow;
            want.Duration = 80929;  // 08:31:11 today to 07:00:00 tomorrow
        }
        EXPECT_EQ(loaded[i], want);
    }
    EXPECT_EQ(loaded[0].Remaining, 200);

    // One caption per timer, the first timer selected and shown with its own settings.
    EXPECT_EQ(w().TabControl1->tabIndex(), 0);
    EXPECT_EQ(w().TabControl1->tabText(0), QStringLiteral("[Tea, \"green\"] 停止 00:00:00"));
    EXPECT_EQ(w().TabControl1->tabText(4), QStringLiteral("[ｶｯﾌﾟ麺,3分] 停止 00:00:00"));
    EXPECT_EQ(w().Ed_Title->text(), QStringLiteral("Tea, \"green\""));
    EXPECT_EQ(w().Comb_Alam->itemIndex(), 5);
    EXPECT_EQ(w().Comb_AlamStopTime->currentText(), QStringLiteral("60"));
    EXPECT_TRUE(w().Timer1->enabled());
    EXPECT_TRUE(seam.shown().empty()) << boxTexts().join(QLatin1Char('|')).toStdString();

    // The daily alarm runs on toward tomorrow's 07:00.
    clock.advance(1);
    w().Timer1Timer();
    EXPECT_EQ(w().TabControl1->tabText(1), QStringLiteral("[起床　７時] 動作 22:28:48"));
}

TEST_F(TimerListFile, AFileFromAJapaneseWindowsSystemKeepsItsTitle)
{
    // "お茶" in code page 932, LF line ends and no end on the last line.
    programFolder.write("Timer.dat", "\"\x82\xa8\x92\x83\",\"0\",\"0\",\"0\",\"0\",\"180\",\"0\",\"0\",\"0\",\"30\","
                                     "\"0\",\"4\",\"0\"\n\"x\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"10\","
                                     "\"0\",\"0\",\"0\"");
    w().MM_Load->trigger();
    ASSERT_EQ(w().TimerList->TimerL.Count(), 2);
    EXPECT_EQ(record(0).Title, "お茶");
    EXPECT_EQ(record(0).AlarmType, 4);
    EXPECT_EQ(w().TabControl1->tabText(0), QStringLiteral("[お茶] 新規 00:00:00"));
    EXPECT_EQ(w().Ed_Title->text(), QStringLiteral("お茶"));
}

TEST_F(TimerListFile, LoadingWithoutAFileChangesNothing)
{
    appendTimer(make("kept", false, false, 0, 0, 1, 10));
    w().TabControl1->setTabIndex(1);
    const auto lines = w().TimerList->TimerL.Lines;
    const auto tabs = w().TabControl1->tabs();
    w().MM_Load->trigger();
    EXPECT_EQ(w().TimerList->TimerL.Lines, lines);
    EXPECT_EQ(w().TabControl1->tabs(), tabs);
    EXPECT_EQ(w().TabControl1->tabIndex(), 1);
    EXPECT_TRUE(w().Timer1->enabled());
    EXPECT_TRUE(seam.shown().empty());
}

struct DamagedCase {
    const char* what;
    std::string content;
    const char* reported;  // part of the message besides the file's full path
};

TEST_F(TimerListFile, ADamagedFileIsReportedAndChangesNothing)
{
    const std::string good = "\"a\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"10\",\"0\",\"0\",\"0\"\r\n";
    const DamagedCase cases[] = {
        {"a bad number on line 3, after a blank line", good + "\r\n\"b\",\"0\",\"0\",\"x\"\r\n" + good, "3 行目"},
        {"too few items", good + "\"b\",\"0\"\r\n", "2 行目"},
        {"a number too large", "\"c\",\"0\",\"0\",\"0\",\"0\",\"99999999999999999999\"\r\n", "1 行目"},
        {"an empty file", "", "タイマーがありません"},
        {"blank lines only", "\r\n  \r\n", "タイマーがありません"},
        // Numbers the engine could not compute with, and numbers with two signs.
        {"a start time before the calendar",
         good + "\"d\",\"0\",\"0\",\"0\",\"-9223372036854775808\",\"0\",\"0\",\"1\",\"0\",\"10\",\"0\",\"0\",\"0\"\r\n",
         "2 行目はタイマーの行として読めません。\n'-9223372036854775808' is out of range (StartTime"},
        {"two signs", "\"e\",\"0\",\"0\",\"0\",\"0\",\"+-5\",\"0\",\"1\",\"0\",\"10\",\"0\",\"0\",\"0\"\r\n",
         "1 行目はタイマーの行として読めません。\n'+-5' is not a valid integer value (Duration)"},
        {"a title over the limit",
         "\"" + std::string(timer::MaxTitleLength + 1, 'x') + "\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"10\",\"0\",\"0\",\"0\"\r\n",
         "1 行目はタイマーの行として読めません。\nthe title is longer than 256 characters (Title)"},
        {"a NUL where a number belongs", good + "\"f\",\"0\",\"0\",\"\0\"\r\n"s, "2 行目"},
        {"a file over the size limit", good + std::string(1024 * 1024, ' '),
         "は大きすぎるため読み込みません（上限 1 MiB）。ファイルはそのままです。"},
    };
    appendTimer(make("mine", false, false, 0, 0, 1, 10));
    w().TabControl1->setTabIndex(1);
    w().Timer1Timer();
    const auto lines = w().TimerList->TimerL.Lines;
    const auto tabs = w().TabControl1->tabs();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seam.clear();
        programFolder.write("Timer.dat", c.content);
        bool tickOnWhileOpen = false;
        seam.whileOpen = [&](const platform::ShownBox&) { tickOnWhileOpen = w().Timer1->enabled(); };
        w().MM_Load->trigger();
        ASSERT_EQ(seam.shown().size(), 1u);
        const QString text = seam.shown()[0].text;
        EXPECT_TRUE(text.contains(QString::fromStdString(timerFile()))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.reported))) << text.toStdString();
        EXPECT_TRUE(tickOnWhileOpen);
        EXPECT_EQ(w().TimerList->TimerL.Lines, lines);
        EXPECT_EQ(w().TabControl1->tabs(), tabs);
        EXPECT_EQ(w().TabControl1->tabIndex(), 1);
        EXPECT_TRUE(w().Timer1->enabled());
        EXPECT_EQ(programFolder.read("Timer.dat"), c.content);
    }
}

// A file this run could not load is the user's until they say otherwise: "保存" asks first, "いいえ"
// leaves its bytes, "はい" replaces it; a file that loaded, or none at all, is saved without a word.
TEST_F(TimerListFile, SavingOverAFileThatCouldNotBeLoadedAsksFirst)
{
    const std::string good = "\"a\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"10\",\"0\",\"0\",\"0\"\r\n";
    const std::string tooLarge = good + std::string(1024 * 1024, ' ');
    const QString question = QString::fromStdString("ファイル " + timerFile() + " は読み込めなかったファイルです。上書きしますか？");
    const struct {
        const char* what;
        std::string content;
    } cases[] = {{"too large", tooLarge}, {"a damaged line", good + "\"b\",\"0\"\r\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        programFolder.write("Timer.dat", c.content);
        seam.clear();
        w().MM_Load->trigger();
        ASSERT_EQ(seam.shown().size(), 1u);

        seam.clear();
        seam.answer(platform::BoxAnswer::No);
        w().MM_Save->trigger();
        ASSERT_EQ(seam.shown().size(), 1u);
        EXPECT_EQ(seam.shown()[0].text, question);
        EXPECT_EQ(programFolder.read("Timer.dat"), c.content);
        EXPECT_TRUE(w().Timer1->enabled());

        seam.clear();
        seam.answer(platform::BoxAnswer::Yes);
        w().MM_Save->trigger();
        ASSERT_EQ(seam.shown().size(), 1u);
        EXPECT_EQ(platform::readTextLines(timerFile()), w().TimerList->TimerL.Lines);
        // Once written it is the program's own: the next save asks nothing.
        seam.clear();
        w().MM_Save->trigger();
        EXPECT_TRUE(seam.shown().empty());
    }
    // Loaded, then saved: no question.
    w().MM_Load->trigger();
    seam.clear();
    w().MM_Save->trigger();
    EXPECT_TRUE(seam.shown().empty());
}

// The fault seen before: valid UTF-8 on line 1, a byte that is neither UTF-8 nor CP932 on line 2.
// The user is asked before anything changes; line 1 stays intact, the bad byte reads as U+FFFD.
TEST_F(TimerListFile, UnreadableBytesAreShownBeforeTheLoadAndGoodLinesStayIntact)
{
    const std::string tail = ",\"0\",\"0\",\"0\",\"0\",\"180\",\"180\",\"2\",\"0\",\"10\",\"0\",\"0\",\"0\"\r\n";
    const std::string content = "\"お茶 ３分\"" + tail + "\"t\xFF\"" + tail;
    programFolder.write("Timer.dat", content);
    const auto lines = w().TimerList->TimerL.Lines;
    const QString question = QString::fromStdString("ファイル " + timerFile() +
                                                     " の 2 行目に読めない文字があります。\n読めない文字は \xEF\xBF\xBD "
                                                     "として読み込みます。\n読み込みますか？");

    seam.answer(platform::BoxAnswer::No);
    w().MM_Load->trigger();
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.shown()[0].text, question);
    EXPECT_EQ(w().TimerList->TimerL.Lines, lines);
    EXPECT_TRUE(w().Timer1->enabled());

    seam.clear();
    seam.answer(platform::BoxAnswer::Yes);
    w().MM_Load->trigger();
    ASSERT_EQ(seam.shown().size(), 1u);
    ASSERT_EQ(w().TimerList->TimerL.Count(), 2);
    EXPECT_EQ(record(0).Title, "お茶 ３分");
    EXPECT_EQ(record(1).Title, "t\xEF\xBF\xBD");
    EXPECT_EQ(programFolder.read("Timer.dat"), content);
    w().MM_Save->trigger();
    EXPECT_EQ(programFolder.read("Timer.dat").substr(0, std::string("\"お茶 ３分\"").size()), "\"お茶 ３分\"");
}

// Saving through a link keeps the link and writes the file it points to.
TEST_F(TimerListFile, SavingThroughALinkKeepsTheLink)
{
    std::filesystem::create_directory(programFolder.file("kept"));
    std::filesystem::create_symlink("kept/Timer.dat", timerFile());
    w().MM_Save->trigger();
    EXPECT_TRUE(seam.shown().empty());
    EXPECT_TRUE(std::filesystem::is_symlink(timerFile()));
    EXPECT_EQ(programFolder.read("kept/Timer.dat"), w().TimerList->TimerL.Lines[0] + "\r\n");
    w().MM_Load->trigger();
    EXPECT_EQ(w().TimerList->TimerL.Count(), 1);
}

// The title box takes no more characters than a timer line can hold.
TEST_F(TimerListFile, TheTitleBoxTakesNoMoreThanTheLimit)
{
    w().Ed_Title->setReadOnly(false);
    w().Ed_Title->setFocus();
    QTest::keyClicks(w().Ed_Title, QString(timer::MaxTitleLength + 20, QLatin1Char('x')));
    EXPECT_EQ(w().Ed_Title->text().size(), timer::MaxTitleLength);
}

// The process may write at most a few bytes into any file while it lives: a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit lim = old_;
        lim.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    sighandler_t oldHandler_;
};

TEST_F(TimerListFile, ASaveThatCannotWriteIsReportedAndKeepsTheOldFile)
{
    enum class Obstacle { FullDisk, FolderInTheWay, ReadOnlyFolder };
    const struct {
        const char* what;
        Obstacle obstacle;
    } cases[] = {
        {"the disk takes no more bytes", Obstacle::FullDisk},
        {"a folder named Timer.dat", Obstacle::FolderInTheWay},
        {"a read-only program folder", Obstacle::ReadOnlyFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Permissions do not hold back the superuser.
        if (c.obstacle == Obstacle::ReadOnlyFolder && ::geteuid() == 0) continue;
        std::filesystem::remove_all(timerFile());
        seam.clear();
        w().MM_Save->trigger();  // the earlier file, of one timer
        const std::string before = programFolder.read("Timer.dat");
        appendTimer(make("new", false, false, 0, 0, 1, 10));
        const auto lines = w().TimerList->TimerL.Lines;
        const auto tabs = w().TabControl1->tabs();
        if (c.obstacle == Obstacle::FolderInTheWay) {
            std::filesystem::remove(timerFile());
            std::filesystem::create_directory(timerFile());
        }
        bool tickOnWhileOpen = false;
        seam.whileOpen = [&](const platform::ShownBox&) { tickOnWhileOpen = w().Timer1->enabled(); };
        {
            std::optional<FileSizeLimit> full;
            if (c.obstacle == Obstacle::FullDisk) full.emplace(16);
            if (c.obstacle == Obstacle::ReadOnlyFolder) ::chmod(programFolder.path().c_str(), 0555);
            w().MM_Save->trigger();
            ::chmod(programFolder.path().c_str(), 0700);
        }
        ASSERT_EQ(seam.shown().size(), 1u);
        // The program's text, and the system's reason on a second line.
        const QString text = seam.shown()[0].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("ファイル %1 を作成できません\n").arg(QString::fromStdString(timerFile()))))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(c.obstacle == Obstacle::FullDisk ? QStringLiteral("File too large")
                                                                   : QStringLiteral("Is a directory")))
            << text.toStdString();
        EXPECT_TRUE(tickOnWhileOpen);
        EXPECT_TRUE(w().Timer1->enabled());
        EXPECT_EQ(w().TimerList->TimerL.Lines, lines);
        EXPECT_EQ(w().TabControl1->tabs(), tabs);
        if (c.obstacle == Obstacle::FolderInTheWay)
            EXPECT_TRUE(std::filesystem::is_directory(timerFile()));
        else
            EXPECT_EQ(programFolder.read("Timer.dat"), before);
        EXPECT_EQ(programFolder.entryCount(), 1) << "a temporary file was left behind";
        removeLastTimer();
    }
}

}  // namespace
