// The commands from outside on the main window: each goes through the buttons and lists a user
// would press, so the tab, the panel, the debug log and the restore file follow; the screen lock
// refuses every change and leaves the timers as they were.
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <functional>

#include "files/RestoreFile.h"
#include "mainwindow/BusService.h"
#include "mainwindow_shell/ShellFixture.h"
#include "platform/TextFile.h"
#include "platform/qt/MenuItem.h"

using plovenix::TimerCommands;

namespace {

class TimerCommandsTest : public ShellTest {
public:
    std::vector<std::string> lines() const { return window->TimerList->TimerL.Lines; }

    void SetUp() override
    {
        ShellTest::SetUp();
        cmd = std::make_unique<TimerCommands>(*window);
    }
    void TearDown() override
    {
        cmd.reset();
        ShellTest::TearDown();
    }
    std::unique_ptr<TimerCommands> cmd;
};

}  // namespace

TEST_F(TimerCommandsTest, AddCountdownMakesANewRunningTabAsTheButtonsDo)
{
    w().MM_RestoreTimers->setChecked(true);
    const int index = cmd->AddCountdown(1500, QStringLiteral("Tea"), 3, 60);
    ASSERT_FALSE(cmd->refused().has_value());
    // "新規追加" puts the new timer at the selected place and selects it.
    EXPECT_EQ(index, 0);
    ASSERT_EQ(count(), 2);
    EXPECT_EQ(w().TabControl1->tabIndex(), 0);
    const timer::TTimerRec rec = record(0);
    EXPECT_EQ(rec.TimerState, 1);
    EXPECT_EQ(rec.Duration, 1500);
    EXPECT_EQ(rec.StartTime, w().TimerList->TickNow);
    EXPECT_EQ(rec.Title, "Tea");
    EXPECT_EQ(rec.AlarmType, 3);
    EXPECT_EQ(rec.AlarmTime, 60);
    EXPECT_EQ(record(1).TimerState, 0);  // the timer that was there
    // The panel and the tab show it.
    EXPECT_EQ(w().Ed_Title->text(), QStringLiteral("Tea"));
    clock.advance(1);
    tick();
    EXPECT_TRUE(w().TabControl1->tabText(0).startsWith(QStringLiteral("[Tea] "))) << w().TabControl1->tabText(0).toStdString();
    // The debug log names the command; the restore file holds the new timer at once.
    EXPECT_EQ(logged(QStringLiteral("D-Bus AddCountdown 1500 s Tea")), 1);
    const auto restored = files::ReadRestoreFile();
    ASSERT_TRUE(restored.has_value());
    ASSERT_EQ(restored->Lines.size(), 2u);
    timer::TTimerRec kept;
    timer::DecodeTimerLine(restored->Lines[0], kept);
    EXPECT_EQ(kept.Title, "Tea");
    EXPECT_EQ(kept.TimerState, 1);
}

TEST_F(TimerCommandsTest, TimeUpAndAlarmEndAreSignalledWithTheTimersIndex)
{
    QSignalSpy timeUp(window.get(), &TF_Timer::timerTimeUp);
    QSignalSpy ended(window.get(), &TF_Timer::timerAlarmEnded);
    cmd->AddCountdown(600, QString(), -1, 0);
    cmd->AddCountdown(2, QStringLiteral("Short"), -1, 10);  // selected: index 0, the first one moves to 1
    ASSERT_EQ(record(1).Duration, 600);
    clock.advance(2);
    tick();
    ASSERT_EQ(timeUp.size(), 1);
    EXPECT_EQ(timeUp.at(0).at(0).toInt(), 0);
    EXPECT_TRUE(ended.isEmpty());
    clock.advance(10);
    tick();
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended.at(0).at(0).toInt(), 0);
    EXPECT_EQ(record(0).TimerState, 4);
    EXPECT_EQ(record(1).TimerState, 1);
}

// A command comes at any moment within a second: the countdown it starts lasts its whole length from
// that moment, and the list shows the whole length until the run's first second, never one more.
TEST_F(TimerCommandsTest, CountdownsFromOutsideLastTheirWholeLengthFromTheCommand)
{
    struct Path {
        const char* name;
        std::function<void()> start;  // timer 0 becomes a running 10-second countdown
    };
    const Path paths[] = {
        {"AddCountdown", [&] { cmd->AddCountdown(10, QString(), -1, 0); }},
        {"StartTimer", [&] {
             cmd->AddCountdown(10, QString(), -1, 0);
             cmd->StopTimer(0);
             cmd->StartTimer(0);
         }},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        const timer::Sec at = timer::NowSec() + 5;
        clock.setSeconds(at, TF_Timer::TickAtMs);
        tick();
        clock.setSeconds(at, 640);
        p.start();
        ASSERT_EQ(record(0).TimerState, 1);
        EXPECT_EQ(cmd->List().at(0).secondsLeft, 10);
        clock.setSeconds(at + 10, TF_Timer::TickAtMs);
        tick();
        EXPECT_EQ(record(0).TimerState, 1) << "early";
        EXPECT_EQ(cmd->List().at(0).secondsLeft, 1);
        clock.setSeconds(at + 11, TF_Timer::TickAtMs);
        tick();
        EXPECT_EQ(record(0).TimerState, 3);
        cmd->StopAlarm();
        EXPECT_TRUE(soundEnds());
    }
}

TEST_F(TimerCommandsTest, AddAlarmAtAnyMinuteDaily)
{
    // 07:31:11 now: 07:33 is 109 seconds away; the minute list has no 33, the alarm does.
    const int index = cmd->AddAlarm(7, 33, true, QStringLiteral("Wake"), -1, 0);
    ASSERT_FALSE(cmd->refused().has_value());
    const timer::TTimerRec rec = record(index);
    EXPECT_TRUE(rec.Mezamasi);
    EXPECT_TRUE(rec.Kurikaesi);
    EXPECT_EQ(rec.TimerState, 1);
    EXPECT_EQ(rec.SetTime, 7 * 3600 + 33 * 60);
    EXPECT_EQ(rec.Duration, 109);
    EXPECT_EQ(rec.AlarmType, 2);  // the new timer's own
    EXPECT_EQ(rec.AlarmTime, 30);
    EXPECT_EQ(rec.Title, "Wake");
    EXPECT_TRUE(w().SpB_Mezamasi->down());
    EXPECT_TRUE(w().SpB_MezamasiStart->down());
    EXPECT_TRUE(w().SpB_Mezamasi_Kurikaesi->down());
    // An hour already past today: tomorrow.
    const int early = cmd->AddAlarm(6, 0, false, QString(), 0, 600);
    EXPECT_EQ(record(early).Duration, 86400 - (3600 + 31 * 60 + 11));
    EXPECT_FALSE(record(early).Kurikaesi);
    EXPECT_EQ(record(early).AlarmTime, 600);
}

TEST_F(TimerCommandsTest, StartStopAndTheAlarmStop)
{
    cmd->AddCountdown(5, QString(), -1, 0);
    cmd->StopTimer(0);
    EXPECT_EQ(record(0).TimerState, 2);
    clock.advance(3);
    tick();
    cmd->StartTimer(0);
    ASSERT_FALSE(cmd->refused().has_value());
    EXPECT_EQ(record(0).TimerState, 1);
    EXPECT_EQ(record(0).StartTime, w().TimerList->TickNow);
    // A new countdown has no length to start with; a timer that does not exist is named.
    cmd->StartTimer(1);
    ASSERT_TRUE(cmd->refused().has_value());
    EXPECT_EQ(cmd->refused()->name, QLatin1String(plovenix::ErrorNotStarted));
    EXPECT_EQ(w().TabControl1->tabIndex(), 1);  // selected as a user would have
    cmd->StopTimer(7);
    ASSERT_TRUE(cmd->refused().has_value());
    EXPECT_EQ(cmd->refused()->name, QLatin1String(plovenix::ErrorInvalidArgs));

    // It goes off; the alarm stop silences it and ends the forced display, as the button does.
    clock.advance(5);
    tick();
    ASSERT_EQ(record(0).TimerState, 3);
    ASSERT_TRUE(w().StayOnTopFlag);
    ASSERT_TRUE(tones.waitForSteps(1));  // the alarm sounds
    cmd->StopAlarm();
    EXPECT_FALSE(cmd->refused().has_value());
    EXPECT_TRUE(soundEnds());
    EXPECT_FALSE(w().StayOnTopFlag);
    EXPECT_EQ(logged(QStringLiteral("アラーム停止、解除ボタン")), 1);
}

TEST_F(TimerCommandsTest, BadValuesAreRefusedAndChangeNothing)
{
    const auto before = lines();
    const struct {
        const char* name;
        std::function<void()> run;
    } cases[] = {
        {"no seconds", [&] { cmd->AddCountdown(0, QString(), -1, 0); }},
        {"negative", [&] { cmd->AddCountdown(-180, QString(), -1, 0); }},
        {"sound 12", [&] { cmd->AddCountdown(60, QString(), 12, 0); }},
        {"alarm time 45", [&] { cmd->AddCountdown(60, QString(), -1, 45); }},
        {"long title", [&] { cmd->AddCountdown(60, QString(300, QLatin1Char('x')), -1, 0); }},
        {"title with a line end", [&] { cmd->AddCountdown(60, QStringLiteral("a\nb"), -1, 0); }},
        {"hour 24", [&] { cmd->AddAlarm(24, 0, false, QString(), -1, 0); }},
        {"minute 60", [&] { cmd->AddAlarm(7, 60, false, QString(), -1, 0); }},
        {"no timer -1", [&] { cmd->StartTimer(-1); }},
    };
    for (const auto& c : cases) {
        c.run();
        ASSERT_TRUE(cmd->refused().has_value()) << c.name;
        EXPECT_EQ(cmd->refused()->name, QLatin1String(plovenix::ErrorInvalidArgs)) << c.name;
        EXPECT_EQ(lines(), before) << c.name;
        EXPECT_EQ(w().TabControl1->count(), 1) << c.name;
    }
}

TEST_F(TimerCommandsTest, TheScreenLockRefusesEveryChange)
{
    cmd->AddCountdown(3, QStringLiteral("Tea"), -1, 0);
    clock.advance(3);
    tick();
    ASSERT_TRUE(tones.waitForSteps(1));  // the alarm sounds
    click("SpB_FormLock");
    ASSERT_TRUE(w().SpB_FormLock->down());
    const auto before = lines();
    const int selected = w().TabControl1->tabIndex();

    const struct {
        const char* name;
        std::function<void()> run;
    } changes[] = {
        {"AddCountdown", [&] { cmd->AddCountdown(60, QString(), -1, 0); }},
        {"AddAlarm", [&] { cmd->AddAlarm(7, 0, true, QString(), -1, 0); }},
        {"StartTimer", [&] { cmd->StartTimer(1); }},
        {"StopTimer", [&] { cmd->StopTimer(0); }},
        {"StopAlarm", [&] { cmd->StopAlarm(); }},
        {"Quit", [&] { cmd->Quit(); }},
    };
    for (const auto& c : changes) {
        c.run();
        ASSERT_TRUE(cmd->refused().has_value()) << c.name;
        EXPECT_EQ(cmd->refused()->name, QLatin1String(plovenix::ErrorLocked)) << c.name;
        EXPECT_TRUE(cmd->refused()->message.contains(QLatin1String("screen lock"))) << c.name;
        EXPECT_TRUE(cmd->refused()->message.startsWith(QLatin1String(c.name))) << c.name;
    }
    QCoreApplication::processEvents();  // a quit that slipped through would come now
    EXPECT_FALSE(w().SessionEndAgreed);
    EXPECT_EQ(lines(), before);
    EXPECT_EQ(w().TabControl1->count(), 2);
    EXPECT_EQ(w().TabControl1->tabIndex(), selected);
    // As under the disabled alarm-stop button: the alarm goes on.
    EXPECT_TRUE(tones.waitForSteps(tones.stepCount() + 2));
    EXPECT_TRUE(w().StayOnTopFlag);

    // Looking and showing stay allowed, as the tray icon does under the lock.
    const auto list = cmd->List();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].title, QStringLiteral("Tea"));
    EXPECT_EQ(list[0].mode, QStringLiteral("countdown"));
    EXPECT_EQ(list[0].state, QStringLiteral("timeup"));
    EXPECT_EQ(list[1].state, QStringLiteral("new"));
    cmd->Show();
    EXPECT_FALSE(cmd->refused().has_value());

    // Unlocked, the same command goes through.
    click("SpB_FormLock");
    cmd->StopAlarm();
    EXPECT_FALSE(cmd->refused().has_value());
    EXPECT_TRUE(soundEnds());
}

TEST_F(TimerCommandsTest, AnOpenDialogBoxRefusesChangesUntilItCloses)
{
    // The program's questions are modal boxes with the tick off; nothing may change behind them.
    QDialog box(window.get());
    box.setModal(true);
    box.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &box);
    const auto before = lines();
    cmd->AddCountdown(60, QString(), -1, 0);
    ASSERT_TRUE(cmd->refused().has_value());
    EXPECT_EQ(cmd->refused()->name, QLatin1String(plovenix::ErrorBusy));
    EXPECT_EQ(lines(), before);
    cmd->List();  // looking is fine
    box.close();
    EXPECT_EQ(cmd->AddCountdown(60, QString(), -1, 0), 0);
    EXPECT_FALSE(cmd->refused().has_value());
    EXPECT_EQ(count(), 2);
}
