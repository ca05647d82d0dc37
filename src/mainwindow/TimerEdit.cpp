// The commands on the panel of the selected timer: the adjust buttons, the mode switch, start
// and stop in both modes, the daily repeat, the alarm lists and the title. Each decodes the
// selected timer, changes it, encodes it back and refreshes what it changed. Runs begin at
// the engine's TickNow.
#include <QLineEdit>
#include <QPalette>

#include "mainwindow/Captions.h"
#include "mainwindow/Timer.h"
#include "mainwindow/TimerModal.h"
#include "platform/qt/DropDownList.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/MenuItem.h"
#include "platform/qt/SpeedButton.h"
#include "platform/qt/StaticText.h"
#include "platform/qt/TabControl.h"
#include "sound/AlarmFiles.h"
#include "sound/BeepAlarm.h"

using timer::Sec;
using timer::TTimerRec;

namespace {

// "+30" is 30, "00" is 0, "-10" is -10. The captions are fixed numbers, never translated.
std::int32_t stepOf(const platform::SpeedButton* button)
{
    bool ok = false;
    const int value = button->caption().trimmed().toInt(&ok);
    return ok ? value : 0;
}

// The number a list shows ("07", "300"); 0 when nothing is selected.
int numberOf(const platform::DropDownList* list) { return list->selectedText().toInt(); }

}  // namespace

void TF_Timer::connectEditHandlers()
{
    using platform::SpeedButton;
    const auto onClick = [this](SpeedButton* b, void (TF_Timer::*handler)(SpeedButton*)) {
        connect(b, &SpeedButton::clicked, this, [this, b, handler] { (this->*handler)(b); });
    };
    for (SpeedButton* b : {SpeedButton17, SpeedButton18, SpeedButton19, SpeedButton20, SpeedButton21})
        onClick(b, &TF_Timer::SpB_TimeUpDown_Hour_Click);
    for (SpeedButton* b : {SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6, SpeedButton7})
        onClick(b, &TF_Timer::SpB_TimeUpDown_Min_Click);
    for (SpeedButton* b : {SpeedButton8, SpeedButton9, SpeedButton10, SpeedButton11, SpeedButton12})
        onClick(b, &TF_Timer::SpB_TimeUpDown_Sec_Click);
    for (SpeedButton* b : {SpB_StopWatch1, SpB_StopWatch2, SpB_StopWatch3}) onClick(b, &TF_Timer::SpB_StopWatch1Click);

    connect(SpB_Timer, &SpeedButton::clicked, this, &TF_Timer::SpB_TimerClick);
    connect(SpB_Mezamasi, &SpeedButton::clicked, this, &TF_Timer::SpB_TimerClick);
    connect(SpB_TimerStart, &SpeedButton::clicked, this, &TF_Timer::SpB_TimerStartClick);
    connect(SpB_TimerStop, &SpeedButton::clicked, this, &TF_Timer::SpB_TimerStopClick);
    connect(SpB_MezamasiStart, &SpeedButton::clicked, this, &TF_Timer::SpB_MezamasiStartClick);
    connect(SpB_MezamasiStop, &SpeedButton::clicked, this, &TF_Timer::SpB_MezamasiStopClick);
    connect(SpB_Mezamasi_Kurikaesi, &SpeedButton::clicked, this, &TF_Timer::SpB_Mezamasi_KurikaesiClick);
    connect(Comb_Alam, &platform::DropDownList::change, this, &TF_Timer::Comb_AlamChange);
    connect(Comb_AlamStopTime, &platform::DropDownList::change, this, &TF_Timer::Comb_AlamStopTimeChange);
    connect(SpB_Title_Edit, &SpeedButton::clicked, this, &TF_Timer::SpB_Title_EditClick);
    connect(Ed_Title, &QLineEdit::returnPressed, this, [this] {
        char16_t key = 13;
        Ed_TitleKeyPress(key);
    });
    connect(TabControl1, &platform::TabControl::changing, this, &TF_Timer::TabControl1Changing);

    connect(SpB_TimerAdd, &SpeedButton::clicked, this, &TF_Timer::SpB_TimerAddClick);
    connect(SpB_TimerDelete, &SpeedButton::clicked, this, &TF_Timer::SpB_TimerDeleteClick);
    connect(SpB_TimerInitialize, &SpeedButton::clicked, this, &TF_Timer::SpB_TimerInitializeClick);
    connect(SpB_Tab_Move_Left, &SpeedButton::clicked, this, &TF_Timer::SpB_Tab_Move_LeftClick);
    connect(SpB_Tab_Move_Right, &SpeedButton::clicked, this, &TF_Timer::SpB_Tab_Move_RightClick);
    connect(SpB_TimerAllStart, &SpeedButton::clicked, this, &TF_Timer::SpB_TimerAllStartClick);
    connect(SpB_TimerAllStop, &SpeedButton::clicked, this, &TF_Timer::SpB_TimerAllStopClick);
    connect(MM_DeleteAll_TimerList, &QAction::triggered, this, &TF_Timer::MM_DeleteAll_TimerListClick);

    connect(SpB_Stop, &SpeedButton::clicked, this, &TF_Timer::SpB_StopClick);

    connect(Label_Mezamasi_nokori, &platform::Label::doubleClicked, this, &TF_Timer::Label_Mezamasi_nokoriDblClick);
    connect(Label_Alarm_nokori, &platform::Label::doubleClicked, this, &TF_Timer::Label_Alarm_nokoriDblClick);
    connect(MM_Alarm, &QAction::triggered, this, &TF_Timer::MM_AlarmClick);
    connect(MM_ViewTimerList, &QAction::triggered, this, &TF_Timer::MM_ViewTimerListClick);
    connect(MM_DebugWindow, &QAction::triggered, this, &TF_Timer::MM_DebugWindowClick);
}

void TF_Timer::AdjustTimer(std::int32_t step)
{
    TimerList->Tick();
    const int index = TabControl1->tabIndex();
    TTimerRec rec;
    TimerList->TimerL.ReadRec(index, rec);
    rec.Mezamasi = false;
    const Sec s = step;
    const auto stop = [&rec] {
        rec.Duration = 0;
        rec.Remaining = 0;
        rec.TimerState = 2;
    };
    if (rec.TimerState == 1) {
        // The check is on the new length: shortened below the time already run, the countdown
        // ends at the next processed second.
        if (s == 0) {
            stop();
        } else if (const Sec d = rec.Duration + s; d > 0) {
            rec.Duration = d;
        } else {
            stop();
        }
    } else if (s <= 0) {
        rec.Duration = 0;
        rec.Remaining = 0;
    } else {
        // A positive step on a timer that is not running starts a countdown of exactly that length.
        rec.TimerState = 1;
        rec.StartTime = TimerList->TickNow;
        rec.Duration = s;
        rec.AlarmState = 0;
    }
    TimerList->TimerL.WriteRec(index, rec);
    TimerList->Tick();
    ShowTimerSettings();
    ShowTimer();
}

void TF_Timer::SpB_TimeUpDown_Hour_Click(platform::SpeedButton* sender) { AdjustTimer(stepOf(sender) * 3600); }

void TF_Timer::SpB_TimeUpDown_Min_Click(platform::SpeedButton* sender) { AdjustTimer(stepOf(sender) * 60); }

void TF_Timer::SpB_TimeUpDown_Sec_Click(platform::SpeedButton* sender) { AdjustTimer(stepOf(sender)); }

void TF_Timer::SpB_TimerClick()
{
    const int index = TabControl1->tabIndex();
    TTimerRec rec;
    TimerList->TimerL.ReadRec(index, rec);
    if (rec.TimerState == 1) {
        // The mode panel is disabled while a timer runs; this guards the moment before the
        // next refresh. The click is undone and refused.
        (rec.Mezamasi ? SpB_Mezamasi : SpB_Timer)->setDown(true);
        mainwindow::warningBox(this,
                                       QString::fromUtf8(captions::Text(captions::TText::ModeRefused, IsEnglish())),
                                       platform::BoxButtons::Ok, QPoint(x() + 25, y() + 192));
        return;
    }
    SetModePanels();
    // Only the mode changes: a stopped or ended timer keeps its values for the other mode.
    rec.Mezamasi = !SpB_Timer->down();
    TimerList->TimerL.WriteRec(index, rec);
    ShowTimerSettings();
}

void TF_Timer::SpB_TimerStartClick()
{
    // Stopped, timed-up and ended countdowns run their full length again; a new or running
    // timer stays as it is. A sounding alarm of another timer goes on.
    Core->Start(SelectedId());
    ShowTimerSettings();
}

// The stop of both modes: silences the player (whatever timer it sounds for) and stops the
// selected timer unless it is new. The next processed second shows the change.
static void stopSelectedTimer(TF_Timer& w) { w.Core->Stop(w.SelectedId()); }

void TF_Timer::SpB_TimerStopClick() { stopSelectedTimer(*this); }

void TF_Timer::SpB_MezamasiStartClick()
{
    // A click on the start button while it is already down re-arms with the lists' values.
    if (!SpB_MezamasiStart->down()) return;
    StartMezamasi(Sec{numberOf(Comb_Hour)} * 3600 + Sec{numberOf(Comb_Min)} * 60);
}

void TF_Timer::StartMezamasi(Sec setTime)
{
    const int index = TabControl1->tabIndex();
    TTimerRec rec;
    TimerList->TimerL.ReadRec(index, rec);
    rec.Mezamasi = true;
    rec.Kurikaesi = SpB_Mezamasi_Kurikaesi->down();
    rec.TimerState = 1;
    rec.StartTime = TimerList->TickNow;
    rec.SetTime = setTime;
    rec.Duration = TimerList->NextOccurrenceOf(rec);
    rec.AlarmState = 0;
    TimerList->TimerL.WriteRec(index, rec);
    TimerList->Tick();
    ShowTimer();
}

void TF_Timer::SpB_MezamasiStopClick()
{
    if (SpB_MezamasiStop->down()) stopSelectedTimer(*this);
}

void TF_Timer::SpB_Mezamasi_KurikaesiClick()
{
    // Takes effect when the current alarm period ends and at the next time-of-day start.
    const int index = TabControl1->tabIndex();
    TTimerRec rec;
    TimerList->TimerL.ReadRec(index, rec);
    rec.Kurikaesi = SpB_Mezamasi_Kurikaesi->down();
    TimerList->TimerL.WriteRec(index, rec);
}

void TF_Timer::Comb_AlamChange()
{
    const int index = Comb_Alam->itemIndex();
    if (index == AddSoundFileIndex()) {
        // Stepping through the sounds with the arrow keys or the wheel runs onto the last item
        // without meaning it: the list keeps the timer's sound, and the file box opens only when
        // the item is picked from the open list.
        if (Comb_Alam->steppedByUser()) {
            ShowTimerSettings();
            return;
        }
        AddSoundFile();
        return;
    }
    StoreTimerSettings();
    if (index < sound::kFirstFileType || !AlarmFiles) return;
    // Read now, when chosen: the time-up only hands the samples over. A file that cannot be read is
    // told at once; the time-up would play the built-in sound in its place.
    PrepareAlarmFiles();
    if (AlarmFiles->IsReady(index)) return;
    const sound::TAlarmFiles::Resolved r = AlarmFiles->Resolve(index);
    if (r.clip) return;
    mainwindow::warningBox(this,
                                   QString::fromUtf8(captions::Text(captions::TText::SoundFileRefused, IsEnglish())) +
                                       SoundFileReason(r.file, static_cast<int>(r.problem), r.detail),
                                   platform::BoxButtons::Ok, frameGeometry().topLeft());
}

void TF_Timer::Comb_AlamStopTimeChange() { StoreTimerSettings(); }

void TF_Timer::StoreTimerSettings()
{
    TimerList->Tick();
    const int index = TabControl1->tabIndex();
    TTimerRec rec;
    TimerList->TimerL.ReadRec(index, rec);
    rec.Title = Ed_Title->text().toStdString();
    // None shown: the timer's own. "音声ファイルを追加…" is no sound.
    if (Comb_Alam->itemIndex() >= 0 && Comb_Alam->itemIndex() != AddSoundFileIndex())
        rec.AlarmType = Comb_Alam->itemIndex();
    // A new length during an alarm period changes that period from its start.
    rec.AlarmTime = numberOf(Comb_AlamStopTime);
    TimerList->TimerL.WriteRec(index, rec);
    TimerList->Tick();
}

void TF_Timer::SpB_Title_EditClick()
{
    QPalette pal = Ed_Title->palette();
    if (SpB_Title_Edit->down()) {
        pal.setColor(QPalette::Base, platform::colors::White);
        Ed_Title->setPalette(pal);
        Ed_Title->setReadOnly(false);
        Ed_Title->setFocus();
        return;
    }
    pal.setColor(QPalette::Base, platform::colors::PaleGreen);
    Ed_Title->setPalette(pal);
    Ed_Title->setReadOnly(true);
    StoreTimerSettings();
}

void TF_Timer::Ed_TitleKeyPress(char16_t& key)
{
    if (key != 13) return;
    SpB_Title_Edit->setDown(false);
    SpB_Title_EditClick();
}

void TF_Timer::TabControl1Changing(bool&)
{
    StoreTimerSettings();
    if (SpB_Title_Edit->down()) {
        SpB_Title_Edit->setDown(false);
        SpB_Title_EditClick();
    }
}
