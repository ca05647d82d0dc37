// The time-up beyond the window: one desktop notice per time-up with "停止" and "スヌーズ", the
// snooze that brings the same time-up back after the snooze time, and the notice one minute
// before the end. The notices go to a fake whose buttons the tests press.
#include <QApplication>
#include <QMenu>
#include <QShortcut>
#include <fstream>
#include <functional>

#include "EditFixture.h"
#include "FakeNotifier.h"
#include "files/RestoreFile.h"
#include "files/Settings.h"
#include "files/TimerFile.h"
#include "platform/qt/controls/MenuItem.h"
#include <iterator>
#include <stdexcept>
#include "platform/qt/controls/Fonts.h"
#include "platform/qt/controls/MessageBox.h"
#include "platform/qt/controls/TabControl.h"

using timer::Sec;
using timer::TTimerRec;

class NotifyTest : public NoticesTest {
public:
    // A fresh window on the same program folder, as the next start of the program.
    void restart(const std::function<void()>& whileClosed = {})
    {
        window.reset();
        if (whileClosed) whileClosed();
        TF_Timer::ToneOutputForNextWindow = &tones;
        TF_Timer::NotifierForNextWindow = &notices;
        window = std::make_unique<TF_Timer>();
        w().Timer1Timer();
    }
    void writeIni(const std::string& text) { std::ofstream(files::SettingsFileName(), std::ios::binary) << text; }
    // A countdown of `seconds` in tab 0 that ends in that many seconds.
    void startCountdown(Sec seconds, const std::string& title = "Tea")
    {
        TTimerRec rec = runningCountdown(w().TimerList->TickNow, seconds);
        rec.Title = title;
        rec.AlarmTime = 30;
        setRecord(0, rec);
    }
    std::size_t toneSteps() const { return tones.steps().size(); }
    QString tab(int i) const { return window->TabControl1->tabText(i); }
};

TEST_F(NotifyTest, EachTimeUpGivesOneNoticeWithTitleWhatEndedAndBothButtons)
{
    struct Case {
        const char* name;
        std::string title;
        bool mezamasi;
        bool english;
        const char* summary;
        const char* body;
        const char* stop;
        const char* snooze;
    } cases[] = {
        {"titled countdown", "Tea", false, false, "Tea", "カウントダウン終了", "停止", "スヌーズ"},
        {"untitled alarm", "", true, false, "タイマー", "07:00 のアラーム", "停止", "スヌーズ"},
        {"english countdown", "", false, true, "Timer", "Countdown ended", "Stop", "Snooze"},
        {"english alarm", "Bus", true, true, "Bus", "07:00 alarm", "Stop", "Snooze"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notices.shown.clear();
        w().SetLanguage(c.english ? 1 : 0);
        TTimerRec rec = runningCountdown(w().TimerList->TickNow, 2);
        rec.Title = c.title;
        rec.Mezamasi = c.mezamasi;
        rec.SetTime = 7 * 3600;
        setRecord(0, rec);
        nextSecond();
        EXPECT_TRUE(notices.shown.empty());
        nextSecond();  // the time-up
        ASSERT_EQ(notices.shown.size(), 1u);
        const platform::Notice& n = notices.shown[0].notice;
        EXPECT_EQ(n.summary, QString::fromStdString(c.summary));
        EXPECT_EQ(n.body, QString::fromUtf8(c.body));
        EXPECT_TRUE(n.critical);
        ASSERT_EQ(n.actions.size(), 2);
        EXPECT_EQ(n.actions[0].second, QString::fromUtf8(c.stop));
        EXPECT_EQ(n.actions[1].second, QString::fromUtf8(c.snooze));
        nextSecond();
        EXPECT_EQ(notices.shown.size(), 1u) << "one notice per time-up, not per second";
        click("SpB_Stop");
        EXPECT_TRUE(notices.shown[0].closed) << "stopping in the window closes the notice";
    }
}

TEST_F(NotifyTest, StopInTheNoticeStopsTheSoundAndTheForcedDisplay)
{
    startCountdown(1);
    nextSecond();
    ASSERT_EQ(notices.shown.size(), 1u);
    ASSERT_TRUE(tones.waitForSteps(1));
    ASSERT_TRUE(soundOn());
    notices.press(notices.shown[0].handle, notices.shown[0].notice.actions[0].first);
    EXPECT_TRUE(soundEnds());
    EXPECT_FALSE(w().StayOnTopFlag);
    EXPECT_NE(w().SpB_Stop->fontColor(), platform::colors::Red);
    EXPECT_TRUE(notices.shown[0].closed);
}

TEST_F(NotifyTest, SnoozeStopsNowAndTheSameTimeUpComesBackAfterTheSnoozeTime)
{
    for (int minutes : {5, 1}) {
        SCOPED_TRACE(minutes);
        w().Core->SnoozeMinutes = minutes;
        notices.shown.clear();
        startCountdown(1);
        nextSecond();
        ASSERT_EQ(notices.shown.size(), 1u);
        ASSERT_TRUE(tones.waitForSteps(1));
        notices.press(notices.shown[0].handle, notices.shown[0].notice.actions[1].first);
        EXPECT_TRUE(soundEnds());
        EXPECT_FALSE(w().StayOnTopFlag);
        EXPECT_TRUE(notices.shown[0].closed);
        nextSecond();
        EXPECT_TRUE(tab(0).contains(QStringLiteral("スヌーズ中"))) << tab(0).toStdString();
        EXPECT_EQ(record(0).AlarmState, 2) << "the alarm period ended with the snooze";

        // Nothing until the snooze time is over, then the time-up again, once.
        const std::size_t steps = toneSteps();
        nextSecond(minutes * 60 - 2);
        EXPECT_FALSE(soundOn());
        EXPECT_EQ(toneSteps(), steps);
        EXPECT_EQ(notices.shown.size(), 1u);
        nextSecond();
        EXPECT_TRUE(soundOn());
        ASSERT_TRUE(tones.waitForSteps(steps + 1));
        EXPECT_TRUE(w().StayOnTopFlag);
        EXPECT_EQ(record(0).AlarmState, 1);
        ASSERT_EQ(notices.shown.size(), 2u);
        EXPECT_EQ(notices.shown[1].notice.summary, QStringLiteral("Tea"));
        EXPECT_FALSE(tab(0).contains(QStringLiteral("スヌーズ中")));
        nextSecond(120);
        EXPECT_EQ(notices.shown.size(), 2u) << "once per snooze";
        click("SpB_Stop");
        ASSERT_TRUE(soundEnds());
    }
}

TEST_F(NotifyTest, SnoozeFromTheKeyAndFromTheTrayMenu)
{
    showWindow();
    const auto bySnoozeKey = [&] {
        QApplication::setActiveWindow(window.get());
        w().TabControl1->setFocus();
        QTest::keyClick(w().TabControl1, Qt::Key_Z);
    };
    const auto byTrayMenu = [&] {
        auto* menu = w().findChild<QMenu*>(QStringLiteral("TrayMenu"));
        ASSERT_NE(menu, nullptr);
        emit menu->aboutToShow();
        EXPECT_TRUE(w().TraySnooze->isEnabled());
        w().TraySnooze->trigger();
    };
    for (const auto& snooze : {std::function<void()>(bySnoozeKey), std::function<void()>(byTrayMenu)}) {
        startCountdown(1);
        nextSecond();
        ASSERT_TRUE(tones.waitForSteps(1));
        snooze();
        EXPECT_TRUE(soundEnds());
        EXPECT_FALSE(w().StayOnTopFlag);
        ASSERT_EQ(w().Core->Snoozes.size(), 1u);
        EXPECT_EQ(w().Core->Snoozes[0].due, w().TimerList->TickNow + 5 * 60);
        // Cleared by the user: the snooze is dropped.
        click("SpB_TimerInitialize");
        nextSecond(5 * 60);
        EXPECT_FALSE(soundOn());
        EXPECT_TRUE(w().Core->Snoozes.empty());
    }
    // Without an alarm the menu's entries are off and the key does nothing.
    auto* menu = w().findChild<QMenu*>(QStringLiteral("TrayMenu"));
    emit menu->aboutToShow();
    EXPECT_FALSE(w().TraySnooze->isEnabled());
    w().Snooze();
    EXPECT_TRUE(w().Core->Snoozes.empty());
}

TEST_F(NotifyTest, SnoozeTimeFromTheSettingsFileAndTheMenu)
{
    struct Case {
        const char* value;
        int minutes;
    } cases[] = {{"7", 7}, {"1", 1}, {"60", 60}, {"0", 5}, {"61", 5}, {"-3", 5}, {"abc", 5}, {"", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        writeIni(std::string("[Timer]\r\nSnoozeMinutes=") + c.value + "\r\nNotify1Min=1\r\n");
        restart();
        EXPECT_EQ(w().Core->SnoozeMinutes, c.minutes);
        EXPECT_TRUE(w().MM_Warn1Min->isChecked());
        EXPECT_TRUE(w().MM_Snooze->text().contains(QString::number(c.minutes))) << w().MM_Snooze->text().toStdString();
    }
    // The menu entry asks; a number outside 1 to 60 is refused with a box and changes nothing.
    boxes.answerInput(QStringLiteral("99"));
    boxes.answer(platform::BoxAnswer::Ok);
    w().MM_Snooze->trigger();
    EXPECT_EQ(w().Core->SnoozeMinutes, 5);
    boxes.answerInput(QStringLiteral("12"));
    w().MM_Snooze->trigger();
    EXPECT_EQ(w().Core->SnoozeMinutes, 12);
    EXPECT_EQ(w().MM_Snooze->text(), QStringLiteral("スヌーズ 12分..."));
    restart();
    EXPECT_EQ(w().Core->SnoozeMinutes, 12);
}

TEST_F(NotifyTest, OneMinuteNoticeOnlyWhenSwitchedOnAndOncePerRun)
{
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        notices.shown.clear();
        w().Core->Warn1Min = on;
        startCountdown(63, "Egg");
        nextSecond(2);
        EXPECT_TRUE(notices.shown.empty());
        nextSecond();  // 60 seconds left
        ASSERT_EQ(notices.shown.size(), on ? 1u : 0u);
        if (on) {
            const platform::Notice& n = notices.shown[0].notice;
            EXPECT_EQ(n.summary, QStringLiteral("Egg"));
            EXPECT_TRUE(n.body.startsWith(QStringLiteral("あと1分で終了")));
            EXPECT_FALSE(n.sound);
            EXPECT_TRUE(n.actions.isEmpty());
            EXPECT_FALSE(w().StayOnTopFlag) << "no forced display before the end";
            EXPECT_FALSE(soundOn());
        }
        nextSecond(30);
        EXPECT_EQ(notices.shown.size(), on ? 1u : 0u);
        nextSecond(30);  // the end: the time-up's own notice
        EXPECT_EQ(notices.shown.size(), on ? 2u : 1u);
        click("SpB_Stop");
    }
}

TEST_F(NotifyTest, SnoozeSurvivesARestartWhenTimersAreRestored)
{
    writeIni("[Timer]\r\nRestore=1\r\n");
    restart();
    ASSERT_TRUE(w().MM_RestoreTimers->isChecked());
    makeTimers(2);
    startCountdown(1);
    nextSecond();
    w().Snooze();
    nextSecond();
    ASSERT_EQ(w().Core->Snoozes.size(), 1u);
    const Sec due = w().Core->Snoozes[0].due;

    // The file keeps the snooze as one more item of the timer's line: what knows nothing of it
    // reads the same timers.
    const auto restored = files::ReadRestoreFile();
    ASSERT_TRUE(restored);
    ASSERT_EQ(restored->Lines.size(), 2u);
    EXPECT_NE(restored->Lines[0].find(",\"" + std::to_string(due) + "\""), std::string::npos) << restored->Lines[0];
    TTimerRec rec;
    timer::DecodeTimerLine(restored->Lines[0], rec);
    EXPECT_EQ(rec.Title, "Tea");

    restart();
    ASSERT_EQ(w().Core->Snoozes.size(), 1u);
    EXPECT_EQ(w().Core->Snoozes[0].due, due);
    EXPECT_TRUE(tab(0).contains(QStringLiteral("スヌーズ中")));
    EXPECT_EQ(record(0).Title, "Tea");
    const std::size_t shown = notices.shown.size();
    nextSecond(static_cast<int>(due - w().TimerList->TickNow));
    EXPECT_TRUE(soundOn());
    EXPECT_EQ(notices.shown.size(), shown + 1);
    click("SpB_Stop");

    // A file written without snoozes loads as before.
    restart([] { files::WriteRestoreFile({timer::EncodeTimerLine(runningCountdown(timer::NowSec(), 300))}, 0); });
    EXPECT_TRUE(w().Core->Snoozes.empty());
    EXPECT_EQ(record(0).TimerState, 1);
}

// An alarm on chosen days, snoozed, across a restart: the restore file keeps the snooze and then the
// days after the 13 items, and both come back; the line read by 13 items is a daily alarm.
TEST_F(NotifyTest, TheDaysAndTheSnoozeOfAnAlarmSurviveARestart)
{
    writeIni("[Timer]\r\nRestore=1\r\n");
    restart();
    TTimerRec rec;
    rec.Title = "Work";
    rec.Mezamasi = rec.Kurikaesi = true;
    rec.SetTime = 7 * 3600 + 31 * 60 + 12;  // a second from now, Wednesday
    rec.Days = 0x07;                         // Monday to Wednesday
    rec.TimerState = 1;
    rec.StartTime = w().TimerList->TickNow;
    rec.Duration = 1;
    rec.AlarmTime = 30;
    rec.AlarmType = 2;
    setRecord(0, rec);
    nextSecond();
    ASSERT_TRUE(soundOn());
    w().Snooze();
    nextSecond();
    ASSERT_EQ(w().Core->Snoozes.size(), 1u);
    const Sec due = w().Core->Snoozes[0].due;
    // Aimed at Monday, not at tomorrow.
    EXPECT_EQ(record(0).StartTime + record(0).Duration, w().TimerList->TickToday + 5 * 86400 + rec.SetTime);

    const auto restored = files::ReadRestoreFile();
    ASSERT_TRUE(restored);
    const std::string& line = restored->Lines[0];
    EXPECT_NE(line.find(",\"" + std::to_string(due) + "\",\"mon,tue,wed\""), std::string::npos) << line;
    // A timer-line reader takes the snooze's place for the days: not a list, so every day.
    TTimerRec plain;
    timer::DecodeTimerLine(line, plain);
    EXPECT_TRUE(plain.Mezamasi && plain.Kurikaesi);
    EXPECT_EQ(plain.Days, timer::EveryDay);

    restart();
    ASSERT_EQ(w().Core->Snoozes.size(), 1u);
    EXPECT_EQ(w().Core->Snoozes[0].due, due);
    EXPECT_EQ(record(0).Days, 0x07);
    EXPECT_TRUE(tab(0).contains(QStringLiteral("スヌーズ中")));
    nextSecond(static_cast<int>(due - w().TimerList->TickNow));
    EXPECT_TRUE(soundOn());
    click("SpB_Stop");
    EXPECT_EQ(record(0).Days, 0x07);
    EXPECT_EQ(record(0).StartTime + record(0).Duration, w().TimerList->TickToday + 5 * 86400 + rec.SetTime);
}

TEST_F(NotifyTest, ASnoozedDailyAlarmRingsAgainAndStaysArmedForTheNextDay)
{
    // 07:31:11 now; the daily alarm is at 07:31:12.
    TTimerRec rec;
    rec.Title = "Wake";
    rec.Mezamasi = true;
    rec.Kurikaesi = true;
    rec.SetTime = 7 * 3600 + 31 * 60 + 12;
    rec.TimerState = 1;
    rec.StartTime = w().TimerList->TickNow;
    rec.Duration = 1;
    rec.Remaining = 1;
    rec.AlarmType = 2;
    rec.AlarmTime = 30;
    setRecord(0, rec);
    nextSecond();
    ASSERT_EQ(record(0).AlarmState, 1);
    ASSERT_TRUE(tones.waitForSteps(1));

    w().Snooze();
    EXPECT_TRUE(soundEnds());
    EXPECT_EQ(record(0).TimerState, 1) << "armed for tomorrow at once";
    EXPECT_EQ(record(0).Duration, 86400) << "snoozed in the second it rang: tomorrow at the same time";
    ASSERT_EQ(w().Core->Snoozes.size(), 1u);

    nextSecond(5 * 60);
    EXPECT_TRUE(soundOn());
    EXPECT_EQ(record(0).AlarmState, 1);
    EXPECT_EQ(notices.shown.size(), 2u);
    EXPECT_EQ(notices.shown[1].notice.body, QStringLiteral("07:31 のアラーム"));
    // The alarm period of the snoozed ring ends as any does; the alarm stays set for tomorrow.
    nextSecond(30);
    EXPECT_TRUE(soundEnds());
    EXPECT_EQ(record(0).TimerState, 1);
    EXPECT_EQ(record(0).AlarmState, 0);
    EXPECT_EQ(record(0).SetTime, rec.SetTime);
}

// Snoozes and notices belong to one timer each: snoozing one of two timers that rang in the same
// second leaves the other ringing with its notice, and a renamed or moved timer keeps its snooze.
TEST_F(NotifyTest, ASnoozeBelongsToItsTimerAlone)
{
    makeTimers(2);
    TTimerRec a = runningCountdown(w().TimerList->TickNow, 1);
    a.Title = "A";
    a.AlarmType = 3;
    TTimerRec b = runningCountdown(w().TimerList->TickNow, 1);
    b.Title = "B";
    b.AlarmType = 5;
    setRecord(0, a);
    setRecord(1, b);
    nextSecond();
    ASSERT_EQ(notices.shown.size(), 2u);
    ASSERT_TRUE(tones.waitForSteps(1));
    const auto noticeOf = [&](const char* title) -> FakeNotifier::Shown& {
        for (auto& n : notices.shown)
            if (n.notice.summary == QString::fromUtf8(title)) return n;
        throw std::runtime_error(title);
    };
    // Snooze on A's notice: A stops and is snoozed; B rings on, with its notice and its own sound.
    notices.press(noticeOf("A").handle, noticeOf("A").notice.actions[1].first);
    EXPECT_TRUE(noticeOf("A").closed);
    EXPECT_FALSE(noticeOf("B").closed);
    EXPECT_EQ(record(0).AlarmState, 2);
    EXPECT_EQ(record(1).AlarmState, 1);
    EXPECT_TRUE(soundOn());
    EXPECT_EQ(w().BeepAlarm->SoundType.load(), 5);
    EXPECT_TRUE(w().StayOnTopFlag);
    ASSERT_EQ(w().Core->Snoozes.size(), 1u);
    const timer::TimerId idA = w().TimerList->TimerL.IdOf(0);
    EXPECT_EQ(w().Core->Snoozes[0].id, idA);

    // Renamed and moved while snoozed: the snooze follows it.
    w().TabControl1->setTabIndex(0);
    w().TabControl1Change();
    click("SpB_Title_Edit");
    w().Ed_Title->setText(QStringLiteral("A renamed"));
    click("SpB_Title_Edit");
    ASSERT_EQ(record(0).Title, "A renamed");
    click("SpB_Tab_Move_Right");
    ASSERT_EQ(w().TimerList->TimerL.IndexOf(idA), 1);
    click("SpB_Stop");  // B's alarm ends
    ASSERT_TRUE(soundEnds());
    nextSecond();
    EXPECT_TRUE(tab(1).contains(QStringLiteral("スヌーズ中"))) << tab(1).toStdString();
    EXPECT_FALSE(tab(0).contains(QStringLiteral("スヌーズ中"))) << tab(0).toStdString();
    const std::size_t shown = notices.shown.size();
    nextSecond(5 * 60);
    EXPECT_TRUE(soundOn());
    EXPECT_EQ(record(1).AlarmState, 1);
    EXPECT_EQ(record(0).AlarmState, 2) << "B was not snoozed and stays ended";
    EXPECT_EQ(record(0).TimerState, 4);
    ASSERT_EQ(notices.shown.size(), shown + 1);
    EXPECT_EQ(notices.shown.back().notice.summary, QStringLiteral("A renamed"));
    click("SpB_Stop");
}

// A snooze item is the restore file's: a "Timer.dat" line that carries one (copied from there) is read
// and saved as the 13 items of its timer, and nothing rings by itself after a restart.
TEST_F(NotifyTest, TheSnoozeItemOfATimerFileLineIsNeitherKeptNorRung)
{
    writeIni("[Timer]\r\nRestore=1\r\n");
    restart();
    TTimerRec rec = runningCountdown(w().TimerList->TickNow, 600);
    rec.Title = "Never snoozed";
    rec.TimerState = 4;
    const std::string plain = timer::EncodeTimerLine(rec);
    const Sec soon = w().TimerList->TickNow + 3;
    {
        std::ofstream(files::TimerFileName(), std::ios::binary) << plain << ",\"" << soon << "\"\r\n";
    }
    w().MM_Load->trigger();
    ASSERT_EQ(record(0).Title, "Never snoozed");
    EXPECT_EQ(w().TimerList->TimerL.Line(0), plain);
    EXPECT_TRUE(w().Core->Snoozes.empty());
    w().MM_Save->trigger();
    std::ifstream in(files::TimerFileName(), std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(saved, plain + "\r\n");
    restart();
    nextSecond(10);
    EXPECT_FALSE(soundOn());
    EXPECT_TRUE(w().Core->Snoozes.empty());
    EXPECT_EQ(record(0).AlarmState, 0);
}
