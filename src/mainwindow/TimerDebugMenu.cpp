// The hidden "Debug" menu: the debug window, the timer lines into the log, and the alarm
// test. A double click on the time-of-day "残り時間" label shows or hides the menu.
#include <QString>

#include "mainwindow/Timer.h"
#include "platform/qt/controls/DropDownList.h"
#include "platform/qt/controls/MenuItem.h"
#include "sound/BeepAlarm.h"
#include "windows/Debug.h"

void TF_Timer::Label_Mezamasi_nokoriDblClick()
{
    // The label answers only while its panel is enabled (time-of-day mode, screen not locked):
    // a disabled widget gets no mouse events.
    MM_Debug->setVisible(!MM_Debug->isVisible());
}

void TF_Timer::Label_Alarm_nokoriDblClick() { MM_AlarmClick(); }

void TF_Timer::MM_AlarmClick()
{
    // A test sound has no alarm period: it repeats until a stop command or another start.
    PrepareAlarmFiles();
    StartAlarmSound(Comb_Alam->itemIndex());
}

void TF_Timer::MM_ViewTimerListClick()
{
    if (!F_Debug) return;
    QString text;
    for (const std::string& line : TimerList->TimerL.Lines) {
        if (!text.isEmpty()) text += QLatin1Char('\n');
        text += QString::fromStdString(line);
    }
    F_Debug->DebugLog(text);
}

void TF_Timer::MM_DebugWindowClick()
{
    EndStayOnTop();
    if (F_Debug) F_Debug->ShowWindow();
}
