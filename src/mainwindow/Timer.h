#pragma once
// The main window: the tabs of the timers, the panel of the selected timer, the status bar
// and the per-second tick that drives the timer engine. One instance, F_Timer, lives from
// program start to end; it owns the engine, the alarm player and the analog clock.
#include <QMessageBox>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/TimerCore.h"
#include "timer/CTime.h"
#include "timer/TimerList.h"

class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QMoveEvent;
class QScreen;
class QTimer;
class TQuickEntry;

namespace analogclock {
class TAnalogClock;
}

namespace sound {
class TAlarmFiles;
class TBeepAlarm;
}

namespace core {
class SleepWatch;
}

namespace platform {
class Bevel;
class DropDownList;
class Label;
class MenuItem;
class Panel;
class QtImage;
class SpeedButton;
class StaticText;
class StatusBar;
class TabControl;
class SoundDecoder;
class ToneOutput;
class WindowTimer;
class CtrlAltWatch;
class TrayHostWatch;
class Notifier;
namespace accessible {
class Alert;
}
}  // namespace platform

class TF_Timer : public QWidget, public core::TimerView {
    Q_OBJECT
public:
    // The height of the timer panel whatever the number of tab rows.
    static constexpr int PanelGamenHeight = 410;
    static constexpr int DesignedWidth = 645;
    static constexpr int DesignedHeight = 510;
    // Timer1 fires when the wall clock reaches this millisecond of its second. The time base's
    // seconds are the wall clock's and begin at its full second; 5 ms later the engine reads the
    // new second for sure (a wake-up a hair early finds the old one and fires again at once).
    static constexpr int TickAtMs = 5;
    // The timers themselves: the list with identities, the tick, snoozes and notices. Made first and
    // kept to the end; the window is one of its views.
    std::unique_ptr<core::TimerCore> Core;
    static constexpr const char* WindowCaption = "Plovenix    Ver.1.21 (test)     2013.06.10";

    // Builds the controls as designed, then runs FormCreate. Sets F_Timer to this window.
    explicit TF_Timer(QWidget* parent = nullptr);
    // Runs FormDestroy; clears F_Timer.
    ~TF_Timer() override;

    // --- the main window's state ---
    bool ResizeGuard = true;                       // the next resize notification is skipped (FixHeight)
    bool StayOnTopFlag = false;                    // the window is top-most by StayOnTop
    bool HiddenFlag = false;                       // hidden to the task tray: the tick does no display work
    QPoint HiddenAt;                               // where the client area was when the window was hidden
    bool HiddenAtKnown = false;
    std::array<timer::Sec, 4> StopWatchStart{};    // [1]..[3]: start second, 0 = not running
    timer::TTimerList* TimerList = nullptr;        // the engine (Core->Engine)
    std::unique_ptr<analogclock::TAnalogClock> AnalogClock;
    std::array<platform::MenuItem*, 10> JihouMenu{};  // [1]..[9]: MM_Jihou1..MM_Jihou9

    // --- operations ---
    // The per-second refresh: panel digits, time left, status bar, state box, every tab caption.
    void ShowTimer();
    // The set-up controls (mode and start/stop buttons, title, alarm lists, digits) from the
    // selected timer.
    void ShowTimerSettings();
    // Colours the two setting panels and enables the one of the current mode (none while locked).
    void SetModePanels();
    // True when the English captions are chosen (the Tag of MM_Language is not 0).
    bool IsEnglish() const;
    // Writes a freshly initialised timer (alarm type 2, 30 alarm seconds) into the selected tab.
    void InitializeTimer();
    // Keeps Panel_Gamen 410 pixels high after the number of tab rows may have changed; rows beyond
    // what the screen's height holds scroll in the tab area.
    void FixHeight();
    // Moves a window that is less than half on every screen onto the screen it overlaps most,
    // wholly inside it (overlapping none: the primary screen's top-left).
    void KeepOnScreen();
    // The window or the monitors came to rest after a change: the tab rows follow the height of
    // the window's own monitor below the window's top, and after a change of monitors the window
    // is kept on a screen.
    void FitToScreen();
    void ScreensChanged();
    static constexpr int ScreenFitDelayMs = 300;

    // --- event handlers ---
    void FormCreate();
    void FormDestroy();
    void FormResize();
    void Timer1Timer();
    void TabControl1Change();

    // --- the core's calls (core::TimerView) ---
    // Brings the timed-up timer before the user: forced display at once, its tab selected (once no box
    // of the program is open), the debug log, the spoken alert.
    void showTimeUp(int index, const timer::TTimerRec& rec) override;
    void playSound(int soundType, bool timeUp) override;
    void silence() override;
    void alarmsOver() override;
    void beforeSecond() override;
    void secondProcessed() override;
    platform::Notice timeUpNotice(const timer::TTimerRec& rec) override;
    platform::Notice warningNotice(const timer::TTimerRec& rec) override;
    int placeForNewTimer() override;
    void timerInserted(int index) override;
    void timerRemoved(int index) override;
    void log(const QString& text) override;
    int soundCount() const override;
    // A time-up whose tab could not be selected while a box was open: selected when the box is gone.
    timer::TimerId PendingTimeUpTab = timer::NoTimer;
    // The identity of the timer of the selected tab.
    timer::TimerId SelectedId() const;
    // Selects the tab of a timer from code (no tab-change events) and shows its settings.
    void SelectTimer(timer::TimerId id);

    // --- time-up and forced display ---
    // Brings the window back (from the tray too) where the user left it, raises it and makes it
    // top-most; the stop button turns red and bold. Safe to call while already top-most. Only with
    // takeFocus (the user's own acts) is it activated: a time-up leaves the keyboard where it is.
    void StayOnTop(bool takeFocus = false);
    // Ends the top-most state and gives the stop button its normal look. Safe to call at any time.
    void EndStayOnTop();
    // The alarm-stop button: logs, silences the alarm and ends the forced display.
    void SpB_StopClick();
    // Tells the user that a sound could not be played, with the reason: for every time-up whose
    // sound could not be made (once its first step has been tried), and once per failure of the
    // output for any other sound (the time signal). Run after every processed second.
    void ReportToneFault();
    // The notice itself: the debug log, the error output, and the tray's message where there is a
    // tray, else a box in front of the main window that blocks nothing and closes by itself when
    // a later alarm sounds.
    void ShowNoSoundNotice(const QString& reason);
    std::uint64_t ToneFaultShown = 0;  // the failure already told
    // The output's step count when the latest time-up sound was started; empty once it is known
    // whether that sound could be made.
    std::optional<std::uint64_t> TimeUpSoundSteps;
    QPointer<QMessageBox> NoSoundBox;
    // Counts the time-up sounds started; the box closes only for an alarm that began after it was shown
    // (a sound file that could not be played is told as its own time-up starts, and the built-in
    // sound that stands in for it must not take that notice away).
    std::uint64_t TimeUpSerial = 0;
    std::uint64_t NoSoundBoxTimeUp = 0;
    // The one alarm player, made in FormCreate and freed in FormDestroy after the engine.
    std::unique_ptr<platform::ToneOutput> ToneOut;  // what BeepAlarm plays on, unless a test gave its own
    std::unique_ptr<sound::TBeepAlarm> BeepAlarm;
    platform::ToneOutput* Tones = nullptr;  // the output BeepAlarm plays on (ToneOut or the test's)
    // Test seam: when set, the next window's alarm player plays on this output (not owned;
    // it must outlive that window) instead of the system's speaker.
    static platform::ToneOutput* ToneOutputForNextWindow;

    // --- the start ---
    // The tick is held from the window's creation until every file the program reads at start
    // has been read: a box that a start-up read opens (an unreadable file, say) lets no second
    // be processed and no list be written behind it. The program entry sets HoldTickAtStart and
    // ends the hold once all windows are made; a window made on its own ends it after FormCreate.
    static bool HoldTickAtStart;
    void EndStartUp();
    // --- the user's sound files, volume and fade-in ---
    std::unique_ptr<platform::SoundDecoder> SoundDecoder;
    std::unique_ptr<sound::TAlarmFiles> AlarmFiles;  // the list after the twelve built-in sounds
    // Sets the player on `type` and starts it. A listed sound file plays from its decode made earlier;
    // one that cannot be played now gives the built-in fallback sound and the no-sound notice naming
    // the file and the reason.
    void StartAlarmSound(int type);
    // Decodes ahead the files of the running timers and of the selected alarm item; run before every
    // engine pass, so a time-up only has to hand the samples over.
    // The tick asks only when the list changed (a timer started) or another item was chosen since.
    void PrepareAlarmFiles(bool onlyWhenChanged = false);
    std::uint64_t AlarmFilesPreparedChanges = ~std::uint64_t{0};
    int AlarmFilesPreparedItem = -1;
    // The items after the twelve built-in sounds: one per file (its name), then "音声ファイルを追加…".
    void FillAlarmFileItems();
    // The item index of "音声ファイルを追加…".
    int AddSoundFileIndex() const;
    // Whether the alarm list shows an item for the type (a built-in sound or a place that holds a file).
    bool AlarmItemShown(int type) const;
    // "音声ファイルを追加…" chosen: the file dialog, then the file is read on the decoding thread and,
    // unless refused with a box naming the file and the reason, added to the list and chosen for the timer
    // that was selected (when it still is). The window goes on meanwhile.
    void AddSoundFile();
    // "音声ファイルを一覧から外す" → a file: taken off the list, its place kept empty; the timers that used
    // it get the built-in fallback sound, every other timer keeps its file.
    void RemoveAlarmFile(int index);
    // Looks, while a file is read for the user (an add, a file just chosen), whether its reading is over,
    // and finishes that: the add, or the box of a chosen file that cannot be played.
    void SoundFileWatchTick();
    QTimer* SoundFileWatch = nullptr;
    timer::TimerId AddingForId = timer::NoTimer;  // the timer selected when the add began
    int ChosenSoundType = -1;  // a file type just chosen, whose reading is awaited
    void WatchSoundFiles();
    void ShowAlarmFileRemoveMenu();
    void MM_VolumeClick(int percent);
    void MM_FadeInClick();
    // Writes the sound keys of "Plovenix.ini" at once; a failure is reported.
    void SaveSoundSettings();
    // "ファイル名: 理由" for the user.
    QString SoundFileReason(const std::string& file, int problem, const std::string& detail) const;
    void connectSoundHandlers();

    // --- timer editing commands (the panel of the selected timer) ---
    // Changes or starts the selected countdown by step seconds (see the adjust buttons).
    void AdjustTimer(std::int32_t step);
    void SpB_TimeUpDown_Hour_Click(platform::SpeedButton* sender);
    void SpB_TimeUpDown_Min_Click(platform::SpeedButton* sender);
    void SpB_TimeUpDown_Sec_Click(platform::SpeedButton* sender);
    // Both mode buttons; refused with a warning box while the timer runs.
    void SpB_TimerClick();
    void SpB_TimerStartClick();
    void SpB_TimerStopClick();
    void SpB_MezamasiStartClick();
    void SpB_MezamasiStopClick();
    // The time-of-day start of the selected timer at setTime (seconds since midnight), with the
    // repeat as SpB_Mezamasi_Kurikaesi shows it; SpB_MezamasiStartClick takes it from the lists.
    void StartMezamasi(timer::Sec setTime);
    void SpB_Mezamasi_KurikaesiClick();
    void Comb_AlamChange();
    void Comb_AlamStopTimeChange();
    // Title, alarm sound and alarm length of the panel into the selected timer.
    void StoreTimerSettings();
    void SpB_Title_EditClick();
    // Enter (character 13) in the title box ends the editing.
    void Ed_TitleKeyPress(char16_t& key);
    // Before the user selects another tab: store the panel, end the title editing.
    void TabControl1Changing(bool& allowChange);
    void connectEditHandlers();

    // --- tab management ---
    void SpB_TimerAddClick();
    void SpB_TimerDeleteClick();
    void SpB_TimerInitializeClick();
    void SpB_Tab_Move_LeftClick();
    void SpB_Tab_Move_RightClick();
    void SpB_TimerAllStartClick();
    void SpB_TimerAllStopClick();
    void MM_DeleteAll_TimerListClick();

    // --- stopwatches ---
    // Any of the three stopwatch buttons; its Tag (1..3) chooses the stopwatch.
    void SpB_StopWatch1Click(platform::SpeedButton* sender);

    // --- debug menu and alarm test ---
    void Label_Mezamasi_nokoriDblClick();
    void Label_Alarm_nokoriDblClick();
    void MM_AlarmClick();
    void MM_ViewTimerListClick();
    void MM_DebugWindowClick();

    // --- timer list file, settings, language, memo and help ---
    // "読み込み" (Ctrl+L): replaces every timer with those of "Timer.dat", one tab each, tab 0
    // selected. Running countdowns and single alarms come back stopped; running daily alarms
    // aim at their next occurrence. No file: nothing happens. A file that cannot be read or
    // holds a line that is no timer line (or no line at all) is reported, naming the file and
    // the line; the timers and tabs then stay as they were.
    void LoadTimerList();
    // "保存" (Ctrl+S): writes every timer line to "Timer.dat", replacing it. A failed write is
    // reported ("ファイル … を作成できません"); the old file and the timers stay as they were.
    void SaveTimerList();
    // "Timer.dat" was there but a load of this run did not take it (too large, damaged, declined):
    // "保存" asks before it replaces the file.
    bool TimerFileUnread = false;
    // The last step of FormCreate: window place, tab look, time-signal interval and pitches,
    // and last the language, from "Plovenix.ini" (defaults for a missing file or key).
    void LoadSettings();
    // The first step of FormDestroy: writes the main window's keys into "Plovenix.ini", keeping
    // every other section. A failure is reported and never thrown.
    void SaveSettings();
    // Applies language n (0 Japanese, 1 English, anything else Japanese): the captions, the
    // alarm list, status panel 3, the language menu's check mark, then the current timer's
    // set-up controls. Hints stay Japanese. Tab captions follow at the next ShowTimer.
    void SetLanguage(int n);
    void MM_Language0Click();
    void MM_Language1Click();
    // "メモ": hides a showing memo, else opens it beside this window after the forced display ends.
    void MM_MemoClick();
    // "使い方": ends the forced display and lays the help window over this one.
    void MM_Help_FormClick();
    void connectFileHandlers();

    // --- time signal, task tray, screen lock and window commands ---
    // SpB_Jihou changed state: the time signal is on while the button is down.
    void SpB_JihouClick();
    // Any of MM_Jihou1..MM_Jihou9: checks it, takes its Tag as the interval, and keeps its number
    // (the digit ending its name) in MM_Jihou's Tag.
    void MM_Jihou1Click(platform::MenuItem* item);
    // Puts the icon into the task tray with the tip "Plovenix"; without a tray host it docks as
    // soon as one appears. Also the window icon.
    void AddTrayIcon();
    void RemoveTrayIcon();
    // The mouse on the tray icon: a left press brings the window to the front; nothing else acts.
    void TrayIconMessage(QSystemTrayIcon::ActivationReason reason);
    // "タイマー残り時間 hh:nn:ss" with the least time left of the running timers, or "Plovenix"
    // when none runs (or none ends within a day).
    QString TrayTip() const;
    // Sets the tray tip from the records; run at every processed second.
    void UpdateTrayTip();
    // SpB_Min, SpB_Min2 and the clock: closes the auxiliary windows and hides to the tray.
    void SpB_MinClick();
    // The window was minimized (by SpB_MinClick or its own minimize button): silences the alarm,
    // ends the forced display, hides the window so that only the tray icon remains.
    void ApplicationEvents1Minimize();
    // The window came back from minimized: the display work of the tick resumes.
    void ApplicationEvents1Restore();
    // Shows a window hidden to the tray, minimised or on another workspace again, where it was left
    // (raising the restore event when it was hidden); nothing when shown. With quiet (a time-up) the
    // window manager is told not to give it the focus.
    void RestoreFromTray(bool quiet = false);
    // Some time after the window manager minimised the window: hides it to the tray unless the window
    // is only kept on a workspace not in view.
    void MinimizedByWindowManager();
    static constexpr int MinimizeSettleMs = 150;
    // Every 200 ms while Ctrl and Alt are held (all the time where the keys cannot be watched):
    // both held bring the window to the front.
    void Timer2Timer();
    // Ctrl and Alt went down together (the window comes to the front at once, and Timer2 keeps
    // bringing it while they stay down) or one of them came up (Timer2 stops).
    void KeyWatchChanged(bool bothDown);
    // SpB_FormLock changed state: locks or unlocks the controls that change timers, and the menu.
    void SpB_FormLockClick();
    // Asks "Plovenixを終了しますか？" with Timer1 off; true when the answer is "はい(&Y)".
    bool FormCloseQuery();
    // The session manager's request at log-off or shut-down. Asks the question when `mayAsk`; true when the
    // answer was "いいえ(&N)" and the log-off is to be refused. Otherwise the settings are saved and the
    // window's close that the session brings next ends the program without a second question.
    bool SessionEndQuery(bool mayAsk);
    bool SessionEndAgreed = false;
    void MM_ExitClick();
    // Flips the check mark of "タブのボタン化" and draws the tabs to match.
    void MM_TabButtonClick();
    void MM_TabWidthClick();
    void MM_FormMoveClick();
    void MM_AboutClick();
    void MM_Hdd_NoSleepClick();
    // "ログイン時に起動": writes or removes the autostart entry; the check mark then shows
    // whether the entry exists, also when the menu opens after it was changed elsewhere.
    void MM_AutoStartClick(bool checked);
    void ShowAutoStartMark();
    void connectShellHandlers();
    // A tray host has started (again, after a restart of the desktop's panel): the icon docks into
    // it by itself; the log says so with "TaskTray_Add".
    void TrayHostStarted();
    platform::TrayHostWatch* TrayHost = nullptr;  // made with the first tray icon
    QSystemTrayIcon* TrayIcon = nullptr;
    timer::Sec TrayTipSecond = -1;  // the engine second the tray tip was last made for

    // --- texts built from a record ---
    // The state word of the state box and the tab captions.
    static QString StateWord(const timer::TTimerRec& rec, bool english);
    // "01:30:00": a length (time left, a countdown's set time), its hours not wrapped at a day.
    static QString LengthText(timer::Sec s);
    // "[T] 新規 00:00:00" and the like.
    static QString TabCaption(const timer::TTimerRec& rec, bool english);

    // --- controls, named as designed (the objectName of each is the same) ---
    QMenuBar* MainMenu1 = nullptr;
    platform::MenuItem *MM_File, *MM_Load, *MM_Save, *N5, *MM_DeleteAll_TimerList, *N2, *MM_Exit;
    platform::MenuItem *MM_Set, *MM_TabButton, *MM_TabWidth, *N3, *MM_Jihou, *MM_Jihou1, *MM_Jihou2, *MM_Jihou3,
        *MM_Jihou4, *MM_Jihou5, *MM_Jihou6, *MM_Jihou7, *MM_Jihou8, *MM_Jihou9, *N1, *MM_Hdd_NoSleep, *N4, *MM_FormMove,
        *N6, *MM_Language, *MM_Language0, *MM_Language1, *MM_AutoStart;
    // The sound group at the end of "設定": volume (25/50/75/100 %), fade-in, taking a file off the list.
    platform::MenuItem *N10 = nullptr, *MM_Volume = nullptr, *MM_Volume25 = nullptr, *MM_Volume50 = nullptr,
                       *MM_Volume75 = nullptr, *MM_Volume100 = nullptr, *MM_FadeIn = nullptr,
                       *MM_AlarmFileRemove = nullptr;
    platform::MenuItem *MM_Help, *MM_Help_Form, *MM_About;
    platform::MenuItem *MM_Debug, *MM_DebugWindow, *MM_ViewTimerList, *MM_Alarm;
    platform::MenuItem *N7, *MM_Memo;

    platform::Panel* Panel1 = nullptr;  // the 9-pixel strip under the menu
    platform::Bevel* Bevel1 = nullptr;
    platform::TabControl* TabControl1 = nullptr;
    platform::Bevel* Bevel5 = nullptr;  // the lowered strip between the tabs and the panel
    platform::Panel* Panel_Gamen = nullptr;

    platform::Label* Label_Title = nullptr;
    QLineEdit* Ed_Title = nullptr;
    platform::SpeedButton* SpB_Title_Edit = nullptr;
    platform::Label* Label_StopWatch = nullptr;
    platform::SpeedButton *SpB_StopWatch1, *SpB_StopWatch2, *SpB_StopWatch3;
    platform::StaticText* St_TimerState = nullptr;

    platform::Panel* Panel_Timer_Mezamasi_ModeChangi = nullptr;
    platform::SpeedButton *SpB_Timer, *SpB_Mezamasi;

    platform::Panel* Panel_Timer = nullptr;
    platform::Panel* Panel3 = nullptr;
    platform::Label *Label_Timer_SetData, *Label_Timer_TimeAdd, *Label_Timer_Nokori;
    platform::Panel* Panel2 = nullptr;
    platform::Label *Label_Timer_h, *Label_Timer_m, *Label_Timer_s;
    platform::Panel* Panel4 = nullptr;
    platform::StaticText *St_Set_Hour, *St_Set_Min, *St_Set_Sec;
    platform::StaticText *St_Hour, *St_Min, *St_Sec;
    // Hours: 17 "+10", 18 "+5", 19 "+1", 20 "00", 21 "-1"; minutes: 2 "+30", 3 "+10", 4 "+5",
    // 5 "+1", 6 "00", 7 "-1"; seconds: 8 "+30", 9 "+10", 10 "+5", 11 "00", 12 "-10".
    platform::SpeedButton *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5, *SpeedButton6, *SpeedButton7;
    platform::SpeedButton *SpeedButton8, *SpeedButton9, *SpeedButton10, *SpeedButton11, *SpeedButton12;
    platform::SpeedButton *SpeedButton17, *SpeedButton18, *SpeedButton19, *SpeedButton20, *SpeedButton21;
    platform::SpeedButton *SpB_TimerStart, *SpB_TimerStop;

    platform::Panel* Panel_Mezamasi = nullptr;
    platform::Label *Label_Mezamasi_h, *Label_Mezamasi_m, *Label_Mezamasi_nokori;
    platform::DropDownList *Comb_Hour, *Comb_Min;
    platform::StaticText* St_Mezamasi = nullptr;
    platform::SpeedButton *SpB_Mezamasi_Kurikaesi, *SpB_MezamasiStart, *SpB_MezamasiStop;

    platform::Panel* Panel_Alarm_msg = nullptr;
    platform::Label *Label_Alarm_Select, *Label_Alarm_Time, *Label_Alarm_nokori;
    platform::Panel* Panel_Alarm = nullptr;
    platform::DropDownList *Comb_Alam, *Comb_AlamStopTime;
    platform::StaticText* St_Alarm_Nokori = nullptr;

    platform::Bevel *Bevel2, *Bevel3, *Bevel4;  // the three groups of the right-hand column
    platform::SpeedButton *SpB_TimerAdd, *SpB_TimerInitialize, *SpB_TimerDelete;
    platform::SpeedButton *SpB_FormLock, *SpB_Jihou;
    platform::SpeedButton *SpB_TimerAllStart, *SpB_TimerAllStop;
    platform::SpeedButton *SpB_Tab_Move_Left, *SpB_Tab_Move_Right;

    platform::SpeedButton *SpB_Stop, *SpB_Min, *SpB_Min2;
    platform::QtImage* Image_AnalogClock = nullptr;

    platform::StatusBar* StatusBar1 = nullptr;
    platform::WindowTimer* Timer1 = nullptr;  // the engine's tick, at the start of every second
    platform::WindowTimer* Timer2 = nullptr;  // 200 ms: Ctrl+Alt held (a poll where keys cannot be watched)
    platform::CtrlAltWatch* KeyWatch = nullptr;

    // --- timers kept for the next start ("タイマーを次回起動時に復元") ---
    platform::MenuItem *N8 = nullptr, *MM_RestoreTimers = nullptr;
    // The check mark of the menu entry flips; the setting is written into "Plovenix.ini" at once.
    // Switched on, the list is written at once; switched off, the file goes at the next exit.
    void MM_RestoreTimersClick();
    // From LoadSettings: reads the setting; when it is on, brings back the timers of the restore
    // file (a damaged file is reported, kept aside under another name, and the one new timer
    // stays), then writes the list at every change from here on.
    void RestoreTimersAtStart();
    // Writes the restore file when the setting is on and the list (or the selected tab) changed
    // since the last write; always when force is set. A failed write is reported once until a
    // write succeeds again.
    void SaveRestoreFile(bool force = false);
    // From SaveSettings at exit: writes the list one last time, or removes the file when the
    // setting is off.
    void EndRestore();
    // What the last write held: the list as of this change count (TTimerL::Changes), and the tab.
    std::uint64_t RestoreWrittenChanges = 0;
    int RestoreWrittenTab = -1;
    // The restore file has been read at start (or found absent, or put aside whole): nothing
    // writes it before, whatever runs while a box of the start is open.
    bool RestoreSettled = false;
    std::string RestoreWrittenSnoozes;  // the snoozes the last write held (SnoozeKeyText)
    bool RestoreErrorShown = false;
    bool RestoreSwitchedOff = false;  // the setting says off (not merely missing): the file goes at exit

    // --- the time-up beyond the window: desktop notices, snooze, the one-minute notice ---
    platform::MenuItem *N9 = nullptr, *MM_Snooze = nullptr, *MM_Warn1Min = nullptr;
    QMenu* TrayMenu = nullptr;
    QAction *TrayStop = nullptr, *TraySnooze = nullptr;
    // Test seam: when set, the next window's notices go to this notifier (not owned; it must outlive
    // that window) instead of the desktop's notification service.
    static platform::Notifier* NotifierForNextWindow;
    // "[T] スヌーズ中 00:04:59": the tab of a snoozed timer, with the time until it rings again.
    static QString SnoozedCaption(const timer::TTimerRec& rec, timer::Sec left, bool english);
    // The snooze key, the tray menu's "スヌーズ": the alarms that sound now (or the one still shown)
    // stop and come back after the snooze time.
    void Snooze();
    void ShowSnoozeCaption();
    void LoadNotifySettings();
    void SaveNotifySettings();
    void MM_SnoozeClick();
    void MM_Warn1MinClick();
    void connectNotifyHandlers();
    // "曜日...": the days of the week of the selected time-of-day alarm.
    platform::MenuItem *N11 = nullptr, *MM_Days = nullptr;
    // The box of seven days, `days` checked; nullopt when cancelled.
    static std::optional<timer::WeekDays> ChooseDays(QWidget* parent, timer::WeekDays days, bool english);
    void MM_DaysClick();
    void connectDaysHandlers();
    // Sleep and resume (logind), and "タイマー動作中はスリープしない" ([Timer] KeepAwake).
    platform::MenuItem *N12 = nullptr, *MM_KeepAwake = nullptr;
    core::SleepWatch* Sleep = nullptr;
    platform::Notice lateTimeUpNotice(const timer::TTimerRec& rec, timer::Sec due, timer::Sec late) override;
    // Holds the sleep inhibitor while the setting is on and a timer runs or rings; releases it otherwise.
    void FollowKeepAwake();
    void MM_KeepAwakeClick();
    void connectSleepHandlers();

    // --- quick entry: a timer said in words (Ctrl+N, ファイル and the tray menu) ---
    platform::MenuItem* MM_QuickEntry = nullptr;
    TQuickEntry* QuickEntry = nullptr;
    void connectQuickEntry();
    void ShowQuickEntryCaption();

    // --- presets: "プリセット" (in 設定 and the tray menu), "現在のタイマーをプリセットに保存",
    // "プリセットを削除"; kept in the settings file (files/Presets.h) ---
    platform::MenuItem *N13 = nullptr, *MM_Presets = nullptr, *MM_PresetSave = nullptr, *MM_PresetDelete = nullptr;
    void connectPresets();
    // Refills the two lists from the settings file; a damaged line is told once, in the debug log.
    void ShowPresetMenus();
    // A new running timer from the preset of that name (nothing while the screen lock is on).
    void StartPresetNamed(const std::string& name);
    void MM_PresetSaveClick();
    void RemovePreset(const std::string& name);
    std::vector<std::string> PresetLinesTold;  // the damaged lines already told

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Minimize and restore of the window: hiding to the task tray and coming back.
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // The user's click on the window while a time-up keeps the keys off it (see StayOnTop).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Ctrl+Alt: the desktop-wide key watch and Timer2.
    void connectKeyWatch();
    // The keyboard beyond the controls: Esc, F10 and Alt for the menu bar; the time-up alert.
    void connectKeyboard();
    // Esc: the alarm-stop button, when there is a sound or a forced display to end.
    void EscapeKey();
    void RaiseTimeUpAlert(const timer::TTimerRec& rec);
    platform::accessible::Alert* TimeUpAlert = nullptr;
    // Design-time construction, split by area.
    void createMenu();
    void createFrame();
    void createTitleRow();
    void createModeButtons();
    void createTimerPanel();
    void createMezamasiPanel();
    void createAlarmPanels();
    void createRightColumn();
    void createBottomRow();
    void connectHandlers();

    // Places the menu, the strip, the tab control, the page inside it and the status bar for
    // the current client size; Panel_Gamen's height follows from it at once.
    void layoutWindow();
    void layoutTabPage();
    // The client height at which Panel_Gamen is 410 high with the current tab rows.
    int heightForPanel() const;
    // Limits the tab rows shown to those that keep the window's lower edge on its monitor.
    void fitTabRows();
    // The height the window manager's frame adds (a guess before the window is first shown).
    int frameExtraHeight() const;
    // The window with the window manager's frame, as far as it is known.
    QRect frameEstimate() const;
    // The monitor that holds most of the window.
    QScreen* ownScreen() const;
    // Follows moves of the window and changes of the monitors (FitToScreen).
    void connectScreens();
    QTimer* ScreenFit = nullptr;
    bool ScreensWereChanged = false;

    platform::SpeedButton* newSpeedButton(QWidget* parent, const char* name, const QString& caption, QRect geometry);
    platform::StaticText* newStaticText(QWidget* parent, const char* name, const QString& caption, QRect geometry);
    platform::Label* newLabel(QWidget* parent, const char* name, const QString& caption, QPoint pos);
    platform::Panel* newPanel(QWidget* parent, const char* name, QRect geometry);
    platform::MenuItem* newMenuItem(QMenu* menu, const char* name, const QString& caption);
    platform::MenuItem* newSubMenuItem(QMenu* menu, const char* name, const QString& caption);
};

// The main window; nullptr before it is created and after it is destroyed.
extern TF_Timer* F_Timer;
