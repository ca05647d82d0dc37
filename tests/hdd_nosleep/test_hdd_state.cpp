// The sleep-prevention window's state apart from its controls: values kept within their bounds,
// a signal only for a real change, and a window whose controls are made late showing what the
// state became while they were missing, then following it.
#include <QSignalSpy>

#include "HddFixture.h"
#include "platform/qt/controls/Fonts.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/SpeedButton.h"
#include "platform/qt/controls/StaticText.h"
#include "platform/qt/controls/StatusBar.h"
#include "platform/qt/desktop/WindowTimer.h"

namespace testing_hdd {
namespace {

TEST(HddState, KeepsItsBoundsAndSignalsOnlyRealChanges)
{
    THddNoSleepState s;
    QSignalSpy interval(&s, &THddNoSleepState::intervalChanged);
    QSignalSpy type(&s, &THddNoSleepState::accessTypeChanged);
    QSignalSpy chosen(&s, &THddNoSleepState::chosenChanged);
    QSignalSpy drives(&s, &THddNoSleepState::drivesChanged);

    // Each value set, and what is kept: a signal for every value that differs from the one before.
    const struct {
        const char* what;
        void (THddNoSleepState::*set)(int);
        int (THddNoSleepState::*get)() const;
        QSignalSpy* spy;
        std::vector<std::pair<int, int>> setKept;
    } values[] = {
        {"interval", &THddNoSleepState::SetInterval, &THddNoSleepState::Interval, &interval,
         {{6, 6}, {0, 1}, {-5, 1}, {100, 99}, {99, 99}, {42, 42}}},
        {"access type", &THddNoSleepState::SetAccessType, &THddNoSleepState::AccessType, &type,
         {{1, 1}, {3, 3}, {0, 1}, {4, 1}, {2, 2}}},
    };
    for (const auto& v : values) {
        int changes = 0;
        for (const auto& [set, kept] : v.setKept) {
            const int before = (s.*v.get)();
            (s.*v.set)(set);
            EXPECT_EQ((s.*v.get)(), kept) << v.what << " " << set;
            if (kept != before) ++changes;
            EXPECT_EQ(v.spy->count(), changes) << v.what << " " << set;
        }
    }

    s.SetSurvey({false, true});
    EXPECT_EQ(drives.count(), 1);
    s.SetChosen(1, true);   // as it was
    s.SetChosen(2, true);   // no such line
    s.SetChosen(-1, true);  // no line selected
    EXPECT_EQ(chosen.count(), 0);
    s.SetChosen(0, true);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 0);
    EXPECT_EQ(s.Chosen(), (std::vector<bool>{true, true}));
    EXPECT_FALSE(s.IsChosen(2));
}

class Flow : public HddTest {};

// What changes before the controls exist is what they show when made; afterwards they follow
// every change, and the user's marks go back into the state that the next start reads.
TEST_F(Flow, ControlsMadeLateShowTheStateAndThenFollowIt)
{
    addDrive("A", 0xA1);
    addDrive("B", 0xB2);
    open();
    ASSERT_FALSE(w().ControlsBuilt());
    w().State.SetInterval(12);
    w().State.SetAccessType(2);
    w().State.SetAutoStart(true);

    w().ShowWindow();
    EXPECT_EQ(w().St_Time->caption(), QStringLiteral("12"));
    EXPECT_TRUE(w().PM_NoSleepAccessType2->isChecked());
    EXPECT_TRUE(w().SpB_StartUp_NoSleep->down());
    EXPECT_EQ(w().SpB_StartUp_NoSleep->fontColor(), platform::colors::Blue);
    EXPECT_EQ(checks(), (QList<bool>{false, false}));

    w().State.SetInterval(3);
    w().State.SetAccessType(3);
    w().State.SetAutoStart(false);
    w().State.SetChosen(1, true);
    EXPECT_EQ(w().St_Time->caption(), QStringLiteral("03"));
    EXPECT_TRUE(w().PM_NoSleepAccessType3->isChecked());
    EXPECT_FALSE(w().PM_NoSleepAccessType2->isChecked());
    EXPECT_FALSE(w().SpB_StartUp_NoSleep->down());
    EXPECT_EQ(w().SpB_StartUp_NoSleep->fontColor(), platform::colors::Red);
    EXPECT_EQ(checks(), (QList<bool>{false, true}));

    check(0, true);  // the user's mark
    EXPECT_EQ(w().State.Chosen(), (std::vector<bool>{true, true}));
    w().SpB_HddNoSleepRun->click();
    EXPECT_TRUE(w().State.Running());
    EXPECT_EQ(w().StaticText_State->caption(), QStringLiteral("動作中"));
    EXPECT_TRUE(w().StatusBar1->panelText(0).startsWith(QStringLiteral(" No Sleep [ON] : ")));
    EXPECT_EQ(w().Timer1->interval(), 3 * 60000);
    EXPECT_EQ(noSleepLog().size(), 2);  // both drives, as marked
}

}  // namespace
}  // namespace testing_hdd
