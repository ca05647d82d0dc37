// The main window's life: creation, the tick at every second, destruction.
#include "mainwindow/Timer.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QResizeEvent>
#include <QTimer>

#include "files/FileNameEx.h"
#include "mainwindow/Captions.h"
#include "platform/qt/desktop/AppIcon.h"
#include "platform/qt/controls/DropDownList.h"
#include "platform/qt/controls/Fonts.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/MessageBox.h"
#include "platform/qt/desktop/Notifier.h"
#include "platform/qt/controls/QtCanvas.h"
#include "platform/qt/controls/SpeedButton.h"
#include "platform/qt/controls/TabControl.h"
#include "platform/qt/desktop/WindowTimer.h"
#include "platform/ToneOutput.h"
#include "platform/SoundFile.h"
#include "sound/AlarmFiles.h"
#include "sound/BeepAlarm.h"

#include "clock/AnalogClock.h"

TF_Timer* F_Timer = nullptr;

TF_Timer::TF_Timer(QWidget* parent) : QWidget(parent)
{
    F_Timer = this;
    setObjectName(QStringLiteral("F_Timer"));
    // The timers first: the tick that the frame aligns and every handler works on them.
    Core = std::make_unique<core::TimerCore>();
    Core->setView(this);
    TimerList = &Core->Engine;
    if (NotifierForNextWindow != nullptr) {
        Core->setNotifier(NotifierForNextWindow);
        NotifierForNextWindow = nullptr;
    }
    // Commands from outside: the window comes forward as after a click on the tray icon, or the
    // program ends as after "はい(&Y)" to its question.
    connect(Core.get(), &core::TimerCore::showRequested, this,
            [this] { TrayIconMessage(QSystemTrayIcon::Trigger); });
    connect(Core.get(), &core::TimerCore::quitRequested, this, [this] {
        SessionEndAgreed = true;
        close();
    });
    setFont(platform::proportionalFont(12));

    createMenu();
    createFrame();
    createTitleRow();
    createModeButtons();
    createTimerPanel();
    createMezamasiPanel();
    createAlarmPanels();
    createRightColumn();
    createBottomRow();
    // Hints and spoken names in one pass over the controls, as looking each name up in the whole
    // window is a noticeable part of the start; Japanese until the settings choose the language.
    for (QObject* o : findChildren<QObject*>()) {
        if (o->objectName().isEmpty()) continue;
        const std::string name = o->objectName().toStdString();
        if (const char* hint = captions::HintOf(name)) o->setProperty("toolTip", QString::fromUtf8(hint));
        if (const char* spoken = captions::SpokenNameOf(name, false))
            o->setProperty("accessibleName", QString::fromUtf8(spoken));
    }

    // Designed as 645 x 510 with the frame of the desktop it was made for (an 8-pixel border and
    // a 30-pixel caption). Here the width is the client's, so nothing is squeezed whatever the
    // frame; the least height is the designed client height. The window starts as tall as one
    // tab row needs.
    setMinimumSize(DesignedWidth, DesignedHeight - 38);
    resize(DesignedWidth, DesignedHeight - 38);
    layoutWindow();
    resize(width(), heightForPanel());
    layoutWindow();

    connectHandlers();
    connectShellHandlers();
    connectKeyWatch();
    connectFileHandlers();
    connectEditHandlers();
    connectSoundHandlers();
    connectNotifyHandlers();
    connectDaysHandlers();
    connectSleepHandlers();
    connectQuickEntry();
    connectPresets();
    connectKeyboard();
    FormCreate();
}

TF_Timer::~TF_Timer()
{
    FormDestroy();
    if (F_Timer == this) F_Timer = nullptr;
}

void TF_Timer::connectHandlers()
{
    connect(TabControl1, &platform::TabControl::change, this, &TF_Timer::TabControl1Change);
    connect(TabControl1, &platform::TabControl::layoutChanged, this, &TF_Timer::layoutTabPage);
    // hook: TabControl1Changing (store the settings, end title editing) lands with the
    // editing commands, as do the handlers of the panel's buttons and lists.
}

void TF_Timer::FormCreate()
{
    // Nothing ticks until the start's reading is over (see EndStartUp).
    Timer1->setHeld(true);
    // 1. The caption. 2. Double buffering: every Qt widget paints through a back buffer already.
    setWindowTitle(QString::fromLatin1(WindowCaption));
    // 3.
    ResizeGuard = true;
    HiddenFlag = false;
    // 4. The engine, holding one cleared timer (made with the core).
    TimerList->Reset();
    // 5.
    Comb_Alam->setItemIndex(0);
    Comb_AlamStopTime->setItemIndex(0);
    Comb_Hour->setItemIndex(0);
    Comb_Min->setItemIndex(0);
    // 6. The alarm player thread, started at once and idle.
    if (ToneOutputForNextWindow == nullptr) ToneOut = platform::systemToneOutput();
    Tones = ToneOutputForNextWindow ? ToneOutputForNextWindow : ToneOut.get();
    BeepAlarm = std::make_unique<sound::TBeepAlarm>(*Tones);
    ToneOutputForNextWindow = nullptr;
    //    The user's sound files, after the twelve built-in sounds of the alarm list.
    SoundDecoder = platform::systemSoundDecoder();
    AlarmFiles = std::make_unique<sound::TAlarmFiles>(*SoundDecoder);
    FillAlarmFileItems();
    // 7. The analog clock on Image_AnalogClock.
    AnalogClock = std::make_unique<analogclock::TAnalogClock>(*Image_AnalogClock);
    // 8. Tab 0 gets its defaults; this is the first display.
    InitializeTimer();
    // 9. The task-tray icon. The window's own icon now; the tray icon at the event loop's first
    //    turn, once the window has been sent to the screen: docking it asks the tray host and the
    //    session bus, some milliseconds the window's appearing need not wait for.
    setWindowIcon(platform::appIcon());
    QTimer::singleShot(0, this, [this] {
        if (TrayIcon == nullptr) AddTrayIcon();
    });
    // 10. The time-signal menu table, by the items' names.
    for (int n = 1; n <= 9; ++n) JihouMenu[n] = findChild<platform::MenuItem*>(QStringLiteral("MM_Jihou%1").arg(n));
    // Where the files are kept could not be set up, or a copy's files moved there: told once.
    for (const std::string& note : files::TakeDataFolderNotes())
        platform::messageBox(this, platform::BoxKind::Warning, QString::fromStdString(note));
    // 11. Window place, tab look, time-signal interval and tones, and last the language.
    LoadSettings();
    // The window's height follows its monitor; monitors that change keep it on a screen.
    connectScreens();
    if (!HoldTickAtStart) EndStartUp();
}

bool TF_Timer::HoldTickAtStart = false;

void TF_Timer::EndStartUp() { Timer1->setHeld(false); }

void TF_Timer::FormDestroy()
{
    SaveSettings();
    // No second is processed from here on, and the core no longer calls the window.
    Core->Tick->setEnabled(false);
    Core->setView(nullptr);
    // Waits until the worker has ended its current step.
    BeepAlarm.reset();
    AlarmFiles.reset();
    SoundDecoder.reset();
    Tones = nullptr;
    ToneOut.reset();
    AnalogClock.reset();
    RemoveTrayIcon();
}

void TF_Timer::Timer1Timer()
{
    Core->ProcessSecond();
}

void TF_Timer::beforeSecond()
{
    // Sound files of timers started since the last pass are read now, before a pass can end them.
    PrepareAlarmFiles(true);
}

void TF_Timer::secondProcessed()
{
    // A sound that could not be made is told once its first step has been tried.
    ReportToneFault();
    // The restore file follows every change of the timers (a write only when something changed).
    SaveRestoreFile();
    // A time-up that came while a box was open gets its tab now that the box is gone.
    if (PendingTimeUpTab != timer::NoTimer && !platform::anyModalBoxOpen()) {
        const timer::TimerId id = PendingTimeUpTab;
        PendingTimeUpTab = timer::NoTimer;
        if (StayOnTopFlag) SelectTimer(id);
    }
    if (HiddenFlag) return;
    ShowTimer();
    if (AnalogClock) AnalogClock->Paint();
    platform::SpeedButton* watches[4] = {nullptr, SpB_StopWatch1, SpB_StopWatch2, SpB_StopWatch3};
    for (int n = 1; n <= 3; ++n)
        if (StopWatchStart[n] != 0)
            watches[n]->setCaption(QString::fromStdString(timer::TimeText(TimerList->ElapsedSoFar(StopWatchStart[n]))));
}

bool TF_Timer::IsEnglish() const { return MM_Language->tag() != 0; }

void TF_Timer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutWindow();
    FormResize();
}

void TF_Timer::closeEvent(QCloseEvent* event)
{
    // The log-off that was agreed to in the session manager's request is not asked about again.
    if (!SessionEndAgreed && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    // Closing the main window ends the program, whatever other windows are open.
    QCoreApplication::quit();
}
