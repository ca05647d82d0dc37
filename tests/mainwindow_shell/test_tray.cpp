// Living in the task tray: the tip with the least time left, hiding by the three controls and by
// the window's own minimize button, and coming back by a tray click, Ctrl+Alt or a time-up.
#include <QWindow>

#include "ShellFixture.h"
#include "platform/qt/desktop/KeyState.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/QtCanvas.h"

using timer::TTimerRec;

namespace {

// Builds a record in the given TimerState with Duration and Remaining both set to the given
// seconds; the tip cases below treat state 1 as running, as OnlyRunningTimersCount shows by
// ignoring states 0, 2, 3 and 4.
TTimerRec withState(int state, timer::Sec remaining)
{
    TTimerRec r;
    r.TimerState = state;
    r.Remaining = remaining;
    r.Duration = remaining;
    return r;
}

// One tray-tip case: the timers in tab order, with the tip expected in Japanese and then in
// English.
struct TipCase {
    const char* name;
    std::vector<TTimerRec> timers;  // timer 0 onwards
    const char* japanese;
    const char* english;
};

void PrintTo(const TipCase& c, std::ostream* os) { *os << c.name; }

class TrayTipTest : public ShellTest, public ::testing::WithParamInterface<TipCase> {};

}  // namespace

// Timer 0 is overwritten and the rest are appended, so the vector order is the tab order. The
// Japanese tip is checked first, then MM_Language tag 1 switches to English.
TEST_P(TrayTipTest, ShowsTheLeastTimeLeftOfTheRunningTimers)
{
    const TipCase& c = GetParam();
    for (std::size_t i = 0; i < c.timers.size(); ++i) {
        if (i == 0)
            setRecord(0, c.timers[0]);
        else
            appendTimer(c.timers[i]);
    }
    EXPECT_EQ(w().TrayTip(), QString::fromUtf8(c.japanese));
    w().MM_Language->setTag(1);
    EXPECT_EQ(w().TrayTip(), QString::fromUtf8(c.english));
}

// 300 s and 10800 s give 00:05:00 in either order, so the tip shows the least time left, not the
// first timer. 86399 s shows 23:59:59, while exactly 86400 s falls back to the plain name, the
// same tip shown when nothing runs.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrayTipTest,
    ::testing::Values(
        TipCase{"FiveMinutesAndThreeHours",
                {withState(1, 300), withState(1, 10800)},
                "タイマー残り時間 00:05:00",
                "CountDown time 00:05:00"},
        TipCase{"ThreeHoursAfterFiveMinutes",
                {withState(1, 10800), withState(1, 300)},
                "タイマー残り時間 00:05:00",
                "CountDown time 00:05:00"},
        TipCase{"ExactlyOneDay", {withState(1, 86400)}, "Plovenix", "Plovenix"},
        TipCase{"OneSecondLessThanADay", {withState(1, 86399)}, "タイマー残り時間 23:59:59", "CountDown time 23:59:59"},
        TipCase{"NoTimerRuns", {withState(0, 0)}, "Plovenix", "Plovenix"},
        TipCase{"OnlyRunningTimersCount",
                {withState(0, 5), withState(2, 6), withState(3, 0), withState(4, 7), withState(1, 3600)},
                "タイマー残り時間 01:00:00",
                "CountDown time 01:00:00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellTest, TrayTipFollowsEveryProcessedSecondAlsoWhileHidden)
{
    // The icon is docked once the window is up, at the event loop's first turn.
    EXPECT_FALSE(w().windowIcon().isNull()) << "the window's own icon comes first";
    // The tray icon is created only after the window is up, so it is polled for up to 1000 ms
    // instead of being read at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w().TrayIcon != nullptr; }, 1000));
    EXPECT_TRUE(w().TrayIcon->isVisible());
    EXPECT_EQ(w().TrayIcon->toolTip(), QStringLiteral("Plovenix"));
    EXPECT_FALSE(w().windowIcon().isNull());

    // A 10 s countdown advanced by 1 s leaves 9 s, and the tip follows that tick.
    setRecord(0, runningCountdown(w().TimerList->TickNow, 10));
    clock.advance(1);
    tick();
    EXPECT_EQ(w().TrayIcon->toolTip(), QStringLiteral("タイマー残り時間 00:00:09"));

    // Once hidden, 4 more seconds leave 5 s; the tip still changes although the screen is no
    // longer refreshed.
    w().SpB_Min->click();
    clock.advance(4);
    tick();
    EXPECT_EQ(w().TrayIcon->toolTip(), QStringLiteral("タイマー残り時間 00:00:05"));
}

namespace {

// hide performs one way of hiding. closesOtherWindows is true for the three controls, which also
// close the log window and log "最小化ボタン"; the frame's minimize button does neither.
struct HideCase {
    const char* name;
    void (*hide)(TF_Timer&);
    bool closesOtherWindows;
};

void PrintTo(const HideCase& c, std::ostream* os) { *os << c.name; }

class HideTest : public ShellTest, public ::testing::WithParamInterface<HideCase> {};

}  // namespace

// The window is shown, the log window is open, the window stays on top and a type 3 alarm sounds,
// so each check below can see one of these undone by the hide.
TEST_P(HideTest, LeavesOnlyTheTrayIconAndSilencesTheAlarm)
{
    const HideCase& c = GetParam();
    showWindow();
    debug->ShowWindow();
    w().StayOnTop();
    w().BeepAlarm->SetSoundType(3);
    w().BeepAlarm->StartSound();

    c.hide(w());

    EXPECT_TRUE(w().isHidden());
    EXPECT_TRUE(w().HiddenFlag);
    EXPECT_FALSE(w().StayOnTopFlag);
    EXPECT_FALSE(w().windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(soundEnds());
    EXPECT_EQ(debug->isVisible(), !c.closesOtherWindows);
    EXPECT_EQ(logged(QStringLiteral("最小化ボタン")), c.closesOtherWindows ? 1 : 0);
    EXPECT_EQ(logged(QStringLiteral("ApplicationEvents1Minimize")), 1);

    // While hidden the tick leaves the screen alone.
    w().TabControl1->setTabText(0, QStringLiteral("marker"));
    // The tab caption was overwritten with a marker, so an unchanged marker proves that the tick
    // did not redraw the tabs.
    clock.advance(1);
    tick();
    EXPECT_EQ(w().TabControl1->tabText(0), QStringLiteral("marker"));
}

INSTANTIATE_TEST_SUITE_P(ThreeControlsAndTheMinimizeButton, HideTest,
                         ::testing::Values(HideCase{"SpB_Min", [](TF_Timer& w) { w.SpB_Min->click(); }, true},
                                           HideCase{"SpB_Min2", [](TF_Timer& w) { w.SpB_Min2->click(); }, true},
                                           HideCase{"Clock",
                                                    [](TF_Timer& w) {
                                                        // (20, 20) lies inside the analog clock image, which
                                                        // hides the window like the two buttons.
                                                        QTest::mouseClick(w.Image_AnalogClock, Qt::LeftButton, {},
                                                                          QPoint(20, 20));
                                                    },
                                                    true},
                                           HideCase{"MinimizeButton",
                                                    [](TF_Timer& w) {
                                                        // As the window manager does it: the window's state changes
                                                        // under the program.
                                                        w.windowHandle()->showMinimized();
                                                        // Lets the state-change event reach the window
                                                        // before the test checks the outcome.
                                                        QCoreApplication::processEvents();
                                                    },
                                                    false}),
                         [](const auto& info) { return std::string(info.param.name); });

// 70 s minus 1 s gives the expected 00:01:09. The hidden tick leaves the tab alone, so the caption
// can only come from the restore itself.
TEST_F(ShellTest, TrayClickBringsTheHiddenWindowBackOnTop)
{
    showWindow();
    w().SpB_Min->click();
    ASSERT_TRUE(w().isHidden());
    setRecord(0, runningCountdown(w().TimerList->TickNow, 70));
    clock.advance(1);
    tick();  // hidden: the tab keeps its old caption

    // Only a press of the left button acts.
    for (auto reason : {QSystemTrayIcon::Context, QSystemTrayIcon::MiddleClick, QSystemTrayIcon::DoubleClick})
        w().TrayIconMessage(reason);
    EXPECT_TRUE(w().isHidden());

    // Trigger is the plain left click, and it both restores the window and sets stay-on-top.
    w().TrayIconMessage(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(w().isVisible());
    EXPECT_FALSE(w().isMinimized());
    EXPECT_FALSE(w().HiddenFlag);
    EXPECT_TRUE(w().StayOnTopFlag);
    EXPECT_TRUE(w().windowFlags() & Qt::WindowStaysOnTopHint);
    // The restore shows the timers at once, before the next tick.
    EXPECT_EQ(w().TabControl1->tabText(0), QStringLiteral("[T] 動作 00:01:09"));
    // The last two log lines must be WindowTopView then ApplicationEvents1Restore, in that order.
    const QStringList lines = debug->lines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[lines.size() - 2].endsWith(QStringLiteral("WindowTopView")));
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("ApplicationEvents1Restore")));
}

// On a visible window the same click only sets top-most: WindowTopView is logged once and no
// restore is logged.
TEST_F(ShellTest, TrayClickOnAShownWindowMakesItTopMostWithoutARestore)
{
    showWindow();
    w().TrayIconMessage(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(w().StayOnTopFlag);
    EXPECT_EQ(logged(QStringLiteral("WindowTopView")), 1);
    EXPECT_EQ(logged(QStringLiteral("ApplicationEvents1Restore")), 0);
}

// Timer2 polls the keys every 200 ms. The test emits its timer signal directly, and
// KeyStateOverride sets the reported Ctrl+Alt state to false and then true.
TEST_F(ShellTest, CtrlAndAltHeldBringTheWindowBack)
{
    EXPECT_TRUE(w().Timer2->enabled());
    EXPECT_EQ(w().Timer2->interval(), 200);
    showWindow();
    w().SpB_Min->click();

    platform::KeyStateOverride keys(false);
    emit w().Timer2->timer();
    EXPECT_TRUE(w().isHidden());

    keys.set(true);
    emit w().Timer2->timer();
    EXPECT_TRUE(w().isVisible());
    EXPECT_FALSE(w().HiddenFlag);
    EXPECT_TRUE(w().StayOnTopFlag);
    // Unlike the tray click, this way back writes no WindowTopView line.
    EXPECT_EQ(logged(QStringLiteral("WindowTopView")), 0);  // the poll logs nothing
}

// The appended timer sits on tab 1 with 3 s left. Advancing 3 s ends it while the window is
// hidden, and the window comes back with that tab selected.
TEST_F(ShellTest, ATimerEndingWhileHiddenBringsTheWindowBackOnItsTab)
{
    showWindow();
    appendTimer(runningCountdown(w().TimerList->TickNow, 3));
    w().SpB_Min->click();
    clock.advance(3);
    tick();
    EXPECT_TRUE(w().isVisible());
    EXPECT_FALSE(w().HiddenFlag);
    EXPECT_TRUE(w().StayOnTopFlag);
    EXPECT_EQ(w().TabControl1->tabIndex(), 1);
}

// Removing and re-adding the icon logs a second TaskTray_Add, so every add is logged, not just the
// first at start.
TEST_F(ShellTest, AddingTheTrayIconIsLogged)
{
    // The icon at start is added once the window is up, when the log window is there to say so.
    EXPECT_EQ(logged(QStringLiteral("TaskTray_Add")), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w().TrayIcon != nullptr; }, 1000));
    EXPECT_EQ(logged(QStringLiteral("TaskTray_Add")), 1);
    w().RemoveTrayIcon();
    w().AddTrayIcon();
    EXPECT_EQ(logged(QStringLiteral("TaskTray_Add")), 2);
    ASSERT_NE(w().TrayIcon, nullptr);
    EXPECT_TRUE(w().TrayIcon->isVisible());
}
