// The window commands of the menu: the menu bar itself, the version box, the question before
// the end, the tab look, moving the window home and opening the HDD window. Every modal box
// keeps the tick off while it is open.
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <filesystem>

#include "ShellFixture.h"
#include "nosleep/Hdd_NoSleep.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/Panels.h"
#include "platform/testing/FakeDriveQuery.h"

using platform::BoxAnswer;
using platform::ShownBox;

namespace {

// Collects the object names of the actions in menu order. An action with no object name, such as
// the unnamed separator in the file menu, shows up as an empty string, so the comparisons below
// also pin where such separators sit.
QStringList entryNames(const QList<QAction*>& actions)
{
    QStringList names;
    for (const QAction* a : actions) names.append(a->objectName());
    return names;
}

// Looks the entry up by object name anywhere below the window. If there is no such entry, or it
// has no submenu, the result is an empty list, so the comparison fails instead of the test
// crashing.
QStringList menuOf(const TF_Timer& w, const char* entry)
{
    const auto* item = w.findChild<QAction*>(QString::fromLatin1(entry));
    return item && item->menu() ? entryNames(item->menu()->actions()) : QStringList();
}

}  // namespace

// Pins the whole menu layout: the order of entries in each menu, which entries are separators, the
// keyboard shortcuts, and which entries share an exclusive group.
TEST_F(ShellTest, MenuBarHasItsEntriesSeparatorsShortcutsAndRadioGroups)
{
    // N7 sits among the top-level menus, but it is checked further down to be no separator and to
    // have empty text.
    EXPECT_EQ(entryNames(w().MainMenu1->actions()),
              QStringList({"MM_File", "MM_Set", "MM_Help", "N7", "MM_Memo"}));
    // "クイック入力..." first, behind its own separator.
    EXPECT_EQ(menuOf(w(), "MM_File"), QStringList({"MM_QuickEntry", "", "MM_Load", "MM_Save", "N5",
                                                   "MM_DeleteAll_TimerList", "N2", "MM_Exit"}));
    // In the settings menu, MM_RestoreTimers comes straight after MM_AutoStart and is followed by
    // the separator N9.
    EXPECT_EQ(menuOf(w(), "MM_Set"), QStringList({"MM_TabButton", "MM_TabWidth", "N3", "MM_Jihou", "N1",
                                                  "MM_Hdd_NoSleep", "N4", "MM_FormMove", "N6", "MM_Language",
                                                  "N8", "MM_AutoStart", "MM_RestoreTimers", "N9", "MM_Snooze",
                                                  "MM_Warn1Min", "N10", "MM_Volume", "MM_FadeIn", "MM_AlarmFileRemove",
                                                  "N11", "MM_Days", "N12", "MM_KeepAwake", "N13", "MM_Presets",
                                                  "MM_PresetSave", "MM_PresetDelete"}));
    EXPECT_EQ(menuOf(w(), "MM_Help"), QStringList({"MM_Help_Form", "MM_About", "MM_Debug"}));
    EXPECT_EQ(menuOf(w(), "MM_Debug"), QStringList({"MM_DebugWindow", "MM_ViewTimerList", "MM_Alarm"}));
    // Only the count is compared for this submenu. Its grouping is checked below through
    // MM_Jihou1, MM_Jihou2 and MM_Jihou9.
    EXPECT_EQ(menuOf(w(), "MM_Jihou").size(), 9);
    EXPECT_EQ(menuOf(w(), "MM_Language"), QStringList({"MM_Language0", "MM_Language1"}));
    EXPECT_EQ(menuOf(w(), "MM_Volume"), QStringList({"MM_Volume25", "MM_Volume50", "MM_Volume75", "MM_Volume100"}));

    // N7 is left out of this list on purpose, because it is an empty entry rather than a
    // separator.
    for (platform::MenuItem* separator : {w().N1, w().N2, w().N3, w().N4, w().N5, w().N6, w().N8, w().N9, w().N10, w().N11, w().N12,
                                          w().N13})
        EXPECT_TRUE(separator->isSeparator()) << separator->objectName().toStdString();
    EXPECT_FALSE(w().N7->isSeparator());
    EXPECT_TRUE(w().N7->text().isEmpty());
    // The debug submenu exists in the tree but stays hidden.
    EXPECT_FALSE(w().MM_Debug->isVisible());

    const struct {
        platform::MenuItem* item;
        QKeySequence keys;
    } shortcuts[] = {{w().MM_Load, QKeySequence(Qt::CTRL | Qt::Key_L)},
                     {w().MM_Save, QKeySequence(Qt::CTRL | Qt::Key_S)},
                     {w().MM_Exit, QKeySequence(Qt::CTRL | Qt::Key_Q)},
                     {w().MM_FormMove, QKeySequence(Qt::CTRL | Qt::Key_W)}};
    // A mismatch reports the entry's object name, so the failing shortcut can be found.
    for (const auto& s : shortcuts) EXPECT_EQ(s.item->shortcut(), s.keys) << s.item->objectName().toStdString();

    // Radio groups: one entry checked at a time.
    ASSERT_NE(w().MM_Jihou1->actionGroup(), nullptr);
    // Being exclusive means that checking one hour entry unchecks the others.
    EXPECT_TRUE(w().MM_Jihou1->actionGroup()->isExclusive());
    for (platform::MenuItem* item : {w().MM_Jihou2, w().MM_Jihou9})
        EXPECT_EQ(item->actionGroup(), w().MM_Jihou1->actionGroup());
    ASSERT_NE(w().MM_Language0->actionGroup(), nullptr);
    EXPECT_EQ(w().MM_Language1->actionGroup(), w().MM_Language0->actionGroup());
    // The tab-button entry is a plain checkable toggle, not part of any group.
    EXPECT_TRUE(w().MM_TabButton->isCheckable());
}

TEST_F(ShellTest, VersionBoxShowsTheVersionAndProductNameWithTheTickGoingOn)
{
    // With the window at (100, 50), the box is expected at (300, 250): 200 pixels right of and
    // below the window's corner.
    w().move(100, 50);
    bool tickOnWhileOpen = false;
    // The seam runs this hook while the modal box is open, so it records the tick's state at that
    // moment rather than after the box closes.
    boxes.whileOpen = [&](const ShownBox&) { tickOnWhileOpen = w().Timer1->enabled(); };
    w().MM_About->trigger();

    ASSERT_EQ(boxes.shown().size(), 1u);
    const ShownBox& box = boxes.shown()[0];
    EXPECT_EQ(box.kind, platform::BoxKind::Custom);
    EXPECT_EQ(box.caption, QStringLiteral("Plovenix"));
    // The "\r" splits the text into two lines: the version line, then the product name in
    // katakana.
    EXPECT_EQ(box.text, QStringLiteral("Plovenix    Ver.1.21 (test)     2013.06.10\rプロベニクス"));
    EXPECT_EQ(box.buttons, QStringList({"OK"}));
    EXPECT_EQ(box.position, QPoint(300, 250));
    EXPECT_TRUE(tickOnWhileOpen) << "the seconds go on behind the box";
    EXPECT_TRUE(w().Timer1->enabled());
}

namespace {

struct ExitCase {
    const char* name;
    bool english;
    BoxAnswer answer;
    const char* question;
};

// Lets gtest print a failing parameter by its name instead of dumping raw bytes.
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class ExitQuestionTest : public ShellTest, public ::testing::WithParamInterface<ExitCase> {};

}  // namespace

TEST_P(ExitQuestionTest, AsksBeforeTheEndAndGoesOnWithEverythingRunningOnNo)
{
    const ExitCase& c = GetParam();
    showWindow();
    w().move(40, 30);
    // The language tag changes only the question text. The caption "警告" and the Japanese button
    // labels checked below are the same in both languages.
    w().MM_Language->setTag(c.english ? 1 : 0);
    // Puts a countdown with 600 seconds left on the first tab, so the test can later show it kept
    // running after a refusal.
    setRecord(0, runningCountdown(w().TimerList->TickNow, 600));
    bool tickOnWhileOpen = false;
    boxes.whileOpen = [&](const ShownBox&) { tickOnWhileOpen = w().Timer1->enabled(); };

    // The answer is queued before the question appears, and the seam gives it when the box opens.
    boxes.answer(c.answer);
    // FormCloseQuery returns true only when "はい" is chosen.
    const bool end = w().FormCloseQuery();
    EXPECT_EQ(end, c.answer == BoxAnswer::Yes);
    ASSERT_EQ(boxes.shown().size(), 1u);
    const ShownBox& box = boxes.shown()[0];
    EXPECT_TRUE(box.answered);
    EXPECT_EQ(box.kind, platform::BoxKind::Warning);
    EXPECT_EQ(box.caption, QStringLiteral("警告"));
    EXPECT_EQ(box.text, QString::fromUtf8(c.question));
    EXPECT_EQ(box.buttons, QStringList({"はい(&Y)", "いいえ(&N)"}));
    // This box sits at a different offset from the version box: 220 right and 200 down from the
    // window.
    EXPECT_EQ(box.position, w().pos() + QPoint(220, 200));
    EXPECT_TRUE(tickOnWhileOpen) << "the seconds go on behind the box";
    EXPECT_TRUE(w().Timer1->enabled());

    if (c.answer == BoxAnswer::Yes) return;  // the program would end here
    // "終了" (Ctrl+Q) asks the same and, refused, leaves the window and its timers running.
    boxes.answer(BoxAnswer::No);
    w().MM_Exit->trigger();
    EXPECT_EQ(boxes.shown().size(), 2u);
    EXPECT_TRUE(w().isVisible());
    EXPECT_TRUE(w().Timer1->enabled());
    clock.advance(5);
    tick();
    EXPECT_EQ(record(0).TimerState, 1);
    // Five seconds later the countdown reads 600 − 5 = 595, proving that the refused exit left the
    // engine ticking.
    EXPECT_EQ(record(0).Remaining, 595);
}

// Log-off or shut-down: the session manager's request asks once, and its answer also settles the close
// of the window that the session brings next.
TEST_F(ShellTest, LogOffAsksOnceAndItsAnswerHolds)
{
    showWindow();
    const std::string ini = programFolder.file("Plovenix.ini");
    // The settings file is removed first, so if it reappears the test knows a save happened.
    std::filesystem::remove(ini);

    // "いいえ(&N)": the log-off is refused, nothing is saved, and a later close asks again.
    boxes.answer(BoxAnswer::No);
    // A return of true means the program keeps running. As the later steps show, it also comes
    // back with no settings saved.
    EXPECT_TRUE(w().SessionEndQuery(true));
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(ini));
    boxes.answer(BoxAnswer::No);
    // After a refusal, the next ordinary close asks again and returns false on "いいえ".
    EXPECT_FALSE(w().close());
    EXPECT_EQ(boxes.shown().size(), 2u);
    EXPECT_TRUE(w().isVisible());

    // "はい": the settings are written at once, and the session's close ends the program unasked.
    boxes.answer(BoxAnswer::Yes);
    // On "はい", SessionEndQuery returns false, and the settings file is written before any close
    // happens.
    EXPECT_FALSE(w().SessionEndQuery(true));
    EXPECT_EQ(boxes.shown().size(), 3u);
    EXPECT_TRUE(std::filesystem::exists(ini));
    EXPECT_TRUE(w().close());
    EXPECT_EQ(boxes.shown().size(), 3u) << "no second question";
    EXPECT_FALSE(w().isVisible());
}

// When the session does not allow a question, no box appears. The settings are written anyway, and
// the close that follows goes through without asking.
TEST_F(ShellTest, LogOffWithoutLeaveToAskSavesAndEndsUnasked)
{
    showWindow();
    std::filesystem::remove(programFolder.file("Plovenix.ini"));
    EXPECT_FALSE(w().SessionEndQuery(false));
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(std::filesystem::exists(programFolder.file("Plovenix.ini")));
    EXPECT_TRUE(w().close());
    EXPECT_TRUE(boxes.shown().empty());
}

// The third argument names each instance after its case, for example JapaneseNo. Only one Yes case
// exists, because that path ends the test early.
INSTANTIATE_TEST_SUITE_P(Answers, ExitQuestionTest,
                         ::testing::Values(ExitCase{"JapaneseNo", false, BoxAnswer::No, "Plovenixを終了しますか？"},
                                           ExitCase{"EnglishNo", true, BoxAnswer::No, "Is \"Plovenix\" ended ?"},
                                           ExitCase{"JapaneseYes", false, BoxAnswer::Yes, "Plovenixを終了しますか？"}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct TabWidthCase {
    const char* name;
    // An empty optional tells the seam to press "キャンセル" instead of entering text.
    std::optional<QString> input;  // nothing: "キャンセル"
    int width;                     // the tab width afterwards (80 before)
};

void PrintTo(const TabWidthCase& c, std::ostream* os) { *os << c.name; }

class TabWidthTest : public ShellTest, public ::testing::WithParamInterface<TabWidthCase> {};

}  // namespace

TEST_P(TabWidthTest, TakesTheEnteredWidthAndKeepsThePanelHeight)
{
    const TabWidthCase& c = GetParam();
    showWindow();
    // Enough tabs that the width decides the number of rows.
    for (int i = 0; i < 12; ++i) appendTimer({});
    w().TabControl1->setTabWidth(80);
    // Sets the layout for width 80 first, so the panel-height check after the box is measured from
    // a known starting state.
    w().FixHeight();
    bool tickOnWhileOpen = false;
    boxes.whileOpen = [&](const ShownBox&) { tickOnWhileOpen = w().Timer1->enabled(); };
    boxes.answerInput(c.input);

    w().MM_TabWidth->trigger();

    ASSERT_EQ(boxes.shown().size(), 1u);
    const ShownBox& box = boxes.shown()[0];
    EXPECT_EQ(box.type, ShownBox::Type::Input);
    EXPECT_EQ(box.caption, QStringLiteral("タブの幅を入力して下さい。(ピクセル)"));
    EXPECT_EQ(box.text, QStringLiteral("\"0\"は文字に合わせて自動調整されます。"));
    // The input box comes prefilled with the current width, 80.
    EXPECT_EQ(box.inputText, QStringLiteral("80"));
    EXPECT_EQ(box.buttons, QStringList({"OK", "キャンセル"}));
    EXPECT_EQ(w().TabControl1->tabWidth(), c.width);
    // Whatever number of tab rows the new width gives, the screen panel keeps its fixed height.
    EXPECT_EQ(w().Panel_Gamen->height(), TF_Timer::PanelGamenHeight);
    EXPECT_TRUE(tickOnWhileOpen) << "the seconds go on behind the box";
    EXPECT_TRUE(w().Timer1->enabled());
}

// A non-number, a negative value and 40000 all leave the width at 0, the same as an entered "0".
// Only "キャンセル" keeps the 80 from before.
INSTANTIATE_TEST_SUITE_P(Inputs, TabWidthTest,
                         ::testing::Values(TabWidthCase{"Number", QStringLiteral("150"), 150},
                                           TabWidthCase{"Zero", QStringLiteral("0"), 0},
                                           TabWidthCase{"NotANumber", QStringLiteral("abc"), 0},
                                           TabWidthCase{"Negative", QStringLiteral("-5"), 0},
                                           TabWidthCase{"BeyondSixteenBits", QStringLiteral("40000"), 0},
                                           TabWidthCase{"Cancelled", std::nullopt, 80}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellTest, TabWidthBoxSpeaksEnglishWithEnglishCaptions)
{
    // This test calls no showWindow, because only the box's texts are checked.
    w().MM_Language->setTag(1);
    boxes.answerInput(std::nullopt);
    w().MM_TabWidth->trigger();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Please input the width of a tab. (Pixel)"));
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("In ' \"0\", it adjusts automatically."));
}

TEST_F(ShellTest, TabButtonsTwiceBringTheFirstLookBack)
{
    showWindow();
    using Style = platform::TabControl::Style;
    ASSERT_FALSE(w().MM_TabButton->isChecked());
    w().MM_TabButton->trigger();
    EXPECT_TRUE(w().MM_TabButton->isChecked());
    EXPECT_EQ(w().TabControl1->tabStyle(), Style::Buttons);
    EXPECT_EQ(w().Panel_Gamen->height(), TF_Timer::PanelGamenHeight);
    w().MM_TabButton->trigger();
    EXPECT_FALSE(w().MM_TabButton->isChecked());
    EXPECT_EQ(w().TabControl1->tabStyle(), Style::Tabs);

    // The settings load runs the command itself: it flips the mark and draws to match.
    w().MM_TabButtonClick();
    EXPECT_TRUE(w().MM_TabButton->isChecked());
    EXPECT_EQ(w().TabControl1->tabStyle(), Style::Buttons);
    EXPECT_EQ(w().Panel_Gamen->height(), TF_Timer::PanelGamenHeight);
}

TEST_F(ShellTest, MoveToTheTopLeftCornerBringsTheWindowOnTop)
{
    showWindow();
    // The window is placed off the desktop on purpose, so that (0, 0) afterwards shows it really
    // moved.
    w().move(3000, 2500);  // off the desktop
    w().MM_FormMove->trigger();
    EXPECT_EQ(w().pos(), QPoint(0, 0));
    EXPECT_TRUE(w().StayOnTopFlag);
    // The stay-on-top state is checked twice: in the program's flag and in the window flags Qt
    // applies.
    EXPECT_TRUE(w().windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(ShellTest, MoveToTheTopLeftCornerBringsAHiddenWindowBack)
{
    showWindow();
    // The minimise button hides the window and sets HiddenFlag. The move command has to undo both.
    w().SpB_Min->click();
    w().MM_FormMoveClick();
    EXPECT_TRUE(w().isVisible());
    EXPECT_FALSE(w().HiddenFlag);
    EXPECT_EQ(w().pos(), QPoint(0, 0));
}

TEST_F(ShellTest, HddEntryEndsTheForcedDisplayAndShowsTheHddWindow)
{
    platform::FakeDriveQuery drives;
    bool running = false;
    // The view callback mirrors the sleep prevention's state into the menu check and into running.
    // The assertion after it shows the dialog registers itself as F_Hdd_NoSleep when it is
    // constructed.
    TF_Hdd_NoSleep hdd(THddNoSleepMainView{[&](bool checked) {
                                               running = checked;
                                               w().MM_Hdd_NoSleep->setChecked(checked);
                                           },
                                           [](const QString&) {}});
    ASSERT_EQ(F_Hdd_NoSleep, &hdd);
    showWindow();
    // The forced display is switched on first, so the test can show that choosing the HDD entry
    // ends it.
    w().StayOnTop();

    w().MM_Hdd_NoSleep->trigger();
    EXPECT_FALSE(w().StayOnTopFlag);
    EXPECT_TRUE(hdd.isVisible());
    // The check mark still tells whether the sleep prevention runs; choosing the entry is no switch.
    EXPECT_EQ(w().MM_Hdd_NoSleep->isChecked(), running);
    EXPECT_EQ(hdd.Running(), running);
}
