#pragma once
// The HDD sleep-prevention window: the fixed disks of this machine with a check mark each, the
// saved list of disks to keep awake ("NoSleep_HddList.dat"), and the sleep prevention itself,
// which touches every chosen disk once per interval (1 to 99 minutes) with a small folder or
// file operation in its root so that the disk does not spin down.
//
// The window is made once at program start, after the main window, the debug window and the
// memo window, and lives hidden until the main window's menu shows it. Closing it only hides
// it; a running sleep prevention goes on. Its captions are the same in both languages.
//
// Most runs never open it, so its controls are made when it is first shown (or BuildControls is
// called). Its state lives in State whether or not they exist: the logic changes State, the
// controls show State's changes from the moment they are made, and what the user does with
// them goes back into State. No handler needs to know whether the controls are there.
#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "nosleep/DiskDriveList.h"
#include "nosleep/Hdd_NoSleepState.h"

class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;

namespace platform {
class Bevel;
class Label;
class MenuItem;
class Panel;
class SpeedButton;
class StaticText;
class StatusBar;
class WindowTimer;
}  // namespace platform

// What the window shows in the main window: the check mark of its menu item MM_Hdd_NoSleep
// and the text of its third status panel. The main window passes these when it makes the
// window; both are called during the window's creation already.
struct THddNoSleepMainView {
    std::function<void(bool checked)> SetMenuChecked;
    std::function<void(const QString& text)> SetStatusText;
};

class TF_Hdd_NoSleep final : public QWidget {
    Q_OBJECT
public:
    // The dummy folder in a chosen drive's root; the dummy file is this name followed by ".txt".
    static constexpr const char* DummyName = "Plovenix_NoSleep_DummyFile";
    // The second line of the dummy file; the first is the stamp of the pass that wrote it.
    static constexpr const char* DummyText = "Plovenix NoSleep dummy file";
    static constexpr const char* ListFileName = "NoSleep_HddList.dat";
    static constexpr const char* Section = "Hdd_NoSleep";

    // Sets F_Hdd_NoSleep, then runs FormCreate without making the controls: loads the saved list,
    // reads the settings and starts the sleep prevention when automatic start is on (otherwise
    // shows the stopped state in both windows). The window stays hidden. The drives are surveyed
    // when the window is first shown or a start needs them, whichever comes first; until then
    // NowPCDrives is empty. Errors on the way are shown in the general error box and end
    // FormCreate there (and then nothing is surveyed until "ドライブ情報を更新").
    explicit TF_Hdd_NoSleep(THddNoSleepMainView mainView = {}, QWidget* parent = nullptr);
    // Writes nothing; a running sleep prevention simply ends.
    ~TF_Hdd_NoSleep() override;

    // --- for the main window ---
    // True while the sleep prevention runs (Timer1 enabled, State.Running()).
    bool Running() const;
    // "HDDのSleep防止": shows the window with its first page in front.
    void ShowWindow();
    // Makes the controls below, shows State in them and lets them follow it from then on;
    // nothing when they exist. Showing the window calls it; until then the control members are null.
    void BuildControls();
    // The names a screen reader gives the controls whose caption is an arrow or a number.
    void nameForScreenReaders();
    bool ControlsBuilt() const { return PageControl1 != nullptr; }

    // --- state ---
    // The check marks, the interval, the access type, automatic start, the run and the status text.
    THddNoSleepState State;
    // The last survey; record i is line i of the check list. Its records' NoSleep are the drives
    // of the run (set from State's marks at every start).
    nosleep::TDiskDriveList NowPCDrives;
    nosleep::TDiskDriveList NoSleepHddDrives;  // the saved list; record i is line i of the list box
    std::vector<std::string> DummyFileLines;   // what the dummy file holds, refilled by every pass
    // The interval in minutes, 1 to 99 (shown as the caption of St_Time).
    int Interval() const { return State.Interval(); }
    // The access type 1, 2 or 3 (the checked item of PopupMenu_HddNoSleep).
    int AccessType() const { return State.AccessType(); }
    // The length of one interval minute in milliseconds; tests shorten it to see Timer1 fire.
    int MinuteMs = 60000;

    // --- operations ---
    // Empties the check list, surveys the fixed disks, checks those in the saved list, shows
    // them and selects the first line. Decoding errors of the saved list are raised. Also what
    // the first showing and the first start run when the window's creation left the survey to them.
    void ShowDriveList();
    // Shows the saved list and selects the first line. A line that cannot be decoded raises its
    // error; the lines before it stay shown.
    void ShowNoSleepHddList();
    // Reads the "Hdd_NoSleep" section of "Plovenix.ini": automatic start, interval (cut to 1
    // to 99, default 6) and access type (1 to 3, anything else 1). No file or section gives
    // the defaults. Throws platform::EFOpenError when the file exists but cannot be read.
    void LoadNoSleepSettings();
    // Writes the three keys into the settings file, keeping everything else in it.
    // Throws platform::EFOpenError / EFCreateError; the file is then as it was.
    void SaveNoSleepSettings();
    // Replaces the saved list by the lines of the list file; with no file the saved list
    // becomes empty. Throws platform::EFOpenError and decoding errors (see ShowNoSleepHddList).
    void LoadNoSleepList();
    // Writes the saved list to the list file, replacing it atomically.
    // Throws platform::EFCreateError; the file is then as it was.
    void SaveNoSleepList();
    // One access pass: for every checked drive of the last survey, in order, the operation of
    // the access type in its root and one debug-log line. The first failing operation raises
    // its error and ends the pass: later drives are not touched, the failing one is not logged.
    void NoSleepAccess();

    // --- event handlers ---
    void FormCreate();
    void FormShow();
    void SpB_DriveUpdateClick();
    void SpB_NoSleepList_LoadClick();
    void SpB_NoSleepList_SaveClick();
    void SpeedButton1Click();
    void SpB_DriveList_UpClick();
    void SpB_DriveList_DownClick();
    void SpB_DriveList_ChreckClick();
    void SpB_NoSleepHddList_UpClick();
    void SpB_NoSleepHddList_DownClick();
    void Button1Click();
    // The start and stop button: starts when it went down, stops when it went up.
    void SpB_HddNoSleepRunClick();
    void SpB_TimeUpClick();
    void SpB_TimeDownClick();
    void SpB_StartUp_NoSleepClick();
    void PM_NoSleepAccessType1Click();
    void PM_NoSleepAccessType2Click();
    void PM_NoSleepAccessType3Click();
    // A pass; a failure is reported once in the general error box, and while that box is
    // open further failures only go to the debug log. The timer keeps running.
    void Timer1Timer();

    // --- controls, named as designed (the objectName of each is the same) ---
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet_NowPC = nullptr;
    QWidget* TabSheet_NoSleepHddList = nullptr;
    platform::StatusBar* StatusBar1 = nullptr;

    platform::Panel* Panel2 = nullptr;
    platform::Bevel* Bevel1 = nullptr;
    platform::Label *Label1 = nullptr, *Label4 = nullptr, *Label14 = nullptr;
    platform::StaticText* St_Time = nullptr;
    platform::SpeedButton *SpB_TimeUp = nullptr, *SpB_TimeDown = nullptr;
    platform::SpeedButton *SpB_DriveUpdate = nullptr, *SpB_StartUp_NoSleep = nullptr, *SpB_HddNoSleepRun = nullptr;
    platform::StaticText* StaticText_State = nullptr;
    QPushButton* Button1 = nullptr;
    platform::Panel* Panel4 = nullptr;
    platform::Label *Label2 = nullptr, *Label3 = nullptr, *Label7 = nullptr, *Label13 = nullptr, *Label5 = nullptr,
                    *Label6 = nullptr;
    QListWidget* CheckListBox_DriveList = nullptr;
    platform::Panel* Panel7 = nullptr;
    platform::SpeedButton *SpB_DriveList_Up = nullptr, *SpB_DriveList_Down = nullptr, *SpB_DriveList_Chreck = nullptr;

    platform::Panel* Panel3 = nullptr;
    platform::Panel* Panel5 = nullptr;
    platform::Label *Label9 = nullptr, *Label8 = nullptr, *Label11 = nullptr, *Label10 = nullptr, *Label12 = nullptr;
    QListWidget* ListBox_NoSleepHddList = nullptr;
    platform::Panel* Panel6 = nullptr;
    platform::SpeedButton *SpB_NoSleepHddList_Up = nullptr, *SpB_NoSleepHddList_Down = nullptr, *SpeedButton1 = nullptr;
    platform::SpeedButton *SpB_NoSleepList_Save = nullptr, *SpB_NoSleepList_Load = nullptr;

    QMenu* PopupMenu_HddNoSleep = nullptr;
    platform::MenuItem *PM_NoSleepAccessType1 = nullptr, *PM_NoSleepAccessType2 = nullptr,
                       *PM_NoSleepAccessType3 = nullptr;

    platform::WindowTimer* Timer1 = nullptr;

    // Makes the controls and makes the survey the creation left, before the window appears.
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createNowPCPage();
    void createHddListPage();
    void createPopupMenu();
    void connectHandlers();

    // --- the controls as views of State (only ever called once they exist) ---
    // Shows the whole of State once, when the controls are made; connectView keeps them in step.
    void showState();
    void connectView();
    // The check list: the lines of the survey State has marks for, each checked as its mark.
    void fillDriveList();
    // The saved list box: the lines of NoSleepHddDrives up to the first that cannot be decoded,
    // line `select` (cut to the lines shown) selected; none for -1. False when a line cut it short.
    bool fillSavedList(int select);
    void showAutoStart(bool on);
    // The look of a run in the window: the button down and its colour, the locked controls,
    // the state text.
    void showRun(bool running);
    void showInterval(int minutes);
    void showAccessType(int type);
    // The seven controls a run locks: the check list, the interval buttons, the survey
    // button and the three buttons beside the check list.
    void setRunLocked(bool locked);

    // Starts when State says running, else stops.
    void RunOrStop();
    void Start();
    void Stop();
    void setMainMenuChecked(bool checked);
    void setMainStatusText(const QString& text);
    // Moves the selection of a list by one line as the arrow buttons do.
    static void moveSelection(QListWidget* list, int step);
    // Runs op; a failure goes to the general error box. True on success.
    bool reporting(const std::function<void()>& op);
    // The general error box.
    static void showError(const QString& text);
    // A failed pass: the error box, or only the debug log while an error box is open.
    void reportPassError(const QString& text);

    THddNoSleepMainView MainView;
    bool Placed = false;  // centred on the screen at its first showing
    // The creation's survey has not been made yet: made by the first showing or the first start.
    bool SurveyOwed = false;
};

// The one sleep-prevention window, or nullptr before it is made and after it is gone.
extern TF_Hdd_NoSleep* F_Hdd_NoSleep;
