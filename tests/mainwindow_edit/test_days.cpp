// "曜日...": the box of seven days for the selected time-of-day alarm, worked by keyboard alone, read
// by a screen reader, and what it changes: the days, where the alarm aims, and the tab's drawn caption.
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "mainwindow_edit/EditFixture.h"
#include "platform/qt/controls/TabControl.h"

namespace {

class DaysTest : public EditTest {
public:
    // The selected tab becomes a repeating 07:00 alarm, running (now is Wednesday 07:31:11).
    void armAlarm()
    {
        timer::TTimerRec r = record(0);
        r.Mezamasi = r.Kurikaesi = true;
        r.SetTime = 7 * 3600;
        r.TimerState = 1;
        r.StartTime = w().TimerList->TickNow;
        r.Duration = w().TimerList->NextOccurrenceOf(r);
        w().TimerList->TimerL.WriteRec(0, r);
        w().ShowTimerSettings();
        w().ShowTimer();
    }

    // Opens the box from the menu entry; `work` runs on it while it is open, then the box must be closed.
    void withBox(const std::function<void(QDialog&)>& work)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = true;
            work(*box);
            if (box->isVisible()) box->reject();
        });
        w().MM_Days->trigger();
        EXPECT_TRUE(seen);
    }

    // Dark pixels (text) of the tab control's drawing inside `area`.
    int inkIn(const QRect& area)
    {
        const QImage img = w().TabControl1->grab().toImage();
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (img.rect().contains(x, y) && qGray(img.pixel(x, y)) < 96) ++n;
        return n;
    }
};

}  // namespace

TEST_F(DaysTest, TheBoxByKeyboardAndScreenReaderSetsTheDaysAndTheAlarmAimsAtTheFirstOfThem)
{
    armAlarm();
    const QRect before = w().TabControl1->tabRect(0);
    EXPECT_EQ(record(0).Duration, 86400 - (31 * 60 + 11));  // every day: tomorrow, Thursday
    withBox([](QDialog& box) {
        EXPECT_EQ(box.windowTitle(), QStringLiteral("曜日"));
        if (qEnvironmentVariableIsSet("PLOVENIX_SCREENSHOT_DIR"))
            box.grab().save(qEnvironmentVariable("PLOVENIX_SCREENSHOT_DIR") + QStringLiteral("/days-box.png"));
        const QStringList names = {QStringLiteral("月曜日"), QStringLiteral("火曜日"), QStringLiteral("水曜日"),
                                   QStringLiteral("木曜日"), QStringLiteral("金曜日"), QStringLiteral("土曜日"),
                                   QStringLiteral("日曜日")};
        for (int d = 0; d < 7; ++d) {
            auto* check = box.findChild<QCheckBox*>(QStringLiteral("DaysBox_%1").arg(d));
            ASSERT_NE(check, nullptr) << d;
            EXPECT_TRUE(check->isChecked()) << d;  // every day, as the alarm rings now
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(check);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->role(), QAccessible::CheckBox) << d;
            EXPECT_EQ(a->text(QAccessible::Name), names[d]) << d;
            EXPECT_NE(check->focusPolicy() & Qt::TabFocus, 0) << d;
        }
        // Thursday to Sunday off, by keyboard: from Monday, Tab to each and Space.
        QWidget* focus = box.focusWidget();
        ASSERT_EQ(focus, box.findChild<QCheckBox*>(QStringLiteral("DaysBox_0")));
        for (int d = 1; d < 7; ++d) {
            QTest::keyClick(box.focusWidget(), Qt::Key_Tab);
            if (d >= 3) QTest::keyClick(box.focusWidget(), Qt::Key_Space);
        }
        EXPECT_FALSE(box.findChild<QCheckBox*>(QStringLiteral("DaysBox_6"))->isChecked());
        QTest::keyClick(box.focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(box.isVisible()) << "Enter is OK";
    });
    const timer::TTimerRec r = record(0);
    EXPECT_EQ(r.Days, 0x07);  // Monday to Wednesday
    EXPECT_TRUE(r.Kurikaesi);
    EXPECT_EQ(r.TimerState, 1);
    EXPECT_EQ(r.StartTime + r.Duration, w().TimerList->TickToday + 5 * 86400 + 7 * 3600);  // next Monday
    EXPECT_TRUE(w().TabControl1->tabText(0).endsWith(QStringLiteral(" 月-水"))) << w().TabControl1->tabText(0).toStdString();

    // The days are drawn: the tab has grown, and there is text where the old tab ended.
    const QRect after = w().TabControl1->tabRect(0);
    ASSERT_GT(after.width(), before.width() + 10);
    const QRect added(before.right() + 2, after.top() + 3, after.right() - before.right() - 8, after.height() - 6);
    EXPECT_GT(inkIn(added), 20);
}

TEST_F(DaysTest, EscapeOrNoDayChangesNothingAndCountdownsHaveNoDays)
{
    armAlarm();
    const std::vector<std::string> lines = w().TimerList->TimerL.Lines;
    withBox([](QDialog& box) { QTest::keyClick(box.focusWidget(), Qt::Key_Escape); });
    EXPECT_EQ(w().TimerList->TimerL.Lines, lines);
    // Every day unticked: OK cannot be pressed, Enter does nothing.
    withBox([](QDialog& box) {
        for (int d = 0; d < 7; ++d) box.findChild<QCheckBox*>(QStringLiteral("DaysBox_%1").arg(d))->setChecked(false);
        EXPECT_FALSE(box.findChild<QPushButton*>(QStringLiteral("DaysBox_OK"))->isEnabled());
        QTest::keyClick(box.focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(w().TimerList->TimerL.Lines, lines);

    // The entry is for a time-of-day alarm: with a countdown selected it cannot be chosen.
    click("SpB_TimerAdd");
    QMenu* settings = w().MM_Set->menu<QMenu*>();
    QMetaObject::invokeMethod(settings, "aboutToShow");
    EXPECT_FALSE(w().MM_Days->isEnabled());
    w().TabControl1->setTabIndex(1);
    w().ShowTimerSettings();
    QMetaObject::invokeMethod(settings, "aboutToShow");
    EXPECT_TRUE(w().MM_Days->isEnabled());
}

TEST_F(DaysTest, TheEntryFollowsTheRestoreGroupBehindItsSeparatorInBothLanguages)
{
    const QList<QAction*> entries = w().MM_Set->menu<QMenu*>()->actions();
    const int restore = entries.indexOf(w().MM_RestoreTimers);
    const int days = entries.indexOf(w().MM_Days);
    ASSERT_GE(restore, 0);
    ASSERT_GT(days, restore);
    EXPECT_TRUE(entries[days - 1]->isSeparator());
    EXPECT_EQ(w().MM_Days->text(), QStringLiteral("曜日..."));
    w().MM_Language1->trigger();
    EXPECT_EQ(w().MM_Days->text(), QStringLiteral("Days..."));
}
