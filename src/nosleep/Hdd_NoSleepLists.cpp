// The two lists of the sleep-prevention window: the surveyed disks with their check marks and
// the saved HDD list with its file "NoSleep_HddList.dat".
#include <QListWidget>
#include <algorithm>

#include "files/FileNameEx.h"
#include "files/Limits.h"
#include "nosleep/Hdd_NoSleep.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"

namespace {

std::string listFile()
{
    files::TFileNameEx fn;
    fn.SetProgramFolder();
    fn.SetFileName(TF_Hdd_NoSleep::ListFileName);
    return fn.FullName();
}

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

void TF_Hdd_NoSleep::ShowDriveList()
{
    SurveyOwed = false;
    // No marks until the survey is through: a survey that fails leaves the check list empty.
    State.SetSurvey({});
    NowPCDrives.SurveyHdd();
    NowPCDrives.MarkNoSleep(NoSleepHddDrives.DriveL.Text());
    auto& drives = NowPCDrives.DriveL;
    std::vector<bool> chosen;
    chosen.reserve(static_cast<std::size_t>(drives.Count()));
    for (int i = 0; i < drives.Count(); ++i) {
        drives.SelectRec(i);
        chosen.push_back(drives.Current.NoSleep);
    }
    State.SetSurvey(std::move(chosen));
}

void TF_Hdd_NoSleep::fillDriveList()
{
    CheckListBox_DriveList->clear();
    auto& drives = NowPCDrives.DriveL;
    const int lines = std::min(drives.Count(), static_cast<int>(State.Chosen().size()));
    for (int i = 0; i < lines; ++i) {
        drives.SelectRec(i);
        auto* item = new QListWidgetItem(qs(nosleep::TDiskDriveList::CurrentDriveLine(drives.Current)));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(State.IsChosen(i) ? Qt::Checked : Qt::Unchecked);
        CheckListBox_DriveList->addItem(item);
    }
    if (CheckListBox_DriveList->count() > 0) CheckListBox_DriveList->setCurrentRow(0);
}

void TF_Hdd_NoSleep::ShowNoSleepHddList()
{
    auto& saved = NoSleepHddDrives.DriveL;
    for (int i = 0; i < saved.Count(); ++i) {
        // A line that cannot be decoded ends the list here; the error names the file and line.
        try {
            saved.SelectRec(i);
        } catch (const std::exception& e) {
            State.SavedListChanged(-1);  // the lines before it, none selected
            throw platform::Error("ファイル " + listFile() + " の " + std::to_string(i + 1) +
                                  " 行目はドライブの行として読めません。\n" + e.what());
        }
    }
    State.SavedListChanged(0);
}

bool TF_Hdd_NoSleep::fillSavedList(int select)
{
    ListBox_NoSleepHddList->clear();
    auto& saved = NoSleepHddDrives.DriveL;
    bool whole = true;
    for (int i = 0; i < saved.Count(); ++i) {
        try {
            saved.SelectRec(i);
        } catch (const std::exception&) {
            whole = false;  // reported by ShowNoSleepHddList
            break;
        }
        ListBox_NoSleepHddList->addItem(qs(nosleep::TDiskDriveList::SavedDriveLine(saved.Current)));
    }
    const int count = ListBox_NoSleepHddList->count();
    if (select >= 0 && count > 0) ListBox_NoSleepHddList->setCurrentRow(std::min(select, count - 1));
    return whole;
}

void TF_Hdd_NoSleep::LoadNoSleepList()
{
    files::TFileNameEx fn;
    fn.SetProgramFolder();
    fn.SetFileName(ListFileName);
    if (fn.ExistsKind() != 1) {
        // No file: the list shown and the list kept agree, so a later "保存" writes no drive
        // the user can no longer see.
        NoSleepHddDrives.DriveL.Clear();
        State.SavedListChanged(0);
        return;
    }
    NoSleepHddDrives.DriveL.Lines = platform::readTextLines(fn.FullName(), files::HddListFileLimit);
    ShowNoSleepHddList();
}

void TF_Hdd_NoSleep::SaveNoSleepList() { platform::writeTextLines(listFile(), NoSleepHddDrives.DriveL.Lines); }

void TF_Hdd_NoSleep::SpB_DriveUpdateClick()
{
    reporting([this] { ShowDriveList(); });
}

void TF_Hdd_NoSleep::SpB_NoSleepList_LoadClick()
{
    reporting([this] { LoadNoSleepList(); });
}

void TF_Hdd_NoSleep::SpB_NoSleepList_SaveClick()
{
    reporting([this] { SaveNoSleepList(); });
}

void TF_Hdd_NoSleep::SpeedButton1Click()
{
    const int row = ListBox_NoSleepHddList->currentRow();
    if (row < 0) return;
    // The list box shows the first lines of the saved list, so its rows are the list's indexes.
    NoSleepHddDrives.DriveL.Delete(row);
    State.SavedListChanged(row);  // the line that took its place selected
}

void TF_Hdd_NoSleep::moveSelection(QListWidget* list, int step)
{
    const int count = list->count();
    if (count < 2) return;
    const int row = list->currentRow();
    if (step < 0) {
        if (row > 0) list->setCurrentRow(row - 1);
    } else if (row < 0) {
        list->setCurrentRow(0);
    } else if (row < count - 1) {
        list->setCurrentRow(row + 1);
    }
}

void TF_Hdd_NoSleep::SpB_DriveList_UpClick() { moveSelection(CheckListBox_DriveList, -1); }
void TF_Hdd_NoSleep::SpB_DriveList_DownClick() { moveSelection(CheckListBox_DriveList, +1); }
void TF_Hdd_NoSleep::SpB_NoSleepHddList_UpClick() { moveSelection(ListBox_NoSleepHddList, -1); }
void TF_Hdd_NoSleep::SpB_NoSleepHddList_DownClick() { moveSelection(ListBox_NoSleepHddList, +1); }

void TF_Hdd_NoSleep::SpB_DriveList_ChreckClick()
{
    const int row = CheckListBox_DriveList->currentRow();
    State.SetChosen(row, !State.IsChosen(row));  // no line selected: nothing
}

void TF_Hdd_NoSleep::Button1Click()
{
    // When either file cannot be written the window stays open, so the user sees the error
    // belongs to it and can try again.
    if (reporting([this] {
            SaveNoSleepSettings();
            SaveNoSleepList();
        }))
        close();
}
