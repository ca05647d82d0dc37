// The user's own alarm sounds and the loudness of every sound: the sound files after the twelve
// built-in sounds in the alarm list, the volume and the fade-in of the "設定" menu.
#include <QFileInfo>
#include <QMenu>
#include <QStandardItemModel>
#include <QTimer>
#include <filesystem>
#include <optional>
#include <set>
#include <utility>

#include "files/Settings.h"
#include "mainwindow/Captions.h"
#include "mainwindow/Timer.h"
#include "mainwindow/TimerModal.h"
#include "platform/SoundFile.h"
#include "platform/qt/controls/DropDownList.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/MessageBox.h"
#include "platform/qt/controls/TabControl.h"
#include "platform/qt/desktop/WindowTimer.h"
#include "sound/AlarmFiles.h"
#include "sound/BeepAlarm.h"

using captions::TText;

namespace {

// The name without its folders, as the alarm list and the remove menu show it; the whole path goes
// into the tooltip beside it.
QString fileNameOf(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).fileName();
}

}  // namespace

// Each volume item passes its own tag as the percent, the same tag LoadSettings compares with the
// saved volume to set the check mark. The remove menu is rebuilt each time it is about to open, so
// it lists the files as they are then; the call here sets its enabled state before the first
// opening.
void TF_Timer::connectSoundHandlers()
{
    for (platform::MenuItem* item : {MM_Volume25, MM_Volume50, MM_Volume75, MM_Volume100})
        connect(item, &QAction::triggered, this, [this, item] { MM_VolumeClick(item->tag()); });
    connect(MM_FadeIn, &QAction::triggered, this, &TF_Timer::MM_FadeInClick);
    connect(MM_AlarmFileRemove->menu<QMenu*>(), &QMenu::aboutToShow, this, &TF_Timer::ShowAlarmFileRemoveMenu);
    ShowAlarmFileRemoveMenu();
}

// A problem value with no case of its own, such as None, gives the "not a sound" text. For
// example, a Missing file with detail "x" reads "path: <missing text> (x)".
QString TF_Timer::SoundFileReason(const std::string& file, int problem, const std::string& detail) const
{
    const bool en = IsEnglish();
    TText why = TText::SoundFileNotSound;
    switch (static_cast<platform::SoundFileProblem>(problem)) {
        case platform::SoundFileProblem::Missing: why = TText::SoundFileMissing; break;
        case platform::SoundFileProblem::Unreadable: why = TText::SoundFileUnreadable; break;
        case platform::SoundFileProblem::TooLong: why = TText::SoundFileTooLong; break;
        case platform::SoundFileProblem::TooLarge: why = TText::SoundFileTooLarge; break;
        case platform::SoundFileProblem::NotRegular: why = TText::SoundFileNotRegular; break;
        case platform::SoundFileProblem::NotReady: why = TText::SoundFileNotReady; break;
        case platform::SoundFileProblem::NoFile: why = TText::SoundFileNoFile; break;
        default: break;
    }
    QString text = QString::fromStdString(file) + QStringLiteral(": ") + QString::fromUtf8(captions::Text(why, en));
    if (!detail.empty()) text += QStringLiteral(" (") + QString::fromStdString(detail) + QLatin1Char(')');
    // One line, whatever the path holds: a line end in a file name must not split the log or the notice.
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
    return text;
}

// The built-in types come first, then one type per file place (emptied places included), then the
// "add a file" item. With two file places it sits at kFirstFileType + 2, which is also the count
// that soundCount reports.
int TF_Timer::AddSoundFileIndex() const
{
    return sound::kFirstFileType + static_cast<int>(AlarmFiles ? AlarmFiles->Files().size() : 0);
}

// Rebuilds everything after the built-in items from the file places and puts the "add a file" item
// last, so an item's index in the list is its alarm type.
void TF_Timer::FillAlarmFileItems()
{
    // The program's change, not the user's: no change event.
    const QSignalBlocker block(Comb_Alam);
    // Read before the items are removed, since removing them can move the current index.
    const int selected = Comb_Alam->itemIndex();
    while (Comb_Alam->count() > sound::kFirstFileType) Comb_Alam->removeItem(Comb_Alam->count() - 1);
    if (AlarmFiles) {
        auto* model = qobject_cast<QStandardItemModel*>(Comb_Alam->model());
        for (const std::string& path : AlarmFiles->Files()) {
            Comb_Alam->addItem(fileNameOf(path));
            const int row = Comb_Alam->count() - 1;
            // The whole path where the name alone does not tell two files apart.
            Comb_Alam->setItemData(row, QString::fromStdString(path), Qt::ToolTipRole);
            if (!path.empty()) continue;
            // An emptied place keeps its item, so item and type stay one number, but it is not shown and
            // neither the keys nor the wheel stop on it.
            if (model != nullptr) model->item(row)->setEnabled(false);
            Comb_Alam->setRowHidden(row, true);
        }
    }
    Comb_Alam->addItem(QString::fromUtf8(captions::Text(TText::AddSoundFile, IsEnglish())));
    // A selection on an emptied place, or past the end, becomes -1, no item selected.
    Comb_Alam->setItemIndex(AlarmItemShown(selected) ? selected : -1);
    // An enabled remove command needs at least one file that is not emptied.
    if (MM_AlarmFileRemove) MM_AlarmFileRemove->setEnabled(AlarmFiles && AlarmFiles->HasFiles());
}

// When AlarmFiles is null, AddSoundFileIndex equals kFirstFileType, so any file type is refused on
// the first test and the second never reads through the null pointer.
bool TF_Timer::AlarmItemShown(int type) const
{
    if (type < 0 || type >= AddSoundFileIndex()) return false;
    return type < sound::kFirstFileType ||
           !AlarmFiles->Files()[static_cast<std::size_t>(type - sound::kFirstFileType)].empty();
}

// Collects every file type that a running timer will sound, plus the file chosen in the list, and
// hands the set to AlarmFiles. With onlyWhenChanged set, the work is skipped while neither the
// list's change counter nor the chosen item has moved since the last time.
void TF_Timer::PrepareAlarmFiles(bool onlyWhenChanged)
{
    if (!AlarmFiles || !AlarmFiles->HasFiles() || !TimerList) return;
    const std::uint64_t changes = TimerList->TimerL.Changes();
    const int item = Comb_Alam->itemIndex();
    if (onlyWhenChanged && changes == AlarmFilesPreparedChanges && item == AlarmFilesPreparedItem) return;
    // Recorded before the work, so the next call with the same state returns at once.
    AlarmFilesPreparedChanges = changes;
    AlarmFilesPreparedItem = item;
    std::set<int> types;
    timer::TTimerRec rec;
    const int count = TimerList->TimerL.Count();
    for (int i = 0; i < count; ++i) {
        TimerList->TimerL.ReadRec(i, rec);
        if (rec.TimerState == 1 && rec.AlarmType >= sound::kFirstFileType) types.insert(rec.AlarmType);
    }
    if (Comb_Alam->itemIndex() >= sound::kFirstFileType) types.insert(Comb_Alam->itemIndex());
    AlarmFiles->Prepare(types);
}

// A built-in type plays with an empty clip; a file type plays its clip. Without AlarmFiles, the
// name is made up from the place: type kFirstFileType + 1 gives "File2".
void TF_Timer::StartAlarmSound(int type)
{
    int play = type;
    std::shared_ptr<const platform::SampleClip> clip;
    std::optional<sound::TAlarmFiles::Resolved> unplayable;
    if (type >= sound::kFirstFileType) {
        sound::TAlarmFiles::Resolved r;
        if (AlarmFiles) {
            r = AlarmFiles->Resolve(type);
        } else {
            r.problem = platform::SoundFileProblem::NoFile;
            r.file = "File" + std::to_string(type - sound::kFirstFileType + 1);
        }
        clip = r.clip;
        // Never a silent alarm: the built-in sound, and the user learns why.
        if (!r.clip) {
            play = sound::kFileFallbackType;
            unplayable = std::move(r);
        }
    }
    BeepAlarm->SetSoundClip(std::move(clip));
    BeepAlarm->SetSoundType(play);
    BeepAlarm->StartSound();
    // The sound first: building the notice (a box without a tray) must not hold back its first sample.
    if (unplayable)
        ShowNoSoundNotice(SoundFileReason(unplayable->file, static_cast<int>(unplayable->problem), unplayable->detail) +
                          QString::fromUtf8(captions::Text(TText::SoundFileFallback, IsEnglish())));
}

// Only starts the reading. Its result arrives in SoundFileWatchTick, which polls for it.
void TF_Timer::AddSoundFile()
{
    const bool en = IsEnglish();
    std::optional<QString> chosen;
    {
        chosen = platform::openFileBox(this, QString::fromUtf8(captions::Text(TText::SoundFileDialog, en)),
                                       QString::fromUtf8(captions::Text(TText::SoundFileFilter, en)));
    }
    // Until the file is read the list shows the timer's own sound.
    ShowTimerSettings();
    if (!chosen) return;
    // Kept by identity, because the user may change tabs or delete timers before the reading ends.
    AddingForId = SelectedId();
    AlarmFiles->BeginAdd(chosen->toStdString());
    WatchSoundFiles();
}

// One timer is made on the first call and reused. It polls every 50 ms and is stopped by the tick
// itself once nothing is being added or waited on.
void TF_Timer::WatchSoundFiles()
{
    if (SoundFileWatch == nullptr) {
        SoundFileWatch = new QTimer(this);
        SoundFileWatch->setInterval(50);
        connect(SoundFileWatch, &QTimer::timeout, this, &TF_Timer::SoundFileWatchTick);
    }
    if (!SoundFileWatch->isActive()) SoundFileWatch->start();
}

// Handles two things: the result of an added file, and the end of the reading of a file chosen in
// the list (ChosenSoundType).
void TF_Timer::SoundFileWatchTick()
{
    if (!AlarmFiles) return;
    const bool en = IsEnglish();
    if (std::optional<sound::TAlarmFiles::Added> added = AlarmFiles->TakeAdded()) {
        // Cleared as it is taken, so a later result is not applied to this timer.
        const timer::TimerId forId = std::exchange(AddingForId, timer::NoTimer);
        if (added->decoded.problem != platform::SoundFileProblem::None) {
            // A reading the user cancelled ends without a box.
            if (added->decoded.problem != platform::SoundFileProblem::Cancelled)
                mainwindow::warningBox(
                    this,
                    QString::fromUtf8(captions::Text(TText::SoundFileRefused, en)) +
                        SoundFileReason(added->path, static_cast<int>(added->decoded.problem), added->decoded.detail),
                    platform::BoxButtons::Ok, frameGeometry().topLeft());
        } else {
            // Saved and listed before any timer takes the file, so the type set below has an item.
            SaveSoundSettings();
            FillAlarmFileItems();
            // Chosen for the timer it was added for, by its identity: another tab may be shown by now.
            const int forIndex = TimerList->TimerL.IndexOf(forId);
            // The shown timer takes the file through the list and StoreTimerSettings. Any other
            // timer has its record written directly. A timer deleted in the meantime leaves the
            // file in the list, chosen by none.
            if (forIndex >= 0 && forId == SelectedId()) {
                {
                    const QSignalBlocker block(Comb_Alam);
                    Comb_Alam->setItemIndex(sound::TAlarmFiles::TypeOf(added->index));
                }
                StoreTimerSettings();
            } else if (forIndex >= 0) {
                timer::TTimerRec rec;
                TimerList->TimerL.ReadRec(forIndex, rec);
                rec.AlarmType = sound::TAlarmFiles::TypeOf(added->index);
                TimerList->TimerL.WriteRec(forIndex, rec);
            }
        }
    }
    // A value of -1 means no chosen file is being waited on. Once the reading ends the wait is
    // over; a box follows only when it gave no clip for a reason other than NotReady or Cancelled.
    if (ChosenSoundType >= 0) {
        const sound::TAlarmFiles::Resolved r = AlarmFiles->Look(ChosenSoundType);
        if (!r.reading) {
            ChosenSoundType = -1;
            if (!r.clip && r.problem != platform::SoundFileProblem::NotReady &&
                r.problem != platform::SoundFileProblem::Cancelled)
                mainwindow::warningBox(
                    this,
                    QString::fromUtf8(captions::Text(TText::SoundFileRefused, en)) +
                        SoundFileReason(r.file, static_cast<int>(r.problem), r.detail),
                    platform::BoxButtons::Ok, frameGeometry().topLeft());
        }
    }
    // The poll stops only when both jobs are done.
    if (SoundFileWatch != nullptr && !AlarmFiles->Adding() && ChosenSoundType < 0) SoundFileWatch->stop();
}

void TF_Timer::RemoveAlarmFile(int index)
{
    if (!AlarmFiles || index < 0 || static_cast<std::size_t>(index) >= AlarmFiles->Files().size()) return;
    // The shown timer's edits go into its record first, so the loop below reads and rewrites them
    // too.
    StoreTimerSettings();
    AlarmFiles->Remove(static_cast<std::size_t>(index));
    // The place stays, empty: every other timer keeps its file under the same type.
    timer::TTimerL& list = TimerList->TimerL;
    timer::TTimerRec rec;
    for (int i = 0; i < list.Count(); ++i) {
        list.ReadRec(i, rec);
        // Only records whose type changes are written back.
        const int type = sound::TAlarmFiles::TypeAfterRemoval(rec.AlarmType, static_cast<std::size_t>(index));
        if (type == rec.AlarmType) continue;
        rec.AlarmType = type;
        list.WriteRec(i, rec);
    }
    SaveSoundSettings();
    {
        // The selected timer's item is put back from its record below.
        const QSignalBlocker block(Comb_Alam);
        // Cleared so that FillAlarmFileItems cannot restore a selection whose meaning has moved.
        Comb_Alam->setItemIndex(-1);
    }
    FillAlarmFileItems();
    ShowTimerSettings();
}

// Emptied places get no item, but each item keeps its place number k, which is what
// RemoveAlarmFile expects. Object names count from 1: place 0 is "MM_AlarmFileRemove1".
void TF_Timer::ShowAlarmFileRemoveMenu()
{
    QMenu* menu = MM_AlarmFileRemove->menu<QMenu*>();
    // The items were created with the menu as parent, so clear() deletes them along with their
    // connections.
    menu->clear();
    if (!AlarmFiles) return;
    const auto& files = AlarmFiles->Files();
    for (std::size_t k = 0; k < files.size(); ++k) {
        if (files[k].empty()) continue;  // an emptied place
        auto* item = new platform::MenuItem(fileNameOf(files[k]), menu);
        item->setObjectName(QStringLiteral("MM_AlarmFileRemove%1").arg(k + 1));
        item->setToolTip(QString::fromStdString(files[k]));
        const int index = static_cast<int>(k);
        connect(item, &QAction::triggered, this, [this, index] { RemoveAlarmFile(index); });
        menu->addAction(item);
    }
    menu->setToolTipsVisible(true);
    MM_AlarmFileRemove->setEnabled(AlarmFiles->HasFiles());
}

// Saved at once, like every other sound setting, with the files and the fade-in.
void TF_Timer::MM_VolumeClick(int percent)
{
    BeepAlarm->Volume = percent;
    SaveSoundSettings();
}

void TF_Timer::MM_FadeInClick()
{
    BeepAlarm->FadeIn = MM_FadeIn->isChecked();
    SaveSoundSettings();
}

// Writes the whole sound section from the player and the file list. On failure a box names the
// error, and the values in memory stay as set.
void TF_Timer::SaveSoundSettings()
{
    files::TSoundSettings s;
    s.Volume = BeepAlarm->Volume;
    s.FadeIn = BeepAlarm->FadeIn;
    if (AlarmFiles) s.AlarmFiles = AlarmFiles->Files();
    try {
        files::SaveSoundSettings(s);
    } catch (const std::exception& e) {
        mainwindow::warningBox(this, QString::fromUtf8(e.what()), platform::BoxButtons::Ok,
                                       frameGeometry().topLeft());
    }
}
