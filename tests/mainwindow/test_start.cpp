// The main window right after start: one new timer, the designed controls and their names.
#include <QLineEdit>
#include <QFontInfo>
#include <QMenuBar>
#include <QToolTip>
#include <fstream>

#include "MainWindowFixture.h"
#include "mainwindow/Captions.h"
#include "platform/qt/controls/DropDownList.h"
#include "platform/qt/controls/Fonts.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/Panels.h"
#include "platform/qt/controls/QtCanvas.h"
#include "platform/qt/controls/SpeedButton.h"
#include "platform/qt/controls/StaticText.h"
#include "platform/qt/controls/StatusBar.h"
#include "platform/qt/desktop/WindowTimer.h"

using namespace platform;

TEST_F(MainWindowTest, StartsWithOneNewTimerWithTheDefaultAlarm)
{
    EXPECT_EQ(F_Timer, window.get());
    EXPECT_EQ(w().windowTitle(), QStringLiteral("Plovenix    Ver.1.21 (test)     2013.06.10"));

    // ASSERT rather than EXPECT, so that tabText(0) below never reads a tab that is not there.
    ASSERT_EQ(w().TabControl1->count(), 1);
    // The caption of the only tab holds the mode marker, the state word and the remaining time,
    // which starts at zero.
    EXPECT_EQ(w().TabControl1->tabText(0), QStringLiteral("[T] 新規 00:00:00"));
    EXPECT_EQ(w().TabControl1->tabIndex(), 0);
    // The timer list and the tab control must agree, one record for the one tab. ASSERT stops the
    // test before record(0) reads from an empty list.
    ASSERT_EQ(w().TimerList->TimerL.Count(), 1);
    // A value copy of the first record, taken once so the three field checks below look at the
    // same data.
    const timer::TTimerRec rec = record(0);
    EXPECT_EQ(rec.AlarmType, 2);
    EXPECT_EQ(rec.AlarmTime, 30);
    EXPECT_EQ(rec.TimerState, 0);

    EXPECT_EQ(w().St_TimerState->caption(), QStringLiteral("新規"));
    EXPECT_EQ(w().St_TimerState->color(), QColor(255, 255, 225));
    EXPECT_EQ(w().St_TimerState->fontColor(), QColor(0, 0, 0));
    // The selected index of the alarm list is the same number as the record's AlarmType of 2
    // above.
    EXPECT_EQ(w().Comb_Alam->itemIndex(), 2);
    // The twelve built-in sounds, then the item that adds a sound file of the user's.
    EXPECT_EQ(w().Comb_Alam->count(), 13);
    EXPECT_EQ(w().Comb_Alam->items().last(), QStringLiteral("音声ファイルを追加…"));
    // The stop-time list is checked by its text, which matches the record's AlarmTime of 30.
    EXPECT_EQ(w().Comb_AlamStopTime->selectedText(), QStringLiteral("30"));
    EXPECT_EQ(w().Comb_Hour->itemIndex(), 0);
    EXPECT_EQ(w().Comb_Min->itemIndex(), 0);
    // The last items bound the two lists: minutes end at 55 and hours at 23.
    EXPECT_EQ(w().Comb_Min->items().last(), QStringLiteral("55"));
    EXPECT_EQ(w().Comb_Hour->items().last(), QStringLiteral("23"));

    // At start the timer mode button and both stop buttons are down, while the repeat button is
    // up.
    EXPECT_TRUE(w().SpB_Timer->down());
    EXPECT_TRUE(w().SpB_TimerStop->down());
    EXPECT_TRUE(w().SpB_MezamasiStop->down());
    EXPECT_FALSE(w().SpB_Mezamasi_Kurikaesi->down());
    // Only the timer panel is active: it is blue and enabled, and the other panel is gray and
    // disabled. The mode-change panel is enabled.
    EXPECT_EQ(w().Panel_Timer->color(), colors::Blue);
    EXPECT_TRUE(w().Panel_Timer->isEnabled());
    EXPECT_EQ(w().Panel_Mezamasi->color(), colors::Gray);
    EXPECT_FALSE(w().Panel_Mezamasi->isEnabled());
    EXPECT_TRUE(w().Panel_Timer_Mezamasi_ModeChangi->isEnabled());
    // The title field starts empty and read-only, so typing does nothing until editing is turned
    // on.
    EXPECT_EQ(w().Ed_Title->text(), QString());
    EXPECT_TRUE(w().Ed_Title->isReadOnly());

    // Four status panels. Panel 1 shows the elapsed time from zero, and panel 3 shows the key
    // hint.
    EXPECT_EQ(w().StatusBar1->panelCount(), 4);
    EXPECT_EQ(w().StatusBar1->panelText(1), QStringLiteral(" 経過時間  00:00:00"));
    EXPECT_EQ(w().StatusBar1->panelText(3), QStringLiteral(" [Ctrl]＋[Alt] キーで画面を表示"));
    // Once a second, just after each second of the time base begins.
    EXPECT_EQ(w().Timer1->interval(), 1000);
    EXPECT_TRUE(w().Timer1->alignedToSeconds());
    EXPECT_TRUE(w().Timer1->enabled());
    // Not English: the Japanese captions checked above are the starting language.
    EXPECT_FALSE(w().IsEnglish());
    EXPECT_TRUE(w().ResizeGuard);
    EXPECT_FALSE(w().HiddenFlag);
    EXPECT_FALSE(w().StayOnTopFlag);
}

TEST_F(MainWindowTest, TimeSignalMenuTableHoldsTheNineIntervalItems)
{
    // Slot 0 is filler so that seconds[n] lines up with JihouMenu[n], which is indexed from 1. For
    // example, MM_Jihou7 must carry the tag 1800.
    const int seconds[10] = {0, 60, 180, 300, 600, 900, 1800, 3600, 10800, 21600};
    for (int n = 1; n <= 9; ++n) {
        // ASSERT keeps the two dereferences below off a null slot. Streaming n names the slot that
        // failed.
        ASSERT_NE(w().JihouMenu[n], nullptr) << n;
        EXPECT_EQ(w().JihouMenu[n]->objectName(), QStringLiteral("MM_Jihou%1").arg(n));
        EXPECT_EQ(w().JihouMenu[n]->tag(), seconds[n]);
    }
    // The unused slot 0 stays null, so code that walks the table from 1 to 9 never meets a stray
    // item.
    EXPECT_EQ(w().JihouMenu[0], nullptr);
}

// Captions and hints are set by object name, and other parts reach controls by name: every
// name must lead to exactly one object of the window.
TEST_F(MainWindowTest, EveryNamedControlExistsOnce)
{
    // Names come from the caption table, the hint table and the fixed list. Each occurrence is
    // checked on its own, so a name that appears in two lists is simply checked twice.
    std::vector<std::string> names;
    for (const auto& c : captions::CaptionTable) names.emplace_back(c.Name);
    for (const auto& h : captions::HintTable) names.emplace_back(h.Name);
    for (const char* n : {"TabControl1",
                          "Panel_Gamen",
                          "Panel_Timer",
                          "Panel_Mezamasi",
                          "Panel_Timer_Mezamasi_ModeChangi",
                          "Panel_Alarm",
                          "Panel_Alarm_msg",
                          "Panel2",
                          "Panel3",
                          "Panel4",
                          "St_Set_Hour",
                          "St_Set_Min",
                          "St_Set_Sec",
                          "St_Hour",
                          "St_Min",
                          "St_Sec",
                          "St_Mezamasi",
                          "St_Alarm_Nokori",
                          "St_TimerState",
                          "Ed_Title",
                          "Image_AnalogClock",
                          "StatusBar1",
                          "Timer1",
                          "Timer2",
                          "MainMenu1",
                          "MM_Language",
                          "MM_Language0",
                          "MM_Language1",
                          "MM_Debug",
                          "MM_DebugWindow",
                          "MM_ViewTimerList",
                          "MM_Alarm",
                          "MM_Hdd_NoSleep",
                          "N7",
                          "MM_Memo",
                          "MM_Help_Form",
                          "MM_About",
                          "SpB_Tab_Move_Left",
                          "SpB_Tab_Move_Right"})
        names.emplace_back(n);
    // findChildren searches the whole tree by default, so a control nested in any panel is found.
    // A count of 0 means the name is missing, and 2 or more means objects share it.
    for (const std::string& n : names) EXPECT_EQ(w().findChildren<QObject*>(QString::fromStdString(n)).size(), 1) << n;
}

// Positions and sizes that later commands and the screen lock rely on, from the design.
TEST_F(MainWindowTest, KeyControlsSitWhereDesigned)
{
    // Geometry is relative to the parent, so each case pairs a control with the parent its
    // rectangle is measured in.
    struct Case {
        QWidget* control;
        QWidget* parent;
        QRect geometry;
    };
    const Case cases[] = {
        {w().Ed_Title, w().Panel_Gamen, {24, 17, 161, 22}},
        {w().SpB_Title_Edit, w().Panel_Gamen, {185, 15, 40, 25}},
        {w().SpB_StopWatch3, w().Panel_Gamen, {417, 15, 81, 25}},
        {w().St_TimerState, w().Panel_Gamen, {532, 15, 64, 22}},
        {w().SpB_Mezamasi, w().Panel_Timer_Mezamasi_ModeChangi, {0, 140, 71, 53}},
        {w().Panel_Timer, w().Panel_Gamen, {96, 52, 403, 118}},
        {w().SpeedButton2, w().Panel4, {44, 35, 41, 29}},
        {w().SpeedButton12, w().Panel4, {244, 65, 41, 29}},
        {w().St_Sec, w().Panel4, {294, 69, 25, 21}},
        {w().SpB_TimerStop, w().Panel_Timer, {353, 59, 48, 58}},
        {w().Panel_Mezamasi, w().Panel_Gamen, {96, 192, 403, 53}},
        {w().SpB_MezamasiStop, w().Panel_Mezamasi, {328, 26, 73, 25}},
        {w().Comb_Alam, w().Panel_Alarm, {28, 2, 241, 24}},
        {w().SpB_TimerAllStop, w().Panel_Gamen, {532, 285, 65, 28}},
        {w().SpB_Stop, w().Panel_Gamen, {24, 332, 177, 57}},
        {w().Image_AnalogClock, w().Panel_Gamen, {510, 336, 47, 47}},
        {w().SpB_Min2, w().Panel_Gamen, {568, 332, 33, 57}},
    };
    for (const Case& c : cases) {
        // The parent is checked first: under another parent the same rectangle would sit somewhere
        // else on screen.
        EXPECT_EQ(c.control->parentWidget(), c.parent) << c.control->objectName().toStdString();
        EXPECT_EQ(c.control->geometry(), c.geometry) << c.control->objectName().toStdString();
    }
    // The clock lies on the right end of SpB_Min and must receive its clicks.
    const QPoint onClock = w().Image_AnalogClock->geometry().center();
    // childAt returns the topmost child at the point, so the clock must be stacked above the
    // button beneath it. With the designed rectangle the point is (533, 359).
    EXPECT_EQ(w().Panel_Gamen->childAt(onClock), w().Image_AnalogClock);
}

TEST_F(MainWindowTest, DesignedGroupsOfTheSpeedButtons)
{
    // Group, all-up permission and tag are the settings that decide how a button releases its
    // siblings and which stopwatch it stands for.
    struct Case {
        SpeedButton* button;
        int group;
        bool allowAllUp;
        int tag;
    };
    // Only the three stopwatch buttons carry a tag (1 to 3), and SpB_TimerAdd is in group 0,
    // outside every group.
    const Case cases[] = {
        {w().SpB_TimerStart, 1, false, 0}, {w().SpB_MezamasiStop, 2, false, 0},
        {w().SpB_Timer, 3, false, 0},      {w().SpB_Mezamasi_Kurikaesi, 3, true, 0},
        {w().SpB_Title_Edit, 20, true, 0}, {w().SpB_StopWatch1, 11, true, 1},
        {w().SpB_StopWatch2, 12, true, 2}, {w().SpB_StopWatch3, 13, true, 3},
        {w().SpB_Jihou, 5, true, 0},       {w().SpB_TimerAdd, 0, false, 0},
    };
    for (const Case& c : cases) {
        const std::string name = c.button->objectName().toStdString();
        // Streaming the object name with each expectation tells which button failed.
        EXPECT_EQ(c.button->groupIndex(), c.group) << name;
        EXPECT_EQ(c.button->allowAllUp(), c.allowAllUp) << name;
        EXPECT_EQ(c.button->tag(), c.tag) << name;
    }
    // The mode buttons and the repeat button share a group number but not a parent: putting
    // the repeat button down must not release the mode button.
    w().SpB_Mezamasi_Kurikaesi->setDown(true);
    // If grouping went by group number alone, SpB_Timer would have been released here.
    EXPECT_TRUE(w().SpB_Timer->down());
}

TEST_F(MainWindowTest, SpeedButtonCaptionsKeepTheirLineBreaks)
{
    // The language switch sets captions by name through the "text" property.
    w().SpB_Timer->setProperty("text", QStringLiteral("ｶｳﾝﾄﾀﾞｳﾝ\r\rタイマー"));
    // The two carriage returns must come back exactly as set: a caption that dropped or converted
    // them would lose its line layout.
    EXPECT_EQ(w().SpB_Timer->caption(), QStringLiteral("ｶｳﾝﾄﾀﾞｳﾝ\r\rタイマー"));
    // A label goes through the same "text" property path as the buttons.
    w().Label_Title->setProperty("text", QStringLiteral("Title"));
    EXPECT_EQ(w().Label_Title->caption(), QStringLiteral("Title"));
}

// Every text of the window can be drawn with the fonts it is shown in: no boxes for missing
// glyphs, in Japanese as in the designed captions.
TEST_F(MainWindowTest, EveryTextHasItsGlyphs)
{
    // Each entry pairs a text with the font it is drawn in and a place name for the failure
    // message.
    struct Shown {
        QString text;
        QFont font;
        QString where;
    };
    std::vector<Shown> texts;
    for (auto* b : w().findChildren<SpeedButton*>()) texts.push_back({b->caption(), b->font(), b->objectName()});
    for (auto* l : w().findChildren<Label*>()) texts.push_back({l->caption(), l->font(), l->objectName()});
    for (auto* t : w().findChildren<StaticText*>()) texts.push_back({t->caption(), t->font(), t->objectName()});
    for (auto* list : w().findChildren<DropDownList*>())
        for (const QString& item : list->items()) texts.push_back({item, list->font(), list->objectName()});
    for (const QString& tab : w().TabControl1->tabs()) texts.push_back({tab, w().TabControl1->font(), "tab"});
    for (int i = 0; i < w().StatusBar1->panelCount(); ++i)
        texts.push_back({w().StatusBar1->panelText(i), w().StatusBar1->font(), "status"});
    // Menu items are checked against the menu bar's font, not a font of their own.
    for (auto* item : w().findChildren<MenuItem*>()) texts.push_back({item->text(), w().MainMenu1->font(), "menu"});
    for (auto* o : w().findChildren<QWidget*>())
        if (!o->toolTip().isEmpty()) texts.push_back({o->toolTip(), QToolTip::font(), o->objectName() + " hint"});

    int checked = 0;
    for (const Shown& s : texts) {
        const QFontMetrics fm(s.font);
        // toUcs4 yields whole code points, so a character outside the Basic Multilingual Plane is
        // tested once rather than as two halves of a surrogate pair.
        for (const uint c : s.text.toUcs4()) {
            // Line breaks and spaces draw no glyph, so they are skipped and not counted.
            if (c == '\r' || c == '\n' || c == ' ') continue;
            EXPECT_TRUE(fm.inFontUcs4(c))
                << s.where.toStdString() << ": U+" << std::hex << c << " in " << s.font.family().toStdString();
            ++checked;
        }
    }
    // More than 500 checked characters guards against a vacuous pass if a collection step found no
    // controls.
    EXPECT_GT(checked, 500);
    // Both faces must resolve to the designed family names, not to a substitute.
    EXPECT_EQ(resolvedFamily(FontFace::Proportional), QStringLiteral("IPAPGothic"));
    EXPECT_EQ(resolvedFamily(FontFace::Fixed), QStringLiteral("IPAGothic"));
}

// The window is drawn in the proportional IPA face and its digits in the fixed-pitch one, whatever
// the locale: in a Japanese one the faces go by their Japanese names (this test also runs there).
TEST_F(MainWindowTest, TheWindowIsDrawnInBothIpaFaces)
{
    // QFontInfo reports the family actually matched, which can differ from the requested name, for
    // example by being given under a localized name.
    const auto drawnIn = [](const QFont& f) { return QFontInfo(f).family(); };
    const QString proportional = drawnIn(QFont(QStringLiteral("IPAPGothic")));
    const QString fixed = drawnIn(QFont(QStringLiteral("IPAGothic")));
    // If both requests fell back to one substitute family, every comparison below would pass
    // trivially, so the test stops here.
    ASSERT_NE(proportional, fixed) << "the IPA fonts are not installed";
    EXPECT_EQ(drawnIn(w().font()), proportional);
    EXPECT_EQ(drawnIn(w().Label_Title->font()), proportional);
    // The alarm list and St_Mezamasi are drawn in the fixed-pitch face.
    EXPECT_EQ(drawnIn(w().Comb_Alam->font()), fixed);
    EXPECT_EQ(drawnIn(w().St_Mezamasi->font()), fixed);
    EXPECT_EQ(resolvedFamily(FontFace::Proportional), QStringLiteral("IPAPGothic"));
    EXPECT_EQ(resolvedFamily(FontFace::Fixed), QStringLiteral("IPAGothic"));
}

// The sound file library and its codecs are loaded by the first file read, not with the window.
TEST_F(MainWindowTest, TheSoundFileLibraryWaitsForTheFirstFile)
{
    // On Linux this lists every file mapped into the process, including each loaded shared
    // library.
    std::ifstream maps("/proc/self/maps");
    // Without a readable map the loop below would check nothing and pass, so ASSERT stops the test
    // here.
    ASSERT_TRUE(maps.good());
    std::string line;
    while (std::getline(maps, line)) EXPECT_EQ(line.find("libsndfile"), std::string::npos) << line;
}
