// The user's own alarm sounds and the loudness of every sound: the sound files after the twelve
// built-in sounds in the alarm list, the volume and the fade-in of the "設定" menu.
#include <QFileInfo>
#include <QMenu>
#include <filesystem>
#include <set>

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

QString fileNameOf(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).fileName();
}

}  // namespace

void TF_Timer::connectSoundHandlers()
{
    for (platform::MenuItem* item : {MM_Volume25, MM_Volume50, MM_Volume75, MM_Volume100})
        connect(item, &QAction::triggered, this, [this, item] { MM_VolumeClick(item->tag()); });
    connect(MM_FadeIn, &QAction::triggered, this, &TF_Timer::MM_FadeInClick);
    connect(MM_AlarmFileRemove->menu<QMenu*>(), &QMenu::aboutToShow, this, &TF_Timer::ShowAlarmFileRemoveMenu);
    ShowAlarmFileRemoveMenu();
}

QString TF_Timer::SoundFileReason(const std::string& file, int problem, const std::string& detail) const
{
    const bool en = IsEnglish();
    TText why = TText::SoundFileNotSound;
    switch (static_cast<platform::SoundFileProblem>(problem)) {
        case platform::SoundFileProblem::Missing: why = TText::SoundFileMissing; break;
        case platform::SoundFileProblem::Unreadable: why = TText::SoundFileUnreadable; break;
        case platform::SoundFileProblem::TooLong: why = TText::SoundFileTooLong; break;
        case platform::SoundFileProblem::TooLarge: why = TText::SoundFileTooLarge; break;
        default: break;
    }
    QString text = QString::fromStdString(file) + QStringLiteral(": ") + QString::fromUtf8(captions::Text(why, en));
    if (!detail.empty()) text += QStringLiteral(" (") + QString::fromStdString(detail) + QLatin1Char(')');
    return text;
}

int TF_Timer::AddSoundFileIndex() const
{
    return sound::kFirstFileType + static_cast<int>(AlarmFiles ? AlarmFiles->Files().size() : 0);
}

void TF_Timer::FillAlarmFileItems()
{
    // The program's change, not the user's: no change event.
    const QSignalBlocker block(Comb_Alam);
    const int selected = Comb_Alam->itemIndex();
    while (Comb_Alam->count() > sound::kFirstFileType) Comb_Alam->removeItem(Comb_Alam->count() - 1);
    if (AlarmFiles) {
        for (const std::string& path : AlarmFiles->Files()) {
            Comb_Alam->addItem(fileNameOf(path));
            // The whole path where the name alone does not tell two files apart.
            Comb_Alam->setItemData(Comb_Alam->count() - 1, QString::fromStdString(path), Qt::ToolTipRole);
        }
    }
    Comb_Alam->addItem(QString::fromUtf8(captions::Text(TText::AddSoundFile, IsEnglish())));
    Comb_Alam->setItemIndex(selected < AddSoundFileIndex() ? selected : -1);
    if (MM_AlarmFileRemove) MM_AlarmFileRemove->setEnabled(AlarmFiles && !AlarmFiles->Files().empty());
}

void TF_Timer::PrepareAlarmFiles(bool onlyWhenChanged)
{
    if (!AlarmFiles || AlarmFiles->Files().empty() || !TimerList) return;
    const std::uint64_t changes = TimerList->TimerL.Changes();
    const int item = Comb_Alam->itemIndex();
    if (onlyWhenChanged && changes == AlarmFilesPreparedChanges && item == AlarmFilesPreparedItem) return;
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

void TF_Timer::StartAlarmSound(int type)
{
    int play = type;
    std::shared_ptr<const platform::SampleClip> clip;
    if (type >= sound::kFirstFileType && AlarmFiles) {
        const sound::TAlarmFiles::Resolved r = AlarmFiles->Resolve(type);
        clip = r.clip;
        if (r.isListed && !r.clip) {
            // Never a silent alarm: the built-in sound, and the user learns why.
            play = sound::kFileFallbackType;
            ShowNoSoundNotice(SoundFileReason(r.file, static_cast<int>(r.problem), r.detail) +
                              QString::fromUtf8(captions::Text(TText::SoundFileFallback, IsEnglish())));
        }
    }
    BeepAlarm->SetSoundClip(std::move(clip));
    BeepAlarm->SetSoundType(play);
    BeepAlarm->StartSound();
}

void TF_Timer::AddSoundFile()
{
    const bool en = IsEnglish();
    std::optional<QString> chosen;
    {
        chosen = platform::openFileBox(this, QString::fromUtf8(captions::Text(TText::SoundFileDialog, en)),
                                       QString::fromUtf8(captions::Text(TText::SoundFileFilter, en)));
    }
    std::size_t index = 0;
    if (chosen) {
        const std::string path = chosen->toStdString();
        const platform::DecodedSound d = AlarmFiles->Add(path, index);
        if (d.problem != platform::SoundFileProblem::None) {
            mainwindow::warningBox(
                this,
                QString::fromUtf8(captions::Text(TText::SoundFileRefused, en)) +
                    SoundFileReason(path, static_cast<int>(d.problem), d.detail),
                platform::BoxButtons::Ok, frameGeometry().topLeft());
            chosen.reset();
        }
    }
    if (!chosen) {
        // Nothing added: the list shows the timer's own sound again.
        ShowTimerSettings();
        return;
    }
    SaveSoundSettings();
    FillAlarmFileItems();
    {
        const QSignalBlocker block(Comb_Alam);
        Comb_Alam->setItemIndex(sound::TAlarmFiles::TypeOf(index));
    }
    StoreTimerSettings();
}

void TF_Timer::RemoveAlarmFile(int index)
{
    if (!AlarmFiles || index < 0 || static_cast<std::size_t>(index) >= AlarmFiles->Files().size()) return;
    StoreTimerSettings();
    AlarmFiles->Remove(static_cast<std::size_t>(index));
    // Every timer keeps its own file: the types after the removed one move down with the list.
    timer::TTimerL& list = TimerList->TimerL;
    timer::TTimerRec rec;
    for (int i = 0; i < list.Count(); ++i) {
        list.ReadRec(i, rec);
        const int type = sound::TAlarmFiles::TypeAfterRemoval(rec.AlarmType, static_cast<std::size_t>(index));
        if (type == rec.AlarmType) continue;
        rec.AlarmType = type;
        list.WriteRec(i, rec);
    }
    SaveSoundSettings();
    {
        // The selected timer's item is put back from its record below.
        const QSignalBlocker block(Comb_Alam);
        Comb_Alam->setItemIndex(-1);
    }
    FillAlarmFileItems();
    ShowTimerSettings();
}

void TF_Timer::ShowAlarmFileRemoveMenu()
{
    QMenu* menu = MM_AlarmFileRemove->menu<QMenu*>();
    menu->clear();
    if (!AlarmFiles) return;
    const auto& files = AlarmFiles->Files();
    for (std::size_t k = 0; k < files.size(); ++k) {
        auto* item = new platform::MenuItem(fileNameOf(files[k]), menu);
        item->setObjectName(QStringLiteral("MM_AlarmFileRemove%1").arg(k + 1));
        item->setToolTip(QString::fromStdString(files[k]));
        const int index = static_cast<int>(k);
        connect(item, &QAction::triggered, this, [this, index] { RemoveAlarmFile(index); });
        menu->addAction(item);
    }
    menu->setToolTipsVisible(true);
    MM_AlarmFileRemove->setEnabled(!files.empty());
}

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
