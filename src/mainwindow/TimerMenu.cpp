// The main window's frame as designed: menu bar, the strip below it, the tab control with
// its page, the status bar and the two window timers.
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "mainwindow/Captions.h"
#include "mainwindow/Timer.h"
#include "platform/qt/controls/Fonts.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/Panels.h"
#include "platform/qt/controls/StatusBar.h"
#include "platform/qt/controls/TabControl.h"
#include "platform/qt/desktop/WindowTimer.h"

using namespace platform;

MenuItem* TF_Timer::newMenuItem(QMenu* menu, const char* name, const QString& caption)
{
    auto* item = new MenuItem(caption, this);
    item->setObjectName(QString::fromLatin1(name));
    if (caption == QLatin1String("-")) item->setSeparator(true);
    menu->addAction(item);
    return item;
}

// An entry that opens a submenu of its own ("<name>_Menu").
MenuItem* TF_Timer::newSubMenuItem(QMenu* menu, const char* name, const QString& caption)
{
    auto* sub = new QMenu(this);
    sub->setObjectName(QString::fromLatin1(name) + QLatin1String("_Menu"));
    auto* item = new MenuItem(caption, this);
    item->setObjectName(QString::fromLatin1(name));
    item->setMenu(sub);
    menu->addAction(item);
    return item;
}

namespace {

// A top-level entry of the menu bar and the menu it opens.
MenuItem* topEntry(QWidget* owner, QMenuBar* bar, const char* name, const QString& caption)
{
    auto* menu = new QMenu(owner);
    menu->setObjectName(QString::fromLatin1(name) + QLatin1String("_Menu"));
    auto* item = new MenuItem(caption, owner);
    item->setObjectName(QString::fromLatin1(name));
    item->setMenu(menu);
    bar->addAction(item);
    return item;
}

void radio(QActionGroup* group, MenuItem* item)
{
    item->setCheckable(true);
    group->addAction(item);
}

}  // namespace

void TF_Timer::createMenu()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // The menu belongs to the window on every desktop, where the layout expects it.
    MainMenu1->setNativeMenuBar(false);

    MM_File = topEntry(this, MainMenu1, "MM_File", QStringLiteral("ファイル(&F)"));
    QMenu* file = MM_File->menu<QMenu*>();
    MM_Load = newMenuItem(file, "MM_Load", QStringLiteral("読み込み"));
    MM_Load->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    MM_Save = newMenuItem(file, "MM_Save", QStringLiteral("保存"));
    MM_Save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    N5 = newMenuItem(file, "N5", QStringLiteral("-"));
    MM_DeleteAll_TimerList = newMenuItem(file, "MM_DeleteAll_TimerList", QStringLiteral("全タイマー削除"));
    N2 = newMenuItem(file, "N2", QStringLiteral("-"));
    MM_Exit = newMenuItem(file, "MM_Exit", QStringLiteral("終了"));
    MM_Exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    MM_Set = topEntry(this, MainMenu1, "MM_Set", QStringLiteral("設定(&S)"));
    QMenu* set = MM_Set->menu<QMenu*>();
    MM_TabButton = newMenuItem(set, "MM_TabButton", QStringLiteral("タブのボタン化"));
    MM_TabButton->setCheckable(true);
    MM_TabWidth = newMenuItem(set, "MM_TabWidth", QStringLiteral("タブの幅を固定"));
    N3 = newMenuItem(set, "N3", QStringLiteral("-"));
    MM_Jihou = newSubMenuItem(set, "MM_Jihou", QStringLiteral("時報"));
    {
        QMenu* jihou = MM_Jihou->menu<QMenu*>();
        auto* group = new QActionGroup(this);
        const struct {
            MenuItem** item;
            const char* name;
            const char* caption;
            int seconds;
        } entries[] = {
            {&MM_Jihou1, "MM_Jihou1", "１分", 60},      {&MM_Jihou2, "MM_Jihou2", "３分", 180},
            {&MM_Jihou3, "MM_Jihou3", "５分", 300},     {&MM_Jihou4, "MM_Jihou4", "１０分", 600},
            {&MM_Jihou5, "MM_Jihou5", "１５分", 900},   {&MM_Jihou6, "MM_Jihou6", "３０分", 1800},
            {&MM_Jihou7, "MM_Jihou7", "１時間", 3600},  {&MM_Jihou8, "MM_Jihou8", "３時間", 10800},
            {&MM_Jihou9, "MM_Jihou9", "６時間", 21600},
        };
        for (const auto& e : entries) {
            *e.item = newMenuItem(jihou, e.name, QString::fromUtf8(e.caption));
            (*e.item)->setTag(e.seconds);
            radio(group, *e.item);
        }
    }
    N1 = newMenuItem(set, "N1", QStringLiteral("-"));
    MM_Hdd_NoSleep = newMenuItem(set, "MM_Hdd_NoSleep", QStringLiteral("HDDのスリープ防止"));
    MM_Hdd_NoSleep->setCheckable(true);  // checked while the sleep prevention runs
    N4 = newMenuItem(set, "N4", QStringLiteral("-"));
    MM_FormMove = newMenuItem(set, "MM_FormMove", QStringLiteral("画面を左上へ移動"));
    MM_FormMove->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    N6 = newMenuItem(set, "N6", QStringLiteral("-"));
    MM_Language = newSubMenuItem(set, "MM_Language", QStringLiteral("Language"));
    {
        QMenu* language = MM_Language->menu<QMenu*>();
        auto* group = new QActionGroup(this);
        MM_Language0 = newMenuItem(language, "MM_Language0", QStringLiteral("Japanese"));
        radio(group, MM_Language0);
        MM_Language0->setChecked(true);
        MM_Language1 = newMenuItem(language, "MM_Language1", QStringLiteral("English"));
        radio(group, MM_Language1);
    }
    // The entries added after the designed ones: start at login, then whether the timers come back.
    N8 = newMenuItem(set, "N8", QStringLiteral("-"));
    MM_AutoStart = newMenuItem(set, "MM_AutoStart", QStringLiteral("ログイン時に起動"));
    MM_AutoStart->setCheckable(true);
    connect(MM_AutoStart, &QAction::triggered, this, &TF_Timer::MM_AutoStartClick);
    // The entry can come and go outside the program; the mark follows it each time the menu opens.
    connect(set, &QMenu::aboutToShow, this, &TF_Timer::ShowAutoStartMark);
    ShowAutoStartMark();
    MM_RestoreTimers = newMenuItem(set, "MM_RestoreTimers", QStringLiteral("タイマーを次回起動時に復元"));
    MM_RestoreTimers->setCheckable(true);
    // The time-up beyond the window: the snooze time and the notice one minute before the end.
    N9 = newMenuItem(set, "N9", QStringLiteral("-"));
    MM_Snooze = newMenuItem(set, "MM_Snooze", QStringLiteral("スヌーズ 5分..."));
    MM_Warn1Min = newMenuItem(set, "MM_Warn1Min", QStringLiteral("終了1分前に通知"));
    MM_Warn1Min->setCheckable(true);
    // The sound of the alarms: volume, fade-in, and the user's sound files.
    N10 = newMenuItem(set, "N10", QStringLiteral("-"));
    MM_Volume = newSubMenuItem(set, "MM_Volume", QStringLiteral("音量"));
    {
        QMenu* volume = MM_Volume->menu<QMenu*>();
        auto* group = new QActionGroup(this);
        // A volume set by hand in the file (say 30) checks none of the four.
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        const struct {
            MenuItem** item;
            const char* name;
            int percent;
        } entries[] = {{&MM_Volume25, "MM_Volume25", 25},
                       {&MM_Volume50, "MM_Volume50", 50},
                       {&MM_Volume75, "MM_Volume75", 75},
                       {&MM_Volume100, "MM_Volume100", 100}};
        for (const auto& e : entries) {
            *e.item = newMenuItem(volume, e.name, QStringLiteral("%1 %").arg(e.percent));
            (*e.item)->setTag(e.percent);
            radio(group, *e.item);
        }
        MM_Volume100->setChecked(true);
    }
    MM_FadeIn = newMenuItem(set, "MM_FadeIn", QStringLiteral("徐々に大きく"));
    MM_FadeIn->setCheckable(true);
    MM_AlarmFileRemove = newSubMenuItem(set, "MM_AlarmFileRemove", QStringLiteral("音声ファイルを一覧から外す"));
    // The days of the week of the selected alarm.
    N11 = newMenuItem(set, "N11", QStringLiteral("-"));
    MM_Days = newMenuItem(set, "MM_Days", QStringLiteral("曜日..."));
    // The computer's sleep while timers run.
    N12 = newMenuItem(set, "N12", QStringLiteral("-"));
    MM_KeepAwake = newMenuItem(set, "MM_KeepAwake", QStringLiteral("タイマー動作中はスリープしない"));
    MM_KeepAwake->setCheckable(true);
    // Its hint says what the entry does, more than its caption can.
    set->setToolTipsVisible(true);

    MM_Help = topEntry(this, MainMenu1, "MM_Help", QStringLiteral("ヘルプ(&H)"));
    QMenu* help = MM_Help->menu<QMenu*>();
    MM_Help_Form = newMenuItem(help, "MM_Help_Form", QStringLiteral("使い方"));
    MM_About = newMenuItem(help, "MM_About", QStringLiteral("バージョン情報"));

    // The hidden debug menu lives under "ヘルプ"; a double click on Label_Mezamasi_nokori shows it.
    MM_Debug = newSubMenuItem(help, "MM_Debug", QStringLiteral("Debug"));
    QMenu* debug = MM_Debug->menu<QMenu*>();
    MM_DebugWindow = newMenuItem(debug, "MM_DebugWindow", QStringLiteral("Debug Window"));
    MM_ViewTimerList = newMenuItem(debug, "MM_ViewTimerList", QStringLiteral("TimerList表示"));
    MM_Alarm = newMenuItem(debug, "MM_Alarm", QStringLiteral("アラーム"));
    MM_Debug->setVisible(false);

    // A captionless entry that only keeps "メモ" apart from the others.
    N7 = new MenuItem(QString(), this);
    N7->setObjectName(QStringLiteral("N7"));
    // Only a gap: the keys pass over it and a screen reader does not offer it.
    N7->setEnabled(false);
    MainMenu1->addAction(N7);
    MM_Memo = new MenuItem(QStringLiteral("メモ(&M)"), this);
    MM_Memo->setObjectName(QStringLiteral("MM_Memo"));
    MainMenu1->addAction(MM_Memo);

}

void TF_Timer::createFrame()
{
    Panel1 = newPanel(this, "Panel1", QRect());
    Panel1->setBevelOuter(Panel::BevelKind::None);
    Bevel1 = new Bevel(Panel1, Bevel::Shape::TopLine, Bevel::Style::Lowered);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));

    TabControl1 = new TabControl(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setHotTrack(true);
    TabControl1->setTabHeight(18);
    TabControl1->setTabs({QStringLiteral("[T]新規 00:00:00")});
    TabControl1->setTabIndex(0);

    Bevel5 = new Bevel(TabControl1, Bevel::Shape::TopLine, Bevel::Style::Lowered);
    Bevel5->setObjectName(QStringLiteral("Bevel5"));
    Panel_Gamen = newPanel(TabControl1, "Panel_Gamen", QRect());
    Panel_Gamen->setBevelOuter(Panel::BevelKind::None);

    StatusBar1 = new StatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    for (int w : {170, 120, 130, 50}) StatusBar1->addPanel(w);
    StatusBar1->setPanelText(3, QString::fromUtf8(captions::Text(captions::TText::StatusKeyHint, false)));
    StatusBar1->setAutoWiden(true);

    // Once a second, just after the time base's second begins: the time-up, the display and the
    // sound follow it within milliseconds, with one wake-up a second.
    // The core's own tick: it goes on whatever box of the window is open. Found among the window's
    // timers, as designed; the core stops using it before it goes.
    Timer1 = Core->Tick;
    Timer1->setParent(this);
    Timer1->alignToSeconds(TickAtMs);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Ctrl+Alt held; switched on and off by the key watch (connectKeyWatch).
    Timer2 = new WindowTimer(this, 200, true);
    Timer2->setObjectName(QStringLiteral("Timer2"));
}
