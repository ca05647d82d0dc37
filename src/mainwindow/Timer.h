#pragma once
// The main window: the tabs of the timers, the panel of the selected timer, the status bar
// and the per-second tick that drives the timer engine. One instance, F_Timer, lives from
// program start to end; it owns the engine, the alarm player and the analog clock.
#include <QWidget>
#include <array>
#include <memory>

#include "timer/CTime.h"
#include "timer/TimerList.h"

class QLineEdit;
class QMenu;
class QMenuBar;

namespace analogclock {
class TAnalogClock;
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
class WindowTimer;
}  // namespace platform

class TF_Timer : public QWidget, public timer::TimerEvents {
    Q_OBJECT
public:
    // The height of the timer panel whatever the number of tab rows.
    static constexpr int PanelGamenHeight = 410;
    static constexpr int DesignedWidth = 645;
    static constexpr int DesignedHeight = 510;
    static constexpr const char* WindowCaption = "Plovenix    Ver.1.21 (test)     2013.06.10";

    // Builds the controls as designed, then runs FormCreate. Sets F_Timer to this window.
    explicit TF_Timer(QWidget* parent = nullptr);
    // Runs FormDestroy; clears F_Timer.
    ~TF_Timer() override;

    // --- the main window's state ---
    bool ResizeGuard = true;                       // the next resize notification is skipped (FixHeight)
    bool StayOnTopFlag = false;                    // the window is top-most by StayOnTop
    bool HiddenFlag = false;                       // hidden to the task tray: the tick does no display work
    std::array<timer::Sec, 4> StopWatchStart{};    // [1]..[3]: start second, 0 = not running
    std::unique_ptr<timer::TTimerList> TimerList;  // the engine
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
    // Keeps Panel_Gamen 410 pixels high after the number of tab rows may have changed.
    void FixHeight();

    // --- event handlers ---
    void FormCreate();
    void FormDestroy();
    void FormResize();
    void Timer1Timer();
    void TabControl1Change();

    // --- engine events (timer::TimerEvents) ---
    void TimeUp(int index, int alarmType) override;
    void AlarmOver() override;
    void Jihou() override;

    // --- texts built from a record ---
    // The state word of the state box and the tab captions.
    static QString StateWord(const timer::TTimerRec& rec, bool english);
    // "[T] 新規 00:00:00" and the like.
    static QString TabCaption(const timer::TTimerRec& rec, bool english);

    // --- controls, named as designed (the objectName of each is the same) ---
    QMenuBar* MainMenu1 = nullptr;
    platform::MenuItem *MM_File, *MM_Load, *MM_Save, *N5, *MM_DeleteAll_TimerList, *N2, *MM_Exit;
    platform::MenuItem *MM_Set, *MM_TabButton, *MM_TabWidth, *N3, *MM_Jihou, *MM_Jihou1, *MM_Jihou2, *MM_Jihou3,
        *MM_Jihou4, *MM_Jihou5, *MM_Jihou6, *MM_Jihou7, *MM_Jihou8, *MM_Jihou9, *N1, *MM_Hdd_NoSleep, *N4, *MM_FormMove,
        *N6, *MM_Language, *MM_Language0, *MM_Language1;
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
    platform::WindowTimer* Timer1 = nullptr;  // 500 ms: the engine's tick
    platform::WindowTimer* Timer2 = nullptr;  // 200 ms: the Ctrl+Alt poll

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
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

    platform::SpeedButton* newSpeedButton(QWidget* parent, const char* name, const QString& caption, QRect geometry);
    platform::StaticText* newStaticText(QWidget* parent, const char* name, const QString& caption, QRect geometry);
    platform::Label* newLabel(QWidget* parent, const char* name, const QString& caption, QPoint pos);
    platform::Panel* newPanel(QWidget* parent, const char* name, QRect geometry);
    platform::MenuItem* newMenuItem(QMenu* menu, const char* name, const QString& caption);
};

// The main window; nullptr before it is created and after it is destroyed.
extern TF_Timer* F_Timer;
