// Keeping the screen in step with the records: the tab captions, the panel of the selected
// timer, the state box and the status bar.
#include <QLineEdit>

#include "mainwindow/Captions.h"
#include "mainwindow/Timer.h"
#include "platform/Clock.h"
#include "platform/LocaleDate.h"
#include "platform/qt/controls/DropDownList.h"
#include "platform/qt/controls/Fonts.h"
#include "platform/qt/controls/Panels.h"
#include "platform/qt/controls/SpeedButton.h"
#include "platform/qt/controls/StaticText.h"
#include "platform/qt/controls/StatusBar.h"
#include "platform/qt/controls/TabControl.h"

#include <QSignalBlocker>
#include <iterator>

using platform::colors::Blue;
using timer::TTimerRec;

namespace {

QString timeText(timer::Sec s) { return QString::fromStdString(timer::TimeText(s)); }

// The hours, minutes and seconds of a time text "hh:nn:ss" (a length may have more hour digits).
void showDigits(const QString& text, platform::StaticText* h, platform::StaticText* m, platform::StaticText* s)
{
    h->setCaption(text.section(QLatin1Char(':'), 0, 0));
    m->setCaption(text.section(QLatin1Char(':'), 1, 1));
    s->setCaption(text.section(QLatin1Char(':'), 2, 2));
}

const QString ZeroTime = QStringLiteral("00:00:00");

// The item of a minute in the minute list, which holds the multiples of five. Any other minute gets
// an item of its own, in its place; one made for another timer before goes.
int minuteItem(platform::DropDownList& list, const QString& minute)
{
    const QSignalBlocker quiet(&list);
    for (int i = list.count() - 1; i >= 0; --i)
        if (list.itemText(i).toInt() % 5 != 0 && list.itemText(i) != minute) list.removeItem(i);
    int index = list.indexOf(minute);
    if (index >= 0) return index;
    index = 0;
    while (index < list.count() && list.itemText(index).toInt() < minute.toInt()) ++index;
    list.insertItem(index, minute);
    return index;
}
const QColor StateEnded(255, 181, 255);

}  // namespace

QString TF_Timer::LengthText(timer::Sec s)
{
    // A length is not a time of day: 100 hours stay 100 hours, not 04 of the fifth day.
    // Written digit by digit: it is made for every running timer's tab every second.
    if (s < 0) s = 0;
    char16_t text[32];
    char16_t* end = text + std::size(text);
    char16_t* p = end;
    const auto two = [&p](timer::Sec v) {
        *--p = char16_t(u'0' + v % 10);
        *--p = char16_t(u'0' + v / 10);
    };
    two(s % 60);
    *--p = u':';
    two(s / 60 % 60);
    *--p = u':';
    timer::Sec hours = s / 3600;
    do {
        *--p = char16_t(u'0' + hours % 10);
        hours /= 10;
    } while (hours > 0);
    if (end - p < 8) *--p = u'0';  // at least two digits of hours
    return QString(reinterpret_cast<const QChar*>(p), end - p);
}

QString TF_Timer::StateWord(const TTimerRec& rec, bool english)
{
    if (rec.AlarmState == 1) return QString::fromUtf8(captions::AlarmWord(english));
    return QString::fromUtf8(captions::StateWord(rec.TimerState, english));
}

QString TF_Timer::TabCaption(const TTimerRec& rec, bool english)
{
    QString prefix;
    if (!rec.Title.empty())
        prefix = QLatin1Char('[') + QString::fromStdString(rec.Title) + QStringLiteral("] ");
    else
        prefix = rec.Mezamasi ? QStringLiteral("[M] ") : QStringLiteral("[T] ");
    QString time;
    if (rec.AlarmState == 1)
        time = LengthText(rec.AlarmRemaining);
    else
        time = rec.TimerState == 1 ? LengthText(rec.Remaining) : ZeroTime;
    QString caption = prefix + StateWord(rec, english) + QLatin1Char(' ') + time;
    // A repeating alarm that does not ring every day names its days: "[M] 動作 10:59:59 月-金".
    if (rec.Mezamasi && rec.Kurikaesi) {
        const std::string days = timer::DaysCaption(rec.Days, english);
        if (!days.empty()) caption += QLatin1Char(' ') + QString::fromStdString(days);
    }
    return caption;
}

void TF_Timer::ShowTimer()
{
    const bool english = IsEnglish();
    TTimerRec rec;
    TimerList->TimerL.ReadRec(TabControl1->tabIndex(), rec);

    if (!rec.Mezamasi) showDigits(LengthText(rec.Duration), St_Set_Hour, St_Set_Min, St_Set_Sec);

    // The wall clock now, not the engine's second.
    StatusBar1->setPanelText(
        0, QLatin1Char(' ') + QString::fromStdString(platform::StatusDateTimeText(platform::clock().now())));
    StatusBar1->setPanelText(1, QString::fromUtf8(captions::Text(captions::TText::ElapsedPrefix, english)) +
                                    (rec.TimerState == 1 ? LengthText(TimerList->ElapsedSoFar(rec.StartTime)) : ZeroTime));

    if (rec.TimerState == 1) {
        if (rec.Mezamasi && !SpB_MezamasiStart->down()) SpB_MezamasiStart->setDown(true);
        SpB_Timer->setFontColor(platform::colors::Red);
        SpB_Mezamasi->setFontColor(platform::colors::Red);
        Panel_Timer_Mezamasi_ModeChangi->setEnabled(false);
    } else {
        if (!SpB_TimerStop->down()) SpB_TimerStop->setDown(true);
        if (!SpB_MezamasiStop->down()) SpB_MezamasiStop->setDown(true);
        SpB_Timer->setFontColor(Blue);
        SpB_Mezamasi->setFontColor(Blue);
        Panel_Timer_Mezamasi_ModeChangi->setEnabled(!SpB_FormLock->down());
    }

    const QString left = rec.TimerState == 1 || rec.TimerState == 2 ? LengthText(rec.Remaining) : ZeroTime;
    if (rec.Mezamasi)
        St_Mezamasi->setCaption(left);
    else
        showDigits(left, St_Hour, St_Min, St_Sec);

    St_Alarm_Nokori->setCaption((QStringLiteral("00") + QString::number(rec.AlarmRemaining)).right(3));

    // The state box: the alarm period comes before the timer's own state.
    if (rec.AlarmState == 1) {
        St_TimerState->setColor(platform::colors::Yellow);
        St_TimerState->setFontColor(platform::colors::Red);
    } else {
        switch (rec.TimerState) {
            case 0:
                St_TimerState->setColor(platform::colors::PaleYellow);
                St_TimerState->setFontColor(platform::colors::Black);
                break;
            case 1:
                St_TimerState->setColor(platform::colors::PaleYellow);
                St_TimerState->setFontColor(Blue);
                break;
            case 2:
            case 3:
                St_TimerState->setColor(platform::colors::Yellow);
                St_TimerState->setFontColor(Blue);
                break;
            case 4:
                St_TimerState->setColor(StateEnded);
                St_TimerState->setFontColor(Blue);
                break;
            default:  // an unknown state keeps the colours
                break;
        }
    }
    St_TimerState->setCaption(StateWord(rec, english));

    // Every tab caption from its record, put back at once.
    const int selected = TabControl1->tabIndex();
    QStringList texts = TabControl1->tabs();
    const int n = std::min(TimerList->TimerL.Count(), static_cast<int>(texts.size()));
    for (int i = 0; i < n; ++i) {
        TTimerRec r;
        TimerList->TimerL.ReadRec(i, r);
        texts[i] = TabCaption(r, english);
        if (const core::TimerCore::Snooze* s = Core->SnoozeOf(TimerList->TimerL.IdOf(i)); s && core::SnoozeHolds(r))
            texts[i] = SnoozedCaption(r, s->due - TimerList->TickNow, english);
    }
    TabControl1->setTabs(texts);
    TabControl1->setTabIndex(selected);
}

void TF_Timer::ShowTimerSettings()
{
    TTimerRec rec;
    TimerList->TimerL.ReadRec(TabControl1->tabIndex(), rec);

    if (rec.Mezamasi) {
        SpB_Mezamasi->setDown(true);
        SpB_TimerStop->setDown(true);
        (rec.TimerState == 1 ? SpB_MezamasiStart : SpB_MezamasiStop)->setDown(true);
        SpB_Mezamasi_Kurikaesi->setDown(rec.Kurikaesi);
        // A repeating alarm that has gone off still shows as started.
        if (rec.TimerState > 2 && rec.Kurikaesi) SpB_MezamasiStart->setDown(true);
    } else {
        SpB_Timer->setDown(true);
        SpB_MezamasiStop->setDown(true);
        SpB_Mezamasi_Kurikaesi->setDown(false);
        (rec.TimerState == 1 ? SpB_TimerStart : SpB_TimerStop)->setDown(true);
    }
    SetModePanels();

    Ed_Title->setText(QString::fromStdString(rec.Title));
    // A type no item stands for (a hand-edited list) shows no item, so nothing of another
    // timer's is shown for it or stored into it.
    Comb_Alam->setItemIndex(AlarmItemShown(rec.AlarmType) ? rec.AlarmType : -1);
    const int alarmTime = Comb_AlamStopTime->indexOf(QString::number(rec.AlarmTime));
    if (alarmTime >= 0) Comb_AlamStopTime->setItemIndex(alarmTime);

    const auto clearDigits = [this] {
        for (platform::StaticText* t : {St_Set_Hour, St_Set_Min, St_Set_Sec, St_Hour, St_Min, St_Sec})
            t->setCaption(QStringLiteral("00"));
    };
    if (rec.TimerState == 0) {
        clearDigits();
        St_Mezamasi->setCaption(ZeroTime);
        Comb_Hour->setItemIndex(0);
        Comb_Min->setItemIndex(0);
    }
    if (rec.Mezamasi) {
        const QString set = timeText(rec.SetTime);
        const int hour = Comb_Hour->indexOf(set.mid(0, 2));
        if (hour >= 0) Comb_Hour->setItemIndex(hour);
        // A minute the list does not hold (set from outside: 07:03) gets an item of its own, in its
        // place, so what the list shows is what a start sets.
        Comb_Min->setItemIndex(minuteItem(*Comb_Min, set.mid(3, 2)));
        clearDigits();
    } else {
        St_Mezamasi->setCaption(ZeroTime);
        Comb_Hour->setItemIndex(0);
        Comb_Min->setItemIndex(0);
    }
}

void TF_Timer::SetModePanels()
{
    // While the screen lock is down both panels stay disabled.
    const bool unlocked = !SpB_FormLock->down();
    const bool countdown = SpB_Timer->down();
    Panel_Timer->setColor(countdown ? Blue : platform::colors::Gray);
    Panel_Timer->setEnabled(countdown && unlocked);
    // The time-of-day panel's labels lie on the panel itself: sky blue, where they read, not blue.
    Panel_Mezamasi->setColor(countdown ? platform::colors::Gray : platform::colors::SkyBlue);
    Panel_Mezamasi->setEnabled(!countdown && unlocked);
}

void TF_Timer::TabControl1Change()
{
    ShowTimerSettings();
    ShowTimer();
}

void TF_Timer::InitializeTimer()
{
    TTimerRec rec;
    timer::TTimerL::ClearRec(rec);
    rec.AlarmType = 2;
    rec.AlarmTime = 30;
    TimerList->TimerL.WriteRec(TabControl1->tabIndex(), rec);
    ShowTimerSettings();
    ShowTimer();
}
