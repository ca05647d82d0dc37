// The menu commands that concern the window itself: the look of the tabs, moving the window
// home, the version box, the end of the program with its question (also at log-off), and the
// HDD window. Every modal box here stops the 500 ms tick while it is open; the engine counts
// from absolute times, so the first tick afterwards catches up.
#include <QGuiApplication>
#include <QSessionManager>

#include "mainwindow/Captions.h"
#include "mainwindow/Timer.h"
#include "mainwindow/TimerModal.h"
#include "nosleep/Hdd_NoSleep.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/MessageBox.h"
#include "platform/qt/controls/QtCanvas.h"
#include "platform/qt/controls/SpeedButton.h"
#include "platform/qt/controls/TabControl.h"
#include "platform/qt/desktop/WindowTimer.h"

namespace {

// The fixed tab width typed into the input box. Anything that is not a width a tab can have
// (not a number, negative, beyond a signed 16-bit number) gives 0: tabs fitted to their captions.
int tabWidthFrom(const QString& text)
{
    bool ok = false;
    const int width = text.trimmed().toInt(&ok);
    if (!ok || width < 0 || width > 32767) return 0;
    return width;
}

}  // namespace

void TF_Timer::connectShellHandlers()
{
    connect(Timer2, &platform::WindowTimer::timer, this, &TF_Timer::Timer2Timer);
    // After Timer1Timer (connected first): the tray tip follows every processed second, hidden or not.
    connect(Timer1, &platform::WindowTimer::timer, this, [this] {
        if (!TimerList || TimerList->TickNow == TrayTipSecond) return;
        TrayTipSecond = TimerList->TickNow;
        UpdateTrayTip();
    });

    connect(SpB_Min, &platform::SpeedButton::clicked, this, &TF_Timer::SpB_MinClick);
    connect(SpB_Min2, &platform::SpeedButton::clicked, this, &TF_Timer::SpB_MinClick);
    connect(Image_AnalogClock, &platform::QtImage::clicked, this, &TF_Timer::SpB_MinClick);
    connect(SpB_FormLock, &platform::SpeedButton::clicked, this, &TF_Timer::SpB_FormLockClick);

    connect(SpB_Jihou, &platform::SpeedButton::clicked, this, &TF_Timer::SpB_JihouClick);
    for (platform::MenuItem* item :
         {MM_Jihou1, MM_Jihou2, MM_Jihou3, MM_Jihou4, MM_Jihou5, MM_Jihou6, MM_Jihou7, MM_Jihou8, MM_Jihou9})
        connect(item, &QAction::triggered, this, [this, item] { MM_Jihou1Click(item); });

    connect(MM_Exit, &QAction::triggered, this, &TF_Timer::MM_ExitClick);
    // The menu flips a check mark before the command runs; these commands set it themselves.
    connect(MM_TabButton, &QAction::triggered, this, [this](bool checked) {
        MM_TabButton->setChecked(!checked);
        MM_TabButtonClick();
    });
    connect(MM_Hdd_NoSleep, &QAction::triggered, this, [this](bool checked) {
        MM_Hdd_NoSleep->setChecked(!checked);  // it shows whether the sleep prevention runs
        MM_Hdd_NoSleepClick();
    });
    connect(MM_TabWidth, &QAction::triggered, this, &TF_Timer::MM_TabWidthClick);
    connect(MM_FormMove, &QAction::triggered, this, &TF_Timer::MM_FormMoveClick);
    connect(MM_About, &QAction::triggered, this, &TF_Timer::MM_AboutClick);

    // Log-off or shut-down: the same question, asked once; "いいえ(&N)" refuses it.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        const bool refuse = SessionEndQuery(manager.allowsInteraction());
        if (manager.allowsInteraction()) manager.release();
        if (refuse) manager.cancel();
    });
}

bool TF_Timer::SessionEndQuery(bool mayAsk)
{
    // Without leave to ask, the session ends anyway: keep what can be kept.
    if (mayAsk && !FormCloseQuery()) return true;
    // The session closes the windows next; that close must not ask a second time.
    SessionEndAgreed = true;
    // Saved now, as the program's own end does: the session may end the process before that.
    SaveSettings();
    return false;
}

bool TF_Timer::FormCloseQuery()
{
    const platform::BoxAnswer answer = mainwindow::warningBox(
        this, QString::fromUtf8(captions::Text(captions::TText::ExitQuestion, IsEnglish())),
        platform::BoxButtons::YesNo, pos() + QPoint(220, 200));
    return answer == platform::BoxAnswer::Yes;
}

void TF_Timer::MM_ExitClick() { close(); }

void TF_Timer::MM_TabButtonClick()
{
    MM_TabButton->setChecked(!MM_TabButton->isChecked());
    TabControl1->setTabStyle(MM_TabButton->isChecked() ? platform::TabControl::Style::Buttons
                                                       : platform::TabControl::Style::Tabs);
    FixHeight();
}

void TF_Timer::MM_TabWidthClick()
{
    const bool english = IsEnglish();
    const std::optional<QString> text =
        platform::inputBox(this, QString::fromUtf8(captions::Text(captions::TText::TabWidthPrompt1, english)),
                           QString::fromUtf8(captions::Text(captions::TText::TabWidthPrompt2, english)),
                           QString::number(TabControl1->tabWidth()));
    if (text) TabControl1->setTabWidth(tabWidthFrom(*text));
    FixHeight();
}

void TF_Timer::MM_FormMoveClick()
{
    StayOnTop(true);
    move(0, 0);
}

void TF_Timer::MM_AboutClick()
{
    platform::messageBox(this, platform::BoxKind::Custom,
                         QString::fromLatin1(WindowCaption) + QLatin1Char('\r') + QStringLiteral("プロベニクス"),
                         platform::BoxButtons::Ok, pos() + QPoint(200, 200), QStringLiteral("Plovenix"));
}

void TF_Timer::MM_Hdd_NoSleepClick()
{
    EndStayOnTop();
    if (F_Hdd_NoSleep != nullptr) F_Hdd_NoSleep->ShowWindow();
}
