// The presets of the main window: "プリセット" lists the saved presets by name and starts a new timer
// from the one chosen (also from the tray icon's menu, while the window is hidden);
// "現在のタイマーをプリセットに保存" keeps the selected timer under its title; "プリセットを削除" takes
// one out. The lists are read from the settings file each time a menu that holds them opens.
#include <QMenu>
#include <algorithm>

#include "core/PresetStart.h"
#include "files/Presets.h"
#include "mainwindow/Captions.h"
#include "mainwindow/Timer.h"
#include "mainwindow/TimerModal.h"
#include "phrase/TimePhrase.h"
#include "platform/qt/controls/DropDownList.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/SpeedButton.h"
#include "platform/qt/controls/TabControl.h"
#include "platform/qt/desktop/Application.h"
#include "windows/Debug.h"

namespace {

// An "&" in a title is shown as itself, not taken as the entry's access key.
QString entryText(const std::string& name)
{
    return QString::fromStdString(name).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// What the preset makes, for its hint: "カウントダウン 3:00 「紅茶」".
QString presetHint(const timer::TTimerRec& rec, bool english)
{
    phrase::Timer t;
    t.timeOfDay = rec.Mezamasi;
    t.seconds = rec.Mezamasi ? rec.SetTime : rec.Duration;
    t.daily = rec.Mezamasi && rec.Kurikaesi;
    t.title = rec.Title;
    return QString::fromStdString(
        phrase::Describe(t, english ? phrase::Language::English : phrase::Language::Japanese));
}

void report(const QString& text)
{
    if (auto* app = platform::Application::instance())
        app->showError(text);
    else
        qWarning("%s", qPrintable(text));
}

void logLine(const QString& text)
{
    if (F_Debug != nullptr) F_Debug->DebugLog(LogStamp() + text);
}

}  // namespace

void TF_Timer::connectPresets()
{
    // After every group of "設定", behind one separator.
    QMenu* set = MM_Set->menu<QMenu*>();
    N13 = newMenuItem(set, "N13", QStringLiteral("-"));
    MM_Presets = newSubMenuItem(set, "MM_Presets", QStringLiteral("プリセット"));
    MM_Presets->menu<QMenu*>()->setToolTipsVisible(true);
    MM_PresetSave = newMenuItem(set, "MM_PresetSave", QStringLiteral("現在のタイマーをプリセットに保存"));
    MM_PresetDelete = newSubMenuItem(set, "MM_PresetDelete", QStringLiteral("プリセットを削除"));
    MM_PresetDelete->menu<QMenu*>()->setToolTipsVisible(true);
    connect(MM_PresetSave, &QAction::triggered, this, &TF_Timer::MM_PresetSaveClick);
    for (platform::MenuItem* item : {MM_Presets, MM_PresetSave})
        if (const char* hint = captions::HintOf(item->objectName().toStdString()))
            item->setToolTip(QString::fromUtf8(hint));

    // The same list in the tray icon's menu, right after the quick entry.
    const QList<QAction*> tray = TrayMenu->actions();
    const qsizetype quick = tray.indexOf(MM_QuickEntry);
    TrayMenu->insertAction(quick >= 0 && quick + 1 < tray.size() ? tray[quick + 1] : TrayStop, MM_Presets);

    // The file may have changed since (another save, a hand edit): both menus read it as they open.
    connect(set, &QMenu::aboutToShow, this, &TF_Timer::ShowPresetMenus);
    connect(TrayMenu, &QMenu::aboutToShow, this, &TF_Timer::ShowPresetMenus);
    // Once the program's windows are made, so that a damaged line is told in the debug log too.
    QMetaObject::invokeMethod(this, &TF_Timer::ShowPresetMenus, Qt::QueuedConnection);
}

void TF_Timer::ShowPresetMenus()
{
    if (!MM_Presets) return;
    QMenu* list = MM_Presets->menu<QMenu*>();
    QMenu* remove = MM_PresetDelete->menu<QMenu*>();
    list->clear();
    remove->clear();
    files::TPresets presets;
    try {
        presets = files::LoadPresets();
    } catch (const std::exception&) {
        // The settings file cannot be read: its own box said so at the start; the lists stay empty.
    }
    // A damaged line is not offered; it stays in the file as it is. Told once, not at every opening.
    for (const files::TPresetLine* line : presets.Damaged()) {
        if (std::find(PresetLinesTold.begin(), PresetLinesTold.end(), line->Value) != PresetLinesTold.end()) continue;
        PresetLinesTold.push_back(line->Value);
        const QString text = QStringLiteral(
                                 "Plovenix.ini [Presets] %1: damaged preset line, not offered and kept in "
                                 "the file as it is (%2)")
                                 .arg(QString::fromStdString(line->Key), QString::fromStdString(line->Problem));
        qWarning("%s", qPrintable(text));
        logLine(text);
    }
    const bool english = IsEnglish();
    int k = 0;
    for (const files::TPresetLine* line : presets.Usable()) {
        ++k;
        const std::string name = files::PresetName(*line->Rec);
        const QString hint = presetHint(*line->Rec, english);
        auto* start = new platform::MenuItem(entryText(name), list);
        start->setObjectName(QStringLiteral("MM_Preset%1").arg(k));
        start->setToolTip(hint);
        connect(start, &QAction::triggered, this, [this, name] { StartPresetNamed(name); });
        list->addAction(start);
        auto* drop = new platform::MenuItem(entryText(name), remove);
        drop->setObjectName(QStringLiteral("MM_PresetDelete%1").arg(k));
        drop->setToolTip(hint);
        connect(drop, &QAction::triggered, this, [this, name] { RemovePreset(name); });
        remove->addAction(drop);
    }
    MM_Presets->setEnabled(k > 0);
    MM_PresetDelete->setEnabled(k > 0);
}

void TF_Timer::StartPresetNamed(const std::string& name)
{
    if (Core->Locked) return;
    files::TPresets presets;
    try {
        presets = files::LoadPresets();
    } catch (const std::exception& e) {
        report(QString::fromUtf8(e.what()));
        return;
    }
    const files::TPresetLine* preset = presets.Find(name);
    if (!preset) {
        // Gone since the menu was filled: refilled once the entry that asked has done.
        QMetaObject::invokeMethod(this, &TF_Timer::ShowPresetMenus, Qt::QueuedConnection);
        return;
    }
    logLine(QStringLiteral("プリセット ") + QString::fromStdString(name));
    core::AddFromPreset(*Core, *preset->Rec);
}

void TF_Timer::MM_PresetSaveClick()
{
    // The title, sound and alarm length as they are shown.
    StoreTimerSettings();
    timer::TTimerRec rec;
    TimerList->TimerL.ReadRec(TabControl1->tabIndex(), rec);
    // A time of day never started yet is the one its lists show, as its start button would take it.
    if (rec.Mezamasi && rec.TimerState == 0)
        rec.SetTime =
            timer::Sec{Comb_Hour->selectedText().toInt()} * 3600 + timer::Sec{Comb_Min->selectedText().toInt()} * 60;
    if (rec.Mezamasi) rec.Kurikaesi = SpB_Mezamasi_Kurikaesi->down();
    if (!files::PresetProblem(rec).empty()) {
        mainwindow::warningBox(this, QString::fromUtf8(captions::Text(captions::TText::PresetNoTime, IsEnglish())),
                               platform::BoxButtons::Ok, QPoint(x() + 25, y() + 192));
        return;
    }
    try {
        files::TPresets presets = files::LoadPresets();
        bool replaced = false;
        if (!presets.Save(rec, &replaced)) {
            report(QString::fromUtf8(captions::Text(captions::TText::PresetsFull, IsEnglish())));
            return;
        }
        files::SavePresets(presets);
        logLine(QStringLiteral("プリセットに保存 ") + QString::fromStdString(files::PresetName(rec)) +
                (replaced ? QStringLiteral(" (置き換え)") : QString()));
    } catch (const std::exception& e) {
        report(QString::fromUtf8(e.what()));
    }
    QMetaObject::invokeMethod(this, &TF_Timer::ShowPresetMenus, Qt::QueuedConnection);
}

// Called by an entry of the list it refills: the refill waits until that entry has done.
void TF_Timer::RemovePreset(const std::string& name)
{
    try {
        files::TPresets presets = files::LoadPresets();
        if (presets.Remove(name)) {
            files::SavePresets(presets);
            logLine(QStringLiteral("プリセットを削除 ") + QString::fromStdString(name));
        }
    } catch (const std::exception& e) {
        report(QString::fromUtf8(e.what()));
    }
    QMetaObject::invokeMethod(this, &TF_Timer::ShowPresetMenus, Qt::QueuedConnection);
}
