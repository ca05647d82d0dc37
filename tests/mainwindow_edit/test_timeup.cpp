// A timer that ends: the forced display, the alarm sound and its period, the stop button and
// the time-up record in the debug log.
#include <QFont>

#include "EditFixture.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/MenuItem.h"
#include "platform/qt/StaticText.h"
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

TEST_F(TimeUpTest, StopDuringTheAlarmSilencesButLeavesTheTimerInItsAlarm)
{
    setRecord(0, runningCountdown(w().TimerList->TickNow, 1));
    nextSecond();
    ASSERT_TRUE(soundOn());
    click("SpB_Stop");
    EXPECT_TRUE(soundEnds());
    EXPECT_FALSE(topMost());
    EXPECT_EQ(record(0).TimerState, 3);
    EXPECT_EQ(record(0).AlarmState, 1);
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
    // The first sound may have begun its first pip before the second start replaced it; from
    // then on only the arpeggio plays.
    ASSERT_TRUE(tones.waitForSteps(8));
    const std::vector<int> hz = toneFrequencies();
    ASSERT_GE(hz.size(), 6u);
    for (std::size_t i = hz.size() - 6; i < hz.size(); ++i) EXPECT_NE(hz[i], 2000) << i;
    EXPECT_EQ(std::vector<int>(hz.end() - 3, hz.end()) == std::vector<int>({262, 330, 392}) ||
                  std::vector<int>(hz.end() - 3, hz.end()) == std::vector<int>({330, 392, 262}) ||
                  std::vector<int>(hz.end() - 3, hz.end()) == std::vector<int>({392, 262, 330}),
              true);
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
