// The quick-entry box of the main window: opened by Ctrl+N, by "クイック入力..." of the ファイル menu
// and of the tray icon's menu; the timer it reads is made through the timers core, at the place a
// new timer goes, and started.
#include <QMenu>

#include "mainwindow/QuickEntry.h"
#include "mainwindow/Timer.h"
#include "platform/qt/controls/MenuItem.h"

void TF_Timer::connectQuickEntry()
{
    QuickEntry = new TQuickEntry(this, [this](const phrase::Timer& t) {
        if (Core->Locked) return false;
        const std::string& title = t.title;
        if (t.timeOfDay)
            Core->AddAlarm(t.seconds, t.daily, title, -1, 0);
        else
            Core->AddCountdown(t.seconds, title, -1, 0);
        return true;
    });
    MM_QuickEntry = new platform::MenuItem(TQuickEntry::MenuCaption(false), this);
    MM_QuickEntry->setObjectName(QStringLiteral("MM_QuickEntry"));
    MM_QuickEntry->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    QMenu* file = MM_File->menu<QMenu*>();
    file->insertAction(MM_Load, MM_QuickEntry);
    file->insertSeparator(MM_Load);
    // The same entry heads the tray icon's menu (reachable while the window is hidden).
    TrayMenu->insertAction(TrayStop, MM_QuickEntry);
    TrayMenu->insertSeparator(TrayStop);
    connect(MM_QuickEntry, &QAction::triggered, this, [this] { QuickEntry->Open(); });
}

void TF_Timer::ShowQuickEntryCaption()
{
    if (!MM_QuickEntry) return;
    MM_QuickEntry->setText(TQuickEntry::MenuCaption(IsEnglish()));
    QuickEntry->SetEnglish(IsEnglish());
}
