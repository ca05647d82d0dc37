// The screen lock against stray clicks: everything that changes a timer, the menu bar and the
// big hide button are disabled; the small hide button, the tabs and the window frame stay usable.
#include <QMenuBar>

#include "mainwindow/Captions.h"
#include "mainwindow/Timer.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/Panels.h"
#include "platform/qt/controls/SpeedButton.h"
#include "platform/qt/controls/TabControl.h"

void TF_Timer::SpB_FormLockClick()
{
    // Commands from outside are refused while the lock is on.
    Core->Locked = SpB_FormLock->down();
    // The controls after the two setting panels and the alarm panel, in the order the lock
    // disables them; unlocking enables them all again.
    QWidget* const rest[] = {SpB_Title_Edit,
                             Panel_Timer_Mezamasi_ModeChangi,
                             SpB_Stop,
                             SpB_Min,
                             SpB_TimerAdd,
                             SpB_TimerDelete,
                             SpB_TimerInitialize,
                             SpB_TimerAllStart,
                             SpB_TimerAllStop,
                             SpB_Jihou,
                             SpB_StopWatch1,
                             SpB_StopWatch2,
                             SpB_StopWatch3,
                             SpB_Tab_Move_Left,
                             SpB_Tab_Move_Right};
    const auto setRest = [&](bool enabled) {
        for (QWidget* c : rest) c->setEnabled(enabled);
        // With the top-level entries go the commands beneath them and their shortcuts.
        for (QAction* entry : MainMenu1->actions())
            if (entry != N7) entry->setEnabled(enabled);  // the gap stays out of the keys' way
    };

    if (SpB_FormLock->down()) {
        Panel_Timer->setEnabled(false);
        Panel_Mezamasi->setEnabled(false);
        Panel_Alarm->setEnabled(false);
        setRest(false);
        SpB_Min2->setCaption(QString::fromUtf8(captions::Text(captions::TText::Min2Locked, IsEnglish())));
        return;
    }

    Panel_Alarm->setEnabled(true);
    // Only the panel of the shown timer's mode; the other stays disabled as always.
    timer::TTimerRec rec;
    TimerList->TimerL.ReadRec(TabControl1->tabIndex(), rec);
    (rec.Mezamasi ? Panel_Mezamasi : Panel_Timer)->setEnabled(true);
    setRest(true);
    SpB_Min2->setCaption(QString());
}
