// What the window shows for a timer: tab captions, digits, state box, alarm seconds, status bar.
#include <QLineEdit>

#include "MainWindowFixture.h"
#include "platform/Errors.h"
#include "platform/LocaleDate.h"
#include "platform/qt/controls/DropDownList.h"
#include "platform/qt/controls/Fonts.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/Panels.h"
#include "platform/qt/controls/SpeedButton.h"
#include "platform/qt/controls/StaticText.h"
#include "platform/qt/controls/StatusBar.h"
#include "screenshots/Pixels.h"

using namespace platform;
using timer::TTimerRec;

namespace {

// Cases only add their elapsed seconds to this value for TickNow, so what the panels show depends
// on the difference and not on which day T0 falls.
constexpr timer::Sec T0 = 46000LL * 86400 + 7 * 3600;  // any start second

// A countdown record starting at T0 with alarm type 2 and alarm time 30. An empty title shows as
// "T" in the tab caption ("[T] 新規 00:00:00"); the timeOfDay records show "M" instead.
TTimerRec countdown(int state, timer::Sec duration, timer::Sec remaining, std::string title = {})
{
    TTimerRec r;
    r.Title = std::move(title);
    r.TimerState = state;
    r.StartTime = T0;
    r.Duration = duration;
    r.Remaining = remaining;
    r.AlarmType = 2;
    r.AlarmTime = 30;
    return r;
}

// Setting AlarmState to 1 is what makes the cases expect the alarm word (ｱﾗｰﾑ or Alarm) and red
// text. The tab's time then becomes the alarm seconds left: 25 gives "[T] ｱﾗｰﾑ 00:00:25" and the
// three-digit nokori field "025".
TTimerRec withAlarm(TTimerRec r, timer::Sec alarmRemaining)
{
    r.AlarmState = 1;
    r.AlarmRemaining = alarmRemaining;
    return r;
}

// Duration and Remaining both take the seconds left. In time-of-day mode the left field shows them
// with colons: 7*3600+12*60+40 = 25960 gives "07:12:40". The set digits stay "00 00 00" even
// though Duration is nonzero.
TTimerRec timeOfDay(int state, timer::Sec setTime, timer::Sec remaining)
{
    TTimerRec r = countdown(state, remaining, remaining);
    r.Mezamasi = true;
    r.SetTime = setTime;
    return r;
}

// One expected screen per record: each text field is compared exactly after ShowTimer, so blanks
// and padding matter.
struct ShowCase {
    const char* name;
    TTimerRec rec;
    // This may be negative, as in ClockSetBack with -3600, and the elapsed time then shows as
    // zero.
    timer::Sec elapsed;  // TickNow - StartTime
    bool english;
    const char* tab;
    const char* left;    // St_Hour St_Min St_Sec, or St_Mezamasi in time-of-day mode
    const char* set;     // St_Set_Hour St_Set_Min St_Set_Sec
    const char* nokori;  // St_Alarm_Nokori
    const char* word;    // St_TimerState
    QColor back;
    QColor text;
    // Status bar panel 1. The Japanese text has a leading blank and two spaces before the time;
    // the English text has neither.
    const char* panel1;
};

// Exact colours of the state box. The cases use PaleYellow for new and running, Yellow for
// stopped, time-up and alarm, and Pink for ended. Text is Black only for new, Red for alarm, and
// Blue otherwise.
const QColor PaleYellow(255, 255, 225), Yellow(255, 255, 0), Pink(255, 181, 255);
const QColor Black(0, 0, 0), Blue(0, 0, 255), Red(255, 0, 0);

// In these cases panel 1 counts elapsed time only for running timers: StoppedKeepsTimeLeftInPanel,
// 180 seconds after start, shows 00:00:00. The tab shows 00:00:00 for that stopped timer, while
// the digits still show the 120 seconds left ("00 02 00"). Running with 300 and 250 shows
// "00:04:10" and set "00 05 00".
const ShowCase showCases[] = {
    {"New", countdown(0, 0, 0), 0, false, "[T] 新規 00:00:00", "00 00 00", "00 00 00", "000", "新規", PaleYellow, Black,
     " 経過時間  00:00:00"},
    {"Running", countdown(1, 300, 250), 50, false, "[T] 動作 00:04:10", "00 04 10", "00 05 00", "000", "動作",
     PaleYellow, Blue, " 経過時間  00:00:50"},
    {"StoppedKeepsTimeLeftInPanel", countdown(2, 300, 120), 180, false, "[T] 停止 00:00:00", "00 02 00", "00 05 00",
     "000", "停止", Yellow, Blue, " 経過時間  00:00:00"},
    {"TimeUpWithoutAlarm", countdown(3, 300, 0), 300, false, "[T] 完了 00:00:00", "00 00 00", "00 05 00", "000", "完了",
     Yellow, Blue, " 経過時間  00:00:00"},
    {"Ended", countdown(4, 300, 0), 400, false, "[T] 終了 00:00:00", "00 00 00", "00 05 00", "000", "終了", Pink, Blue,
     " 経過時間  00:00:00"},
    {"AlarmPeriod", withAlarm(countdown(3, 300, 0), 25), 305, false, "[T] ｱﾗｰﾑ 00:00:25", "00 00 00", "00 05 00", "025",
     "ｱﾗｰﾑ", Yellow, Red, " 経過時間  00:00:00"},
    {"AlarmOfTenMinutes", withAlarm(countdown(3, 60, 0), 600), 60, false, "[T] ｱﾗｰﾑ 00:10:00", "00 00 00", "00 01 00",
     "600", "ｱﾗｰﾑ", Yellow, Red, " 経過時間  00:00:00"},
    {"TitleWithBracketAndBlanks", countdown(1, 120, 61, " Tea ] x "), 59, false, "[ Tea ] x ] 動作 00:01:01",
     "00 01 01", "00 02 00", "000", "動作", PaleYellow, Blue, " 経過時間  00:00:59"},
    // A length is not a time of day: 25 hours stay 25 hours.
    {"TwentyFiveHoursShowTheirHours", countdown(1, 90000, 90000), 0, false, "[T] 動作 25:00:00", "25 00 00",
     "25 00 00", "000", "動作", PaleYellow, Blue, " 経過時間  00:00:00"},
    {"TimeOfDayRunning", timeOfDay(1, 7 * 3600, 7 * 3600 + 12 * 60 + 40), 5, false, "[M] 動作 07:12:40", "07:12:40",
     "00 00 00", "000", "動作", PaleYellow, Blue, " 経過時間  00:00:05"},
    // The clock set back an hour under a running countdown: no elapsed time, not 23:00:00.
    {"ClockSetBack", countdown(1, 300, 300), -3600, false, "[T] 動作 00:05:00", "00 05 00", "00 05 00", "000", "動作",
     PaleYellow, Blue, " 経過時間  00:00:00"},
    {"EnglishRunning", countdown(1, 300, 250, "Tea"), 50, true, "[Tea] RUN 00:04:10", "00 04 10", "00 05 00", "000",
     "RUN", PaleYellow, Blue, "Elapsed time 00:00:50"},
    {"EnglishTimeUpKeepsJapaneseWord", countdown(3, 300, 0), 300, true, "[T] 完了 00:00:00", "00 00 00", "00 05 00",
     "000", "完了", Yellow, Blue, "Elapsed time 00:00:00"},
    {"EnglishAlarm", withAlarm(countdown(3, 300, 0), 5), 325, true, "[T] Alarm 00:00:05", "00 00 00", "00 05 00", "005",
     "Alarm", Yellow, Red, "Elapsed time 00:00:00"},
    {"EnglishEnded", countdown(4, 300, 0), 400, true, "[T] END 00:00:00", "00 00 00", "00 05 00", "000", "END", Pink,
     Blue, "Elapsed time 00:00:00"},
};

// Joins the fixture's window accessor w() with a ShowCase parameter.
class ShowTimerCase : public MainWindowTest, public ::testing::WithParamInterface<ShowCase> {};

// Joins hours, minutes and seconds with single blanks, e.g. "00 04 10", to match the left and set
// fields of ShowCase.
QString digits(const StaticText* h, const StaticText* m, const StaticText* s)
{
    return h->caption() + QLatin1Char(' ') + m->caption() + QLatin1Char(' ') + s->caption();
}

}  // namespace

// TickNow must be set before ShowTimer, since the elapsed text in panel 1 is taken from it at that
// call. The record replaces timer 0, the one the tab shows.
TEST_P(ShowTimerCase, ShowsTheRecord)
{
    const ShowCase& c = GetParam();
    w().MM_Language->setTag(c.english ? 1 : 0);
    w().TimerList->TimerL.WriteRec(0, c.rec);
    w().TimerList->TickNow = c.rec.StartTime + c.elapsed;
    w().ShowTimer();

    EXPECT_EQ(w().TabControl1->tabText(0), QString::fromUtf8(c.tab));
    // Time-of-day records write their time to St_Mezamasi instead of the hour, minute and second
    // captions.
    if (c.rec.Mezamasi) {
        EXPECT_EQ(w().St_Mezamasi->caption(), QString::fromUtf8(c.left));
        // The countdown digits are left alone in time-of-day mode.
        EXPECT_EQ(digits(w().St_Hour, w().St_Min, w().St_Sec), QStringLiteral("00 00 00"));
    } else {
        EXPECT_EQ(digits(w().St_Hour, w().St_Min, w().St_Sec), QString::fromUtf8(c.left));
    }
    EXPECT_EQ(digits(w().St_Set_Hour, w().St_Set_Min, w().St_Set_Sec), QString::fromUtf8(c.set));
    EXPECT_EQ(w().St_Alarm_Nokori->caption(), QString::fromUtf8(c.nokori));
    EXPECT_EQ(w().St_TimerState->caption(), QString::fromUtf8(c.word));
    EXPECT_EQ(w().St_TimerState->color(), c.back);
    EXPECT_EQ(w().St_TimerState->fontColor(), c.text);
    EXPECT_EQ(w().StatusBar1->panelText(1), QString::fromUtf8(c.panel1));
}

// Each case's name becomes the test name, so names must stay unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(States, ShowTimerCase, ::testing::ValuesIn(showCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A state outside 0 to 4 is no timer line any more (the decoder refuses it, so no file can bring
// one in); should one reach the list, showing it fails and the panel keeps what it showed.
TEST_F(MainWindowTest, UnknownStateIsRefusedAndThePanelKeepsItsLastState)
{
    // A valid stopped state is shown first, so the refused call has a known caption and
    // Yellow/Blue colours to keep.
    w().TimerList->TimerL.WriteRec(0, countdown(2, 300, 100));
    w().ShowTimer();
    const QString caption = w().St_TimerState->caption();
    w().TimerList->TimerL.WriteRec(0, countdown(7, 300, 100));
    // State 7 throws EConvertError, and the checks below require that nothing in the state box was
    // written before the throw.
    EXPECT_THROW(w().ShowTimer(), platform::EConvertError);
    EXPECT_EQ(w().St_TimerState->caption(), caption);
    EXPECT_EQ(w().St_TimerState->color(), Yellow);
    EXPECT_EQ(w().St_TimerState->fontColor(), Blue);
}

TEST_F(MainWindowTest, EveryTabCaptionIsRewrittenAndTheSelectionStays)
{
    // appendTimer adds after the timer already at index 0, so three tabs result and index 1 is
    // this running countdown.
    appendTimer(countdown(1, 600, 599));
    TTimerRec alarm = withAlarm(countdown(3, 60, 0), 30);
    alarm.Title = "Tea";
    appendTimer(alarm);
    w().TabControl1->setTabIndex(1);
    w().TimerList->TickNow = T0 + 1;
    w().ShowTimer();
    // All three captions are rewritten by one ShowTimer, not only the selected one. The alarm tab
    // shows the alarm's 30 seconds left, not its length of 60.
    EXPECT_EQ(w().TabControl1->tabs(),
              (QStringList{QStringLiteral("[T] 新規 00:00:00"), QStringLiteral("[T] 動作 00:09:59"),
                           QStringLiteral("[Tea] ｱﾗｰﾑ 00:00:30")}));
    EXPECT_EQ(w().TabControl1->tabIndex(), 1);
    // The panel shows the selected timer.
    EXPECT_EQ(digits(w().St_Hour, w().St_Min, w().St_Sec), QStringLiteral("00 09 59"));
}

// LC_ALL changes between calls, and each ShowTimer reads the locale again. Panel 0 is a blank
// followed by the StatusDateTimeText form; "C" gives the ISO date with an English weekday.
TEST_F(MainWindowTest, StatusPanelZeroShowsTheWallClockInTheUsersLocale)
{
    const struct {
        const char* locale;
        const char* expected;
    } cases[] = {
        {"ja_JP.UTF-8", " 令08  2026/12/16  07:31:11  水"},
        {"de_DE.UTF-8", " 16.12.26  07:31:11  Mi."},
        {"C", " 2026-12-16  07:31:11  Wed"},
    };
    const QByteArray saved = qgetenv("LC_ALL");
    // If panel 0 were taken from TickNow, the date would not match the 2026 texts below.
    w().TimerList->TickNow = 12345;  // not what the first panel shows
    for (const auto& c : cases) {
        qputenv("LC_ALL", c.locale);
        w().ShowTimer();
        EXPECT_EQ(w().StatusBar1->panelText(0), QString::fromUtf8(c.expected)) << c.locale;
    }
    // Puts back the value read before the loop, so later tests see the locale they started with.
    qputenv("LC_ALL", saved);
}

// The pixels of a mode button's caption in red and in blue, as drawn on screen.
struct CaptionInk {
    int red;
    int blue;
};
// Grabs the button as drawn and trims three pixels from each edge so frame pixels are not counted;
// only caption ink near pure red or blue is tallied.
CaptionInk captionInk(SpeedButton* b)
{
    const QImage img = b->grab().toImage();
    const QRect inside = img.rect().adjusted(3, 3, -3, -3);
    return {pixels::countNear(img, inside, Red), pixels::countNear(img, inside, Blue)};
}

TEST_F(MainWindowTest, RunningTimerLocksTheModeButtonsAndShowsTheirCaptionsRed)
{
    // The window is shown first so grab() draws real captions.
    showWindow();
    w().TimerList->TimerL.WriteRec(0, timeOfDay(1, 7 * 3600, 100));
    w().ShowTimer();
    // State 1 (running) disables the mode panel and presses the time-of-day Start button. Red ink
    // above 20 pixels with no blue marks the running cue.
    EXPECT_FALSE(w().Panel_Timer_Mezamasi_ModeChangi->isEnabled());
    EXPECT_TRUE(w().SpB_MezamasiStart->down());
    // Locked, yet drawn in red: the cue that the timer runs must be seen, not greyed out.
    for (SpeedButton* b : {w().SpB_Timer, w().SpB_Mezamasi}) {
        const CaptionInk ink = captionInk(b);
        EXPECT_GT(ink.red, 20) << b->objectName().toStdString();
        EXPECT_EQ(ink.blue, 0) << b->objectName().toStdString();
    }

    // State 2 re-enables the panel, turns both captions blue and presses both Stop buttons.
    w().TimerList->TimerL.WriteRec(0, timeOfDay(2, 7 * 3600, 100));
    w().ShowTimer();
    EXPECT_TRUE(w().Panel_Timer_Mezamasi_ModeChangi->isEnabled());
    for (SpeedButton* b : {w().SpB_Timer, w().SpB_Mezamasi}) {
        const CaptionInk ink = captionInk(b);
        EXPECT_EQ(ink.red, 0) << b->objectName().toStdString();
        EXPECT_GT(ink.blue, 20) << b->objectName().toStdString();
    }
    EXPECT_TRUE(w().SpB_MezamasiStop->down());
    EXPECT_TRUE(w().SpB_TimerStop->down());
}

TEST_F(MainWindowTest, SettingPanelsKeepTheirLookWhenDisabledAndTheirLabelsRead)
{
    // Time-of-day mode: the countdown panel is the disabled one, its digits keep their colours;
    // the active time-of-day panel's labels stand out from the panel.
    appendTimer(timeOfDay(2, 7 * 3600, 100));
    w().TabControl1->setTabIndex(1);
    w().ShowTimerSettings();
    showWindow();
    // The countdown panel is disabled because the shown timer is in time-of-day mode; its minute
    // digits must still show over 10 blue pixels.
    ASSERT_FALSE(w().Panel_Timer->isEnabled());
    const QImage digits = w().St_Set_Min->grab().toImage();
    EXPECT_GT(pixels::countNear(digits, digits.rect(), Blue), 10);

    const QImage panel = w().Panel_Mezamasi->grab().toImage();
    for (QWidget* label : {static_cast<QWidget*>(w().Label_Mezamasi_h), static_cast<QWidget*>(w().Label_Mezamasi_m),
                           static_cast<QWidget*>(w().Label_Mezamasi_nokori)}) {
        // Each label's text contrast is read against the panel background under its geometry,
        // taken from one grab of the whole panel.
        const pixels::TextLook look = pixels::readText(panel, label->geometry());
        EXPECT_GE(look.ratio, 4.5) << label->objectName().toStdString() << " on "
                                   << look.background.name().toStdString();
    }
}

TEST_F(MainWindowTest, ScreenLockKeepsTheModeButtonsAndSettingPanelsDisabled)
{
    // With the form lock pressed, a stopped timer still leaves the mode panel disabled, unlike
    // state 2 in the test above.
    w().SpB_FormLock->setDown(true);
    w().TimerList->TimerL.WriteRec(0, countdown(2, 300, 100));
    w().ShowTimer();
    EXPECT_FALSE(w().Panel_Timer_Mezamasi_ModeChangi->isEnabled());

    appendTimer(timeOfDay(2, 7 * 3600, 100));
    w().TabControl1->setTabIndex(1);
    w().ShowTimerSettings();
    EXPECT_FALSE(w().Panel_Timer->isEnabled());
    EXPECT_FALSE(w().Panel_Mezamasi->isEnabled());
    // Both panels are disabled, yet their colours still show which mode is active: SkyBlue for the
    // shown timer's mode and Gray for the other.
    EXPECT_EQ(w().Panel_Mezamasi->color(), colors::SkyBlue);  // the panel of the shown timer's mode
    EXPECT_EQ(w().Panel_Timer->color(), colors::Gray);
}

TEST_F(MainWindowTest, SelectingATabByTheUserShowsThatTimersSettings)
{
    TTimerRec alarm = timeOfDay(4, 7 * 3600, 0);
    alarm.Kurikaesi = true;
    alarm.Title = "Wake";
    alarm.AlarmType = 9;
    alarm.AlarmTime = 300;
    appendTimer(alarm);
    showWindow();

    // A real click, unlike setTabIndex, loads that timer's settings into the controls and then
    // runs ShowTimer.
    QTest::mouseClick(w().TabControl1, Qt::LeftButton, {}, w().TabControl1->tabRect(1).center());
    ASSERT_EQ(w().TabControl1->tabIndex(), 1);
    EXPECT_TRUE(w().SpB_Mezamasi->down());
    EXPECT_FALSE(w().SpB_Timer->down());
    EXPECT_TRUE(w().SpB_Mezamasi_Kurikaesi->down());
    // ShowTimer runs after the settings and shows a timer that is not running as stopped.
    EXPECT_TRUE(w().SpB_MezamasiStop->down());
    EXPECT_TRUE(w().Panel_Mezamasi->isEnabled());
    EXPECT_EQ(w().Panel_Mezamasi->color(), colors::SkyBlue);
    EXPECT_FALSE(w().Panel_Timer->isEnabled());
    EXPECT_EQ(w().Comb_Hour->selectedText(), QStringLiteral("07"));
    EXPECT_EQ(w().Comb_Min->selectedText(), QStringLiteral("00"));
    // The item index equals AlarmType 9, and the stop-time list shows AlarmTime 300 as text.
    EXPECT_EQ(w().Comb_Alam->itemIndex(), 9);
    EXPECT_EQ(w().Comb_AlamStopTime->selectedText(), QStringLiteral("300"));
    EXPECT_EQ(w().Ed_Title->text(), QStringLiteral("Wake"));
    EXPECT_EQ(w().TabControl1->tabText(1), QStringLiteral("[Wake] 終了 00:00:00"));

    // And back: the countdown's settings return.
    QTest::mouseClick(w().TabControl1, Qt::LeftButton, {}, w().TabControl1->tabRect(0).center());
    // Returning to tab 0 replaces every control value with that timer's settings, including the
    // title and the repeat button.
    ASSERT_EQ(w().TabControl1->tabIndex(), 0);
    EXPECT_TRUE(w().SpB_Timer->down());
    EXPECT_FALSE(w().SpB_Mezamasi_Kurikaesi->down());
    EXPECT_EQ(w().Comb_Hour->itemIndex(), 0);
    EXPECT_EQ(w().Comb_Alam->itemIndex(), 2);
    EXPECT_EQ(w().Comb_AlamStopTime->selectedText(), QStringLiteral("30"));
    EXPECT_EQ(w().Ed_Title->text(), QString());
}

// setTabIndex from code fires no refresh: the Timer button and the earlier "新規" caption remain
// even though tab 1 is a stopped time-of-day timer.
TEST_F(MainWindowTest, SelectingATabFromCodeRefreshesNothing)
{
    appendTimer(timeOfDay(2, 7 * 3600, 100));
    w().TabControl1->setTabIndex(1);
    EXPECT_TRUE(w().SpB_Timer->down());
    EXPECT_EQ(w().St_TimerState->caption(), QStringLiteral("新規"));
}

TEST_F(MainWindowTest, TimeOfDayMinuteOffTheListGetsAnItemOfItsOwn)
{
    // A prior selection at index 3, to show that it is replaced by the timer's own minute.
    w().Comb_Min->setItemIndex(3);
    appendTimer(timeOfDay(2, 7 * 3600 + 3 * 60, 100));  // 07:03 is not on the five-minute list
    w().TabControl1->setTabIndex(1);
    w().ShowTimerSettings();
    EXPECT_EQ(w().Comb_Hour->selectedText(), QStringLiteral("07"));
    // Between 00 and 05, selected: what the list shows is what a start sets.
    EXPECT_EQ(w().Comb_Min->selectedText(), QStringLiteral("03"));
    // The list normally holds 12 five-minute items (00 to 55); "03" is inserted at index 1,
    // between 00 and 05, giving 13.
    EXPECT_EQ(w().Comb_Min->itemIndex(), 1);
    EXPECT_EQ(w().Comb_Min->count(), 13);
    // The set minute shows 00 in time-of-day mode, not the 3 from SetTime.
    EXPECT_EQ(w().St_Set_Min->caption(), QStringLiteral("00"));
    // Another timer's minute: the extra item goes.
    appendTimer(timeOfDay(2, 8 * 3600 + 10 * 60, 100));
    w().TabControl1->setTabIndex(2);
    w().ShowTimerSettings();
    EXPECT_EQ(w().Comb_Min->selectedText(), QStringLiteral("10"));
    // Selecting 08:10, which is on the list, removes the inserted item, so the count is back to
    // 12.
    EXPECT_EQ(w().Comb_Min->count(), 12);
}

TEST_F(MainWindowTest, AlarmTimeOffTheListKeepsTheListsSelection)
{
    TTimerRec r = countdown(2, 300, 100);
    r.AlarmTime = 45;
    // 45 is not on the stop-time list, so ShowTimerSettings leaves index 4, whose text is "600",
    // selected.
    w().Comb_AlamStopTime->setItemIndex(4);
    w().TimerList->TimerL.WriteRec(0, r);
    w().ShowTimerSettings();
    EXPECT_EQ(w().Comb_AlamStopTime->selectedText(), QStringLiteral("600"));
}

TEST_F(MainWindowTest, RepeatingAlarmThatWentOffShowsAsStartedInTheSettings)
{
    struct Case {
        int state;
        bool repeat;
        bool startDown;
    };
    // Only ShowTimerSettings runs here. Start is pressed for running, and for time-up or ended
    // when repeating; it is not pressed for stopped or for ended without repeat. The countdown
    // Stop button is down in every case.
    const Case cases[] = {{1, false, true}, {2, true, false}, {3, true, true}, {4, true, true}, {4, false, false}};
    for (const Case& c : cases) {
        TTimerRec r = timeOfDay(c.state, 7 * 3600, 100);
        r.Kurikaesi = c.repeat;
        w().TimerList->TimerL.WriteRec(0, r);
        w().ShowTimerSettings();
        EXPECT_EQ(w().SpB_MezamasiStart->down(), c.startDown) << c.state << " " << c.repeat;
        EXPECT_EQ(w().SpB_MezamasiStop->down(), !c.startDown) << c.state << " " << c.repeat;
        EXPECT_EQ(w().SpB_Mezamasi_Kurikaesi->down(), c.repeat);
        EXPECT_TRUE(w().SpB_TimerStop->down());
    }
}

// A length as the tabs, the panel and the status bar show it: at least two digits of hours, as
// many as it takes beyond 99, never below zero.
TEST(LengthText, HoursMinutesSeconds)
{
    const struct {
        timer::Sec s;
        const char* text;
    } cases[] = {
        {0, "00:00:00"},      {59, "00:00:59"},     {60, "00:01:00"},        {3599, "00:59:59"},
        {3600, "01:00:00"},   {86399, "23:59:59"},  {359999, "99:59:59"},    {360000, "100:00:00"},
        {-1, "00:00:00"},     {-86400, "00:00:00"}, {timer::MaxSpan, "87649415:59:59"},
    };
    // 359999 seconds is 99*3600+3599, giving "99:59:59"; one more second gives the three-digit
    // hours "100:00:00". Negative lengths clamp to all zeros, and MaxSpan shows as the full hour
    // count without wrapping.
    for (const auto& c : cases) EXPECT_EQ(TF_Timer::LengthText(c.s), QString::fromLatin1(c.text)) << c.s;
}
