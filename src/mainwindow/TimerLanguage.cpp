// The language switch: the main window's captions, the alarm list and the key hint of the
// status bar in Japanese or English. Hints stay Japanese in both.
#include <QSignalBlocker>

#include "mainwindow/Captions.h"
#include "mainwindow/Timer.h"
#include "platform/qt/DropDownList.h"
#include "platform/qt/MenuItem.h"
#include "platform/qt/StatusBar.h"

void TF_Timer::SetLanguage(int n)
{
    if (n != 0 && n != 1) {
        SetLanguage(0);
        ShowTimerSettings();
        return;
    }
    // Captions in table order, then the twelve alarm items, renamed in place; refilling the list loses
    // its selection, which ShowTimerSettings below puts back from the record. The user's sound files
    // after the twelve are taken off meanwhile and come back with the last item in the new language.
    const int selected = Comb_Alam->itemIndex();
    {
        const QSignalBlocker block(Comb_Alam);
        while (Comb_Alam->count() > captions::AlarmTypeCount) Comb_Alam->removeItem(Comb_Alam->count() - 1);
    }
    captions::ApplyLanguage(this, n);
    StatusBar1->setPanelText(3, QString::fromUtf8(captions::Text(captions::TText::StatusKeyHint, n == 1)));
    MM_Language->setTag(n);
    (n == 1 ? MM_Language1 : MM_Language0)->setChecked(true);
    FillAlarmFileItems();
    if (selected >= captions::AlarmTypeCount && selected < AddSoundFileIndex()) {
        const QSignalBlocker block(Comb_Alam);
        Comb_Alam->setItemIndex(selected);
    }
    ShowSnoozeCaption();
    ShowQuickEntryCaption();
    ShowTimerSettings();
}

void TF_Timer::MM_Language0Click()
{
    MM_Language0->setChecked(true);
    SetLanguage(0);
}

void TF_Timer::MM_Language1Click()
{
    MM_Language1->setChecked(true);
    SetLanguage(1);
}
