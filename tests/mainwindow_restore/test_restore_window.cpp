// The main window with "タイマーを次回起動時に復元": the list written at every change (not at every
// second) and at exit, brought back by the next window, missed time-ups rung at the first
// second, damaged files put aside, and nothing read or written while the setting is off.
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolTip>
#include <filesystem>
#include <set>

#include "files/RestoreFile.h"
#include "mainwindow_edit/EditFixture.h"
#include "platform/TextFile.h"
#include "platform/qt/desktop/WindowTimer.h"

using timer::Sec;
using timer::TTimerRec;

namespace {

const char* RestoreName = "TimerRestore.dat";

TTimerRec decoded(const std::string& l)
{
    TTimerRec r;
    timer::DecodeTimerLine(l, r);
    return r;
}

}  // namespace

class RestoreTest : public EditTest {
public:
    void turnOn()
    {
        ASSERT_FALSE(w().MM_RestoreTimers->isChecked());
        w().MM_RestoreTimers->trigger();
        ASSERT_TRUE(w().MM_RestoreTimers->isChecked());
    }
    void selectTab(int i)
    {
        w().TabControl1->setTabIndex(i);
        w().TabControl1Change();
    }
    // The window timer's tick, with everything connected to it.
    void tick() { emit w().Timer1->timer(); }
    void second(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            clock.advance(1);
            tick();
        }
    }
    // A new window, as the program makes at start, playing into the recording.
    void newWindow()
    {
        TF_Timer::ToneOutputForNextWindow = &tones;
        window = std::make_unique<TF_Timer>();
    }
    // The program ends; the next one starts `later` seconds after.
    void restart(Sec later)
    {
        window.reset();
        clock.advance(later);
        newWindow();
    }
    void setTitle(const QString& title)
    {
        click("SpB_Title_Edit");
        w().Ed_Title->setText(title);
        emit w().Ed_Title->returnPressed();
    }
    void startDailyAlarm(const char* hour, const char* minute)
    {
        click("SpB_Mezamasi");
        auto* hours = control<platform::DropDownList>("Comb_Hour");
        auto* minutes = control<platform::DropDownList>("Comb_Min");
        hours->pickByUser(hours->indexOf(QString::fromLatin1(hour)));
        minutes->pickByUser(minutes->indexOf(QString::fromLatin1(minute)));
        click("SpB_Mezamasi_Kurikaesi");
        click("SpB_MezamasiStart");
    }
    std::string fileKey() const
    {
        const auto l = files::DecodeRestoreLines(platform::readTextLines(programFolder.file(RestoreName)), RestoreName);
        return files::RestoreKey(l.Lines, l.Selected);
    }
    std::string listKey() const
    {
        return files::RestoreKey(window->TimerList->TimerL.Lines, window->TabControl1->tabIndex());
    }
    int timeUpLines() const
    {
        int n = 0;
        for (const QString& l : debug->lines())
            if (l.endsWith(QStringLiteral(" TimeUp"))) ++n;
        return n;
    }
    std::vector<int> toneFrequencies() const
    {
        std::vector<int> hz;
        for (const auto& s : tones.steps())
            if (s.kind == platform::RecordingToneOutput::Step::Tone) hz.push_back(s.hz);
        return hz;
    }
    std::set<std::string> folderNames() const
    {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(programFolder.path()))
            names.insert(e.path().filename().string());
        return names;
    }
};

TEST_F(RestoreTest, TheListComesBackAnHourLaterAndWhatCameDueRingsAtTheFirstSecond)
{
    turnOn();
    makeTimers(3);
    selectTab(0);
    click("SpeedButton2");  // a 30-minute countdown
    selectTab(1);
    startDailyAlarm("07", "00");  // 07:00 has passed today: it aims at tomorrow
    ASSERT_TRUE(record(1).Kurikaesi);
    const Sec dailyTarget = record(1).StartTime + record(1).Duration;
    selectTab(2);
    setTitle(QStringLiteral("Tea, \"green\""));
    click("SpeedButton9");  // +10 s
    second(3);
    click("SpB_TimerStop");
    ASSERT_EQ(record(2).TimerState, 2);
    ASSERT_EQ(record(2).Remaining, 7);
    selectTab(2);
    second();
    const std::vector<std::string> before = w().TimerList->TimerL.Lines;

    restart(3600);

    EXPECT_EQ(platform::readTextLines(programFolder.file(RestoreName)), files::EncodeRestoreLines(before, 2));
    EXPECT_FALSE(programFolder.exists("Timer.dat"));
    // Before the first second: the same timers, every field, the same tab.
    EXPECT_EQ(w().TimerList->TimerL.Lines, before);
    EXPECT_EQ(w().TabControl1->count(), 3);
    EXPECT_EQ(w().TabControl1->tabIndex(), 2);
    EXPECT_EQ(w().Ed_Title->text(), QStringLiteral("Tea, \"green\""));
    EXPECT_FALSE(w().StayOnTopFlag);

    tickDebug(true);
    tick();

    // The countdown ended an half hour ago: time-up now, with its tab, the forced display,
    // its sound and its log lines.
    EXPECT_EQ(record(0).TimerState, 3);
    EXPECT_EQ(record(0).AlarmState, 1);
    EXPECT_EQ(w().TabControl1->tabIndex(), 0);
    EXPECT_TRUE(w().StayOnTopFlag);
    EXPECT_EQ(timeUpLines(), 1);
    ASSERT_TRUE(tones.waitForSteps(1));
    EXPECT_EQ(toneFrequencies().at(0), 2000);
    // The daily alarm still aims at tomorrow 07:00; the stopped timer is as it was.
    EXPECT_EQ(record(1).TimerState, 1);
    EXPECT_EQ(record(1).StartTime + record(1).Duration, dailyTarget);
    EXPECT_EQ(record(1).Remaining, dailyTarget - w().TimerList->TickNow);
    EXPECT_EQ(record(2), decoded(before[2]));
    // The time-up is written at once.
    EXPECT_EQ(fileKey(), listKey());
}

TEST_F(RestoreTest, ADailyAlarmMissedWhileOffRingsOnceThenAimsAtTomorrow)
{
    turnOn();
    w().Comb_AlamStopTime->pickByUser(0);  // 10 alarm seconds
    startDailyAlarm("08", "00");           // at 07:31:11
    restart(3600);                         // 08:31:11

    tickDebug(true);
    tick();
    EXPECT_EQ(record(0).TimerState, 3);
    ASSERT_TRUE(tones.waitForSteps(1));
    EXPECT_EQ(toneFrequencies().at(0), 2000);

    second(10);
    const TTimerRec rec = record(0);
    EXPECT_EQ(rec.TimerState, 1);
    EXPECT_EQ(rec.AlarmState, 0);
    EXPECT_EQ(rec.StartTime + rec.Duration, w().TimerList->TickToday + 86400 + 8 * 3600);
    second(5);
    EXPECT_EQ(timeUpLines(), 1);
    EXPECT_EQ(fileKey(), listKey());
}

TEST_F(RestoreTest, EveryChangeOfTheListIsWrittenAtOnceButNotEverySecond)
{
    turnOn();
    programFolder.write("Timer.dat",
                        "\"Loaded\",\"0\",\"0\",\"0\",\"0\",\"120\",\"120\",\"2\",\"0\",\"30\",\"0\",\"3\",\"0\"\r\n"
                        "\"\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"30\",\"0\",\"2\",\"0\"\r\n");
    const struct {
        const char* what;
        std::function<void()> act;
    } changes[] = {
        {"adjust starts", [&] { click("SpeedButton4"); }},
        {"adjust", [&] { click("SpeedButton5"); }},
        {"stop", [&] { click("SpB_TimerStop"); }},
        {"start", [&] { click("SpB_TimerStart"); }},
        {"alarm sound", [&] { w().Comb_Alam->pickByUser(5); }},
        {"alarm length", [&] { w().Comb_AlamStopTime->pickByUser(0); }},
        {"add", [&] { click("SpB_TimerAdd"); }},
        {"title", [&] { setTitle(QStringLiteral("Eggs")); }},
        {"mode", [&] { click("SpB_Mezamasi"); }},
        {"move right", [&] { click("SpB_Tab_Move_Right"); }},
        {"initialise", [&] { click("SpB_TimerInitialize"); }},
        {"delete", [&] { click("SpB_TimerDelete"); }},
        {"load", [&] { w().MM_Load->trigger(); }},
        {"short countdown", [&] { click("SpeedButton9"); }},
        {"time-up", [&] { second(10); }},
        {"alarm end", [&] { second(30); }},
        {"delete all", [&] { w().MM_DeleteAll_TimerList->trigger(); }},
    };
    for (const auto& c : changes) {
        const std::string bytes = programFolder.read(RestoreName);
        c.act();
        EXPECT_NE(programFolder.read(RestoreName), bytes) << c.what;
        EXPECT_EQ(fileKey(), listKey()) << c.what;
        if (std::string(c.what) == "adjust starts") {
            // A running countdown: its record only counts down, nothing is written.
            const std::string running = programFolder.read(RestoreName);
            second(5);
            EXPECT_EQ(programFolder.read(RestoreName), running);
        }
    }
}

TEST_F(RestoreTest, TogglingKeepsTheChoiceAtOnceAndOffRemovesOnlyTheRestoreFileAtExit)
{
    turnOn();
    EXPECT_NE(programFolder.read("Plovenix.ini").find("[Timer]\r\nRestore=1\r\n"), std::string::npos);
    EXPECT_TRUE(programFolder.exists(RestoreName));
    click("SpeedButton4");
    w().MM_Save->trigger();
    const std::string saved = programFolder.read("Timer.dat");

    w().MM_RestoreTimers->trigger();
    EXPECT_FALSE(w().MM_RestoreTimers->isChecked());
    EXPECT_NE(programFolder.read("Plovenix.ini").find("Restore=0"), std::string::npos);
    EXPECT_TRUE(programFolder.exists(RestoreName));  // until the end of this run
    const std::string kept = programFolder.read(RestoreName);
    click("SpB_TimerStop");
    EXPECT_EQ(programFolder.read(RestoreName), kept);  // no longer written

    restart(60);
    EXPECT_FALSE(programFolder.exists(RestoreName));
    EXPECT_EQ(programFolder.read("Timer.dat"), saved);
    EXPECT_EQ(w().TimerList->TimerL.Count(), 1);
    EXPECT_EQ(record(0).TimerState, 0);
    EXPECT_FALSE(w().MM_RestoreTimers->isChecked());
}

// With the setting off or missing, start and end neither read nor write a timer file.
TEST_F(RestoreTest, OffOrMissingReadsAndWritesNoTimerFile)
{
    const std::string timerDat =
        "\"Saved\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"30\",\"0\",\"2\",\"0\"\r\n";
    const std::string restore = "\"Selected\",\"1\"\r\n" + timerDat + timerDat;
    const struct {
        const char* what;
        const char* ini;  // nullptr: no settings file
        bool restoreFileStays;
    } cases[] = {
        {"no settings file", nullptr, true},
        {"no key", "[Form]\r\nLanguage=0\r\n", true},
        {"off", "[Timer]\r\nRestore=0\r\n", false},
    };
    for (const auto& c : cases) {
        window.reset();
        std::filesystem::remove(programFolder.file("Plovenix.ini"));
        if (c.ini) programFolder.write("Plovenix.ini", c.ini);
        programFolder.write("Timer.dat", timerDat);
        programFolder.write(RestoreName, restore);

        newWindow();
        tick();
        EXPECT_EQ(w().TimerList->TimerL.Count(), 1) << c.what;
        EXPECT_FALSE(w().MM_RestoreTimers->isChecked()) << c.what;
        click("SpeedButton4");
        window.reset();

        EXPECT_EQ(programFolder.read("Timer.dat"), timerDat) << c.what;
        EXPECT_EQ(programFolder.exists(RestoreName), c.restoreFileStays) << c.what;
        if (c.restoreFileStays) {
            EXPECT_EQ(programFolder.read(RestoreName), restore) << c.what;
        }
        std::set<std::string> want = {"Plovenix.ini", "Timer.dat"};
        if (c.restoreFileStays) want.insert(RestoreName);
        EXPECT_EQ(folderNames(), want) << c.what;
        EXPECT_TRUE(boxes.shown().empty()) << c.what;
    }
    newWindow();
}

TEST_F(RestoreTest, ADamagedFileIsReportedKeptAsideAndWhatStillReadsComesBack)
{
    const std::string good = "\"\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"30\",\"0\",\"2\",\"0\"\r\n";
    const struct {
        const char* what;
        std::string bytes;
        const char* mentions;
        int timers;          // the tabs after the start
        const char* counts;  // what the box says came back and was lost
    } cases[] = {
        {"bad line", "\"Selected\",\"0\"\r\n" + good + "\"Tea\",\"0\",\"x\r\n", "の 3 行目", 1,
         "1 個のタイマーを復元しました。1 個は失われました。"},
        {"cut short", "\"Selected\",\"1\"\r\n" + good + good + good.substr(0, 20), "の 4 行目", 2,
         "2 個のタイマーを復元しました。1 個は失われました。"},
        {"empty", "", "にはタイマーがありません", 1, "0 個のタイマーを復元しました。0 個は失われました。"},
        {"no tab line", good + good, "の 1 行目", 2, "2 個のタイマーを復元しました。0 個は失われました。"},
    };
    for (const auto& c : cases) {
        window.reset();
        for (const auto& name : folderNames())
            if (name != "Plovenix.ini") std::filesystem::remove(programFolder.file(name));
        programFolder.write("Plovenix.ini", "[Timer]\r\nRestore=1\r\n");
        programFolder.write(RestoreName, c.bytes);
        boxes.clear();

        newWindow();

        ASSERT_EQ(boxes.shown().size(), 1u) << c.what;
        const std::string text = boxes.shown()[0].text.toStdString();
        EXPECT_NE(text.find(programFolder.file(RestoreName)), std::string::npos) << c.what << ": " << text;
        EXPECT_NE(text.find(c.mentions), std::string::npos) << c.what << ": " << text;
        EXPECT_NE(text.find(c.counts), std::string::npos) << c.what << ": " << text;
        EXPECT_EQ(w().TimerList->TimerL.Count(), c.timers) << c.what;
        EXPECT_EQ(w().TabControl1->count(), c.timers) << c.what;
        EXPECT_TRUE(w().MM_RestoreTimers->isChecked()) << c.what;
        // The damaged file under another name, whole; the new list in the restore file.
        std::string aside;
        for (const auto& name : folderNames())
            if (name.rfind("TimerRestore.dat-damaged-", 0) == 0) aside = name;
        ASSERT_FALSE(aside.empty()) << c.what;
        EXPECT_NE(text.find(aside), std::string::npos) << c.what << ": " << text;
        EXPECT_EQ(programFolder.read(aside), c.bytes) << c.what;
        EXPECT_EQ(fileKey(), listKey()) << c.what;
    }

    // A second damaged file in the same second does not replace the first one kept aside.
    window.reset();
    programFolder.write(RestoreName, "broken");
    newWindow();
    int asides = 0;
    for (const auto& name : folderNames())
        if (name.rfind("TimerRestore.dat-damaged-", 0) == 0) ++asides;
    EXPECT_EQ(asides, 2);
}

// A title with a byte that is no text: the box about it opens while the window is being made. While
// it is open nothing ticks and the file keeps its bytes; afterwards the three timers are there, and
// as nothing changed, nothing is written over the user's file. Junk: put aside byte for byte.
TEST_F(RestoreTest, ABoxOfTheStartHoldsTheTickAndNothingIsWrittenBehindIt)
{
    const auto line = [](const std::string& title, int seconds) {
        const std::string n = std::to_string(seconds);
        return "\"" + title + "\",\"0\",\"0\",\"0\",\"3580027200\",\"" + n + "\",\"" + n +
               "\",\"2\",\"0\",\"30\",\"0\",\"2\",\"0\"\r\n";
    };
    std::string junk;
    for (int i = 0; i < 3000; ++i) junk += static_cast<char>((i * 131 + 7) % 256);
    const struct {
        const char* what;
        std::string bytes;
        std::size_t boxes;  // the unreadable characters, and for junk the damaged file
        int timers;
    } cases[] = {
        {"one bad byte", "\"Selected\",\"1\"\r\n" + line("Tea", 180) + line("Bad\xFF", 300) + line("Eggs", 420), 1, 3},
        {"junk", junk, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window.reset();
        for (const auto& name : folderNames()) std::filesystem::remove(programFolder.file(name));
        programFolder.write("Plovenix.ini", "[Timer]\r\nRestore=1\r\n");
        programFolder.write(RestoreName, c.bytes);
        boxes.clear();
        bool heldWhileOpen = true;
        bool bytesKeptWhileOpen = true;
        boxes.whileOpen = [&](const platform::ShownBox&) {
            QTest::qWait(1200);  // more than a second for the tick to come, were it running
            heldWhileOpen = heldWhileOpen && F_Timer != nullptr && F_Timer->Timer1->held();
            // The file as it was found, or (once put aside) none: never a list of this run.
            const bool there = std::filesystem::exists(programFolder.file(RestoreName));
            bytesKeptWhileOpen = bytesKeptWhileOpen && (!there || programFolder.read(RestoreName) == c.bytes);
        };
        newWindow();
        boxes.whileOpen = nullptr;

        EXPECT_EQ(boxes.shown().size(), c.boxes);
        EXPECT_TRUE(heldWhileOpen);
        EXPECT_TRUE(bytesKeptWhileOpen);
        EXPECT_FALSE(w().Timer1->held());
        EXPECT_EQ(w().TimerList->TimerL.Count(), c.timers);
        if (c.timers == 3) {
            second(3);
            EXPECT_EQ(programFolder.read(RestoreName), c.bytes);
        } else {
            std::string aside;
            for (const auto& name : folderNames())
                if (name.rfind("TimerRestore.dat-damaged-", 0) == 0) aside = name;
            ASSERT_FALSE(aside.empty());
            EXPECT_EQ(programFolder.read(aside), c.bytes);
        }
    }
}

TEST_F(RestoreTest, AFileFromAClockSetBackByADayKeepsTheTimeThatWasLeft)
{
    turnOn();
    window.reset();
    const Sec now = timer::NowSec();
    TTimerRec countdown = runningCountdown(now + 86400, 300, 60);  // 240 s left when written
    TTimerRec stopped = runningCountdown(now + 86400, 300, 100);
    stopped.TimerState = 2;
    programFolder.write(RestoreName, "\"Selected\",\"1\"\r\n" + timer::EncodeTimerLine(countdown) + "\r\n" +
                                         timer::EncodeTimerLine(stopped) + "\r\n");

    newWindow();
    tick();

    EXPECT_EQ(record(0).TimerState, 1);
    EXPECT_EQ(record(0).Remaining, 240);
    EXPECT_EQ(record(1), stopped);
    EXPECT_EQ(w().TabControl1->tabIndex(), 1);
    EXPECT_FALSE(w().StayOnTopFlag);
    second(239);
    EXPECT_EQ(record(0).TimerState, 1);
    second();
    EXPECT_EQ(record(0).TimerState, 3);
    EXPECT_TRUE(tones.waitForSteps(1));
}

TEST_F(RestoreTest, TheEntryIsLastInTheSettingsMenuInBothLanguagesWithItsHint)
{
    auto* menu = w().MM_Set->menu<QMenu*>();
    ASSERT_NE(menu, nullptr);
    // Right after "ログイン時に起動", the other entry added after the designed ones; groups added
    // later follow behind a separator.
    const QList<QAction*> entries = menu->actions();
    const qsizetype place = entries.indexOf(w().MM_RestoreTimers);
    ASSERT_GT(place, 0);
    EXPECT_EQ(entries.at(place - 1), w().MM_AutoStart);
    if (place + 1 < entries.size()) {
        EXPECT_TRUE(entries.at(place + 1)->isSeparator());
    }
    EXPECT_TRUE(w().MM_RestoreTimers->isCheckable());
    EXPECT_FALSE(w().MM_RestoreTimers->isChecked());
    EXPECT_EQ(w().MM_RestoreTimers->text(), QStringLiteral("タイマーを次回起動時に復元"));
    w().SetLanguage(1);
    EXPECT_EQ(w().MM_RestoreTimers->text(), QStringLiteral("Restore timers at next start"));
    w().SetLanguage(0);
    EXPECT_EQ(w().MM_RestoreTimers->text(), QStringLiteral("タイマーを次回起動時に復元"));

    // Resting the mouse on the entry of the open menu brings up its hint.
    menu->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const QPoint at = menu->actionGeometry(w().MM_RestoreTimers).center();
    QHelpEvent help(QEvent::ToolTip, at, menu->mapToGlobal(at));
    QCoreApplication::sendEvent(menu, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("次回起動時")));
    menu->hide();
}

// A restore file that cannot be written is reported once, not at every change, and the next
// write that works brings the file up to date.
TEST_F(RestoreTest, AFailedWriteIsReportedOnceUntilAWriteWorksAgain)
{
    window.reset();
    programFolder.write("Plovenix.ini", "[Timer]\r\nRestore=1\r\n");
    std::filesystem::create_directory(programFolder.file(RestoreName));  // in the way of the file
    boxes.clear();
    newWindow();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("を作成できません")));
    click("SpeedButton4");
    click("SpB_TimerStop");
    EXPECT_EQ(boxes.shown().size(), 1u);

    std::filesystem::remove(programFolder.file(RestoreName));
    click("SpB_TimerStart");
    EXPECT_EQ(fileKey(), listKey());
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(w().TimerList->TimerL.Count(), 1);
}

// The file follows every path by which the list or its selected tab changes, the user's and the
// engine's, as each happens; seconds that only count a run or an alarm period down write nothing.
TEST_F(RestoreTest, TheFileFollowsTabsAndTheEngineAndNotTheSecondsThatOnlyCountDown)
{
    turnOn();
    const struct {
        const char* what;
        std::function<void()> act;
        bool writes;
    } steps[] = {
        {"timers added", [&] { makeTimers(3); }, true},
        {"a tab chosen", [&] { ASSERT_TRUE(w().TabControl1->selectByUser(1)); }, true},
        {"a daily alarm at 07:35:00 with 10 alarm seconds",
         [&] {
             w().Comb_AlamStopTime->pickByUser(0);
             startDailyAlarm("07", "35");
         },
         true},
        {"the first tab chosen again", [&] { ASSERT_TRUE(w().TabControl1->selectByUser(0)); }, true},
        {"a 10-second countdown", [&] { click("SpeedButton9"); }, true},
        {"seconds that only count down", [&] { second(5); }, false},
        {"its time-up", [&] { second(5); }, true},
        {"its alarm seconds", [&] { second(5); }, false},
        {"the last tab chosen", [&] { ASSERT_TRUE(w().TabControl1->selectByUser(2)); }, true},
        {"that tab moved left", [&] { click("SpB_Tab_Move_Left"); }, true},
        {"the countdown's alarm over and the daily alarm's time-up", [&] { second(214); }, true},
        {"the daily alarm re-armed", [&] { second(10); }, true},
        {"the re-armed alarm counting down", [&] { second(5); }, false},
    };
    for (const auto& s : steps) {
        const std::string bytes = programFolder.read(RestoreName);
        s.act();
        if (s.writes) {
            EXPECT_NE(programFolder.read(RestoreName), bytes) << s.what;
        } else {
            EXPECT_EQ(programFolder.read(RestoreName), bytes) << s.what;
        }
        EXPECT_EQ(fileKey(), listKey()) << s.what;
    }
    // The daily alarm, on the last tab since the move, aims at tomorrow 07:35:00 in the file too.
    const auto file = files::DecodeRestoreLines(platform::readTextLines(programFolder.file(RestoreName)), RestoreName);
    ASSERT_EQ(file.Lines.size(), 3u);
    const TTimerRec daily = decoded(file.Lines[2]);
    EXPECT_TRUE(daily.Kurikaesi);
    EXPECT_EQ(daily.TimerState, 1);
    EXPECT_EQ(daily.StartTime + daily.Duration, w().TimerList->TickToday + 86400 + 7 * 3600 + 35 * 60);
}
