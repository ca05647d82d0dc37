// "曜日...": the days of the week the selected time-of-day alarm rings on, chosen in a small box of
// seven check boxes (Tab and Space, or the arrow keys, and Enter; each box is read out with its day).
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <array>

#include "mainwindow/Timer.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/TabControl.h"
#include "timer/WeekDays.h"

namespace {

struct DayName {
    const char* japanese;
    const char* english;
};
constexpr std::array<DayName, 7> DayNames = {{{"月曜日(&1)", "&Monday"},
                                              {"火曜日(&2)", "&Tuesday"},
                                              {"水曜日(&3)", "&Wednesday"},
                                              {"木曜日(&4)", "T&hursday"},
                                              {"金曜日(&5)", "&Friday"},
                                              {"土曜日(&6)", "&Saturday"},
                                              {"日曜日(&7)", "S&unday"}}};

QString tr2(const char* japanese, const char* english, bool inEnglish)
{
    return QString::fromUtf8(inEnglish ? english : japanese);
}

}  // namespace

std::optional<timer::WeekDays> TF_Timer::ChooseDays(QWidget* parent, timer::WeekDays days, bool english)
{
    QDialog box(parent);
    box.setObjectName(QStringLiteral("DaysBox"));
    box.setWindowTitle(tr2("曜日", "Days of the week", english));
    box.setAccessibleName(box.windowTitle());
    auto* layout = new QVBoxLayout(&box);
    auto* prompt = new QLabel(tr2("アラームを鳴らす曜日を選んで下さい。", "Choose the days the alarm rings on.", english));
    layout->addWidget(prompt);
    std::array<QCheckBox*, 7> checks{};
    for (int d = 0; d < 7; ++d) {
        auto* check = new QCheckBox(tr2(DayNames[d].japanese, DayNames[d].english, english), &box);
        check->setObjectName(QStringLiteral("DaysBox_%1").arg(d));
        // Spoken without the mnemonic's marks.
        check->setAccessibleName(check->text().remove(QLatin1Char('&')).remove(QRegularExpression(QStringLiteral("\\(\\d\\)$"))));
        check->setChecked((days >> d) & 1);
        layout->addWidget(check);
        checks[static_cast<std::size_t>(d)] = check;
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    buttons->button(QDialogButtonBox::Cancel)->setText(tr2("キャンセル", "Cancel", english));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("DaysBox_OK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("DaysBox_Cancel"));
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    // No day at all is no alarm: OK waits for one.
    const auto chosen = [&checks] {
        timer::WeekDays out = 0;
        for (int d = 0; d < 7; ++d)
            if (checks[static_cast<std::size_t>(d)]->isChecked()) out = static_cast<timer::WeekDays>(out | (1 << d));
        return out;
    };
    const auto follow = [&] { buttons->button(QDialogButtonBox::Ok)->setEnabled(chosen() != 0); };
    for (QCheckBox* check : checks) QObject::connect(check, &QCheckBox::toggled, &box, follow);
    follow();
    checks[0]->setFocus();
    if (box.exec() != QDialog::Accepted || chosen() == 0) return std::nullopt;
    return chosen();
}

void TF_Timer::MM_DaysClick()
{
    const int index = TabControl1->tabIndex();
    timer::TTimerRec rec;
    TimerList->TimerL.ReadRec(index, rec);
    if (!rec.Mezamasi) return;
    const timer::TimerId id = TimerList->TimerL.IdOf(index);
    // The box holds nothing: the tick runs on, and the timer may be gone or changed when it closes.
    const std::optional<timer::WeekDays> days =
        ChooseDays(this, rec.Kurikaesi ? rec.Days : timer::EveryDay, IsEnglish());
    if (!days) return;
    const int now = TimerList->TimerL.IndexOf(id);
    if (now < 0) return;
    TimerList->TimerL.ReadRec(now, rec);
    rec.Days = *days;
    // Days make the alarm repeat; running, it aims at the first chosen day from now.
    rec.Kurikaesi = true;
    if (rec.Mezamasi && rec.TimerState == 1 && rec.AlarmState != 1) {
        rec.StartTime = TimerList->TickNow;
        rec.Duration = TimerList->NextOccurrenceOf(rec);
    }
    TimerList->TimerL.WriteRec(now, rec);
    TimerList->Tick();
    ShowTimerSettings();
    ShowTimer();
}

void TF_Timer::connectDaysHandlers()
{
    connect(MM_Days, &QAction::triggered, this, &TF_Timer::MM_DaysClick);
    // For the selected time-of-day alarm only.
    connect(MM_Set->menu<QMenu*>(), &QMenu::aboutToShow, this, [this] {
        timer::TTimerRec rec;
        TimerList->TimerL.ReadRec(TabControl1->tabIndex(), rec);
        MM_Days->setEnabled(rec.Mezamasi);
    });
}
