// The keyboard beyond the controls themselves: Esc ends an alarm as the alarm-stop button does,
// F10 opens the menu bar's first menu and Alt alone puts the menu bar under the keys (Alt with
// a title's letter opens that menu). A time-up also raises an alert for screen readers.
#include <QApplication>
#include <QMenuBar>
#include <QShortcut>

#include "mainwindow/Captions.h"
#include "mainwindow/Timer.h"
#include "platform/qt/desktop/Accessible.h"
#include "platform/qt/controls/DesktopStyle.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/SpeedButton.h"
#include "sound/BeepAlarm.h"

namespace {

// The menu bar's own look, with Alt alone taking it into keyboard mode, as on the classic desktop
// (the desktop's style leaves that to its own menu bars).
class AltMenuStyle : public platform::DesktopStyle {
public:
    using DesktopStyle::DesktopStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation) return 1;
        return DesktopStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

void TF_Timer::connectKeyboard()
{
    auto* style = new AltMenuStyle(platform::desktopStyleName());
    style->setParent(MainMenu1);
    MainMenu1->setStyle(style);

    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setObjectName(QStringLiteral("EscapeKey"));
    connect(esc, &QShortcut::activated, this, &TF_Timer::EscapeKey);

    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    f10->setObjectName(QStringLiteral("MenuKey"));
    connect(f10, &QShortcut::activated, this, [this] {
        if (MainMenu1->isEnabled() && MM_File->isEnabled()) MainMenu1->setActiveAction(MM_File);
    });

    TimeUpAlert = new platform::accessible::Alert(this);
}

void TF_Timer::EscapeKey()
{
    if (!StayOnTopFlag && !BeepAlarm->Playing.load()) return;
    // The button's own rules apply (under the screen lock it is not pressed).
    SpB_Stop->click();
}

void TF_Timer::RaiseTimeUpAlert(const timer::TTimerRec& rec)
{
    const bool english = MM_Language1->isChecked();
    QString title = QString::fromStdString(rec.Title).trimmed();
    if (title.isEmpty()) title = QString::fromUtf8(captions::Text(captions::TText::NoTitle, english));
    TimeUpAlert->raiseAlert(QString::fromUtf8(captions::Text(captions::TText::TimeUpAlert, english)).arg(title));
}
