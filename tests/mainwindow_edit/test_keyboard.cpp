// The main window from the keyboard: Esc ends a sounding alarm and the forced display as the
// alarm-stop button does, whichever way the alarm came to be; F10 and the titles' letters open
// the menus; and a time-up raises an alert with the timer's title for screen readers.
#include <QAccessible>
#include <QMenu>
#include <QMenuBar>

#include "EditFixture.h"
#include "platform/qt/desktop/Accessible.h"
#include "platform/qt/controls/TabControl.h"

using timer::TTimerRec;

namespace {

class KeyboardTest : public EditTest {
public:
    void SetUp() override
    {
        EditTest::SetUp();
        showWindow();
        w().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // A countdown of two seconds on timer 1 of two, with this title, run to its time-up.
    void timeUp(const std::string& title, int alarmTime = 10)
    {
        makeTimers(2);
        TTimerRec rec = runningCountdown(w().TimerList->TickNow, 2);
        rec.Title = title;
        rec.AlarmTime = alarmTime;
        setRecord(1, rec);
        nextSecond(2);
        ASSERT_TRUE(w().StayOnTopFlag);
    }
    // The key as the user types it: to the widget with the keyboard in the active window.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(target, k, mods);
        QCoreApplication::processEvents();
    }
    platform::accessible::Alert* alert() const { return window->findChild<platform::accessible::Alert*>(); }
    bool alertShown() const { return alert() != nullptr && alert()->isVisible(); }
    std::size_t steps() const { return tones.steps().size(); }
};

}  // namespace

TEST_F(KeyboardTest, EscStopsTheSoundingAlarmAndTheForcedDisplay)
{
    timeUp("紅茶");
    ASSERT_TRUE(tones.waitForSteps(1));
    ASSERT_TRUE(soundOn());
    EXPECT_TRUE(alertShown());
    EXPECT_EQ(alert()->text(), QStringLiteral("紅茶 の時間です"));

    key(Qt::Key_Escape);
    EXPECT_TRUE(soundEnds());
    EXPECT_FALSE(w().StayOnTopFlag);
    EXPECT_FALSE(alertShown());
    // The player is silent from then on.
    const std::size_t after = steps();
    QTest::qWait(100);
    EXPECT_EQ(steps(), after);
}

TEST_F(KeyboardTest, EscAfterTheAlarmPeriodEndsTheForcedDisplayThatWasLeft)
{
    timeUp("", 1);
    nextSecond(2);  // the engine ends the sound; the window stays on top
    ASSERT_TRUE(soundEnds());
    ASSERT_TRUE(w().StayOnTopFlag);
    EXPECT_EQ(alert()->text(), QStringLiteral("タイマー の時間です"));  // no title: the word for a timer

    key(Qt::Key_Escape);
    EXPECT_FALSE(w().StayOnTopFlag);
    EXPECT_FALSE(alertShown());
}

TEST_F(KeyboardTest, EscDoesNothingWithoutAnAlarmOrUnderTheScreenLock)
{
    makeTimers(2);
    const int tab = w().TabControl1->tabIndex();
    key(Qt::Key_Escape);
    EXPECT_FALSE(w().StayOnTopFlag);
    EXPECT_EQ(w().TabControl1->tabIndex(), tab);

    // Under the lock the stop button is off, and so is Esc.
    timeUp("");
    click("SpB_FormLock");
    key(Qt::Key_Escape);
    EXPECT_TRUE(w().StayOnTopFlag);
    click("SpB_FormLock");
    key(Qt::Key_Escape);
    EXPECT_FALSE(w().StayOnTopFlag);
}

TEST_F(KeyboardTest, F10AndTheTitlesLettersOpenTheMenusInBothLanguages)
{
    const struct {
        int language;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* menu;
    } cases[] = {
        {0, Qt::Key_F10, Qt::NoModifier, "MM_File_Menu"}, {0, Qt::Key_S, Qt::AltModifier, "MM_Set_Menu"},
        {0, Qt::Key_H, Qt::AltModifier, "MM_Help_Menu"},  {1, Qt::Key_F10, Qt::NoModifier, "MM_File_Menu"},
        {1, Qt::Key_F, Qt::AltModifier, "MM_File_Menu"},  {1, Qt::Key_S, Qt::AltModifier, "MM_Set_Menu"},
    };
    for (const auto& c : cases) {
        w().SetLanguage(c.language);
        key(c.key, c.mods);
        auto* menu = w().findChild<QMenu*>(QString::fromLatin1(c.menu));
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 1000)) << c.menu << " " << c.language;
        menu->close();
        QCoreApplication::processEvents();
    }
    // The titles carry their letters in both languages.
    w().SetLanguage(0);
    EXPECT_EQ(w().MM_Set->text(), QStringLiteral("設定(&S)"));
    w().SetLanguage(1);
    EXPECT_EQ(w().MM_Set->text(), QStringLiteral("&Setup"));
}

TEST_F(KeyboardTest, EveryTimerControlIsReachedByTabInReadingOrder)
{
    // The countdown's rows, each left to right, then its start and stop.
    const char* const order[] = {"SpeedButton17", "SpeedButton18", "SpeedButton19", "SpeedButton20", "SpeedButton21",
                                 "SpeedButton2",  "SpeedButton3",  "SpeedButton4",  "SpeedButton5",  "SpeedButton6",
                                 "SpeedButton7",  "SpeedButton8",  "SpeedButton9",  "SpeedButton10", "SpeedButton11",
                                 "SpeedButton12", "SpB_TimerStart", "SpB_TimerStop"};
    w().TabControl1->setFocus();
    QStringList visited;
    for (int i = 0; i < 80 && visited.size() < 80; ++i) {
        key(Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
        if (QApplication::focusWidget() == w().TabControl1) break;
    }
    int at = -1;
    for (const char* name : order) {
        const int i = visited.indexOf(QString::fromLatin1(name));
        EXPECT_GT(i, at) << name << " in " << visited.join(QLatin1Char(' ')).toStdString();
        at = i;
    }
    // Everything a mouse user works on the page is on the way, and Tab comes round to the tabs.
    for (const char* name : {"Ed_Title", "SpB_Title_Edit", "SpB_StopWatch1", "SpB_Timer", "SpB_Mezamasi", "Comb_Alam",
                             "Comb_AlamStopTime", "SpB_Tab_Move_Left", "SpB_TimerAdd", "SpB_FormLock", "SpB_Stop",
                             "SpB_Min", "SpB_Min2"})
        EXPECT_TRUE(visited.contains(QString::fromLatin1(name))) << name;
    EXPECT_EQ(visited.last(), QStringLiteral("TabControl1"));
}
