// The commands from outside on the timers: each names its timer by identity and changes it through
// the core, and the tab, the panel, the debug log and the restore file follow as after a click; the
// screen lock refuses every change and leaves the timers as they were.
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "files/Presets.h"
#include "files/RestoreFile.h"
#include "files/Settings.h"
#include "remote/BusService.h"
#include "mainwindow_shell/ShellFixture.h"
#include "platform/TextFile.h"
#include "platform/qt/controls/DropDownList.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/StaticText.h"

using plovenix::TimerCommands;

namespace {

class TimerCommandsTest : public ShellTest {
public:
    std::vector<std::string> lines() const { return window->TimerList->TimerL.Lines; }

    void SetUp() override
    {
        ShellTest::SetUp();
        cmd = std::make_unique<TimerCommands>(*window->Core);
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
    const quint64 id = cmd->AddCountdown(1500, QStringLiteral("Tea"), 3, 60);
    ASSERT_FALSE(cmd->refused().has_value());
    // "新規追加" puts the new timer at the selected place and selects it.
    ASSERT_NE(id, 0u);
    EXPECT_EQ(w().TimerList->TimerL.IndexOf(id), 0);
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

TEST_F(TimerCommandsTest, TimeUpAndAlarmEndAreSignalledWithTheTimersIdentity)
{
    QSignalSpy timeUp(w().Core.get(), &core::TimerCore::timeUp);
    QSignalSpy ended(w().Core.get(), &core::TimerCore::alarmEnded);
    const quint64 first = cmd->AddCountdown(600, QString(), -1, 0);
    const quint64 shortOne = cmd->AddCountdown(2, QStringLiteral("Short"), -1, 10);  // goes first, shifts the other
    ASSERT_EQ(record(1).Duration, 600);
    clock.advance(2);
    tick();
    ASSERT_EQ(timeUp.size(), 1);
    EXPECT_EQ(timeUp.at(0).at(0).toULongLong(), shortOne);
    EXPECT_EQ(timeUp.at(0).at(1).toString(), QStringLiteral("Short"));
    EXPECT_TRUE(ended.isEmpty());
    clock.advance(10);
    tick();
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended.at(0).at(0).toULongLong(), shortOne);
    EXPECT_EQ(record(0).TimerState, 4);
    EXPECT_EQ(record(1).TimerState, 1);
    EXPECT_NE(first, shortOne);
}

// Every way an alarm is stopped early ends it at once: the bus hears AlarmEnded in the same second,
// and the list shows the timer ended, not timed up.
TEST_F(TimerCommandsTest, AnAlarmStoppedEarlyEndsAtOnceWhoeverStopsIt)
{
    const struct {
        const char* name;
        std::function<void(quint64)> stop;
    } stops[] = {
        {"the alarm-stop button", [&](quint64) { click("SpB_Stop"); }},
        {"the timer's stop button", [&](quint64) { click("SpB_TimerStop"); }},
        {"Esc", [&](quint64) {
             QApplication::setActiveWindow(window.get());
             w().TabControl1->setFocus();
             QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Escape);
         }},
        {"the bus's StopAlarm", [&](quint64) { cmd->StopAlarm(); }},
        {"the bus's StopTimer", [&](quint64 id) { cmd->StopTimer(id); }},
        {"the bus's RemoveTimer", [&](quint64 id) { cmd->RemoveTimer(id); }},
    };
    showWindow();
    for (const auto& c : stops) {
        const quint64 id = cmd->AddCountdown(2, QStringLiteral("Tea"), -1, 300);
        clock.advance(2);
        tick();
        ASSERT_EQ(w().Core->Record(id)->AlarmState, 1) << c.name;
        QSignalSpy ended(w().Core.get(), &core::TimerCore::alarmEnded);
        c.stop(id);
        ASSERT_EQ(ended.size(), 1) << c.name;
        EXPECT_EQ(ended.at(0).at(0).toULongLong(), id) << c.name;
        EXPECT_TRUE(soundEnds()) << c.name;
        for (const auto& e : cmd->List()) {
            if (e.id == id) {
                EXPECT_NE(e.state, QStringLiteral("timeup")) << c.name;
            }
        }
        // Nothing more when the period would have ended.
        clock.advance(300);
        tick();
        EXPECT_EQ(ended.size(), 1) << c.name;
    }
}

// A script keeps reaching the timers it made, whatever is added, moved or removed in between.
TEST_F(TimerCommandsTest, IdentitiesReachTheSameTimersThroughAddsMovesAndRemoves)
{
    const quint64 a = cmd->AddCountdown(600, QStringLiteral("A"), -1, 0);
    const quint64 b = cmd->AddCountdown(900, QStringLiteral("B"), -1, 0);
    cmd->StopTimer(a);
    EXPECT_EQ(w().Core->Record(a)->TimerState, 2);
    EXPECT_EQ(w().Core->Record(b)->TimerState, 1);
    const quint64 c = cmd->AddCountdown(60, QStringLiteral("C"), -1, 0);
    click("SpB_Tab_Move_Right");  // C moves right of B
    click("SpB_TimerAdd");
    cmd->RemoveTimer(b);
    ASSERT_FALSE(cmd->refused().has_value());
    cmd->StartTimer(a);
    EXPECT_EQ(w().Core->Record(a)->Title, "A");
    EXPECT_EQ(w().Core->Record(a)->TimerState, 1);
    EXPECT_EQ(w().Core->Record(c)->Title, "C");
    EXPECT_FALSE(w().Core->Record(b).has_value());
    // The removed timer's identity reaches nothing and changes nothing.
    const auto before = lines();
    for (const auto& run : std::vector<std::function<void()>>{[&] { cmd->StartTimer(b); }, [&] { cmd->StopTimer(b); },
                                                               [&] { cmd->RemoveTimer(b); }}) {
        run();
        ASSERT_TRUE(cmd->refused().has_value());
        EXPECT_EQ(cmd->refused()->name, QLatin1String(plovenix::ErrorInvalidArgs));
        EXPECT_EQ(lines(), before);
    }
    // The list names every timer with its identity and its place.
    for (const auto& e : cmd->List()) EXPECT_EQ(w().TimerList->TimerL.IdOf(e.index), e.id);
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
    const quint64 id = cmd->AddAlarm(7, 33, true, QStringLiteral("Wake"), -1, 0);
    ASSERT_FALSE(cmd->refused().has_value());
    const timer::TTimerRec rec = *w().Core->Record(id);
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
    // The minute list shows the alarm's own minute, and a stop and start in the window keep it.
    EXPECT_EQ(w().Comb_Min->selectedText(), QStringLiteral("33"));
    click("SpB_MezamasiStop");
    click("SpB_MezamasiStart");
    EXPECT_EQ(w().Core->Record(id)->SetTime, 7 * 3600 + 33 * 60);
    EXPECT_EQ(w().Core->Record(id)->TimerState, 1);
    cmd->StopTimer(id);
    cmd->StartTimer(id);
    EXPECT_EQ(w().Core->Record(id)->SetTime, 7 * 3600 + 33 * 60);
    // An hour already past today: tomorrow.
    const quint64 early = cmd->AddAlarm(6, 0, false, QString(), 0, 600);
    EXPECT_EQ(w().Core->Record(early)->Duration, 86400 - (3600 + 31 * 60 + 11));
    EXPECT_FALSE(w().Core->Record(early)->Kurikaesi);
    EXPECT_EQ(w().Core->Record(early)->AlarmTime, 600);
    // The list tells the daily alarm from the others.
    for (const auto& e : cmd->List()) EXPECT_EQ(e.daily, e.id == id) << e.id;
    // Another timer's :00 shows no stray 33 in the list.
    EXPECT_EQ(w().Comb_Min->indexOf(QStringLiteral("33")), -1);
}

// Wednesday 07:31:11 now. An alarm on chosen days aims at the first of them, its tab names them, the
// list of days names it (and every daily alarm, with all seven), and a stop and start keep them.
TEST_F(TimerCommandsTest, AddAlarmOnChosenDays)
{
    const quint64 weekend = cmd->AddAlarmOnDays(7, 0, QStringLiteral("sat,sun"), QStringLiteral("Late"), -1, 0);
    ASSERT_FALSE(cmd->refused().has_value()) << cmd->refused()->message.toStdString();
    timer::TTimerRec rec = *w().Core->Record(weekend);
    EXPECT_TRUE(rec.Mezamasi && rec.Kurikaesi);
    EXPECT_EQ(rec.Days, 0x60);
    EXPECT_EQ(rec.Duration, 3 * 86400 - (31 * 60 + 11));  // Saturday 07:00
    const quint64 workdays = cmd->AddAlarmOnDays(8, 0, QStringLiteral("mon-fri"), QString(), -1, 0);
    EXPECT_EQ(w().Core->Record(workdays)->Duration, 28 * 60 + 49);  // today, a Wednesday
    const quint64 daily = cmd->AddAlarm(9, 0, true, QString(), -1, 0);
    const quint64 once = cmd->AddAlarm(9, 0, false, QString(), -1, 0);
    const quint64 countdown = cmd->AddCountdown(60, QString(), -1, 0);

    const plovenix::TimerDays days = cmd->Days();
    EXPECT_EQ(days.value(weekend), QStringLiteral("sat,sun"));
    EXPECT_EQ(days.value(workdays), QStringLiteral("mon,tue,wed,thu,fri"));
    EXPECT_EQ(days.value(daily), QStringLiteral("mon,tue,wed,thu,fri,sat,sun"));
    EXPECT_FALSE(days.contains(once));
    EXPECT_FALSE(days.contains(countdown));

    const int index = w().Core->IndexOf(weekend);
    EXPECT_TRUE(w().TabControl1->tabText(index).endsWith(QStringLiteral(" 土,日")))
        << w().TabControl1->tabText(index).toStdString();
    EXPECT_TRUE(w().TabControl1->tabText(w().Core->IndexOf(workdays)).endsWith(QStringLiteral(" 月-金")));
    EXPECT_FALSE(w().TabControl1->tabText(w().Core->IndexOf(daily)).contains(QStringLiteral("月")));
    cmd->StopTimer(weekend);
    cmd->StartTimer(weekend);
    rec = *w().Core->Record(weekend);
    EXPECT_EQ(rec.Days, 0x60);
    EXPECT_EQ(rec.Duration, 3 * 86400 - (31 * 60 + 11));
    EXPECT_EQ(logged(QStringLiteral("D-Bus AddAlarm 07:00 days sat,sun Late")), 1);
}

// A timer said in words is made as AddCountdown and AddAlarm make theirs; a text that cannot be read,
// or the screen lock, makes nothing.
TEST_F(TimerCommandsTest, AddFromTextMakesWhatThePhraseSays)
{
    // 07:31:11 now.
    const quint64 tea = cmd->AddFromText(QStringLiteral("紅茶 ３分"));
    ASSERT_FALSE(cmd->refused().has_value()) << cmd->refused()->message.toStdString();
    timer::TTimerRec rec = *w().Core->Record(tea);
    EXPECT_FALSE(rec.Mezamasi);
    EXPECT_EQ(rec.TimerState, 1);
    EXPECT_EQ(rec.Duration, 180);
    EXPECT_EQ(rec.Title, "紅茶");
    EXPECT_EQ(rec.AlarmType, 2);  // the new timer's own
    EXPECT_EQ(rec.AlarmTime, 30);
    EXPECT_EQ(w().TimerList->TimerL.IndexOf(tea), 0);

    const quint64 wake = cmd->AddFromText(QStringLiteral("wake up 7:33am every day"));
    ASSERT_FALSE(cmd->refused().has_value()) << cmd->refused()->message.toStdString();
    rec = *w().Core->Record(wake);
    EXPECT_TRUE(rec.Mezamasi);
    EXPECT_TRUE(rec.Kurikaesi);
    EXPECT_EQ(rec.TimerState, 1);
    EXPECT_EQ(rec.SetTime, 7 * 3600 + 33 * 60);
    EXPECT_EQ(rec.Duration, 109);
    EXPECT_EQ(rec.Title, "wake up");
    // An hour already past today: tomorrow.
    const quint64 meeting = cmd->AddFromText(QStringLiteral("午前6時 会議"));
    EXPECT_EQ(w().Core->Record(meeting)->Duration, 86400 - (3600 + 31 * 60 + 11));
    EXPECT_FALSE(w().Core->Record(meeting)->Kurikaesi);
    EXPECT_EQ(logged(QStringLiteral("D-Bus AddFromText 午前6時 会議")), 1);

    const auto before = lines();
    for (const char* text : {"25:00", "0分", "99999時間", "紅茶", "", "紅茶 3分 5分"}) {
        EXPECT_EQ(cmd->AddFromText(QString::fromUtf8(text)), 0u) << text;
        ASSERT_TRUE(cmd->refused().has_value()) << text;
        EXPECT_EQ(cmd->refused()->name, QLatin1String(plovenix::ErrorInvalidArgs)) << text;
        EXPECT_FALSE(cmd->refused()->message.contains(QLatin1Char('\n'))) << text;
        EXPECT_EQ(lines(), before) << text;
    }
    EXPECT_TRUE(cmd->refused()->message.contains(QStringLiteral("5分"))) << cmd->refused()->message.toStdString();
    click("SpB_FormLock");
    EXPECT_EQ(cmd->AddFromText(QStringLiteral("紅茶 3分")), 0u);
    EXPECT_EQ(cmd->refused()->name, QLatin1String(plovenix::ErrorLocked));
    EXPECT_EQ(lines(), before);
}

// A preset by name is made as its menu makes it: the preset's title, time, sound, alarm length and days,
// started from now; an unknown name, or the screen lock, makes nothing. The file is read at each call.
TEST_F(TimerCommandsTest, StartPresetMakesWhatThePresetKeeps)
{
    timer::TTimerRec pasta;
    pasta.Title = "パスタ";
    pasta.Duration = 540;
    pasta.TimerState = 2;
    pasta.AlarmType = 4;
    pasta.AlarmTime = 10;
    timer::TTimerRec wake;
    wake.Title = "wake";
    wake.Mezamasi = true;
    wake.Kurikaesi = true;
    wake.Days = 0x1F;  // Monday to Friday; 2026-12-16 is a Wednesday
    wake.SetTime = 7 * 3600 + 33 * 60;
    wake.AlarmType = 0;
    wake.AlarmTime = 600;
    files::TPresets presets;
    ASSERT_TRUE(presets.Save(pasta));
    ASSERT_TRUE(presets.Save(wake));
    files::SavePresets(presets);
    {
        files::TIniFile ini(files::SettingsFileName());
        ini.WriteString("Presets", "Preset3", "\"damaged");
        ini.UpdateFile();
    }

    // 07:31:11 now.
    const quint64 id = cmd->StartPreset(QStringLiteral("パスタ"));
    ASSERT_FALSE(cmd->refused().has_value()) << cmd->refused()->message.toStdString();
    timer::TTimerRec rec = *w().Core->Record(id);
    EXPECT_FALSE(rec.Mezamasi);
    EXPECT_EQ(rec.TimerState, 1);
    EXPECT_EQ(rec.Duration, 540);
    EXPECT_EQ(rec.StartTime, w().TimerList->TickNow);
    EXPECT_EQ(rec.Title, "パスタ");
    EXPECT_EQ(rec.AlarmType, 4);
    EXPECT_EQ(rec.AlarmTime, 10);
    EXPECT_EQ(w().TimerList->TimerL.IndexOf(id), 0);
    EXPECT_EQ(logged(QStringLiteral("D-Bus StartPreset パスタ")), 1);

    const quint64 alarm = cmd->StartPreset(QStringLiteral("wake"));
    ASSERT_FALSE(cmd->refused().has_value());
    rec = *w().Core->Record(alarm);
    EXPECT_TRUE(rec.Mezamasi);
    EXPECT_TRUE(rec.Kurikaesi);
    EXPECT_EQ(rec.Days, 0x1F);
    EXPECT_EQ(rec.TimerState, 1);
    EXPECT_EQ(rec.Duration, 109);  // at its next occurrence: today, in 1:49
    EXPECT_EQ(rec.AlarmType, 0);
    EXPECT_EQ(rec.AlarmTime, 600);

    const auto before = lines();
    for (const char* name : {"pasta", "", "\"damaged", "パスタ "}) {
        EXPECT_EQ(cmd->StartPreset(QString::fromUtf8(name)), 0u) << name;
        ASSERT_TRUE(cmd->refused().has_value()) << name;
        EXPECT_EQ(cmd->refused()->name, QLatin1String(plovenix::ErrorInvalidArgs)) << name;
        EXPECT_TRUE(cmd->refused()->message.contains(QStringLiteral("no preset named"))) << name;
        EXPECT_TRUE(cmd->refused()->message.contains(QStringLiteral("1 damaged preset line"))) << name;
        EXPECT_FALSE(cmd->refused()->message.contains(QLatin1Char('\n'))) << name;
        EXPECT_EQ(lines(), before) << name;
    }
    EXPECT_EQ(plovenix::PresetRefusal(QStringLiteral("パスタ")), std::nullopt);
    EXPECT_TRUE(plovenix::PresetRefusal(QStringLiteral("pasta")).has_value());
    click("SpB_FormLock");
    EXPECT_EQ(cmd->StartPreset(QStringLiteral("パスタ")), 0u);
    EXPECT_EQ(cmd->refused()->name, QLatin1String(plovenix::ErrorLocked));
    EXPECT_EQ(lines(), before);
}

TEST_F(TimerCommandsTest, StartStopAndTheAlarmStop)
{
    const quint64 id = cmd->AddCountdown(5, QString(), -1, 0);
    cmd->StopTimer(id);
    EXPECT_EQ(record(0).TimerState, 2);
    clock.advance(3);
    tick();
    cmd->StartTimer(id);
    ASSERT_FALSE(cmd->refused().has_value());
    EXPECT_EQ(record(0).TimerState, 1);
    EXPECT_EQ(record(0).StartTime, w().TimerList->TickNow);
    // A new countdown has no length to start with; a timer that does not exist is named.
    cmd->StartTimer(w().TimerList->TimerL.IdOf(1));
    ASSERT_TRUE(cmd->refused().has_value());
    EXPECT_EQ(cmd->refused()->name, QLatin1String(plovenix::ErrorNotStarted));
    cmd->StopTimer(id + 1000);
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
    EXPECT_EQ(logged(QStringLiteral("D-Bus StopAlarm")), 1);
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
        {"sound 12 with no files", [&] { cmd->AddCountdown(60, QString(), 12, 0); }},
        {"100 hours", [&] { cmd->AddCountdown(100 * 3600, QString(), -1, 0); }},
        {"alarm time 45", [&] { cmd->AddCountdown(60, QString(), -1, 45); }},
        {"long title", [&] { cmd->AddCountdown(60, QString(300, QLatin1Char('x')), -1, 0); }},
        {"title with a line end", [&] { cmd->AddCountdown(60, QStringLiteral("a\nb"), -1, 0); }},
        {"hour 24", [&] { cmd->AddAlarm(24, 0, false, QString(), -1, 0); }},
        {"minute 60", [&] { cmd->AddAlarm(7, 60, false, QString(), -1, 0); }},
        {"no days", [&] { cmd->AddAlarmOnDays(7, 0, QString(), QString(), -1, 0); }},
        {"an unknown day", [&] { cmd->AddAlarmOnDays(7, 0, QStringLiteral("xyz"), QString(), -1, 0); }},
        {"a day twice", [&] { cmd->AddAlarmOnDays(7, 0, QStringLiteral("mon,mon-fri"), QString(), -1, 0); }},
        {"a day in capitals", [&] { cmd->AddAlarmOnDays(7, 0, QStringLiteral("MON"), QString(), -1, 0); }},
        {"days with hour 24", [&] { cmd->AddAlarmOnDays(24, 0, QStringLiteral("mon"), QString(), -1, 0); }},
        {"no timer 0", [&] { cmd->StartTimer(0); }},
        {"a huge identity", [&] { cmd->StopTimer(~0ULL); }},
        {"the last timer", [&] { cmd->RemoveTimer(w().TimerList->TimerL.IdOf(0)); }},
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
        {"StartTimer", [&] { cmd->StartTimer(w().TimerList->TimerL.IdOf(1)); }},
        {"StopTimer", [&] { cmd->StopTimer(w().TimerList->TimerL.IdOf(0)); }},
        {"RemoveTimer", [&] { cmd->RemoveTimer(w().TimerList->TimerL.IdOf(0)); }},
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

TEST_F(TimerCommandsTest, AnOpenDialogBoxHoldsNoCommand)
{
    // A question of the window waits for the user; commands name their timers, so they go on.
    QDialog box(window.get());
    box.setModal(true);
    box.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &box);
    const quint64 id = cmd->AddCountdown(60, QString(), -1, 0);
    EXPECT_FALSE(cmd->refused().has_value());
    EXPECT_NE(id, 0u);
    EXPECT_EQ(count(), 2);
    box.close();
}

// A countdown of a day or more shows its real hours in its tab, the hour fields and the tray tip; what
// the fields cannot show (more than 99:59:59) is refused before anything changes.
TEST_F(TimerCommandsTest, LongCountdownsShowTheirRealHours)
{
    const quint64 id = cmd->AddCountdown(99 * 3600 + 59 * 60 + 59, QStringLiteral("Long"), -1, 0);
    ASSERT_FALSE(cmd->refused().has_value());
    clock.advance(1);
    tick();
    EXPECT_TRUE(w().TabControl1->tabText(0).endsWith(QStringLiteral(" 99:59:58"))) << w().TabControl1->tabText(0).toStdString();
    EXPECT_EQ(w().St_Set_Hour->caption(), QStringLiteral("99"));
    EXPECT_EQ(w().St_Hour->caption(), QStringLiteral("99"));
    EXPECT_EQ(w().St_Min->caption(), QStringLiteral("59"));
    EXPECT_EQ(cmd->List()[0].secondsLeft, 99 * 3600 + 59 * 60 + 58);
    EXPECT_EQ(w().Core->Record(id)->Duration, 359999);
    const auto before = lines();
    EXPECT_EQ(cmd->AddCountdown(360000, QStringLiteral("Too long"), -1, 0), 0u);
    ASSERT_TRUE(cmd->refused().has_value());
    EXPECT_TRUE(cmd->refused()->message.contains(QLatin1String("99:59:59")));
    EXPECT_EQ(lines(), before);
}
