// The presets from the keyboard alone: Alt+S opens 設定, the arrow keys reach "現在のタイマーをプリセット
// に保存", "プリセット" and "プリセットを削除", Enter and Right act. What a screen reader is told of each
// entry is its accessible name and role; what is kept is checked in the settings file.
#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <fstream>

#include "files/Presets.h"
#include "files/Settings.h"
#include "mainwindow_shell/ShellFixture.h"
#include "platform/qt/controls/DropDownList.h"
#include "platform/qt/controls/MenuItem.h"

namespace {

class PresetsMenuTest : public ShellTest {
public:
    // Alt+S, as a user opens 設定.
    QMenu* openSettings()
    {
        QApplication::setActiveWindow(window.get());
        w().TabControl1->setFocus();
        QTest::keyClick(window.get(), Qt::Key_S, Qt::AltModifier);
        QCoreApplication::processEvents();
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    // A key to the open menu; returns the menu open afterwards (nullptr once all are closed).
    QMenu* press(Qt::Key key)
    {
        QWidget* popup = QApplication::activePopupWidget();
        EXPECT_NE(popup, nullptr);
        if (popup) QTest::keyClick(popup, key);
        QCoreApplication::processEvents();
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    void closeMenus()
    {
        while (QApplication::activePopupWidget()) press(Qt::Key_Escape);
    }
    // What a screen reader is told of the menu's highlighted entry.
    static std::pair<QString, QAccessible::Role> spoken(QMenu* menu)
    {
        QAccessibleInterface* m = QAccessible::queryAccessibleInterface(menu);
        const qsizetype at = menu->actions().indexOf(menu->activeAction());
        if (!m || at < 0) return {};
        QAccessibleInterface* entry = m->child(static_cast<int>(at));
        return {entry->text(QAccessible::Name), entry->role()};
    }

    // The selected tab: a stopped 3-minute "紅茶" with sound 5 and a 60-second alarm, shown in its controls.
    void selectTea(const std::string& title = "紅茶")
    {
        timer::TTimerRec r;
        r.Title = title;
        r.Duration = 180;
        r.Remaining = 100;
        r.TimerState = 2;
        r.AlarmType = 5;
        r.AlarmTime = 60;
        setRecord(0, r);
        w().ShowTimerSettings();
    }
    files::TPresets kept() { return files::LoadPresets(); }
};

}  // namespace

TEST_F(PresetsMenuTest, SavedStartedAndRemovedByKeyboard)
{
    showWindow();
    selectTea();
    // No preset yet: the list and the removal are there but not offered.
    QMenu* set = openSettings();
    ASSERT_EQ(set, w().MM_Set->menu<QMenu*>());
    EXPECT_FALSE(w().MM_Presets->isEnabled());
    EXPECT_FALSE(w().MM_PresetDelete->isEnabled());
    set = press(Qt::Key_Up);
    ASSERT_EQ(set->activeAction(), w().MM_PresetSave);
    EXPECT_EQ(spoken(set), std::make_pair(QStringLiteral("現在のタイマーをプリセットに保存"), QAccessible::MenuItem));
    EXPECT_EQ(press(Qt::Key_Return), nullptr);
    ASSERT_EQ(kept().Usable().size(), 1u);
    EXPECT_EQ(logged(QStringLiteral("プリセットに保存 紅茶")), 1);

    // Saved again under the same title with another length: replaced, not added.
    timer::TTimerRec longer = record(0);
    longer.Duration = 240;
    setRecord(0, longer);
    openSettings();
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    ASSERT_EQ(QApplication::activePopupWidget(), set);
    ASSERT_EQ(set->activeAction(), w().MM_PresetSave);
    press(Qt::Key_Return);
    ASSERT_EQ(kept().Lines().size(), 1u);
    EXPECT_EQ(kept().Find("紅茶")->Rec->Duration, 240);
    EXPECT_EQ(logged(QStringLiteral("プリセットに保存 紅茶 (置き換え)")), 1);

    // プリセット → 紅茶: a new running timer with the preset's title, time, sound and alarm length.
    const int before = count();
    openSettings();
    press(Qt::Key_Up);  // プリセットを削除
    EXPECT_EQ(spoken(set), std::make_pair(QStringLiteral("プリセットを削除"), QAccessible::MenuItem));
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    ASSERT_EQ(set->activeAction(), w().MM_Presets);
    EXPECT_EQ(spoken(set), std::make_pair(QStringLiteral("プリセット"), QAccessible::MenuItem));
    QMenu* list = press(Qt::Key_Right);
    ASSERT_EQ(list, w().MM_Presets->menu<QMenu*>());
    ASSERT_EQ(list->actions().size(), 1);
    if (!list->activeAction()) list = press(Qt::Key_Down);
    EXPECT_EQ(spoken(list), std::make_pair(QStringLiteral("紅茶"), QAccessible::MenuItem));
    EXPECT_EQ(list->activeAction()->toolTip(), QStringLiteral("カウントダウン 4:00 「紅茶」"));
    EXPECT_EQ(press(Qt::Key_Return), nullptr);
    ASSERT_EQ(count(), before + 1);
    // The new one is the only running timer.
    timer::TTimerRec rec;
    for (int i = 0; i < count(); ++i)
        if (record(i).TimerState == 1) rec = record(i);
    EXPECT_EQ(rec.Title, "紅茶");
    EXPECT_FALSE(rec.Mezamasi);
    EXPECT_EQ(rec.TimerState, 1);
    EXPECT_EQ(rec.Duration, 240);
    EXPECT_EQ(rec.AlarmType, 5);
    EXPECT_EQ(rec.AlarmTime, 60);
    EXPECT_EQ(logged(QStringLiteral("プリセット 紅茶")), 1);

    // プリセットを削除 → 紅茶: gone from the file and from both lists.
    openSettings();
    press(Qt::Key_Up);
    ASSERT_EQ(set->activeAction(), w().MM_PresetDelete);
    QMenu* remove = press(Qt::Key_Right);
    ASSERT_EQ(remove, w().MM_PresetDelete->menu<QMenu*>());
    if (!remove->activeAction()) remove = press(Qt::Key_Down);
    EXPECT_EQ(spoken(remove), std::make_pair(QStringLiteral("紅茶"), QAccessible::MenuItem));
    press(Qt::Key_Return);
    closeMenus();
    EXPECT_TRUE(kept().Lines().empty());
    EXPECT_TRUE(w().MM_Presets->menu<QMenu*>()->actions().isEmpty());
    EXPECT_FALSE(w().MM_Presets->isEnabled());
    EXPECT_EQ(count(), before + 1);  // the timer made from it stays
}

TEST_F(PresetsMenuTest, AfterTheOtherGroupsInBothLanguagesAndInTheTray)
{
    const QList<QAction*> entries = w().MM_Set->menu<QMenu*>()->actions();
    const qsizetype restore = entries.indexOf(w().MM_RestoreTimers);
    const qsizetype presets = entries.indexOf(w().MM_Presets);
    ASSERT_GE(restore, 0);
    // One separator, then the three entries, last in the menu.
    EXPECT_EQ(presets, entries.size() - 3);
    EXPECT_TRUE(entries[presets - 1]->isSeparator());
    EXPECT_FALSE(entries[presets - 2]->isSeparator());
    EXPECT_GT(presets, restore);
    EXPECT_EQ(entries[presets + 1], w().MM_PresetSave);
    EXPECT_EQ(entries[presets + 2], w().MM_PresetDelete);
    EXPECT_TRUE(w().TrayMenu->actions().contains(w().MM_Presets));
    EXPECT_EQ(w().TrayMenu->actions().indexOf(w().MM_Presets), w().TrayMenu->actions().indexOf(w().MM_QuickEntry) + 1);

    w().SetLanguage(1);
    EXPECT_EQ(w().MM_Presets->text(), QStringLiteral("Presets"));
    EXPECT_EQ(w().MM_PresetSave->text(), QStringLiteral("Save current timer as preset"));
    EXPECT_EQ(w().MM_PresetDelete->text(), QStringLiteral("Delete preset"));
    EXPECT_FALSE(w().MM_PresetSave->toolTip().isEmpty());
    w().SetLanguage(0);
    EXPECT_EQ(w().MM_Presets->text(), QStringLiteral("プリセット"));
}

// A title with "&" is shown and spoken as written; a damaged line is told once in the debug log, not
// offered, and kept in the file through later saves.
TEST_F(PresetsMenuTest, DamagedLinesAndAmpersands)
{
    {
        std::ofstream out(files::SettingsFileName(), std::ios::binary | std::ios::app);
        out << "[Presets]\r\nPreset1=\"half a line\r\n";
    }
    showWindow();
    selectTea("R&D");
    openSettings();
    press(Qt::Key_Up);
    press(Qt::Key_Return);
    QMenu* set = openSettings();
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    ASSERT_EQ(set->activeAction(), w().MM_Presets);
    QMenu* list = press(Qt::Key_Right);
    ASSERT_EQ(list->actions().size(), 1);
    if (!list->activeAction()) list = press(Qt::Key_Down);
    EXPECT_EQ(spoken(list).first, QStringLiteral("R&D"));
    closeMenus();

    int told = 0;
    for (const QString& line : debug->lines())
        if (line.contains(QStringLiteral("[Presets] Preset1")) && line.contains(QStringLiteral("damaged"))) ++told;
    EXPECT_EQ(told, 1);
    const files::TIniFile ini(files::SettingsFileName());
    EXPECT_EQ(ini.ReadString("Presets", "Preset1", ""), "\"half a line");
    EXPECT_NE(kept().Find("R&D"), nullptr);
}

// A countdown without a time cannot be kept: one box says so and nothing is written; the screen lock
// keeps a preset from making a timer.
TEST_F(PresetsMenuTest, NothingToKeepAndTheScreenLock)
{
    showWindow();
    boxes.answer(platform::BoxAnswer::Ok);
    w().MM_PresetSave->trigger();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("時間が設定されていないタイマーはプリセットに保存できません。"));
    EXPECT_TRUE(kept().Lines().empty());

    selectTea();
    w().MM_PresetSave->trigger();
    w().ShowPresetMenus();
    click("SpB_FormLock");
    const auto lines = w().TimerList->TimerL.Lines;
    w().MM_Presets->menu<QMenu*>()->actions().at(0)->trigger();
    EXPECT_EQ(w().TimerList->TimerL.Lines, lines);
}

// A time of day never started is kept as its lists show it, with its daily switch.
TEST_F(PresetsMenuTest, ATimeOfDayAsItsListsShowIt)
{
    showWindow();
    click("SpB_Mezamasi");
    auto* hour = control<platform::DropDownList>("Comb_Hour");
    auto* minute = control<platform::DropDownList>("Comb_Min");
    hour->setItemIndex(hour->indexOf(QStringLiteral("07")));
    minute->setItemIndex(minute->indexOf(QStringLiteral("30")));
    control("SpB_Mezamasi_Kurikaesi")->click();
    w().MM_PresetSave->trigger();
    const files::TPresets presets = kept();
    ASSERT_EQ(presets.Usable().size(), 1u);
    const timer::TTimerRec rec = *presets.Usable()[0]->Rec;
    EXPECT_TRUE(rec.Mezamasi);
    EXPECT_TRUE(rec.Kurikaesi);
    EXPECT_EQ(rec.SetTime, 7 * 3600 + 30 * 60);
    EXPECT_EQ(files::PresetName(rec), "07:30");
}
