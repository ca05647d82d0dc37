// The sleep prevention itself: start and stop, the access pass, the interval and access type,
// and the window's section of the settings file.
#include <QListWidget>
#include <algorithm>
#include <exception>

#include "files/IniFile.h"
#include "files/Settings.h"
#include "nosleep/Hdd_NoSleep.h"
#include "platform/DummyFile.h"
#include "platform/Errors.h"
#include "platform/qt/desktop/Application.h"
#include "platform/qt/controls/Fonts.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/SpeedButton.h"
#include "platform/qt/controls/StaticText.h"
#include "platform/qt/controls/StatusBar.h"
#include "platform/qt/desktop/WindowTimer.h"
#include "timer/CTime.h"
#include "windows/Debug.h"

namespace {

const QColor StoppedColor = platform::colors::rgb(255, 128, 192);

void debugLog(const std::string& line)
{
    if (F_Debug != nullptr) F_Debug->DebugLog(line);
}

}  // namespace

bool TF_Hdd_NoSleep::Running() const { return Timer1->enabled(); }

void TF_Hdd_NoSleep::SpB_HddNoSleepRunClick()
{
    State.SetRunning(SpB_HddNoSleepRun->down());
    RunOrStop();
}

void TF_Hdd_NoSleep::RunOrStop()
{
    if (State.Running())
        Start();
    else
        Stop();
}

void TF_Hdd_NoSleep::showRun(bool running)
{
    SpB_HddNoSleepRun->setDown(running);
    SpB_HddNoSleepRun->setFontColor(running ? platform::colors::Blue : platform::colors::Red);
    setRunLocked(running);
    StaticText_State->setCaption(running ? QStringLiteral("動作中") : QStringLiteral("停止"));
    StaticText_State->setColor(running ? platform::colors::Aqua : StoppedColor);
}

void TF_Hdd_NoSleep::Start()
{
    setMainMenuChecked(true);

    try {
        // A start before the window was ever shown (the automatic start) surveys here, so the
        // saved drives are checked exactly as they would be in the window.
        if (SurveyOwed) ShowDriveList();
        // The check marks choose the drives of this run.
        auto& drives = NowPCDrives.DriveL;
        for (int i = 0; i < drives.Count(); ++i) {
            drives.SelectRec(i);
            drives.Current.NoSleep = State.IsChosen(i);
            drives.StoreRec();
        }
        NoSleepHddDrives.AddNoSleep(drives.Text());
        SaveNoSleepList();
        ShowNoSleepHddList();
    } catch (const std::exception& e) {
        // Nothing runs without the saved list, so the window must not say it does: back to the
        // stopped state, then the reason. Pressing the button again repeats the attempt.
        State.SetRunning(false);
        Stop();
        showError(QString::fromUtf8(e.what()));
        return;
    }

    Timer1->setInterval(State.Interval() * MinuteMs);
    Timer1->setEnabled(true);  // the next pass one full interval from now
    QString failure;
    try {
        NoSleepAccess();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // Running from here on whatever the first pass met, and shown so.
    const QString letters = QString::fromStdString(NowPCDrives.NoSleepLetters());
    State.SetStatusText(QStringLiteral(" No Sleep [ON] : ") + letters);
    setMainStatusText(QStringLiteral(" NoSleep[ON]: ") + letters);
    if (!failure.isEmpty()) reportPassError(failure);
}

void TF_Hdd_NoSleep::Stop()
{
    setMainMenuChecked(false);
    Timer1->setEnabled(false);
    State.SetStatusText(QStringLiteral(" No Sleep [OFF]"));
    setMainStatusText(QStringLiteral(" NoSleep[OFF]"));
}

void TF_Hdd_NoSleep::setRunLocked(bool locked)
{
    for (QWidget* w : std::initializer_list<QWidget*>{CheckListBox_DriveList, SpB_TimeUp, SpB_TimeDown, SpB_DriveUpdate,
                                                      SpB_DriveList_Up, SpB_DriveList_Down, SpB_DriveList_Chreck})
        w->setEnabled(!locked);
}

void TF_Hdd_NoSleep::NoSleepAccess()
{
    const std::string stamp = timer::DateTimeText(timer::Now());
    DummyFileLines = {stamp, DummyText};
    auto& drives = NowPCDrives.DriveL;
    for (int i = 0; i < drives.Count(); ++i) {
        drives.SelectRec(i);
        if (!drives.Current.NoSleep) continue;
        // An unmounted disk leaves its mount point behind as an empty folder on the system disk:
        // writing there would keep the wrong disk awake and hide a file under the drive once it
        // is mounted again. So the root must still hold the volume the survey found, or the pass
        // ends here as for any drive that is no longer there.
        if (!NowPCDrives.StillMounted(drives.Current))
            throw platform::Error("ドライブ " + drives.Current.Drive +
                                  " はもうありません。調べたときのボリュームがそこにマウントされていないため、書き込みませんでした。");
        const std::string dummy = drives.Current.Drive + DummyName;
        // Read for every drive, so a type chosen while running applies from the next one on.
        switch (AccessType()) {
            case 1:
                platform::createFolder(dummy);
                platform::removeFolder(dummy);
                break;
            case 2:
                platform::writeDummyFile(dummy + ".txt", DummyFileLines);
                platform::deleteFile(dummy + ".txt");  // a file left behind does no harm
                break;
            case 3:
                platform::writeDummyFile(dummy + ".txt", DummyFileLines);
                break;
            default:
                break;
        }
        debugLog(stamp + " NoSleep " + dummy + "   Timer.interval=" + std::to_string(Timer1->interval()));
    }
}

void TF_Hdd_NoSleep::Timer1Timer()
{
    try {
        NoSleepAccess();
    } catch (const std::exception& e) {
        reportPassError(QString::fromUtf8(e.what()));
    }
}

void TF_Hdd_NoSleep::reportPassError(const QString& text)
{
    auto* app = platform::Application::instance();
    // Nobody may be at the machine: one box, and no pile of them behind it.
    if (app != nullptr && app->errorBoxOpen()) {
        debugLog(timer::DateTimeText(timer::Now()) + " NoSleep エラー: " + text.toStdString());
        return;
    }
    showError(text);
}

void TF_Hdd_NoSleep::showInterval(int minutes)
{
    St_Time->setCaption(QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0')));
}

void TF_Hdd_NoSleep::SpB_TimeUpClick() { State.SetInterval(State.Interval() + 1); }
void TF_Hdd_NoSleep::SpB_TimeDownClick() { State.SetInterval(State.Interval() - 1); }

void TF_Hdd_NoSleep::showAccessType(int type)
{
    platform::MenuItem* items[] = {PM_NoSleepAccessType1, PM_NoSleepAccessType2, PM_NoSleepAccessType3};
    items[type - 1]->setChecked(true);
}

void TF_Hdd_NoSleep::PM_NoSleepAccessType1Click() { State.SetAccessType(1); }
void TF_Hdd_NoSleep::PM_NoSleepAccessType2Click() { State.SetAccessType(2); }
void TF_Hdd_NoSleep::PM_NoSleepAccessType3Click() { State.SetAccessType(3); }

void TF_Hdd_NoSleep::SpB_StartUp_NoSleepClick() { State.SetAutoStart(SpB_StartUp_NoSleep->down()); }

void TF_Hdd_NoSleep::showAutoStart(bool on)
{
    SpB_StartUp_NoSleep->setDown(on);
    SpB_StartUp_NoSleep->setFontColor(on ? platform::colors::Blue : platform::colors::Red);
}

void TF_Hdd_NoSleep::LoadNoSleepSettings()
{
    // The main window read the same file just before: an unreadable one was reported there.
    const files::TIniFile ini = files::ReadSettingsForLoad();
    State.SetAutoStart(ini.ReadBool(Section, "AutoStart", false));
    State.SetInterval(ini.ReadInteger(Section, "Interval_min", THddNoSleepState::DefaultInterval));
    // Anything but 2 or 3 is 1.
    State.SetAccessType(ini.ReadInteger(Section, "AccessType", 1));
}

void TF_Hdd_NoSleep::SaveNoSleepSettings()
{
    files::TIniFile ini(files::SettingsFileName());
    ini.WriteInteger(Section, "AutoStart", State.AutoStart() ? 1 : 0);
    ini.WriteInteger(Section, "Interval_min", State.Interval());
    ini.WriteInteger(Section, "AccessType", State.AccessType());
    ini.UpdateFile();
}

void TF_Hdd_NoSleep::setMainMenuChecked(bool checked)
{
    if (MainView.SetMenuChecked) MainView.SetMenuChecked(checked);
}

void TF_Hdd_NoSleep::setMainStatusText(const QString& text)
{
    if (MainView.SetStatusText) MainView.SetStatusText(text);
}
