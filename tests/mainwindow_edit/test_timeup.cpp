// A timer that ends: the forced display, the alarm sound and its period, the stop button and
// the time-up record in the debug log.
#include <QFont>
#include <QMessageBox>
#include <algorithm>
#include <fstream>
#include <functional>

#include "EditFixture.h"
#include "platform/qt/controls/DropDownList.h"
#include "platform/qt/controls/Fonts.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/StaticText.h"
#include "windows/Help.h"
#include "windows/Memo.h"

using timer::Sec;
using timer::TTimerRec;

class TimeUpTest : public EditTest {
public:
    bool topMost() const { return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }
    bool stopButtonAlerts() const
    {
        return window->SpB_Stop->fontColor() == platform::colors::Red && window->SpB_Stop->font().bold();
    }
    // Every tone the player has sounded so far.
    std::vector<int> toneFrequencies() const
    {
        std::vector<int> hz;
        for (const auto& s : tones.steps())
            if (s.kind == platform::RecordingToneOutput::Step::Tone) hz.push_back(s.hz);
        return hz;
    }
};

TEST_F(TimeUpTest, AnEndingTimerComesForwardSoundsAndStaysTopMostUntilStop)
{
    makeTimers(3);
    w().TabControl1->setTabIndex(0);
    w().TabControl1Change();
    TTimerRec rec = runningCountdown(w().TimerList->TickNow, 2);
    rec.AlarmTime = 10;
    setRecord(2, rec);
    nextSecond();
    EXPECT_FALSE(w().StayOnTopFlag);
    EXPECT_FALSE(soundOn());

    nextSecond();  // the timer ends

    EXPECT_EQ(w().TabControl1->tabIndex(), 2);
    EXPECT_TRUE(w().isVisible());
    EXPECT_TRUE(w().StayOnTopFlag);
    EXPECT_TRUE(topMost());
    EXPECT_TRUE(stopButtonAlerts());
    EXPECT_TRUE(soundOn());
    ASSERT_TRUE(tones.waitForSteps(1));
    EXPECT_EQ(toneFrequencies().at(0), 2000);  // alarm type 2: 2000 Hz pips
    EXPECT_EQ(record(2).TimerState, 3);
    EXPECT_EQ(record(2).AlarmState, 1);

    // The alarm seconds count down on the panel and in the tab.
    for (int left = 9; left >= 1; --left) {
        nextSecond();
        EXPECT_EQ(w().St_Alarm_Nokori->caption(), QStringLiteral("%1").arg(left, 3, 10, QLatin1Char('0')));
        EXPECT_TRUE(
            w().TabControl1->tabText(2).endsWith(QStringLiteral("00:00:%1").arg(left, 2, 10, QLatin1Char('0'))));
        EXPECT_TRUE(soundOn()) << left;
    }

    nextSecond();  // the alarm period is over: the sound ends, the window stays on top
    EXPECT_TRUE(soundEnds());
    EXPECT_EQ(record(2).TimerState, 4);
    EXPECT_TRUE(w().StayOnTopFlag);
    EXPECT_TRUE(topMost());
    EXPECT_TRUE(stopButtonAlerts());

    click("SpB_Stop");
    EXPECT_FALSE(w().StayOnTopFlag);
    EXPECT_FALSE(topMost());
    EXPECT_TRUE(w().isVisible());
    EXPECT_EQ(w().SpB_Stop->fontColor(), platform::colors::windowText());
    EXPECT_FALSE(w().SpB_Stop->font().bold());
    EXPECT_EQ(record(2).TimerState, 4);
}

TEST_F(TimeUpTest, StopDuringTheAlarmSilencesAndEndsTheAlarmAtOnce)
{
    setRecord(0, runningCountdown(w().TimerList->TickNow, 1));
    nextSecond();
    ASSERT_TRUE(soundOn());
    click("SpB_Stop");
    EXPECT_TRUE(soundEnds());
    EXPECT_FALSE(topMost());
    // Ended now, as when its alarm period is over: the tab says so at once.
    EXPECT_EQ(record(0).TimerState, 4);
    EXPECT_EQ(record(0).AlarmState, 2);
    nextSecond();
    EXPECT_TRUE(w().TabControl1->tabText(0).contains(QStringLiteral("終了"))) << w().TabControl1->tabText(0).toStdString();
}

TEST_F(TimeUpTest, TwoTimersEndingInTheSameSecondLeaveTheSecondSelectedAndSounding)
{
    makeTimers(3);
    TTimerRec first = runningCountdown(w().TimerList->TickNow, 3);
    first.AlarmType = 1;  // 2000 Hz, 50 ms
    TTimerRec second = runningCountdown(w().TimerList->TickNow, 3);
    second.AlarmType = 5;  // the arpeggio: no 2000 Hz tone
    setRecord(0, first);
    setRecord(2, second);
    nextSecond(3);

    EXPECT_EQ(w().TabControl1->tabIndex(), 2);
    EXPECT_EQ(w().BeepAlarm->SoundType.load(), 5);
    EXPECT_TRUE(topMost());
    // Only the later timer's sound is heard, from its first note: the first one never starts.
    ASSERT_TRUE(tones.waitForSteps(6));
    const std::vector<int> hz = toneFrequencies();
    ASSERT_GE(hz.size(), 6u);
    EXPECT_EQ(std::vector<int>(hz.begin(), hz.begin() + 6), std::vector<int>({262, 330, 392, 262, 330, 392}));
}

// Another timer's alarm period ending in the same second as a time-up: whichever of the two is on the
// left-hand tab, the time-up sounds its own alarm.
TEST_F(TimeUpTest, ATimeUpSoundsWhenAnotherAlarmPeriodEndsInTheSameSecond)
{
    makeTimers(2);
    for (const int ending : {0, 1}) {
        SCOPED_TRACE(ending == 0 ? "alarm end on the left" : "alarm end on the right");
        const int due = 1 - ending;
        click("SpB_Stop");
        ASSERT_TRUE(soundEnds());
        const Sec now = w().TimerList->TickNow;
        TTimerRec sounding = runningCountdown(now, 10, 40);
        sounding.TimerState = 3;
        sounding.AlarmState = 1;
        sounding.AlarmStart = now - 29;  // its 30 seconds end at the next second
        sounding.AlarmType = 1;
        TTimerRec upcoming = runningCountdown(now, 1);
        upcoming.AlarmType = 5;
        setRecord(ending, sounding);
        setRecord(due, upcoming);
        tones.clear();

        nextSecond();

        EXPECT_EQ(record(ending).TimerState, 4);
        EXPECT_EQ(record(due).TimerState, 3);
        EXPECT_EQ(w().TabControl1->tabIndex(), due);
        EXPECT_TRUE(topMost());
        ASSERT_TRUE(tones.waitForSteps(3));
        const std::vector<int> hz = toneFrequencies();
        ASSERT_GE(hz.size(), 3u);
        EXPECT_EQ(std::vector<int>(hz.begin(), hz.begin() + 3), std::vector<int>({262, 330, 392}));
        EXPECT_TRUE(soundOn());
    }
}

// The time signal gives way to a time-up: one that comes while the signal plays replaces it, and in the
// same second only the alarm is heard.
TEST_F(TimeUpTest, ATimeUpDuringTheTimeSignalSoundsItsAlarm)
{
    w().JihouMenu[1]->trigger();  // every minute, at second 58
    w().SpB_Jihou->click();
    ASSERT_TRUE(w().TimerList->JihouOn);
    const auto onlyTheAlarm = [&] {
        for (const int hz : toneFrequencies()) EXPECT_TRUE(hz == 262 || hz == 330 || hz == 392) << hz;
    };

    // While the signal plays (07:31:58), a countdown ends at 07:31:59.
    clock.set(2026, 12, 16, 7, 31, 57);
    w().Timer1Timer();
    TTimerRec rec = runningCountdown(w().TimerList->TickNow, 2);
    rec.AlarmType = 5;
    setRecord(0, rec);
    tones.clear();
    nextSecond();
    ASSERT_TRUE(tones.waitForSteps(1));
    EXPECT_EQ(toneFrequencies().at(0), 440) << "the signal's first pip";
    nextSecond();
    EXPECT_EQ(w().BeepAlarm->SoundType.load(), 5);
    ASSERT_TRUE(tones.waitForSteps(8));
    const std::vector<int> hz = toneFrequencies();
    EXPECT_EQ(std::vector<int>(hz.end() - 3, hz.end()) == std::vector<int>({262, 330, 392}) ||
                  std::vector<int>(hz.end() - 3, hz.end()) == std::vector<int>({330, 392, 262}) ||
                  std::vector<int>(hz.end() - 3, hz.end()) == std::vector<int>({392, 262, 330}),
              true);
    // Once the alarm has begun, nothing of the signal follows.
    const auto alarmBegins = std::find(hz.begin(), hz.end(), 262);
    for (auto it = alarmBegins; it != hz.end(); ++it) EXPECT_TRUE(*it == 262 || *it == 330 || *it == 392) << *it;

    // In the signal's own second (07:32:58): only the alarm.
    click("SpB_Stop");
    ASSERT_TRUE(soundEnds());
    clock.set(2026, 12, 16, 7, 32, 57);
    w().Timer1Timer();
    rec = runningCountdown(w().TimerList->TickNow, 1);
    rec.AlarmType = 5;
    setRecord(0, rec);
    tones.clear();
    nextSecond();
    ASSERT_TRUE(tones.waitForSteps(6));
    onlyTheAlarm();
}

// The stop button pressed right after a time-up, while the player may not have taken the start yet:
// the silence holds.
TEST_F(TimeUpTest, AStopPressedWhileTheStartIsPendingSilencesForGood)
{
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        TTimerRec rec = runningCountdown(w().TimerList->TickNow, 1);
        rec.AlarmType = 5;
        setRecord(0, rec);
        nextSecond();
        click("SpB_Stop");
        ASSERT_TRUE(soundEnds());
        const std::size_t heard = tones.stepCount();
        // A second of the recording's time is 10 ms here: wait for several.
        QTest::qWait(60);
        EXPECT_EQ(tones.stepCount(), heard);
        EXPECT_FALSE(soundOn());
        EXPECT_EQ(record(0).TimerState, 4) << "the alarm ended with the stop";
    }
}

// A sound device that cannot play: every time-up that cannot sound is told, with the reason, and the
// window still comes forward. Without a tray the notice is a box in front of the window (drawn, with
// its text), which blocks nothing and goes away by itself when a later alarm sounds. Any other sound
// (the alarm test) is told once per failure.
TEST_F(TimeUpTest, EveryTimeUpThatCannotSoundIsTold)
{
    tickDebug(true);
    const auto told = [&](const QString& text) {
        int n = 0;
        for (const QString& line : debug->lines())
            if (line.endsWith(text)) ++n;
        return n;
    };
    // The player meets the failure on its own thread, soon after the start.
    const auto playerFailed = [&] {
        for (int i = 0; i < 200 && !tones.fault().failing; ++i) QTest::qWait(10);
        return tones.fault().failing;
    };
    // The box as the user sees it: on screen, with text drawn on its face.
    const auto boxShowsText = [&] {
        QMessageBox* box = w().NoSoundBox;
        if (box == nullptr || !box->isVisible()) return false;
        const QImage image = box->grab().toImage();
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 100) ++dark;
        return dark > 100;
    };
    const QString japanese = QStringLiteral("音を鳴らせません: no device");
    tones.failWith("no device");
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        setRecord(0, runningCountdown(w().TimerList->TickNow, 1));
        const std::uint64_t stepsBefore = tones.fault().steps;
        nextSecond();
        EXPECT_TRUE(topMost());
        EXPECT_TRUE(stopButtonAlerts());
        // The player tries a step of this alarm on its own thread, soon after the start.
        ASSERT_TRUE(QTest::qWaitFor([&] { return tones.fault().steps > stepsBefore; }, 2000));
        ASSERT_TRUE(playerFailed());
        for (int i = 0; i < 5; ++i) nextSecond();
        EXPECT_EQ(told(japanese), round);
        EXPECT_TRUE(boxShowsText());
        EXPECT_EQ(w().NoSoundBox->text(), japanese);
        EXPECT_FALSE(w().NoSoundBox->isModal());
        EXPECT_EQ(tones.stepCount(), 0u) << "nothing was heard";
        click("SpB_Stop");
        ASSERT_TRUE(soundEnds());
    }

    // The device comes back: the next alarm sounds, the box goes, nothing more is said.
    tones.recover();
    setRecord(0, runningCountdown(w().TimerList->TickNow, 1));
    nextSecond();
    ASSERT_TRUE(tones.waitForSteps(1));
    for (int i = 0; i < 3; ++i) nextSecond();
    EXPECT_EQ(told(japanese), 2);
    EXPECT_TRUE(w().NoSoundBox == nullptr || !w().NoSoundBox->isVisible());

    // It fails again: the alarm test (double click on the seconds left) tells it once, in English too.
    click("SpB_Stop");
    ASSERT_TRUE(soundEnds());
    w().SetLanguage(1);
    tones.failWith("device lost");
    w().Comb_Alam->setItemIndex(5);
    w().Label_Alarm_nokoriDblClick();
    ASSERT_TRUE(playerFailed());
    for (int i = 0; i < 3; ++i) nextSecond();
    EXPECT_EQ(told(QStringLiteral("No sound: device lost")), 1);
    click("SpB_Stop");
}

// An alarm length of 0, less, or far too much in "Timer.dat": the timer loads, and its alarm sounds and ends.
TEST_F(TimeUpTest, ADamagedAlarmLengthFromTheFileStillSoundsAndEnds)
{
    const struct {
        const char* alarmTime;
        Sec period;
    } cases[] = {{"0", 30}, {"-5", 30}, {"99999999999", 3600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alarmTime);
        click("SpB_Stop");
        ASSERT_TRUE(soundEnds());
        const std::string line = "\"Tea\",\"0\",\"0\",\"0\",\"" + std::to_string(w().TimerList->TickNow - 5) +
                                 "\",\"60\",\"55\",\"1\",\"0\",\"" + c.alarmTime + "\",\"0\",\"5\",\"0\"\r\n";
        {
            std::ofstream f(programFolder.file("Timer.dat"), std::ios::binary);
            f << line;
        }
        w().LoadTimerList();
        ASSERT_EQ(count(), 1);
        EXPECT_EQ(record(0).Title, "Tea");
        EXPECT_EQ(record(0).TimerState, 2);
        EXPECT_EQ(record(0).Remaining, 55);
        EXPECT_EQ(record(0).AlarmTime, c.period);

        click("SpB_TimerStart");
        nextSecond(60);
        ASSERT_EQ(record(0).TimerState, 3);
        EXPECT_TRUE(soundOn());
        nextSecond(static_cast<int>(c.period) - 1);
        EXPECT_EQ(record(0).AlarmRemaining, 1);
        EXPECT_TRUE(soundOn());
        nextSecond();
        EXPECT_EQ(record(0).TimerState, 4);
        EXPECT_TRUE(soundEnds());
    }
}

TEST_F(TimeUpTest, NoAlarmSoundStillSelectsTheTabAndComesForward)
{
    makeTimers(2);
    TTimerRec quiet = runningCountdown(w().TimerList->TickNow, 1);
    quiet.AlarmType = 0;
    setRecord(1, quiet);
    nextSecond();
    EXPECT_EQ(w().TabControl1->tabIndex(), 1);
    EXPECT_TRUE(topMost());
    EXPECT_TRUE(soundEnds());
    EXPECT_EQ(tones.stepCount(), 0u);
}

TEST_F(TimeUpTest, AHiddenWindowComesBackForTheTimeUp)
{
    w().show();
    w().hide();
    w().HiddenFlag = true;
    setRecord(0, runningCountdown(w().TimerList->TickNow, 1));
    nextSecond();
    EXPECT_TRUE(w().isVisible());
    EXPECT_FALSE(w().HiddenFlag);
    EXPECT_TRUE(topMost());
    EXPECT_TRUE(soundOn());
}

TEST_F(TimeUpTest, AMinimisedWindowComesBackForTheTimeUp)
{
    w().showMinimized();
    QCoreApplication::processEvents();
    setRecord(0, runningCountdown(w().TimerList->TickNow, 1));
    nextSecond();
    EXPECT_TRUE(w().isVisible());
    EXPECT_FALSE(w().isMinimized());
    EXPECT_TRUE(topMost());
}

TEST_F(TimeUpTest, WithDebugTickedOneTimeUpWritesItsThirteenLines)
{
    w().move(120, 80);
    w().resize(700, w().height());
    w().show();
    tickDebug(true);
    TTimerRec rec = runningCountdown(w().TimerList->TickNow, 300);
    rec.Title = "Tea";
    rec.AlarmType = 4;
    rec.AlarmTime = 60;
    setRecord(0, rec);
    const QRect frame = w().frameGeometry();
    nextSecond(300);  // 2026/12/16 07:36:11

    const QStringList want = {
        QStringLiteral("----------------"),
        QStringLiteral("2026/12/16 07:36:11 Tea TimeUp"),
        QStringLiteral("Left=%1").arg(frame.left()),
        QStringLiteral("Top=%1").arg(frame.top()),
        QStringLiteral("Width=%1").arg(frame.width()),
        QStringLiteral("Height=%1").arg(frame.height()),
        QStringLiteral("Timer_Start_DateTime=2026/12/16 07:31:11"),
        QStringLiteral("Timer_End_Time=1899/12/30 00:05:00"),
        QStringLiteral("TimerState=1"),
        QStringLiteral("AlarmState=0"),
        QStringLiteral("AlarmType=4"),
        QStringLiteral("AlarmTime=60 sec"),
        QStringLiteral("----------------"),
    };
    EXPECT_EQ(debug->lines(), want);
    EXPECT_EQ(frame.left(), 120);
    EXPECT_GE(frame.width(), 700);

    click("SpB_Stop");
    EXPECT_EQ(debug->lines().size(), 14);
    EXPECT_EQ(debug->lines().last(), QStringLiteral("2026/12/16 07:36:11アラーム停止、解除ボタン"));
}

TEST_F(TimeUpTest, WithDebugNotTickedNothingIsLogged)
{
    setRecord(0, runningCountdown(w().TimerList->TickNow, 1));
    nextSecond();
    click("SpB_Stop");
    EXPECT_TRUE(debug->lines().isEmpty() || debug->lines() == QStringList{QString()});
}

// Whatever ends the forced display leaves no top-most window behind.
TEST_F(TimeUpTest, EveryWayOutOfTheForcedDisplayClearsTopMost)
{
    const struct {
        const char* name;
        std::function<void(TF_Timer&)> act;
        bool staysVisible;
    } ways[] = {
        {"stop button", [](TF_Timer& t) { t.SpB_Stop->click(); }, true},
        {"debug window", [](TF_Timer& t) { t.MM_DebugWindow->trigger(); }, true},
        {"memo", [](TF_Timer& t) { t.MM_Memo->trigger(); }, true},
        {"help", [](TF_Timer& t) { t.MM_Help_Form->trigger(); }, true},
        {"HDD window", [](TF_Timer& t) { t.MM_Hdd_NoSleep->trigger(); }, true},
        {"hide to the tray", [](TF_Timer& t) { t.SpB_Min->click(); }, false},
        {"minimise", [](TF_Timer& t) { t.showMinimized(); }, false},
    };
    TF_Memo memo;
    TF_Help help;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        w().showNormal();
        w().TimerList->TimerL.WriteRec(0, runningCountdown(w().TimerList->TickNow, 1));
        nextSecond();
        ASSERT_TRUE(topMost());
        way.act(w());
        QCoreApplication::processEvents();
        EXPECT_FALSE(topMost());
        EXPECT_FALSE(w().StayOnTopFlag);
        EXPECT_FALSE(stopButtonAlerts());
        if (way.staysVisible) {
            EXPECT_TRUE(w().isVisible());
        }
        debug->hide();
        memo.hide();
        help.hide();
    }
}

// No box holds a time-up: with a question, an input box or a file dialog open, the timer due rings in
// its second and is told at once; the tab follows when the box is closed, and the box's own command
// then acts on the timers it asked about.
TEST_F(TimeUpTest, ATimeUpRingsOnItsSecondWhateverBoxIsOpen)
{
    const struct {
        const char* name;
        std::function<void()> open;
        std::function<void()> answer;
        bool stopsAll;  // the answer stops every timer it asked about
    } boxesOpen[] = {
        {"the question of 全停止 answered No", [&] { click("SpB_TimerAllStop"); },
         [&] { boxes.answer(platform::BoxAnswer::No); }, false},
        {"the question of 全停止 answered Yes", [&] { click("SpB_TimerAllStop"); },
         [&] { boxes.answer(platform::BoxAnswer::Yes); }, true},
        {"the input box of タブの幅", [&] { w().MM_TabWidth->trigger(); },
         [&] { boxes.answerInput(QStringLiteral("120")); }, false},
        {"the file dialog of 音声ファイルを追加…",
         [&] {
             w().Comb_Alam->setItemIndex(w().AddSoundFileIndex());
             w().Comb_AlamChange();
         },
         [&] { boxes.answerInput(std::nullopt); }, false},
        {"the version box", [&] { w().MM_About->trigger(); }, [&] { boxes.answer(platform::BoxAnswer::Ok); },
         false},
    };
    for (const auto& c : boxesOpen) {
        SCOPED_TRACE(c.name);
        click("SpB_Stop");
        ASSERT_TRUE(soundEnds());
        makeTimers(2);
        w().TabControl1->setTabIndex(0);
        w().TabControl1Change();
        setRecord(0, runningCountdown(w().TimerList->TickNow, 3600));
        setRecord(1, runningCountdown(w().TimerList->TickNow, 1));
        const timer::TimerId due = w().TimerList->TimerL.IdOf(1);
        bool rangBehindTheBox = false;
        boxes.whileOpen = [&](const platform::ShownBox&) {
            // The tick is not switched off for the box: its next firing processes the second.
            EXPECT_TRUE(w().Timer1->enabled());
            const std::size_t before = tones.steps().size();
            nextSecond();
            rangBehindTheBox = w().Core->Record(due)->AlarmState == 1 && tones.waitForSteps(before + 1) &&
                               w().StayOnTopFlag;
            // The box asked about the tab shown when it opened; that stays until it is answered.
            EXPECT_EQ(w().TabControl1->tabIndex(), 0);
        };
        c.answer();
        c.open();
        boxes.whileOpen = nullptr;
        EXPECT_TRUE(rangBehindTheBox);
        EXPECT_EQ(boxes.pendingAnswers(), 0u);
        const int tabBefore = w().TabControl1->tabIndex();
        if (c.stopsAll) {
            EXPECT_EQ(record(0).TimerState, 2);
            EXPECT_EQ(w().Core->Record(due)->TimerState, 2);
            EXPECT_TRUE(soundEnds());
        } else {
            EXPECT_EQ(record(0).TimerState, 1);
            EXPECT_EQ(w().Core->Record(due)->AlarmState, 1);
            EXPECT_TRUE(soundOn());
            // The display catches up at the next second: the rung timer's tab.
            nextSecond();
            EXPECT_EQ(w().TabControl1->tabIndex(), w().TimerList->TimerL.IndexOf(due)) << tabBefore;
        }
        click("SpB_Stop");
        w().MM_DeleteAll_TimerList->trigger();
    }
}
