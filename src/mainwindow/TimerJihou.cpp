// The time signal: three short pips and a long tone ending on every multiple of the chosen
// interval of the day. The engine makes the test once per processed second; this window only
// switches it on and off, keeps the interval and sounds it.
#include "mainwindow/Timer.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/SpeedButton.h"
#include "sound/BeepAlarm.h"
#include "timer/CTime.h"
#include "windows/Debug.h"

void TF_Timer::SpB_JihouClick() { TimerList->JihouOn = SpB_Jihou->down(); }

void TF_Timer::MM_Jihou1Click(platform::MenuItem* item)
{
    // The radio group unchecks the others.
    item->setChecked(true);
    TimerList->JihouInterval = item->tag();
    // The item's number is the digit that ends its name: MM_Jihou7 is item 7.
    MM_Jihou->setTag(item->objectName().mid(8, 1).toInt());
}
