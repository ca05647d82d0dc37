// The language switch: the main window's captions, hints and spoken names, the alarm list, the key
// hint of the status bar and the spoken names of the text areas of every window, in Japanese or English.
#include <QSignalBlocker>

#include "mainwindow/Captions.h"
#include "mainwindow/Timer.h"
#include "platform/qt/desktop/Accessible.h"
#include "platform/qt/controls/DropDownList.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/StatusBar.h"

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
    platform::accessible::setEnglish(n == 1);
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
