// The screen lock: exactly the controls that change timers, the big hide button and the menu
// bar are disabled; the small hide button, the tabs and the title box stay usable.
#include <QLineEdit>
#include <QMenuBar>
#include <set>

#include "ShellFixture.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/Panels.h"
#include "platform/qt/controls/QtCanvas.h"

namespace {

// The named widgets switched off by themselves (not merely inside a disabled parent).
std::set<QString> explicitlyDisabled(const QWidget& window)
{
    std::set<QString> names;
    for (const QWidget* c : window.findChildren<QWidget*>())
        if (!c->objectName().isEmpty() && c->testAttribute(Qt::WA_ForceDisabled)) names.insert(c->objectName());
    return names;
}

std::set<QString> names(std::initializer_list<const char*> list)
{
    std::set<QString> s;
    for (const char* n : list) s.insert(QString::fromLatin1(n));
    return s;
}

const std::set<QString> LockedControls = names({
    "Panel_Timer",
    "Panel_Mezamasi",
    "Panel_Alarm",
    "SpB_Title_Edit",
    "Panel_Timer_Mezamasi_ModeChangi",
    "SpB_Stop",
    "SpB_Min",
    "SpB_TimerAdd",
    "SpB_TimerDelete",
    "SpB_TimerInitialize",
    "SpB_TimerAllStart",
    "SpB_TimerAllStop",
    "SpB_Jihou",
    "SpB_StopWatch1",
    "SpB_StopWatch2",
    "SpB_StopWatch3",
    "SpB_Tab_Move_Left",
    "SpB_Tab_Move_Right",
});

struct LockCase {
    const char* name;
    bool mezamasi;  // the selected timer is a time-of-day alarm
    bool english;
    bool debugMenuShown;  // the hidden "Debug" entry made visible by its key sequence
};

void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

class LockTest : public ShellTest, public ::testing::WithParamInterface<LockCase> {};

}  // namespace

TEST_P(LockTest, DisablesExactlyTheListedControlsAndUnlockingEnablesTheShownMode)
{
    const LockCase& c = GetParam();
    timer::TTimerRec rec = record(0);
    rec.Mezamasi = c.mezamasi;
    setRecord(0, rec);
    w().ShowTimerSettings();
    w().MM_Language->setTag(c.english ? 1 : 0);
    w().MM_Debug->setVisible(c.debugMenuShown);
    const std::set<QString> before = explicitlyDisabled(w());
    EXPECT_EQ(before, names({c.mezamasi ? "Panel_Timer" : "Panel_Mezamasi"}));

    w().SpB_FormLock->click();
    ASSERT_TRUE(w().SpB_FormLock->down());
    EXPECT_EQ(explicitlyDisabled(w()), LockedControls);
    for (QAction* entry : w().MainMenu1->actions())
        EXPECT_FALSE(entry->isEnabled()) << entry->objectName().toStdString();
    EXPECT_EQ(w().SpB_Min2->caption(), c.english ? QStringLiteral("Hide") : QStringLiteral("非\r表示"));
    for (QWidget* usable : std::initializer_list<QWidget*>{w().SpB_FormLock, w().SpB_Min2, w().Image_AnalogClock,
                                                           w().TabControl1, w().Ed_Title, w().Panel_Alarm_msg})
        EXPECT_TRUE(usable->isEnabled()) << usable->objectName().toStdString();

    w().SpB_FormLock->click();
    ASSERT_FALSE(w().SpB_FormLock->down());
    EXPECT_EQ(explicitlyDisabled(w()), before);
    // A hidden entry is never enabled, nor is the empty gap before "メモ".
    for (QAction* entry : w().MainMenu1->actions())
        EXPECT_EQ(entry->isEnabled(), entry->isVisible() && entry != w().N7) << entry->objectName().toStdString();
    EXPECT_EQ(w().SpB_Min2->caption(), QString());
}

INSTANTIATE_TEST_SUITE_P(BothModesBothLanguages, LockTest,
                         ::testing::Values(LockCase{"CountdownJapanese", false, false, false},
                                           LockCase{"MezamasiEnglishDebugMenu", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellTest, LockedTabChangeShowsTheTimerButKeepsBothPanelsDisabled)
{
    timer::TTimerRec mezamasi;
    mezamasi.Mezamasi = true;
    appendTimer(mezamasi);
    w().SpB_FormLock->click();

    ASSERT_TRUE(w().TabControl1->selectByUser(1));
    EXPECT_TRUE(w().SpB_Mezamasi->down());
    EXPECT_FALSE(w().Panel_Timer->isEnabled());
    EXPECT_FALSE(w().Panel_Mezamasi->isEnabled());

    // Unlocked on the time-of-day timer: its panel comes back, the countdown panel stays off.
    w().SpB_FormLock->click();
    EXPECT_TRUE(w().Panel_Mezamasi->isEnabled());
    EXPECT_FALSE(w().Panel_Timer->isEnabled());
}

TEST_F(ShellTest, LockedTheSmallHideButtonStillHides)
{
    showWindow();
    w().SpB_FormLock->click();
    w().SpB_Min->click();  // disabled: nothing
    EXPECT_FALSE(w().HiddenFlag);
    w().SpB_Min2->click();
    EXPECT_TRUE(w().HiddenFlag);
    EXPECT_TRUE(w().isHidden());
}

TEST_F(ShellTest, LockedTheMenuShortcutsDoNothing)
{
    showWindow();
    w().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    boxes.answer(platform::BoxAnswer::No);
    QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
    ASSERT_EQ(boxes.shown().size(), 1u);  // unlocked, Ctrl+Q asks

    w().SpB_FormLock->click();
    w().move(300, 200);
    for (Qt::Key key : {Qt::Key_Q, Qt::Key_W, Qt::Key_L, Qt::Key_S})
        QTest::keyClick(window.get(), key, Qt::ControlModifier);
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_FALSE(w().StayOnTopFlag);                  // Ctrl+W did not run
    EXPECT_FALSE(programFolder.exists("Timer.dat"));  // nor did Ctrl+S
    EXPECT_EQ(w().pos(), QPoint(300, 200));

    // The close box of the frame still asks.
    boxes.answer(platform::BoxAnswer::No);
    EXPECT_FALSE(w().close());
    EXPECT_EQ(boxes.shown().size(), 2u);
}
